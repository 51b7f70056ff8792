// The input generator's crop, scenario and soil-layer tables, read from
// fixtures laid out column by column.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "common/record_file.h"
#include "druv_fixture.h"
#include "shell/druv_tables.h"

namespace shell {
namespace {

using shell_test::FatalReport;
using shell_test::Put;
using shell_test::PutRight;
using shell_test::TempDrive;

// Eight dates of scenario block s; date 1 is the emergence date.
std::array<std::string, 8> DatesOf(int s) {
  if (s == 1) return {"1504", "0106", "1507", "3108", "0109", "1510", "0111", "3112"};
  if (s == 2) return {" 1 3", "0204", "0305", "0406", "0507", "0608", "0709", "0810"};
  return {"2" + std::to_string(s) + "05", "1111", "1212", "0101", "0202", "0303", "0404", "0505"};
}

// A crop record of PLCROP.DAT, 336 columns.
std::string CropRecordText() {
  std::string r(kCropRecordLength, ' ');
  Put(r, 1, "Maize");
  PutRight(r, 22, 26, "1.25");   // F5.2
  PutRight(r, 27, 31, "150");    // F5.2 without a point: 1.50
  PutRight(r, 32, 34, "12");     // F3.0
  PutRight(r, 35, 38, "365");    // F4.0
  PutRight(r, 39, 43, "2.5");    // 3F5.1
  PutRight(r, 44, 48, "-1");     // -0.1
  PutRight(r, 49, 53, "7.0");
  for (int s = 1; s <= 4; ++s) {
    const int b = 54 + 70 * (s - 1);
    Put(r, b + 1, "R" + std::to_string(s));
    PutRight(r, b + 3, b + 4, std::to_string(s + 6));   // I2
    PutRight(r, b + 5, b + 8, std::to_string(10 * s));  // F4.0
    for (int i = 0; i < 3; ++i) PutRight(r, b + 9 + 3 * i, b + 11 + 3 * i, std::to_string(s * 100 + i));
    const std::array<std::string, 8> dates = DatesOf(s);
    for (int i = 0; i < 8; ++i) Put(r, b + 19 + 5 * i, dates[i]);
    Put(r, b + 59, "MET_R" + std::to_string(s) + ".DAT");
  }
  Put(r, 335, "ZZ");
  return r;
}

// A scenario record of SCEN.DAT, 116 columns.
std::string ScenarioRecordText(int j, int layers, int first_layer) {
  std::string r(kScenarioRecordLength, ' ');
  Put(r, 1, "Scenario R" + std::to_string(j));
  PutRight(r, 13, 16, "8.5");   // F4.1
  PutRight(r, 17, 21, "120");   // F5.1 without a point: 12.0
  for (int k = 0; k < 6; ++k) PutRight(r, 22 + 5 * k, 26 + 5 * k, std::to_string(1970 + 10 * j + k));
  for (int k = 0; k < 4; ++k) PutRight(r, 52 + 5 * k, 56 + 5 * k, "0." + std::to_string(k + 1));
  PutRight(r, 72, 73, std::to_string(j));  // I2
  PutRight(r, 74, 78, "1.5");              // F5.2
  PutRight(r, 79, 83, "2.5");              // F5.1
  PutRight(r, 84, 88, "3.5");              // F5.2
  PutRight(r, 89, 94, "-40.5");            // F6.1
  PutRight(r, 95, 96, std::to_string(layers));
  PutRight(r, 97, 99, std::to_string(first_layer));
  Put(r, 100, "ABCDEFGHWXY" + std::to_string(j));
  Put(r, 112, "#####");  // never looked at
  return r;
}

// Layer value v (1 to 12) of LAY-ALL.DAT record n.
float LayerValue(int n, int v) { return static_cast<float>(10 * n + v); }

// A soil-layer record of LAY-ALL.DAT, 82 columns.
std::string LayerRecordText(int n) {
  static constexpr std::array<std::array<int, 2>, 12> kValueColumns{{
      {16, 21}, {22, 27}, {28, 33}, {34, 38}, {39, 43}, {44, 49},
      {50, 55}, {56, 61}, {62, 67}, {68, 73}, {74, 77}, {78, 82}}};
  std::string r(kLayerRecordLength, ' ');
  Put(r, 1, "Layer " + std::to_string(n));
  PutRight(r, 13, 15, std::to_string(100 + n));
  for (int v = 1; v <= 12; ++v) {
    PutRight(r, kValueColumns[v - 1][0], kValueColumns[v - 1][1],
             std::to_string(10 * n + v) + ".");
  }
  return r;
}

std::string Join(std::initializer_list<std::string> records) {
  std::string bytes;
  for (const std::string& r : records) bytes += r;
  return bytes;
}

class TablesTest : public ::testing::Test {
 protected:
  // Crop 2 is the crop read; record 1 is a blank record before it.
  void WriteCropTable() {
    drive_.Write("DRUV/PLCROP.DAT", std::string(kCropRecordLength, ' ') + CropRecordText());
  }
  // R1: layers 1-2; R2: no layers (its first-layer number lies beyond the
  // file); R3: layer 3; R4: ten layers from record 4.
  void WriteScenarioTables(int layer_records = 13) {
    drive_.Write("DRUV/SCEN.DAT", Join({ScenarioRecordText(1, 2, 1), ScenarioRecordText(2, 0, 99),
                                        ScenarioRecordText(3, 1, 3), ScenarioRecordText(4, 10, 4)}));
    std::string layers;
    for (int n = 1; n <= layer_records; ++n) layers += LayerRecordText(n);
    drive_.Write("DRUV/LAY-ALL.DAT", layers);
  }

  TempDrive drive_;
  common::UnitTable units_{drive_.Environment()};
  DruvTables tables_;
};

TEST_F(TablesTest, FixtureColumnsMatchTheLayout) {
  const std::string crop = CropRecordText();
  EXPECT_EQ(crop.substr(72, 4), "1504");          // R1 emergence, columns 73-76
  EXPECT_EQ(crop.substr(112, 11), "MET_R1.DAT ");  // R1 met file, columns 113-123
  EXPECT_EQ(crop.substr(142, 4), " 1 3");          // R2 emergence, 70 columns on
}

TEST_F(TablesTest, GetdatReadsTheCropRecord) {
  WriteCropTable();
  WriteScenarioTables();
  getdat(units_, "C:", 2, tables_);
  const CropRecord& crop = tables_.crop;
  EXPECT_EQ(crop.name, "Maize                ");
  EXPECT_FLOAT_EQ(crop.values[0], 1.25f);
  EXPECT_FLOAT_EQ(crop.values[1], 1.5f);  // implied decimals
  EXPECT_FLOAT_EQ(crop.values[2], 12.0f);
  EXPECT_FLOAT_EQ(crop.values[3], 365.0f);
  EXPECT_FLOAT_EQ(crop.values[4], 2.5f);
  EXPECT_FLOAT_EQ(crop.values[5], -0.1f);
  EXPECT_FLOAT_EQ(crop.values[6], 7.0f);
  EXPECT_EQ(crop.closing, "ZZ");
  for (int s = 1; s <= 4; ++s) {
    SCOPED_TRACE(s);
    const CropScenarioBlock& block = tables_.CropBlock(s);
    EXPECT_EQ(block.text, "R" + std::to_string(s));
    EXPECT_EQ(block.integer, s + 6);
    EXPECT_FLOAT_EQ(block.value, 10.0f * static_cast<float>(s));
    EXPECT_EQ(block.integers, (std::array<int32_t, 3>{s * 100, s * 100 + 1, s * 100 + 2}));
    const std::array<std::string, 8> dates = DatesOf(s);
    // Each four-character date is kept with one trailing blank.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(block.dates[i], dates[i] + " ") << "date " << i + 1;
    EXPECT_EQ(block.met_file, "MET_R" + std::to_string(s) + ".DAT ");
    EXPECT_EQ(block.emergence_day, 0);  // the text read leaves the integers alone
  }
}

TEST_F(TablesTest, TimingRulesReadTheEmergenceDateAsDayAndMonth) {
  WriteCropTable();
  CropRecord crop;
  OpenCropTable(units_, kCropTableUnit, "C:");
  ReadCropRecord(units_, kCropTableUnit, 2, EmergenceRead::kIntegers, crop);
  units_.Close(kCropTableUnit);
  struct Case {
    int scenario, day, month;
  };
  // "1504" is 15 April; " 1 3" has blanks, not zeros, before its digits.
  for (const Case& c : {Case{1, 15, 4}, Case{2, 1, 3}, Case{3, 23, 5}, Case{4, 24, 5}}) {
    SCOPED_TRACE(c.scenario);
    const CropScenarioBlock& block = crop.scenarios[c.scenario - 1];
    EXPECT_EQ(block.emergence_day, c.day);
    EXPECT_EQ(block.emergence_month, c.month);
    EXPECT_EQ(block.dates[0], "     ");  // date 1 is not read as text here
    const std::array<std::string, 8> dates = DatesOf(c.scenario);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(block.dates[i], dates[i] + " ") << "date " << i + 1;
    EXPECT_EQ(block.met_file, "MET_R" + std::to_string(c.scenario) + ".DAT ");
  }
  EXPECT_EQ(crop.name, "Maize                ");
  EXPECT_EQ(crop.closing, "ZZ");
}

TEST_F(TablesTest, GetdatReadsTheScenarioRecords) {
  WriteCropTable();
  WriteScenarioTables();
  getdat(units_, "C:", 2, tables_);
  for (int j = 1; j <= 4; ++j) {
    SCOPED_TRACE(j);
    const ScenarioRecord& r = tables_.scenarios[j - 1];
    EXPECT_EQ(r.name, "Scenario R" + std::to_string(j) + " ");
    EXPECT_FLOAT_EQ(r.value1, 8.5f);
    EXPECT_FLOAT_EQ(r.value2, 12.0f);  // implied decimal
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(tables_.SelectedYear(j, k), 1970 + 10 * j + k - 1);
    EXPECT_EQ(r.values3_6, (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(r.integer, j);
    EXPECT_FLOAT_EQ(r.value7, 1.5f);
    EXPECT_FLOAT_EQ(r.value8, 2.5f);
    EXPECT_FLOAT_EQ(r.value9, 3.5f);
    EXPECT_FLOAT_EQ(r.value10, -40.5f);
    // Of the closing text in columns 100-111 only its last four survive.
    EXPECT_EQ(r.closing, "WXY" + std::to_string(j));
  }
  EXPECT_EQ(tables_.scenarios[1].layer_count, 0);
  EXPECT_EQ(tables_.scenarios[3].layer_count, 10);
  EXPECT_EQ(tables_.scenarios[3].first_layer, 4);
  EXPECT_EQ(tables_.scenarios[4], ScenarioRecord{});  // slots 5 to 9 are not filled
}

TEST_F(TablesTest, ColumnsAfterTheClosingTextAreNeverRead) {
  std::string plain = ScenarioRecordText(1, 2, 1);
  Put(plain, 112, "     ");
  drive_.Write("DRUV/SCEN.DAT", ScenarioRecordText(1, 2, 1) + plain);
  OpenScenarioTable(units_, kScenarioTableUnit, "C:");
  ScenarioRecord hashes, blanks;
  ReadScenarioRecord(units_, kScenarioTableUnit, 1, hashes);
  ReadScenarioRecord(units_, kScenarioTableUnit, 2, blanks);
  EXPECT_EQ(hashes, blanks);
}

TEST_F(TablesTest, TimingRulesReadOnlyTheSixYears) {
  WriteScenarioTables();
  OpenScenarioTable(units_, kScenarioTableUnit, "C:");
  std::array<int32_t, kSelectedYears> years{};
  ReadScenarioYears(units_, kScenarioTableUnit, 3, years);
  EXPECT_EQ(years, (std::array<int32_t, 6>{2000, 2001, 2002, 2003, 2004, 2005}));
}

TEST_F(TablesTest, GetdatReadsEachScenariosLayersFromItsFirstRecord) {
  WriteCropTable();
  WriteScenarioTables();
  getdat(units_, "C:", 2, tables_);
  auto expect_layer = [&](int slot, int layer, int record) {
    SCOPED_TRACE(::testing::Message() << "slot " << slot << " layer " << layer);
    const SoilLayer& got = tables_.layers[slot - 1][layer - 1];
    for (int v = 1; v <= 11; ++v) EXPECT_FLOAT_EQ(got.values[v - 1], LayerValue(record, v));
    EXPECT_FLOAT_EQ(got.value12[0], LayerValue(record, 12));
    EXPECT_FLOAT_EQ(got.value12[1], 0.0f);
  };
  expect_layer(1, 1, 1);
  expect_layer(1, 2, 2);
  expect_layer(3, 1, 3);
  for (int l = 1; l <= 8; ++l) expect_layer(4, l, 3 + l);
  // A scenario with 0 layers reads none: its first-layer number 99 lies
  // beyond the file and its slot stays empty.
  for (int l = 1; l <= 8; ++l) EXPECT_EQ(tables_.layers[1][l - 1], SoilLayer{}) << l;
  EXPECT_EQ(tables_.layers[0][2], SoilLayer{});
  // Ten layers do not fit the store: the first eight are read, and the layer
  // integer is that of the eighth (record 11), not of record 13.
  EXPECT_EQ(tables_.layer_integer, 111);
}

TEST_F(TablesTest, GetdatClosesTheTables) {
  WriteCropTable();
  WriteScenarioTables();
  getdat(units_, "C:", 2, tables_);
  EXPECT_FALSE(units_.IsConnected(kCropTableUnit));
  EXPECT_FALSE(units_.IsConnected(kScenarioTableUnit));
  EXPECT_FALSE(units_.IsConnected(kLayerTableUnit));
}

TEST_F(TablesTest, RecordsTheTablesDoNotHoldAreFatal) {
  struct Case {
    const char* name;
    bool crop_table;
    int crop_number;
    int scenario_records;  // records written to SCEN.DAT
    int layer_records;     // records written to LAY-ALL.DAT
    int unit;              // unit named by the fatal report
  };
  const Case cases[] = {
      {"missing crop table", false, 2, 4, 13, kCropTableUnit},
      {"crop number 0", true, 0, 4, 13, kCropTableUnit},
      {"crop number beyond the file", true, 3, 4, 13, kCropTableUnit},
      {"three scenario records", true, 2, 3, 13, kScenarioTableUnit},
      {"layer record beyond the file", true, 2, 4, 10, kLayerTableUnit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDrive drive;
    if (c.crop_table) {
      drive.Write("DRUV/PLCROP.DAT", std::string(kCropRecordLength, ' ') + CropRecordText());
    }
    std::string scen;
    const std::array<std::string, 4> all{ScenarioRecordText(1, 2, 1), ScenarioRecordText(2, 0, 99),
                                         ScenarioRecordText(3, 1, 3), ScenarioRecordText(4, 10, 4)};
    for (int j = 0; j < c.scenario_records; ++j) scen += all[j];
    drive.Write("DRUV/SCEN.DAT", scen);
    std::string layers;
    for (int n = 1; n <= c.layer_records; ++n) layers += LayerRecordText(n);
    drive.Write("DRUV/LAY-ALL.DAT", layers);
    common::UnitTable units(drive.Environment());
    DruvTables tables;
    try {
      getdat(units, "C:", c.crop_number, tables);
      ADD_FAILURE() << "no fatal report";
    } catch (const FatalReport& report) {
      EXPECT_NE(report.message.find(std::to_string(c.unit)), std::string::npos) << report.message;
    }
    if (!c.crop_table) {
      // The open creates the missing table empty.
      EXPECT_TRUE(std::filesystem::exists(drive.Vask("DRUV/PLCROP.DAT")));
      EXPECT_EQ(std::filesystem::file_size(drive.Vask("DRUV/PLCROP.DAT")), 0u);
    }
  }
}

TEST(DruvPathTest, BuildsTheInputGeneratorsFolder) {
  EXPECT_EQ(DruvPath("D:", "LAY-ALL.DAT"), "D:\\BLENK\\VASK\\DRUV\\LAY-ALL.DAT");
}

}  // namespace
}  // namespace shell
