// Start-up helpers of the grapher: paths in fixed-width fields, the averaging
// period of the dispatcher and the scenario choice.
#include <gtest/gtest.h>

#include "PELLIX/pellix.h"
#include "PELLIX/readin.h"
#include "tests/pellix/loader_result_set.h"

namespace pellix {
namespace {

using testing::NewState;
using testing::ResultSet;
using testing::TempDrives;

struct PathCase {
  const char* name;
  std::string dir;
  const char* file;
  size_t width;
  std::string want;  // without the blank padding
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class StartupPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(StartupPath, Built) {
  const PathCase& c = GetParam();
  const std::string padded = common::BlankPadded(c.dir, 255);
  const std::string got = ProjectPath(padded, common::BlankPadded(c.file, 12), c.width);
  EXPECT_EQ(got.size(), c.width);
  EXPECT_EQ(got, common::BlankPadded(c.want, c.width));
}

const std::string k86(86, 'd');
const std::string k90(90, 'd');
const std::string k99(99, 'd');
const std::string k120(120, 'd');

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupPath,
    ::testing::Values(
        PathCase{"plain", "C:\\PROJ", "R1MAIZE.SCN", 99, "C:\\PROJ\\R1MAIZE.SCN"},
        // 86 + 1 + 12 = 99: the longest directory that still holds a full name.
        PathCase{"dir_86", k86, "R1MAIZE1.SCN", 99, k86 + "\\R1MAIZE1.SCN"},
        PathCase{"dir_90_cuts_the_name", k90, "R1MAIZE1.SCN", 99, k90 + "\\R1MAIZE1"},
        PathCase{"dir_99_no_separator", k99, "R1MAIZE1.SCN", 99, k99},
        PathCase{"dir_120_cut", k120, "R1MAIZE1.SCN", 99, k99},
        PathCase{"table_80", k90, "CR1M.TAB", 80, std::string(80, 'd')}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(StartupDispatch, PeriodFollowsValidYearCountsOnly) {
  TempDrives d;
  auto st = NewState(d);
  st->intc.iview = 0;  // draws nothing
  EXPECT_EQ(st->iperiod, 0);
  for (auto [nyears, want] : {std::pair{40, 2}, {0, 2}, {60, 3}, {30, 3}, {20, 1}}) {
    st->intc.nyears = nyears;
    prnexp(*st);
    EXPECT_EQ(st->iperiod, want) << "nyears " << nyears;
  }
}

TEST(StartupDispatch, ScenarioChoiceMatchesTheFirstTwoCharactersExactly) {
  TempDrives d;
  ResultSet rs;
  for (const char* name : {"r1xxx.scn", "R1yyy.scn", "R2aaa.scn", "R2bbb.scn", "R4xxx.scn"}) {
    rs.WriteTo(d, name);
  }
  auto st = NewState(d);
  st->intc.iview = 0;
  st->nscn = 5;
  int i = 1;
  for (const char* name : {"r1xxx.scn", "R1yyy.scn", "R2aaa.scn", "R2bbb.scn", "R4xxx.scn"}) {
    common::AssignBlankPadded(st->scnlist(i++), name);
  }
  st->scnpath = ProjectPath(st->projdir, st->scnlist(5), 99);

  ChooseScenario(*st, "R1");
  EXPECT_EQ(common::Trimmed(st->scnpath), "C:\\PROJ\\R1yyy.scn");
  ChooseScenario(*st, "R3");  // no match: scnpath stays
  EXPECT_EQ(common::Trimmed(st->scnpath), "C:\\PROJ\\R1yyy.scn");
  ChooseScenario(*st, "R2");  // the later of two matches
  EXPECT_EQ(common::Trimmed(st->scnpath), "C:\\PROJ\\R2bbb.scn");
  ChooseScenario(*st, "r1");
  EXPECT_EQ(common::Trimmed(st->scnpath), "C:\\PROJ\\r1xxx.scn");
  EXPECT_EQ(st->intc.nyears, 20);
}

}  // namespace
}  // namespace pellix
