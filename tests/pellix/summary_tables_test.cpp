// Summary table files compared byte for byte with files written by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PELLIX/readin.h"
#include "PELLIX/summary_tables.h"
#include "tests/pellix/loader_result_set.h"

namespace pellix {
namespace {

using testing::NewState;
using testing::ResultSet;
using testing::TempDrives;

std::string Expected(const std::string& name) {
  std::ifstream in(std::string(VASK_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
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
  auto st = NewState();
  ASSERT_TRUE(readin(*st).loaded);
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
  auto st = NewState();
  ASSERT_TRUE(readin(*st).loaded);
  EXPECT_EQ(d.Read("CR1M.TAB"), Expected("summary_three_c1.TAB"));
  EXPECT_EQ(d.Read("DR1M.TAB"), Expected("summary_three_c2.TAB"));
  EXPECT_EQ(d.Read("ER1M.TAB"), Expected("summary_three_c3.TAB"));
}

TEST(SummaryTables, CollidingNamesGetTheCompoundIndex) {
  auto st = NewState();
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
  auto st = NewState();
  ASSERT_TRUE(readin(*st).loaded);
  const std::string first = d.Read("CR1M.TAB");
  const std::string second = d.Read("CR1M_2.TAB");
  EXPECT_NE(first.find(" 1   81     1.000      1.000     0.1000E+07\r\n"), std::string::npos);
  EXPECT_NE(second.find(" 1   81     2.000      2.000     0.1000E+07\r\n"), std::string::npos);
  EXPECT_EQ(first.size(), second.size());
}

}  // namespace
}  // namespace pellix
