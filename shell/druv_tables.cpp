#include "shell/druv_tables.h"

#include <algorithm>

#include "common/record_file.h"
#include "common/record_format.h"
#include "common/record_items.h"
#include "shell/shell_state.h"

namespace shell {

namespace {

using common::InList;
using common::RecordFormat;

// Date 1 of each block as text (getdat) or as day and month (timing rules).
const RecordFormat& CropFormat(EmergenceRead mode) {
  static const RecordFormat as_text = RecordFormat::Parse(
      "(A21,F5.2,F5.2,F3.0,F4.0,3F5.1,4(1X,A2,I2,F4.0,3I3,8(1X,A4),1X,A11),1X,A2)");
  static const RecordFormat as_integers = RecordFormat::Parse(
      "(A21,F5.2,F5.2,F3.0,F4.0,3F5.1,4(1X,A2,I2,F4.0,3I3,1X,I2,I2,7(1X,A4),1X,A11),1X,A2)");
  return mode == EmergenceRead::kText ? as_text : as_integers;
}

const RecordFormat& ScenarioFormat() {
  static const RecordFormat format = RecordFormat::Parse(
      "(A12,F4.1,F5.1,6I5,4F5.2,I2,F5.2,F5.1,F5.2,F6.1,I2,I3,A12)");
  return format;
}

const RecordFormat& ScenarioYearsFormat() {
  static const RecordFormat format = RecordFormat::Parse("(21X,6I5)");
  return format;
}

const RecordFormat& LayerFormat() {
  static const RecordFormat format =
      RecordFormat::Parse("(A12,I3,F6.1,2F6.1,2F5.2,5F6.3,F4.1,F5.2)");
  return format;
}

void OpenTable(common::UnitTable& units, int unit, std::string_view drive, std::string_view name,
               int record_length) {
  units.OpenDirect(unit, DruvPath(drive, name), common::OpenMode::kOpenOrCreate, record_length);
}

}  // namespace

std::string DruvPath(std::string_view drive, std::string_view name) {
  std::string path(drive);
  path += "\\BLENK\\VASK\\DRUV\\";
  path += name;
  return path;
}

void OpenCropTable(common::UnitTable& units, int unit, std::string_view drive) {
  OpenTable(units, unit, drive, "PLCROP.DAT", kCropRecordLength);
}

void OpenScenarioTable(common::UnitTable& units, int unit, std::string_view drive) {
  OpenTable(units, unit, drive, "SCEN.DAT", kScenarioRecordLength);
}

void OpenLayerTable(common::UnitTable& units, int unit, std::string_view drive) {
  OpenTable(units, unit, drive, "LAY-ALL.DAT", kLayerRecordLength);
}

void ReadCropRecord(common::UnitTable& units, int unit, int crop_number, EmergenceRead mode,
                    CropRecord& crop) {
  InList in;
  in >> crop.name;
  in.Section(crop.values.data(), static_cast<int>(crop.values.size()));
  for (CropScenarioBlock& block : crop.scenarios) {
    in >> block.text >> block.integer >> block.value;
    in.Section(block.integers.data(), 3);
    if (mode == EmergenceRead::kText) {
      in >> block.dates[0];
    } else {
      in >> block.emergence_day >> block.emergence_month;
    }
    in.Section(block.dates.data() + 1, 7);
    in >> block.met_file;
  }
  in >> crop.closing;
  units.ReadRecord(unit, crop_number, CropFormat(mode), in);
}

void ReadScenarioRecord(common::UnitTable& units, int unit, int scenario,
                        ScenarioRecord& record) {
  // The twelve-column closing text lands in a four-character field, which
  // keeps its last four characters.
  InList in;
  in >> record.name >> record.value1 >> record.value2;
  in.Section(record.years.data(), kSelectedYears);
  in.Section(record.values3_6.data(), 4);
  in >> record.integer >> record.value7 >> record.value8 >> record.value9 >> record.value10 >>
      record.layer_count >> record.first_layer >> record.closing;
  units.ReadRecord(unit, scenario, ScenarioFormat(), in);
}

void ReadScenarioYears(common::UnitTable& units, int unit, int scenario,
                       std::array<int32_t, kSelectedYears>& years) {
  InList in;
  in.Section(years.data(), kSelectedYears);
  units.ReadRecord(unit, scenario, ScenarioYearsFormat(), in);
}

void ReadSoilLayer(common::UnitTable& units, int unit, int record, SoilLayer& layer,
                   int32_t& layer_integer) {
  std::string text(12, ' ');  // read and not kept
  InList in;
  in >> text >> layer_integer;
  in.Section(layer.values.data(), static_cast<int>(layer.values.size()));
  in >> layer.value12[0];
  units.ReadRecord(unit, record, LayerFormat(), in);
}

void getdat(common::UnitTable& units, std::string_view drive, int crop_number,
            DruvTables& tables) {
  OpenCropTable(units, kCropTableUnit, drive);
  OpenScenarioTable(units, kScenarioTableUnit, drive);
  OpenLayerTable(units, kLayerTableUnit, drive);

  ReadCropRecord(units, kCropTableUnit, crop_number, EmergenceRead::kText, tables.crop);

  for (int j = 1; j <= kScenarios; ++j) {
    ScenarioRecord& scenario = tables.scenarios[j - 1];
    ReadScenarioRecord(units, kScenarioTableUnit, j, scenario);
    // The layer store has room for eight layers per scenario; further layers
    // of a longer record are not read.
    const int layers = std::min(scenario.layer_count, kMaxLayers);
    int record = scenario.first_layer;
    for (int l = 1; l <= layers; ++l) {
      ReadSoilLayer(units, kLayerTableUnit, record, tables.layers[j - 1][l - 1],
                    tables.layer_integer);
      ++record;
    }
  }

  units.Close(kCropTableUnit);
  units.Close(kScenarioTableUnit);
  units.Close(kLayerTableUnit);
}

void getdat(ShellState& state) {
  ImportRecords& records = state.import_records;
  getdat(state.units, state.cdrv.drive, records.crop_number, records.tables);
}

}  // namespace shell
