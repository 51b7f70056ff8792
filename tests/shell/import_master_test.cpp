// MASTER.WQX of a whole import through noxt, byte for byte against the file
// written by hand in tests/shell/data, and read back by mastrd.
//
// The project (tests/shell/import_fixture.h): METAZOL, a parent with two
// metabolites (relationship 3), crop Maize (number 9), R1 and R3 selected,
// two applications a year (rate 0.5 at code 2 and depth 2.50, both written
// without a decimal point; rate 1.0 at code 1 and depth 1.00), method
// "ground spray" (4). R1: F = 300, Lst = 30, MI = 70; R3: F = 100,
// Lst = 100, MI = 30. Every day is dry, so each year's applications are
// forced at the first day of the window and the earliest day after it:
// R1 days 300 and 370 (5 of the next year), R3 days 100 and 130, one day
// later in the leap years 76, 80, 84, 88, 92. Emergence is day 91, never
// more than 21 days after F. Season classes: R1 3, R3 1, and R2, R4 (F = 0)
// 3, so the selected years are the third, first, third and third of each
// scenario record (1986, 1978, 1987, 1989 in the fixture's SCEN.DAT).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/record_file.h"
#include "import_fixture.h"
#include "kit/paths.h"
#include "shell/master_wqx.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;


TEST(ImportMasterTest, ThreeCompoundProjectByteForByte) {
  ImportTree t;
  t.WriteProjects({{"Alpha", kAlpha}});
  t.WriteCrop(kAlpha, "Maize", VskSpec{});
  const RunResult run = t.Run(ImportSteps());
  ASSERT_EQ(run.status, 3);
  ASSERT_TRUE(MessageTexts(run.log).empty()) << MessageTexts(run.log)[0];
  const std::string written = t.tree().Read(kAlpha + "\\VASK\\Maize\\MASTER.WQX");
  const std::string expected =
      vask_test::ReadFile(fs::path(VASK_TEST_DATA) / "master_three_compounds.wqx");
  ASSERT_FALSE(expected.empty());
  const std::vector<std::string> got = Records(written), want = Records(expected);
  ASSERT_EQ(got.size(), want.size());
  for (size_t r = 0; r < want.size(); ++r) EXPECT_EQ(got[r], want[r]) << "record " << r + 1;
  EXPECT_EQ(written, expected);
}

TEST(ImportMasterTest, RelationshipOfTheImportFileDecidesTheCompoundCount) {
  // The chemical record holds three compounds; VASK.VSK's relationship 1
  // writes one value per compound record, except the three that always
  // hold three, and an application code of 1 first gives s2 = 0.
  ImportTree t;
  t.WriteProjects({{"Alpha", kAlpha}});
  VskSpec vsk;
  vsk.relationship = "1";
  vsk.applications = {{"1.0", '1', "1.00"}, {"5000", '2', "250"}};
  t.WriteCrop(kAlpha, "Maize", vsk);
  ASSERT_EQ(t.Run(ImportSteps()).status, 3);
  const std::vector<std::string> got = Records(t.tree().Read(kAlpha + "\\VASK\\Maize\\MASTER.WQX"));
  const std::vector<std::string> three =
      Records(vask_test::ReadFile(fs::path(VASK_TEST_DATA) / "master_three_compounds.wqx"));
  ASSERT_EQ(got.size(), 50u);
  EXPECT_EQ(got[6], "RELATIONSHIP   : 11");
  EXPECT_EQ(got[7], "CHEMICAL       : 1 1010110");
  EXPECT_EQ(got[8], "  Chemical Name: Metazol             ");
  for (size_t r = 9; r < 28; ++r) {
    SCOPED_TRACE(r + 1);
    if (r == 18 || r == 19 || r == 25) {
      EXPECT_EQ(got[r], three[r]);  // % Degr. PH1, % Degr. PH2, Moisture Type
    } else {
      EXPECT_EQ(got[r], three[r].substr(0, 27));  // the label and the parent's value
    }
  }
  EXPECT_EQ(got[37].substr(17, 16), "       1       2");  // CAM
  EXPECT_EQ(got[39].substr(17, 16), "  1.0000  0.5000");  // Rate
}

TEST(ImportMasterTest, MastrdReadsBackWhatTheImportWrote) {
  ImportTree t;
  t.WriteProjects({{"Alpha", kAlpha}});
  t.WriteCrop(kAlpha, "Maize", VskSpec{});
  ASSERT_EQ(t.Run(ImportSteps()).status, 3);

  const std::string drives = t.tree().root().string();
  common::UnitEnvironment environment;
  environment.map_path = [drives](std::string_view path, bool) { return kit::MapWindowsPath(path, drives, drives); };
  shell::MasterData back;
  shell::DruvApplications druv;
  common::UnitTable units(environment);
  shell::mastrd(units, "C:\\PRJ\\ALPHA\\vask\\maize", back, druv);

  EXPECT_EQ(back.crop_number, 9);  // the constant 1 after it is not read
  EXPECT_EQ(back.scenario_flags, (std::array<int32_t, 4>{1, 0, 1, 0}));
  EXPECT_EQ(back.relationship, 3);
  EXPECT_EQ(back.relationship_word, 1);
  EXPECT_EQ(back.nchem, 3);
  EXPECT_EQ(back.chemical.switches, (std::array<int32_t, 7>{1, 1, 1, 0, 1, 1, 0}));
  EXPECT_EQ(back.chemical.Compound(3).name, Padded("Metazol acid", 20));
  EXPECT_EQ(back.chemical.Compound(2).part_cff_mth, 1);
  EXPECT_FLOAT_EQ(back.chemical.Compound(2).part_cff_fct, 45.25f);
  EXPECT_FLOAT_EQ(back.chemical.percent_ph1[2], 12.5f);
  EXPECT_EQ(back.n, 2);
  EXPECT_EQ(back.method_code, 4);
  EXPECT_EQ(back.chemical.application_type, 1);
  EXPECT_EQ(back.julian_day[0][2], 301);  // application 1 of year 2 (1976)
  EXPECT_EQ(back.julian_day[0][3], 6);
  EXPECT_EQ(back.app_year[0][3], 77);
  EXPECT_EQ(back.julian_day[2][39], 130);
  EXPECT_EQ(back.julian_day[1][0], 0);
  EXPECT_FLOAT_EQ(back.rate[0], 0.5f);  // 0.5000 read with F8.3: the point is written
  EXPECT_FLOAT_EQ(back.rate[39], 1.0f);
  EXPECT_FLOAT_EQ(back.depth[38], 2.5f);
  EXPECT_EQ(back.selected_year, (std::array<int32_t, 4>{1986, 1987, 1978, 1989}));
  EXPECT_EQ(back.season_class, (std::array<int32_t, 4>{3, 3, 1, 3}));
  EXPECT_EQ(back.chemical.Compound(1).aging_integers, (std::array<int32_t, 5>{10, 20, 30, 0, 1}));
  EXPECT_FLOAT_EQ(back.chemical.Compound(1).aging_reals[3], 99.99f);
  EXPECT_FLOAT_EQ(back.chemical.Compound(3).aging_reals[0], 0.01f);
  // Converted for the input generator: days of R1 to R4 per application,
  // percentages as fractions, and the weight ratios of relationship 3.
  EXPECT_EQ(druv.days[1][0], 5);
  EXPECT_EQ(druv.days[1][2], 130);
  EXPECT_FLOAT_EQ(druv.cam[0][0], 2.0f);
  EXPECT_FLOAT_EQ(druv.efficiency[17][0], 1.0f);
  EXPECT_FLOAT_EQ(druv.drift[17][0], 0.0f);
  EXPECT_FLOAT_EQ(druv.ratio_m1_parent, 231.7f / 215.7f);
  EXPECT_FLOAT_EQ(druv.ratio_m2_parent, 201.2f / 215.7f);
  EXPECT_FLOAT_EQ(druv.ratio_m2_m1, 0.0f);
}

}  // namespace
}  // namespace shell_test
