// Summary table files compared byte for byte with files written by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PELLIX/readin.h"
#include "PELLIX/summary_tables.h"
#include "tests/pellix/loader_result_set.h"
#include "tests/support/test_support.h"

namespace pellix {
namespace {

using testing::NewState;
using testing::ResultSet;
using testing::TempDrives;

std::string Expected(const std::string& name) {
  return vask_test::ReadFile(std::string(VASK_TEST_DATA) + "/" + name);
}

// One compound: the version line first; fixed and exponent forms of G10.4,
// a zero as " 0.000    ", mass-balance exponents touching, year 100 in row 20.
TEST(SummaryTables, OneCompoundMatchesTheHandWrittenFile) {
  TempDrives d;
  ResultSet rs;
  rs.nchem = 1;
  rs.conc[1][1] = {{2, 2.5}, {3, 1000000}, {5, 0.125}, {6, 500000}};
  rs.conc[1][20] = {{2, 12340}, {3, 0.05}};
  rs.msb[1][1] = {{12, 1.0}, {1, 0.0625}, {2, 0.25}, {3, 0.5}, {5, 20},
                  {6, 15},   {7, 0.125},  {8, 0.001}, {10, 100}, {11, 0.00005}};
  rs.msb[1][20] = {{12, 12.5}};
  rs.hyd[1] = {{1, 100}, {2, 5}, {3, 50}, {4, 0.3}};
  rs.hyd[20] = {{1, 0.05}, {3, 20000}};
  rs.WriteTo(d, "R1TEST.SCN");
  // An older, longer table of the same name is replaced, not overlaid.
  d.Write("CR1M.TAB", std::string(20000, 'x'));
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());
  EXPECT_EQ(d.Read("CR1M.TAB"), Expected("summary_one.TAB"));
}

// Three compounds: no version line; each file holds its own compound's
// values, compound 2 also leachate at 1 m.
TEST(SummaryTables, ThreeCompoundsMatchTheHandWrittenFiles) {
  TempDrives d;
  ResultSet rs;
  rs.nchem = 3;
  for (int c = 1; c <= 3; ++c) {
    rs.conc[c][1] = {{2, 1.0 * c}, {3, 1000000}};
    rs.msb[c][1] = {{12, 1.0 * c}, {5, 10.0 * c}, {6, 10.0 * c}};
  }
  rs.conc[2][1][5] = 0.5;
  rs.conc[2][1][6] = 500000;
  rs.hyd[1] = {{1, 100}, {2, 5}, {3, 50}};
  rs.WriteTo(d, "R1TEST.SCN");
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());
  EXPECT_EQ(d.Read("CR1M.TAB"), Expected("summary_three_c1.TAB"));
  EXPECT_EQ(d.Read("DR1M.TAB"), Expected("summary_three_c2.TAB"));
  EXPECT_EQ(d.Read("ER1M.TAB"), Expected("summary_three_c3.TAB"));
}

/// Record `n` (1-based) of a written table file, without its line end.
std::string Record(const std::string& file, int n) {
  size_t start = 0;
  for (int i = 1; i < n; ++i) start = file.find("\r\n", start) + 2;
  return file.substr(start, file.find("\r\n", start) - start);
}

// Two compounds, 60 years: triennial rows, worked out by hand for row 1 of
// compound 2 (years 1 to 3). The file has no version line, so the first
// concentration rows are records 8 and 29, the first mass-balance rows
// records 62 and 83, and the first hydrology row record 113.
TEST(SummaryTables, TwoCompoundsSixtyYearsRowOneWorkedByHand) {
  TempDrives d;
  ResultSet rs;
  rs.nchem = 2;
  rs.nyears = 60;
  const double mass[] = {1, 2, 4};
  for (int y = 1; y <= 3; ++y) {
    rs.conc[2][y] = {{2, mass[y - 1]}, {3, 1000000}, {6, 500000}};
    // kg/ha: applied 0.001, runoff 20 and volatilized 10 each year.
    rs.msb[2][y] = {{12, 0.001}, {1, 20}, {2, 10}};
    rs.hyd[y][1] = 90 + 10 * y;  // 100, 110, 120
  }
  rs.WriteTo(d, "R1TEST.SCN");
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());
  const std::string file = d.Read("DR1M.TAB");
  EXPECT_EQ(Record(file, 1), "Concentration Summary");
  // Period " 1", years "7 -  9 " (built " 7 -  9", centred one column left);
  // 1000000 x 7 / 3000000 = 2.333; 7 x 0.33333334 = 2.333; 3000000 x
  // 0.33333334 = 1000000.03, single 1000000, exponent form.
  EXPECT_EQ(Record(file, 8), " 1 7 -  9   2.333      2.333     0.1000E+07");
  EXPECT_EQ(Record(file, 9), " 2 10 - 12  0.000      0.000      0.000    ");
  EXPECT_EQ(Record(file, 27), "20 64 - 66  0.000      0.000      0.000    ");
  EXPECT_EQ(Record(file, 28), "At 1 Meter");
  // No mass at 1 m: concentration 0; leachate 1500000 x 0.33333334.
  EXPECT_EQ(Record(file, 29), " 1 7 -  9   0.000      0.000     0.5000E+06");
  // Sums, not means, times 1000: 3, 60000, 30000; the exponent forms touch.
  EXPECT_EQ(Record(file, 62),
            " 1 7 -  9   3.000    0.6000E+050.3000E+05 0.000     0.000     0.000     0.000    ");
  EXPECT_EQ(Record(file, 83),
            " 1 7 -  9   3.000    0.6000E+05 0.000     0.000     0.000     0.000     0.000    ");
  // Precipitation 330 x 0.33333334 = 110; leachate 500000 and 1000000 l/ha
  // times 0.00001: 5 and 10 cm.
  EXPECT_EQ(Record(file, 112), "(7) Leach - Bottom of Soil Core");
  EXPECT_EQ(Record(file, 113),
            " 1 7 -  9   110.0      0.000      0.000      5.000      10.00    ");
  EXPECT_EQ(Record(file, 132), "20 64 - 66  0.000      0.000      0.000      0.000      0.000    ");
  EXPECT_EQ(file.size(), file.rfind("\r\n") + 2);
  // Compound 1's file has the same hydrology columns 3 to 5 and its own
  // (zero) leachate.
  EXPECT_EQ(Record(d.Read("CR1M.TAB"), 113),
            " 1 7 -  9   110.0      0.000      0.000      0.000      0.000    ");
}

TEST(SummaryTables, CollidingNamesGetTheCompoundIndex) {
  TempDrives d;
  auto st = NewState(d);
  st->intc.nchem = 3;
  common::AssignBlankPadded(st->resfile(1), "ABCD1.CNC");
  common::AssignBlankPadded(st->resfile(2), "abcd2.CNC");
  common::AssignBlankPadded(st->resfile(3), "AB");
  EXPECT_EQ(SummaryTablePath(*st, 1), "C:\\PROJ\\ABCD.TAB");
  EXPECT_EQ(SummaryTablePath(*st, 2), "C:\\PROJ\\abcd_2.TAB");
  // A short name leaves blanks inside the table name.
  EXPECT_EQ(SummaryTablePath(*st, 3), "C:\\PROJ\\AB  .TAB");
}

TEST(SummaryTables, CollidingCompoundsKeepBothTables) {
  TempDrives d;
  ResultSet rs;
  rs.nchem = 2;
  rs.names[1] = "CR1MOTHER.CN";  // the same first four characters as compound 1
  for (int c = 1; c <= 2; ++c) rs.conc[c][1] = {{2, 1.0 * c}, {3, 1000000}};
  rs.WriteTo(d, "R1TEST.SCN");
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());
  const std::string first = d.Read("CR1M.TAB");
  const std::string second = d.Read("CR1M_2.TAB");
  EXPECT_NE(first.find(" 1   81     1.000      1.000     0.1000E+07\r\n"), std::string::npos);
  EXPECT_NE(second.find(" 1   81     2.000      2.000     0.1000E+07\r\n"), std::string::npos);
  EXPECT_EQ(first.size(), second.size());
}

}  // namespace
}  // namespace pellix
