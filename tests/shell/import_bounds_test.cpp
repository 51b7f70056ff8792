// The ranges of the values an import takes from VASK.VSK and of the project
// directory it makes, through the real noxt: each value just inside its range
// is imported and shows in MASTER.WQX or JOV.TXT; just outside it is refused
// with one "Warning" naming the value and the range, and nothing is written
// (the crop folder's files as they were, no step4 folder, CURDIR.INI as
// start-up left it, no DRUV).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "import_fixture.h"

namespace shell_test {
namespace {

const std::string kNot = "  The project was not imported.";

/// Field values of the refused import message for a scenario value.
std::string R3(const std::string& rest) { return "Scenario R3 of the project has the " + rest + kNot; }
std::string App(int a, const std::string& rest) {
  return "Application " + std::to_string(a) + " of the project has the " + rest + kNot;
}

/// A line of MASTER.WQX or JOV.TXT that an accepted import must hold:
/// record number (from 1) of the file, and the text it begins with.
struct Line {
  const char* file;  // "MASTER.WQX" or "JOV.TXT"
  int record;
  std::string begins;
};

struct Bound {
  const char* name;
  std::function<void(VskSpec&)> change;
  std::string refusal;       // empty: accepted
  std::vector<Line> expect = {};  // accepted: lines of the files written
};

void PrintTo(const Bound& row, std::ostream* os) { *os << row.name; }

std::function<void(VskSpec&)> Window(int first, int last, int interval) {
  return [=](VskSpec& v) { v.windows[2] = {first, last, interval}; };
}

/// A line of JOV.TXT; R2 and R4 are not selected and show `others`.
std::string JovValues(const std::string& label, int r1, int r3, int others = 0) {
  std::string line = Padded(label, 50) + "   ";
  const int values[4] = {r1, others, r3, others};
  for (int s = 0; s < 4; ++s) {
    const std::string v = std::to_string(values[s]);
    line += std::string(10 - v.size(), ' ') + v + (s < 3 ? "  " : "");
  }
  return line;
}
std::vector<Line> JovWindow(int first, int w, int interval) {
  return {{"JOV.TXT", 5, JovValues("  First possible appln date (julian day)", 300, first)},
          {"JOV.TXT", 6, JovValues("  Maximum application window (days)", 96, w, 1)},
          {"JOV.TXT", 7, JovValues("  Minimum interval between applications (days)", 70, interval)}};
}
std::vector<Line> With(std::vector<Line> lines, const Line& more) {
  lines.push_back(more);
  return lines;
}

const std::vector<Bound>& Bounds() {
  // The fixture's project: R1 and R3 selected, R1 300..30 (MI 70), R3
  // 100..100 (MI 30), two applications; dry weather, emergence 1 April.
  static const std::vector<Bound> rows = {
      // Compound relationship 1 to 4.
      {"relationship 1", [](VskSpec& v) { v.relationship = "1"; }, "",
       {{"MASTER.WQX", 7, "RELATIONSHIP   : 11"}, {"MASTER.WQX", 8, "CHEMICAL       : 1 "}}},
      {"relationship 4", [](VskSpec& v) { v.relationship = "4"; }, "",
       {{"MASTER.WQX", 7, "RELATIONSHIP   : 41"}, {"MASTER.WQX", 8, "CHEMICAL       : 3 "}}},
      {"relationship 0", [](VskSpec& v) { v.relationship = "0"; },
       "The project has the compound relationship 0; 1 to 4 can be imported." + kNot},
      {"relationship blank", [](VskSpec& v) { v.relationship = " "; },
       "The project has the compound relationship 0; 1 to 4 can be imported." + kNot},
      {"relationship 5", [](VskSpec& v) { v.relationship = "5"; },
       "The project has the compound relationship 5; 1 to 4 can be imported." + kNot},
      {"relationship 9", [](VskSpec& v) { v.relationship = "9"; },
       "The project has the compound relationship 9; 1 to 4 can be imported." + kNot},
      // Rates 0 to 999.9999 (F7.4), depths 0 to 999.99 (F5.2).
      {"rate 0 and depth 0", [](VskSpec& v) { v.applications[0] = {"0", '2', "0"}; }, "",
       {{"MASTER.WQX", 39, "  Depi         :    0.000   1.000   0.000"},
        {"MASTER.WQX", 40, "  Rate         :   0.0000  1.0000  0.0000"}}},
      {"largest rate and depth", [](VskSpec& v) { v.applications[1] = {"9999999", '1', "99999"}; }, "",
       {{"MASTER.WQX", 39, "  Depi         :    2.500 999.990   2.500 999.990"},
        {"MASTER.WQX", 40, "  Rate         :   0.5000999.9999  0.5000999.9999"}}},
      {"negative rate", [](VskSpec& v) { v.applications[1] = {"-0.0001", '1', "1.00"}; },
       App(2, "rate -0.0001; 0 to 999.9999 can be imported.")},
      {"rate 1000", [](VskSpec& v) { v.applications[0] = {"1000.00", '2', "250"}; },
       App(1, "rate 1000; 0 to 999.9999 can be imported.")},
      {"rate not a number", [](VskSpec& v) { v.applications[0] = {"NaN", '2', "250"}; },
       App(1, "rate nan; 0 to 999.9999 can be imported.")},
      {"negative depth", [](VskSpec& v) { v.applications[0] = {"5000", '2', "-0.01"}; },
       App(1, "depth -0.01; 0 to 999.99 can be imported.")},
      {"depth 1000", [](VskSpec& v) { v.applications[1] = {"1.0", '1', "1000."}; },
       App(2, "depth 1000; 0 to 999.99 can be imported.")},
      // First possible day 0 to 366: day 0 is kept as day 1; day 366 runs
      // into the next year (1976, and 1977 after leap 1976).
      {"first day 0", Window(0, 0, 30), "",
       With(JovWindow(0, 366, 30), {"MASTER.WQX", 34, "  Julian Day R3:        1      31       1      31"})},
      {"first day 366", Window(366, 366, 30), "",
       With(With(JovWindow(366, 366, 30),
                 {"MASTER.WQX", 34, "  Julian Day R3:        1      31       2      32"}),
            {"MASTER.WQX", 35, "  App Year   R3:       76      76      77      77"})},
      {"first day -1", Window(-1, 30, 30), R3("first possible application day -1; 0 to 366 can be imported.")},
      {"first day 367", Window(367, 30, 30), R3("first possible application day 367; 0 to 366 can be imported.")},
      {"first day 999", Window(999, 998, 30), R3("first possible application day 999; 0 to 366 can be imported.")},
      // Last possible day: not after the first runs over the year's end;
      // written as a day of the next year it stands, up to a year's window.
      {"last day 0 after first day 100", Window(100, 0, 30), "", JovWindow(100, 266, 30)},
      {"last day written in the next year", Window(100, 465, 30), "", JovWindow(100, 366, 30)},
      {"last day 730 after first day 366", Window(366, 730, 30), "", JovWindow(366, 365, 30)},
      {"last day -1", Window(100, -1, 30), R3("last possible application day -1; 0 to 465 can be imported.")},
      {"last day beyond a year's window", Window(100, 466, 30),
       R3("last possible application day 466; 0 to 465 can be imported.")},
      {"last day 731 after first day 366", Window(366, 731, 30),
       R3("last possible application day 731; 0 to 730 can be imported.")},
      {"window -99 to -50", Window(-99, -50, 30), R3("first possible application day -99; 0 to 366 can be imported.")},
      // Minimum interval 0 to 365 days.
      {"interval 0", Window(100, 100, 0), "",
       With(JovWindow(100, 366, 0), {"MASTER.WQX", 34, "  Julian Day R3:      100     100     101     101"})},
      // Day 100, then 100 + 365 = 465: day 100 of 1976, a leap year: 101.
      {"interval 365", Window(100, 100, 365), "",
       With(With(JovWindow(100, 366, 365), {"MASTER.WQX", 34, "  Julian Day R3:      100     101     101     101"}),
            {"MASTER.WQX", 35, "  App Year   R3:       75      76      76      77"})},
      {"interval -1", Window(100, 100, -1), R3("minimum interval of -1 days; 0 to 365 days can be imported.")},
      {"interval 366", Window(100, 100, 366), R3("minimum interval of 366 days; 0 to 365 days can be imported.")},
  };
  return rows;
}

class ImportBoundsTest : public ::testing::TestWithParam<Bound> {};

TEST_P(ImportBoundsTest, InsideIsImportedOutsideIsRefused) {
  const Bound& row = GetParam();
  ImportTree t;
  t.WriteProjects({{"Alpha", kAlpha}});
  VskSpec vsk;
  row.change(vsk);
  t.WriteCrop(kAlpha, "Maize", vsk);
  const bool accepted = row.refusal.empty();
  if (!accepted) {
    t.tree().Write(kCrop + "\\MASTER.WQX", "old master\r\n");
    t.tree().Write(kCrop + "\\JOV.TXT", "old report\r\n");
  }
  const RunResult run = t.Run(ImportSteps(1, accepted ? 1 : 2));
  EXPECT_EQ(run.status, 3);  // the shell goes on
  if (accepted) {
    EXPECT_TRUE(MessageTexts(run.log).empty());
    EXPECT_EQ(SpawnedArgv(run.log), (std::vector<std::vector<std::string>>{{"DRUV.exe", "on3"}}));
    std::map<std::string, std::vector<std::string>> files;
    for (const char* file : {"MASTER.WQX", "JOV.TXT"})
      files[file] = Records(t.tree().Read(kCrop + "\\" + file));
    for (const Line& line : row.expect) {
      const std::vector<std::string>& records = files[line.file];
      ASSERT_GE(records.size(), static_cast<size_t>(line.record)) << line.file;
      EXPECT_EQ(records[static_cast<size_t>(line.record - 1)].substr(0, line.begins.size()), line.begins)
          << line.file << " record " << line.record;
    }
    return;
  }
  const std::vector<Json> messages = EventsOf(run.log, "message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["title"].Str(), "Warning");
  EXPECT_EQ(messages[0]["text"].Str(), row.refusal);
  EXPECT_TRUE(EventsOf(run.log, "spawn").empty());
  EXPECT_EQ(t.tree().Read(kCrop + "\\MASTER.WQX"), "old master\r\n");
  EXPECT_EQ(t.tree().Read(kCrop + "\\JOV.TXT"), "old report\r\n");
  EXPECT_FALSE(t.tree().Exists(kCrop + "\\step4"));
  EXPECT_EQ(t.tree().Read("C:\\BLENK\\VASK\\CURDIR.INI"), ImportTree::StartCurdir());
  EXPECT_FALSE(t.HasDebugFile());
}

INSTANTIATE_TEST_SUITE_P(Rows, ImportBoundsTest, ::testing::ValuesIn(Bounds()),
                         [](const ::testing::TestParamInfo<Bound>& case_info) {
                           std::string name;
                           for (const char c : std::string(case_info.param.name))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace shell_test
