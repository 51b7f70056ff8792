// The timing report JOV.TXT: date texts, and two whole reports compared byte
// for byte with files written by hand (tests/shell/data/jov_*.txt). An X item
// only moves the column: the 2X after the last value of a line and the 1X
// after the last date write nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/record_file.h"
#include "shell/intmet.h"
#include "shell/jov.h"
#include "shell/met_file.h"
#include "tests/shell/druv_fixture.h"
#include "tests/shell/intmet_weather.h"
#include "tests/support/test_support.h"

namespace {

using shell::TimingRecords;
using shell::TimingTables;

using vask_test::ReadFile;

std::string Pad(std::string_view text, size_t width) {
  std::string padded(text.substr(0, std::min(text.size(), width)));
  padded.resize(width, ' ');
  return padded;
}

std::string Expected(const char* name) {
  return ReadFile(std::filesystem::path(VASK_TEST_DATA) / name);
}

std::string Joined(const std::vector<std::string>& records) {
  std::string text;
  for (const std::string& r : records) text += r + "\r\n";
  return text;
}

TEST(JovDate, UsesTheMonthsOfTheCalendarYear) {
  const std::string blank(11, ' ');
  struct Row {
    int jd, ay;
    std::string text;
  };
  for (const Row& r : std::vector<Row>{
           {60, 76, "29-Feb-1976"},   // 31 < 60 <= 60 in a leap year
           {60, 77, "01-Mar-1977"},   // 59 < 60 <= 90
           {366, 77, blank},          // no month of 1977 holds day 366
           {366, 76, "31-Dec-1976"},
           {0, 80, blank},
           {-3, 80, blank},
           {1, 81, "01-Jan-1981"},
           {95, 76, "04-Apr-1976"},   // 91 < 95: 95 - 91
           {95, 77, "05-Apr-1977"},   // 90 < 95: 95 - 90
           {365, 100, "30-Dec-2000"},  // 2000 is divisible by 4
           {31, 75, "31-Jan-1975"},
           {32, 75, "01-Feb-1975"},
       }) {
    EXPECT_EQ(shell::JovDate(r.jd, r.ay), r.text) << r.jd << " of " << r.ay;
  }
}

// Dry weather of twenty years: every day is decided by the forced acceptance,
// so each year's days are the first window day and then each next day the
// interval allows (see the search tests).
struct ReportRun {
  shell::MetPrecipitation met = shell_test::DryYears(20);
  TimingRecords records;
  TimingTables tables;
  std::vector<std::pair<std::string, int>> debug_lines;
  shell::DebugSink sink = [this](std::string_view label, int32_t value) {
    debug_lines.emplace_back(std::string(label), value);
  };

  void Run() {
    const common::Status result =
        shell::RunTimingRules(tables, {&met, &met, &met, &met}, records, sink);
    ASSERT_TRUE(result.ok()) << result.message();
  }
};

// R2 alone, n = 1: F 59, Lst 88 (W 30), MI 7, emergence 25 March (E 84).
// E - F = 25 > 21: the window starts on F + 1 in leap years. F 59 gives class
// 3 with the next-year flag: sel = 1975 - 1974 + 1 = 2, the year 1976, whose
// day 60 is 29-Feb-1976. DAE of the last year (1994): 59 - 84 = -25. R1, R3
// and R4 are as a fresh run leaves them: F 0, W 0 - 0 + 1 = 1, MI 0, E and
// DAE 0, blank dates.
void OneScenario(ReportRun& run) {
  run.records.i1scen = {0, 1, 0, 0};
  run.records.i1prop = 1;
  run.records.int01[1] = {59, 88, 7};
  shell_test::SetEmergence(run.tables, 1, 25, 3);
  run.tables.years[1] = {1976, 1977, 1975, 0, 0, 0};
}

// All four, n = 3.
// R1: F 300, Lst 395 (over the year's end, W 96), MI 35, emergence 17 October
//     (E 290, E - F = -10). Class 3, sel = 1980 - 1974 = 6: 1980 is a leap
//     year and F > 59, so the window starts on 301 (27-Oct-1980), then 336
//     (01-Dec-1980), then 371, past 365: day 6 of 1981 (06-Jan-1981).
//     DAE (1994): 300 - 290 = 10.
// R2: F 59, Lst 88, MI 1, E 84; sel 2: 60, 61, 62 of 1976 (29-Feb-1976,
//     01-Mar-1976, 02-Mar-1976). DAE -25.
// R3: F 60, Lst 90 (W 31), MI 5, emergence 11 March (E 70); class 1,
//     sel = 1977 - 1974 = 3: 60, 65, 70 of 1977 (01-Mar-1977, 06-Mar-1977,
//     11-Mar-1977). DAE 60 - 70 = -10.
// R4: F 730, Lst 759 (W 30), MI 10, emergence 10 April (E 100); class 3 with
//     the next-year flag, sel = 1975 - 1974 + 1 = 2 (1976, leap): the window
//     starts on 731, 731 - 365 = 366 of 1977, which has no such day (blank);
//     then 376: day 11 of 1977; then 11 + 10 = 21, after the wrap in 1977.
//     DAE (1994): 730 - 100 = 630.
void FourScenarios(ReportRun& run) {
  run.records.i1scen = {1, 1, 1, 1};
  run.records.i1prop = 3;
  run.records.int01 = {{{300, 395, 35}, {59, 88, 1}, {60, 90, 5}, {730, 759, 10}}};
  shell_test::SetEmergence(run.tables, 0, 17, 10);
  shell_test::SetEmergence(run.tables, 1, 25, 3);
  shell_test::SetEmergence(run.tables, 2, 11, 3);
  shell_test::SetEmergence(run.tables, 3, 10, 4);
  run.tables.years[0] = {1978, 1979, 1980, 0, 0, 0};
  run.tables.years[1] = {1976, 1977, 1975, 0, 0, 0};
  run.tables.years[2] = {1977, 1978, 1979, 0, 0, 0};
  run.tables.years[3] = {1990, 1991, 1975, 0, 0, 0};
}

TEST(JovReport, OneSelectedScenarioWithOneApplication) {
  ReportRun run;
  OneScenario(run);
  run.Run();
  EXPECT_EQ(Joined(shell::JovRecords(run.records, nullptr)), Expected("jov_one_scenario.txt"));
}

TEST(JovReport, FourScenariosWithAWindowOverTheYearsEnd) {
  ReportRun run;
  FourScenarios(run);
  run.Run();
  EXPECT_EQ(Joined(shell::JovRecords(run.records, run.sink)), Expected("jov_four_scenarios.txt"));
  // The search wraps R4 in 1983 twice: 730 is day 365 of leap 1984, shifted
  // to 366; 366 + 10 = 376 is day 11. Then every R4 date in a leap year
  // (each year's three dates count in the next year: 1976, 1980, 1984, 1988
  // and 1992) gives "YEARI".
  std::vector<std::pair<std::string, int>> expected = {{"dys4", 366}, {"dys4", 11}};
  for (const int year : {1976, 1980, 1984, 1988, 1992}) {
    for (int a = 0; a < 3; ++a) expected.emplace_back("YEARI", year);
  }
  EXPECT_EQ(run.debug_lines, expected);
}

TEST(JovReport, ASelectedYearAfterTheTwentiethShowsBlankDates) {
  // F 59 with the next-year flag and 1994 as the class-3 year: sel 21.
  ReportRun run;
  OneScenario(run);
  run.tables.years[1] = {1976, 1977, 1994, 0, 0, 0};
  run.Run();
  ASSERT_EQ(run.records.sel[1], 21);
  const std::vector<std::string> lines = shell::JovRecords(run.records, nullptr);
  ASSERT_EQ(lines.size(), 21u);
  // Label, 2X, four blank A11 texts; the closing 1X writes nothing.
  EXPECT_EQ(lines[20], Pad("Application dates selected by JOV", 52) +
                           std::string(47, ' '));
}

TEST(JovReport, NoScenarioSelectedStillGivesTheReport) {
  // n = 2 without a selected scenario: the rules search nothing, the report
  // ends with record 22 and every date is blank.
  TimingRecords records;
  records.i1prop = 2;
  ASSERT_TRUE(shell::RunTimingRules({}, {nullptr, nullptr, nullptr, nullptr}, records, nullptr).ok());
  const std::vector<std::string> lines = shell::JovRecords(records, nullptr);
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[2], Pad("  Crop emergence day", 53) +
                          "         0           0           0           0");
  EXPECT_EQ(lines[5], Pad("  Maximum application window (days)", 53) +
                          "         1           1           1           1");
  EXPECT_EQ(lines[21], std::string(99, ' '));
}

TEST(JovReport, FileReplacesAnOlderLongerReport) {
  shell_test::TempDrive drive;
  std::filesystem::create_directories(drive.root() / "C" / "proj" / "maize");
  const std::filesystem::path file = drive.root() / "C" / "proj" / "maize" / "JOV.TXT";
  {
    std::ofstream old(file, std::ios::binary);
    old << std::string(9000, 'o');
  }
  ReportRun run;
  FourScenarios(run);
  run.Run();
  common::UnitTable units(drive.Environment());
  shell::WriteJovTxt(units, Pad("C:\\proj\\maize", 255), run.records, nullptr);
  EXPECT_FALSE(units.IsConnected(shell::kJovUnit));
  EXPECT_EQ(ReadFile(file), Expected("jov_four_scenarios.txt"));
}

}  // namespace
