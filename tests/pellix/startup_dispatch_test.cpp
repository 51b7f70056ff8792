// Start-up helpers of the grapher: the paths in the project directory, the
// averaging period of the dispatcher and the scenario choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class StartupPath : public ::testing::TestWithParam<PathCase> {};

// The project directory and the file name are kept whole, whatever their
// lengths: a cut path could name another file.
TEST_P(StartupPath, Built) {
  const PathCase& c = GetParam();
  const std::string padded = common::BlankPadded(c.dir, 255);
  EXPECT_EQ(ProjectPath(padded, common::BlankPadded(c.file, 30)), c.dir + "\\" + c.file);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupPath,
    ::testing::Values(PathCase{"plain", "C:\\PROJ", "R1MAIZE.SCN"},
                      PathCase{"dir_90", std::string(90, 'd'), "R1MAIZE1.SCN"},
                      PathCase{"dir_100", std::string(100, 'd'), "R1MAIZE1.SCN"},
                      PathCase{"dir_120_long_name", std::string(120, 'd'), "R1MAIZE_STEP4_RESULTS.SCN"}),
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
  const std::vector<std::string> names = {"r1xxx.scn", "R1yyy.scn", "R2aaa.scn", "R2bbb.scn", "R4xxx.scn"};
  for (const std::string& name : names) rs.WriteTo(d, name);
  auto st = NewState(d);
  st->intc.iview = 0;
  st->nscn = 5;
  std::copy(names.begin(), names.end(), st->scnlist.begin());
  st->scnpath = ProjectPath(st->projdir, st->scnlist[4]);

  ChooseScenario(*st, "R1");
  EXPECT_EQ(st->scnpath, "C:\\PROJ\\R1yyy.scn");
  ChooseScenario(*st, "R3");  // no match: scnpath stays
  EXPECT_EQ(st->scnpath, "C:\\PROJ\\R1yyy.scn");
  ChooseScenario(*st, "R2");  // the later of two matches
  EXPECT_EQ(st->scnpath, "C:\\PROJ\\R2bbb.scn");
  ChooseScenario(*st, "r1");
  EXPECT_EQ(st->scnpath, "C:\\PROJ\\r1xxx.scn");
  EXPECT_EQ(st->intc.nyears, 20);
}

}  // namespace
}  // namespace pellix
