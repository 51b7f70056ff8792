// The scenario loader on small result sets written by the test.
#include <gtest/gtest.h>

#include "PELLIX/readin.h"
#include "tests/pellix/loader_result_set.h"

namespace pellix {
namespace {

using testing::NewState;
using testing::ResultSet;
using testing::TempDrives;

/// Three compounds, 20 years. Per year: compound c leaches 0.5c g/ha in
/// 250000 l/ha at the core bottom (2c ug/l); at 1 m compound 1 leaches
/// 0.25 g/ha with no water (concentration 0), compounds 2 and 3 leach
/// 0.25c g/ha in 125000 l/ha (2c ug/l). Mass-balance term t is 0.125 t c,
/// hydrology value i of year y is 10 i + y.
ResultSet ThreeCompounds() {
  ResultSet rs;
  rs.nchem = 3;
  for (int c = 1; c <= 3; ++c) {
    for (int y = 1; y <= 60; ++y) {
      rs.conc[c][y] = {{2, 0.5 * c}, {3, 250000}, {5, 0.25 * c}, {6, c == 1 ? 0 : 125000}};
      for (int t = 1; t <= 13; ++t) rs.msb[c][y][t] = 0.125 * t * c;
    }
  }
  for (int y = 1; y <= 60; ++y) {
    for (int i = 1; i <= 4; ++i) rs.hyd[y][i] = 10 * i + y;
  }
  return rs;
}

TEST(LoaderScenario, ThreeCompoundsTwentyYears) {
  TempDrives d;
  ResultSet rs = ThreeCompounds();
  rs.WriteTo(d, "R1TEST.SCN");
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());

  EXPECT_EQ(st->intc.nchem, 3);
  EXPECT_EQ(st->intc.nyears, 20);
  EXPECT_EQ(st->startyear, 1975);
  EXPECT_EQ(st->startmonth, 5);
  EXPECT_EQ(st->labels(1), "Scenario R1         ");
  EXPECT_EQ(st->labels(2), "Crop Maize          ");
  EXPECT_EQ(st->labels(3), "PARENT-A            ");
  EXPECT_EQ(st->labels(4), "METAB-B             ");
  EXPECT_EQ(st->labels(5), "METAB-C             ");
  EXPECT_EQ(st->chemtext, common::BlankPadded("Text of the first compound", 45));
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(st->resfile(i), common::BlankPadded(rs.names[i - 1], 12));

  for (int k : {1, 7, 20}) {
    for (int c = 1; c <= 3; ++c) {
      SCOPED_TRACE("row " + std::to_string(k) + " compound " + std::to_string(c));
      EXPECT_FLOAT_EQ(st->cncval(1, k, c), 2.0f * static_cast<float>(c));
      EXPECT_FLOAT_EQ(st->cncval(2, k, c), 0.5f * static_cast<float>(c));
      EXPECT_FLOAT_EQ(st->cncval(3, k, c), 250000.0f);
      // Compound 1 has no water at 1 m: concentration 0, its mass still counts.
      EXPECT_FLOAT_EQ(st->cncval(4, k, c), c == 1 ? 0.0f : 2.0f * static_cast<float>(c));
      EXPECT_FLOAT_EQ(st->cncval(5, k, c), 0.25f * static_cast<float>(c));
      EXPECT_FLOAT_EQ(st->cncval(6, k, c), c == 1 ? 0.0f : 125000.0f);
      for (int t = 1; t <= 13; ++t) EXPECT_FLOAT_EQ(st->msbval(t, k, c), 0.125f * static_cast<float>(t * c));
    }
    for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(st->hydval(i, k), 10.0f * static_cast<float>(i) + static_cast<float>(k));
  }
}

// Labels of one row: period label, year label, year number.
struct LabelRow {
  const char* name;
  int nchem, nyears, k;
  const char* perlabel;
  const char* yearlabel;
  int peryear;
};
void PrintTo(const LabelRow& c, std::ostream* os) { *os << c.name; }

class LoaderLabels : public ::testing::TestWithParam<LabelRow> {};

TEST_P(LoaderLabels, Row) {
  const LabelRow& row = GetParam();
  TempDrives d;
  ResultSet rs = ThreeCompounds();
  rs.nchem = row.nchem;
  rs.nyears = row.nyears;
  rs.WriteTo(d, "R1TEST.SCN");
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());
  EXPECT_EQ(st->perlabel(row.k), row.perlabel);
  EXPECT_EQ(st->yearlabel(row.k), row.yearlabel);
  EXPECT_EQ(st->peryear(row.k), row.peryear);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LoaderLabels,
    ::testing::Values(
        // Three compounds, annual: blank and 1; year 7 centred in column 4.
        LabelRow{"three_annual_1", 3, 20, 1, " 1", "   7   ", 7},
        LabelRow{"three_annual_20", 3, 20, 20, "20", "  26   ", 26},
        // Biennial row 1 is built " 7 -  8" and moves one column left.
        LabelRow{"three_biennial_1", 3, 40, 1, " 1", "7 -  8 ", 7},
        LabelRow{"three_biennial_2", 3, 40, 2, " 2", "9 - 10 ", 8},
        LabelRow{"three_biennial_3", 3, 40, 3, " 3", "11 - 12", 9},
        LabelRow{"three_biennial_20", 3, 40, 20, "20", "45 - 46", 26},
        LabelRow{"three_triennial_1", 3, 60, 1, " 1", "7 -  9 ", 7},
        LabelRow{"three_triennial_2", 3, 60, 2, " 2", "10 - 12", 8},
        LabelRow{"three_triennial_20", 3, 60, 20, "20", "64 - 66", 26},
        // One compound: period 74 + k, years 80 + k in columns 3 and 4.
        LabelRow{"one_annual_1", 1, 20, 1, "75", "  81   ", 81},
        LabelRow{"one_annual_19", 1, 20, 19, "93", "  99   ", 99},
        // Year 100 does not fit two columns; it is written in three.
        LabelRow{"one_annual_20", 1, 20, 20, "94", "  100  ", 100},
        LabelRow{"one_biennial_1", 1, 40, 1, "75", "7 -  8 ", 81},
        // Two compounds: period labels as three, year labels as one.
        LabelRow{"two_annual_1", 2, 20, 1, " 1", "  81   ", 7},
        LabelRow{"two_annual_20", 2, 20, 20, "20", "  100  ", 26}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(LoaderScenario, YearNumbersAfterRowTwenty) {
  TempDrives d;
  ResultSet rs = ThreeCompounds();
  rs.nyears = 60;
  rs.WriteTo(d, "R1TEST.SCN");
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());
  EXPECT_EQ(st->peryear(21), 21);
  EXPECT_EQ(st->peryear(60), 60);

  rs.nchem = 1;
  rs.nyears = 40;
  rs.WriteTo(d, "R1TEST.SCN");
  st->peryear(41) = -5;
  ASSERT_TRUE(readin(*st).ok());
  EXPECT_EQ(st->peryear(21), 95);
  EXPECT_EQ(st->peryear(40), 114);
  EXPECT_EQ(st->peryear(41), -5);  // above nyears: kept
}

TEST(LoaderScenario, OneCompoundReadsFourNames) {
  TempDrives d;
  ResultSet rs = ThreeCompounds();
  rs.nchem = 1;
  rs.WriteTo(d, "R1TEST.SCN");
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());
  EXPECT_EQ(st->resfile(1), "CR1MAIZE.CNC");
  EXPECT_EQ(st->resfile(4), "CR1MAIZE.MSB");
  EXPECT_EQ(st->resfile(7), "R1MAIZE.HYD ");
  EXPECT_EQ(st->resfile(8), "R1MAIZE.P8  ");
  for (int i : {2, 3, 5, 6, 9, 10}) EXPECT_EQ(st->resfile(i), std::string(12, ' '));
}

TEST(LoaderScenario, TwoCompoundsReadSevenNames) {
  TempDrives d;
  ResultSet rs = ThreeCompounds();
  rs.nchem = 2;
  rs.WriteTo(d, "R1TEST.SCN");
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());
  for (int i : {1, 2, 4, 5, 7, 8, 9}) EXPECT_EQ(st->resfile(i), common::BlankPadded(rs.names[i - 1], 12));
  for (int i : {3, 6, 10}) EXPECT_EQ(st->resfile(i), std::string(12, ' '));
  EXPECT_FLOAT_EQ(st->cncval(4, 3, 2), 4.0f);
}

// A scenario file typed column by column: every skipped column holds
// something that must not be read, every field fills its columns.
TEST(LoaderScenario, ScenarioFileColumnsTypedByHand) {
  TempDrives d;
  ResultSet rs = ThreeCompounds();
  rs.nchem = 2;
  rs.WriteTo(d, "R1TEST.SCN");
  d.Write("R1TEST.SCN",
          // cols 21-22 nchem, 24-27 year, 29-32 and 34-37 reals, 38-39 month
          "99999999999999999999 2819769-1.2x2.5011\r\n"
          "888888888888888888 1\r\n"
          "a comment of more than twenty-eight columns 12345\r\n"
          "77777777777777777777204444\r\n"
          "66666666666666666666ABCDEFGHIJKLMNOPQRSTXXscenario text\r\n"
          "66666666666666666666Crop label 20 chars.XXcrop text\r\n"
          "66666666666666666666third label droppedXXXXthird text\r\n"
          "66666666666666666666PARENT NAME ++++++++XXThe forty-five columns of the first compound!!\r\n"
          "66666666666666666666Metabolite one      XXnot taken\r\n"
          "CR1MAIZE.CNCjunk\r\n"
          "DR1MAIZE.CNC\r\n"
          "CR1MAIZE.MSB\r\n"
          "DR1MAIZE.MSB\r\n"
          "R1MAIZE.HYD\r\n"
          "R1MAIZE.P8\r\n"
          "R1MAIZE.P9\r\n");
  d.Write("R1MAIZ.ZTS", testing::DailyText(1976, 1978));
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());
  EXPECT_EQ(st->intc.nchem, 2);
  EXPECT_EQ(st->startyear, 1976);
  EXPECT_EQ(st->startmonth, 11);
  EXPECT_EQ(st->intc.nyears, 20);
  EXPECT_EQ(st->labels(1), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(st->labels(2), "Crop label 20 chars.");
  EXPECT_EQ(st->labels(3), "PARENT NAME ++++++++");
  EXPECT_EQ(st->labels(4), "Metabolite one      ");
  EXPECT_EQ(st->chemtext, "The forty-five columns of the first compound!");
  EXPECT_EQ(st->resfile(1), "CR1MAIZE.CNC");
  EXPECT_EQ(st->resfile(9), "R1MAIZE.P9  ");
}

TEST(LoaderScenario, NoCommentRecords) {
  TempDrives d;
  ResultSet rs = ThreeCompounds();
  rs.comments.clear();
  rs.nyears = 40;
  rs.WriteTo(d, "R1TEST.SCN");
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());
  EXPECT_EQ(st->intc.nyears, 40);
  EXPECT_EQ(st->labels(1), "Scenario R1         ");
}

TEST(LoaderScenario, BiennialRowsAreMeansAndSums) {
  TempDrives d;
  ResultSet rs;
  rs.nchem = 1;
  rs.nyears = 40;
  for (int y = 1; y <= 40; ++y) {
    rs.hyd[y][1] = y;
    rs.msb[1][y][12] = y % 2 == 1 ? 1.5 : 0;  // applied every second year
    rs.conc[1][y][2] = y;
    rs.conc[1][y][3] = y == 39 ? 0 : 100;
  }
  rs.WriteTo(d, "R1TEST.SCN");
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());
  // Row 20 covers years 39 and 40.
  EXPECT_FLOAT_EQ(st->hydval(1, 20), 39.5f);
  EXPECT_FLOAT_EQ(st->msbval(12, 20, 1), 1.5f);
  EXPECT_FLOAT_EQ(st->msbval(12, 1, 1), 1.5f);
  EXPECT_FLOAT_EQ(st->cncval(2, 20, 1), 39.5f);
  EXPECT_FLOAT_EQ(st->cncval(3, 20, 1), 50.0f);
  EXPECT_FLOAT_EQ(st->cncval(1, 20, 1), 790000.0f);  // 1e6 * (39 + 40) / 100
}

TEST(LoaderScenario, TriennialMeanUsesSinglePrecisionThird) {
  TempDrives d;
  ResultSet rs;
  rs.nchem = 1;
  rs.nyears = 60;
  // Row 20 covers years 58 to 60: sums 5 (hydrology) and 3 (mass balance).
  rs.hyd[58][2] = 1;
  rs.hyd[59][2] = 2;
  rs.hyd[60][2] = 2;
  rs.msb[1][60][5] = 3;
  rs.conc[1][1][5] = 5;
  rs.WriteTo(d, "R1TEST.SCN");
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());
  // 5 times 0.33333334 in double, rounded to single: one step above 5/3.
  EXPECT_EQ(st->hydval(2, 20), 1.66666675f);
  EXPECT_NE(st->hydval(2, 20), 5.0f / 3.0f);
  EXPECT_EQ(st->cncval(5, 1, 1), 1.66666675f);
  EXPECT_EQ(st->msbval(5, 20, 1), 3.0f);
  EXPECT_EQ(st->msbval(5, 19, 1), 0.0f);
}

// Sums and means are formed in double precision from the single-precision
// file values and rounded to single precision once. Years 1 to 3 hold 1 and
// twice 5.96E-08 (just under 2 to the power -24): in single precision each
// small value would vanish against 1, in double their sum 1.0000001192 keeps
// them and rounds to 1 + 2 to the power -23.
TEST(LoaderScenario, PeriodStatisticsAreEvaluatedInDoublePrecision) {
  TempDrives d;
  ResultSet rs;
  rs.nchem = 1;
  rs.nyears = 60;
  for (int y = 1; y <= 3; ++y) {
    const double v = y == 1 ? 1.0 : 5.96e-8;
    rs.msb[1][y][1] = v;
    rs.hyd[y][1] = v;
    rs.conc[1][y] = {{2, v}, {3, 1000000}};
  }
  rs.WriteTo(d, "R1TEST.SCN");
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());
  // Mass balance: the plain sum, 1 + 2^-23 (single-precision sums give 1).
  EXPECT_EQ(st->msbval(1, 1, 1), 0x1.000002p0f);
  // Mean: 1.0000001192 x 0.33333334 = 0.3333333730, nearest single
  // 0x1.555558p-2 (single-precision evaluation gives 0.33333334).
  EXPECT_EQ(st->hydval(1, 1), 0x1.555558p-2f);
  EXPECT_EQ(st->cncval(2, 1, 1), 0x1.555558p-2f);
  // Concentration: 1000000 x 1.0000001192 / 3000000, the same value.
  EXPECT_EQ(st->cncval(1, 1, 1), 0x1.555558p-2f);
  EXPECT_EQ(st->cncval(3, 1, 1), 1000000.0f);
}

TEST(LoaderScenario, ReloadKeepsWhatTheNewScenarioLacks) {
  TempDrives d;
  ResultSet three = ThreeCompounds();
  three.WriteTo(d, "R1TEST.SCN");
  auto st = NewState(d);
  st->cncval(1, 21, 1) = 42.0f;  // rows above 20 are never written
  ASSERT_TRUE(readin(*st).ok());

  ResultSet one;
  one.nchem = 1;
  one.compounds[0] = "ONLY";
  one.conc[1][1] = {{2, 1.0}, {3, 1000000}};
  one.WriteTo(d, "R1TEST.SCN");
  ASSERT_TRUE(readin(*st).ok());
  EXPECT_EQ(st->intc.nchem, 1);
  EXPECT_FLOAT_EQ(st->cncval(1, 1, 1), 1.0f);
  EXPECT_FLOAT_EQ(st->cncval(1, 2, 1), 0.0f);
  // Compounds 2 and 3 keep the three-compound values.
  EXPECT_FLOAT_EQ(st->cncval(1, 5, 2), 4.0f);
  EXPECT_FLOAT_EQ(st->msbval(13, 5, 3), 0.125f * 13 * 3);
  EXPECT_EQ(st->labels(4), "METAB-B             ");
  EXPECT_EQ(st->resfile(2), "DR1MAIZE.CNC");
  EXPECT_FLOAT_EQ(st->cncval(1, 21, 1), 42.0f);

  // Back to three compounds: fresh arrays for compounds 2 and 3.
  ResultSet again = ThreeCompounds();
  for (int y = 1; y <= 20; ++y) again.conc[2][y][2] = 0.75;
  again.WriteTo(d, "R1TEST.SCN");
  ASSERT_TRUE(readin(*st).ok());
  EXPECT_FLOAT_EQ(st->cncval(2, 5, 2), 0.75f);
  EXPECT_FLOAT_EQ(st->cncval(1, 5, 2), 3.0f);
}

TEST(LoaderScenario, LoadingTwiceWritesIdenticalTables) {
  TempDrives d;
  ThreeCompounds().WriteTo(d, "R1TEST.SCN");
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());
  const std::string first = d.Read("DR1M.TAB");
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(readin(*st).ok());
  EXPECT_EQ(d.Read("DR1M.TAB"), first);
}

// Scenarios the loader refuses, leaving the previous load as it was.
struct Refusal {
  const char* name;
  int nchem, nyears;
  const char* message;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class LoaderRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(LoaderRefusal, KeepsThePreviousScenario) {
  const Refusal& r = GetParam();
  TempDrives d;
  ThreeCompounds().WriteTo(d, "R1TEST.SCN");
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());
  const std::string table = d.Read("CR1M.TAB");

  ResultSet bad;
  bad.nchem = r.nchem;
  bad.nyears = r.nyears;
  bad.labels[0] = "Other scenario";
  bad.compounds[0] = "OTHER";
  d.Write("R2BAD.SCN", bad.ScenarioText());
  st->scnpath = "C:\\PROJ\\R2BAD.SCN";
  const common::Status result = readin(*st);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.message(), r.message);
  EXPECT_EQ(st->intc.nchem, 3);
  EXPECT_EQ(st->intc.nyears, 20);
  EXPECT_EQ(st->labels(1), "Scenario R1         ");
  EXPECT_EQ(st->labels(3), "PARENT-A            ");
  EXPECT_FLOAT_EQ(st->cncval(1, 1, 2), 4.0f);
  EXPECT_EQ(d.Read("CR1M.TAB"), table);
  EXPECT_FALSE(st->units.IsConnected(23));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, LoaderRefusal,
    ::testing::Values(
        Refusal{"four_compounds", 4, 20,
                "The scenario file C:\\PROJ\\R2BAD.SCN gives 4 compounds; a scenario has 1 to 3. "
                "The scenario was not loaded."},
        Refusal{"no_compound", 0, 20,
                "The scenario file C:\\PROJ\\R2BAD.SCN gives 0 compounds; a scenario has 1 to 3. "
                "The scenario was not loaded."},
        Refusal{"thirty_years", 1, 30,
                "The scenario file C:\\PROJ\\R2BAD.SCN gives 30 simulated years; a scenario has 20, "
                "40 or 60. The scenario was not loaded."}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

using LoaderDeath = ::testing::Test;

TEST(LoaderDeath, MissingAnnualFileEndsTheProgram) {
  TempDrives d;
  ResultSet rs = ThreeCompounds();
  rs.WriteTo(d, "R1TEST.SCN");
  std::filesystem::remove(d.Host("ER1MAIZE.MSB"));
  auto st = NewState(d);
  EXPECT_EXIT((void)readin(*st), ::testing::ExitedWithCode(1), "ER1MAIZE.MSB");
}

TEST(LoaderDeath, ShortAnnualFileEndsTheProgramAndLeavesNewTablesEmpty) {
  TempDrives d;
  ResultSet rs = ThreeCompounds();
  rs.nyears = 40;
  rs.WriteTo(d, "R1TEST.SCN", 39);
  auto st = NewState(d);
  EXPECT_EXIT((void)readin(*st), ::testing::ExitedWithCode(1), "");
  EXPECT_TRUE(d.Exists("CR1M.TAB"));
  EXPECT_EQ(d.Read("CR1M.TAB"), "");
}

TEST(LoaderDeath, ShortAnnualFileLeavesAnExistingTableUnchanged) {
  TempDrives d;
  ResultSet rs = ThreeCompounds();
  rs.WriteTo(d, "R1TEST.SCN", 19);
  d.Write("DR1M.TAB", "an earlier table\r\nof two records\r\n");
  auto st = NewState(d);
  EXPECT_EXIT((void)readin(*st), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(d.Read("DR1M.TAB"), "an earlier table\r\nof two records\r\n");
  EXPECT_EQ(d.Read("ER1M.TAB"), "");
}

TEST(LoaderDeath, MissingScenarioFileEndsTheProgram) {
  TempDrives d;
  auto st = NewState(d, "NOSUCH.SCN");
  EXPECT_EXIT((void)readin(*st), ::testing::ExitedWithCode(1), "NOSUCH.SCN");
}

TEST(LoaderHelpers, CentreText) {
  EXPECT_EQ(CentreText(" 7     "), "   7   ");
  EXPECT_EQ(CentreText("81     "), "  81   ");
  EXPECT_EQ(CentreText(" 7 -  8"), "7 -  8 ");
  EXPECT_EQ(CentreText("       "), "       ");
  EXPECT_EQ(TwoDigits(7), " 7");
  EXPECT_EQ(TwoDigits(100), "**");
}

}  // namespace
}  // namespace pellix
