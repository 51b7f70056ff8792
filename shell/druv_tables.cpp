/*
 * Reads the input generator's PLCROP.DAT, SCEN.DAT and LAY-ALL.DAT direct-access tables. Each
 * reader binds destinations on an InList in column order and passes it with a record layout to
 * ReadRecord, so each >> chain must follow its layout. getdat opens all three tables and reads the
 * crop record. For each of the four scenarios it then reads the scenario record and the run of
 * consecutive layer records starting at first_layer, and finally closes the three units. The
 * ShellState overload supplies the drive and the crop number.
 */
#include "shell/druv_tables.h"

#include <algorithm>

#include "common/druv_layouts.h"
#include "common/record_file.h"
#include "common/record_format.h"
#include "common/record_items.h"
#include "shell/shell_state.h"

namespace shell {

namespace {

using common::InList;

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
  // The seven crop values are read as one section.
  in.Section(crop.values.data(), static_cast<int>(crop.values.size()));
  for (CropScenarioBlock& block : crop.scenarios) {
    in >> block.text >> block.integer >> block.value;
    in.Section(block.integers.data(), 3);
    // The mode also picks the layout at the ReadRecord below, so the bound fields and the columns
    // stay in step.
    if (mode == EmergenceRead::kText) {
      in >> block.dates[0];
    } else {
      in >> block.emergence_day >> block.emergence_month;
    }
    // Dates 2 to 8 (indices 1 to 7) are read in both modes; in kIntegers mode dates[0] keeps its
    // previous text.
    in.Section(block.dates.data() + 1, 7);
    in >> block.met_file;
  }
  in >> crop.closing;
  const common::PlcropLayouts& layout = common::LayoutsOf<common::PlcropLayouts>();
  units.ReadRecord(unit, crop_number,
                   mode == EmergenceRead::kText ? layout.crop : layout.crop_emergence_integers, in);
}

void ReadScenarioRecord(common::UnitTable& units, int unit, int scenario,
                        ScenarioRecord& record) {
  // The twelve-column closing text lands in a four-character field, which
  // keeps its last four characters.
  InList in;
  in >> record.name >> record.value1 >> record.value2;
  // Year k of the record lands in years[k-1].
  in.Section(record.years.data(), kSelectedYears);
  in.Section(record.values3_6.data(), 4);
  in >> record.integer >> record.value7 >> record.value8 >> record.value9 >> record.value10 >>
      record.layer_count >> record.first_layer >> record.closing;
  units.ReadRecord(unit, scenario, common::LayoutsOf<common::ScenLayouts>().scenario, in);
}

void ReadScenarioYears(common::UnitTable& units, int unit, int scenario,
                       std::array<int32_t, kSelectedYears>& years) {
  InList in;
  in.Section(years.data(), kSelectedYears);
  units.ReadRecord(unit, scenario, common::LayoutsOf<common::ScenLayouts>().years, in);
}

void ReadSoilLayer(common::UnitTable& units, int unit, int record, SoilLayer& layer,
                   int32_t& layer_integer) {
  // The 12-character text is read only so that the following fields line up with their columns.
  std::string text(12, ' ');  // read and not kept
  InList in;
  in >> text >> layer_integer;
  in.Section(layer.values.data(), static_cast<int>(layer.values.size()));
  in >> layer.value12[0];
  units.ReadRecord(unit, record, common::LayoutsOf<common::LayAllLayouts>().layer, in);
}

void getdat(common::UnitTable& units, std::string_view drive, int crop_number,
            DruvTables& tables) {
  OpenCropTable(units, kCropTableUnit, drive);
  OpenScenarioTable(units, kScenarioTableUnit, drive);
  OpenLayerTable(units, kLayerTableUnit, drive);

  // kText mode, so getdat leaves emergence_day and emergence_month untouched.
  ReadCropRecord(units, kCropTableUnit, crop_number, EmergenceRead::kText, tables.crop);

  for (int j = 1; j <= kScenarios; ++j) {
    ScenarioRecord& scenario = tables.scenarios[j - 1];
    ReadScenarioRecord(units, kScenarioTableUnit, j, scenario);
    // The layer store has room for eight layers per scenario; further layers
    // of a longer record are not read.
    const int layers = std::min(scenario.layer_count, kMaxLayers);
    // Layers are consecutive records; first_layer 17 with 3 layers reads records 17, 18 and 19.
    int record = scenario.first_layer;
    for (int l = 1; l <= layers; ++l) {
      // Every layer read overwrites tables.layer_integer, so it ends with the value of the last
      // layer read.
      ReadSoilLayer(units, kLayerTableUnit, record, tables.layers[j - 1][l - 1],
                    tables.layer_integer);
      ++record;
    }
  }

  // The three units are closed only after every record has been read, since each scenario needs
  // the layer table open.
  units.Close(kCropTableUnit);
  units.Close(kScenarioTableUnit);
  units.Close(kLayerTableUnit);
}

void getdat(ShellState& state) {
  ImportRecords& records = state.import_records;
  getdat(state.units, state.cdrv.drive, records.crop_number, records.tables);
}

}  // namespace shell
