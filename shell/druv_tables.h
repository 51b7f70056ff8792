// The input generator's crop, scenario and soil-layer tables in
// <drive>\BLENK\VASK\DRUV: fixed-length records without line ends, read only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace common {
class UnitTable;
}

namespace shell {

struct ShellState;

/// Record lengths of the three tables.
inline constexpr int kCropRecordLength = 336;     // PLCROP.DAT, record = crop number 1 to 25
inline constexpr int kScenarioRecordLength = 116;  // SCEN.DAT, record = scenario 1 to 4
inline constexpr int kLayerRecordLength = 82;     // LAY-ALL.DAT, record from the scenario record

/// Units on which the tables are opened.
inline constexpr int kCropTableUnit = 26;
inline constexpr int kScenarioTableUnit = 27;
inline constexpr int kLayerTableUnit = 28;

/// Scenario slots of the stores (slots 1 to 4 hold R1 to R4) and their limits.
inline constexpr int kScenarioSlots = 9;
inline constexpr int kScenarios = 4;
inline constexpr int kSelectedYears = 6;
inline constexpr int kMaxLayers = 8;

/// One scenario block (70 columns) of a crop record.
struct CropScenarioBlock {
  std::string text = std::string(2, ' ');  // A2
  int32_t integer = 0;                     // I2
  float value = 0;                         // F4.0
  std::array<int32_t, 3> integers{};       // 3I3
  /// The eight crop dates DDMM, each kept as four characters and a blank.
  std::array<std::string, 8> dates{std::string(5, ' '), std::string(5, ' '), std::string(5, ' '),
                                   std::string(5, ' '), std::string(5, ' '), std::string(5, ' '),
                                   std::string(5, ' '), std::string(5, ' ')};
  /// Date 1 (crop emergence) as the timing rules read it: day and month.
  int32_t emergence_day = 0;
  int32_t emergence_month = 0;
  std::string met_file = std::string(11, ' ');  // A11, met file name of the scenario

  bool operator==(const CropScenarioBlock&) const = default;
};

/// A crop record of PLCROP.DAT.
struct CropRecord {
  std::string name = std::string(21, ' ');  // A21
  std::array<float, 7> values{};            // crop values 1 to 7
  std::array<CropScenarioBlock, kScenarios> scenarios;  // R1 to R4
  std::string closing = std::string(2, ' ');  // A2, columns 335-336

  bool operator==(const CropRecord&) const = default;
};

/// A scenario record of SCEN.DAT (columns 112-116 are never read).
struct ScenarioRecord {
  std::string name = std::string(12, ' ');  // A12
  float value1 = 0;                         // F4.1
  float value2 = 0;                         // F5.1
  /// Calendar years; entry k-1 belongs to season class k.
  std::array<int32_t, kSelectedYears> years{};
  std::array<float, 4> values3_6{};  // 4F5.2
  int32_t integer = 0;               // I2
  float value7 = 0;                  // F5.2
  float value8 = 0;                  // F5.1
  float value9 = 0;                  // F5.2
  float value10 = 0;                 // F6.1
  int32_t layer_count = 0;           // I2, number of soil layers
  int32_t first_layer = 0;           // I3, record of the first layer in LAY-ALL.DAT
  /// The last four characters (columns 108-111) of the twelve-column closing text.
  std::string closing = std::string(4, ' ');

  bool operator==(const ScenarioRecord&) const = default;
};

/// The twelve values of one soil layer; value 12 is the first of three held.
struct SoilLayer {
  std::array<float, 11> values{};  // layer values 1 to 11
  std::array<float, 3> value12{};  // [0] = layer value 12, the rest for the input generator

  bool operator==(const SoilLayer&) const = default;
};

/// Everything read from the three tables (cht30, cht31, int30, int31, rlt30,
/// rlt31, rlt32 of the input generator). Slot j (1-based) is index j-1.
struct DruvTables {
  CropRecord crop;
  std::array<ScenarioRecord, kScenarioSlots> scenarios;
  std::array<std::array<SoilLayer, kMaxLayers>, kScenarioSlots> layers;
  /// The layer integer (I3), overwritten by every layer read.
  int32_t layer_integer = 0;

  /// Season class k (1 to 6) year of scenario slot j (1 to 9).
  int32_t SelectedYear(int j, int k) const { return scenarios[j - 1].years[k - 1]; }
  /// Crop block of scenario s (1 to 4).
  const CropScenarioBlock& CropBlock(int s) const { return crop.scenarios[s - 1]; }
};

/// "<drive>\BLENK\VASK\DRUV\<name>".
std::string DruvPath(std::string_view drive, std::string_view name);

/// Opens PLCROP.DAT, SCEN.DAT or LAY-ALL.DAT of the drive on `unit`,
/// open-or-create, direct, without an error branch.
void OpenCropTable(common::UnitTable& units, int unit, std::string_view drive);
void OpenScenarioTable(common::UnitTable& units, int unit, std::string_view drive);
void OpenLayerTable(common::UnitTable& units, int unit, std::string_view drive);

/// How date 1 of each scenario block of a crop record is read.
enum class EmergenceRead {
  kText,      // as the other seven dates (getdat)
  kIntegers,  // as day and month, 1X, I2, I2 (the timing rules)
};

/// Reads crop record `crop_number` from the crop table open on `unit`. A record
/// the file does not hold ends the program through the record layer.
void ReadCropRecord(common::UnitTable& units, int unit, int crop_number, EmergenceRead mode,
                    CropRecord& crop);

/// Reads scenario record `scenario` whole (getdat's read).
void ReadScenarioRecord(common::UnitTable& units, int unit, int scenario,
                        ScenarioRecord& record);

/// Reads only the six selected years of scenario record `scenario` (21X, 6I5).
void ReadScenarioYears(common::UnitTable& units, int unit, int scenario,
                       std::array<int32_t, kSelectedYears>& years);

/// Reads soil-layer record `record` into `layer`; the layer integer into `layer_integer`.
void ReadSoilLayer(common::UnitTable& units, int unit, int record, SoilLayer& layer,
                   int32_t& layer_integer);

/// getdat: reads the crop record of `crop_number`, the four scenario records
/// and the soil layers of each scenario from the tables of `drive`. A scenario
/// with more than eight layers has its first eight read; its layer count is
/// kept as the table gives it.
void getdat(common::UnitTable& units, std::string_view drive, int crop_number,
            DruvTables& tables);

/// getdat for the shell: the installation drive and crop number of the state.
void getdat(ShellState& state);

}  // namespace shell
