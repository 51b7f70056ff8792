// Imports the shell refuses, through the real noxt: each gives one message
// box, writes nothing (MASTER.WQX and JOV.TXT of the crop folder stay as they
// were, no step4 folder, no debug file, CURDIR.INI as start-up left it),
// starts no DRUV, and the shell goes on waiting for the next event.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "import_fixture.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;

const std::string kNot = "  The project was not imported.";
const std::string kVsk = "C:\\PRJ\\ALPHA\\vask\\maize\\VASK.VSK";  // as the import names it

/// A fault: changes the VASK.VSK to be written, or the tree once it is written.
struct Fault {
  std::function<void(VskSpec&)> vsk;
  std::function<void(ImportTree&, const VskSpec&)> tree;
};

Fault InVsk(std::function<void(VskSpec&)> change) { return {std::move(change), nullptr}; }
Fault InTree(std::function<void(ImportTree&, const VskSpec&)> change) {
  return {nullptr, std::move(change)};
}

struct Refusal {
  const char* name;
  Fault fault;
  int step;
  std::string title;
  std::string text;
  std::string before = "";  // steps before OK of dialog 108
};

/// VASK.VSK of `spec` cut after its first `keep` records.
Fault CutVsk(size_t keep) {
  return InTree([keep](ImportTree& t, const VskSpec& v) {
    std::vector<std::string> records = VskRecords(v);
    records.resize(keep);
    t.tree().WriteRecords(kCrop + "\\VASK.VSK", records);
  });
}

void PrintTo(const Refusal& row, std::ostream* os) { *os << row.name; }

std::vector<VskApplication> Applications(int n) {
  return std::vector<VskApplication>(static_cast<size_t>(n), VskApplication{"1.0", '1', "0.00"});
}

const std::string kMet3 = "Met file C:\\BLENK\\VASK\\MET\\R3.MET of scenario R3";

const std::vector<Refusal>& Refusals() {
  static const std::vector<Refusal> rows = {
      {"chemical not in the database",
       InVsk([](VskSpec& v) { v.lookup = "NOSUCHCHEM"; }), 1, "Warning",
       "The chemical NOSUCHCHEM is not in the chemical database." + kNot},
      {"chemical name in other letters",
       InVsk([](VskSpec& v) { v.lookup = "Metazol"; }), 2, "Warning",
       "The chemical Metazol is not in the chemical database." + kNot},
      {"crop name matching no row",
       InVsk([](VskSpec& v) { v.crop = "Vines, late applnz"; }), 1, "Warning",
       "The crop Vines, late applnz is not a known crop." + kNot},
      {"crop name in lower case", InVsk([](VskSpec& v) { v.crop = "maize"; }), 2, "Warning",
       "The crop maize is not a known crop." + kNot},
      {"no applications",
       InVsk([](VskSpec& v) {
         v.count = "0";
         v.applications.clear();
       }),
       1, "Warning", "The project has 0 applications per year; 1 to 9 can be imported." + kNot},
      {"ten applications",
       InVsk([](VskSpec& v) {
         v.count = "10";
         v.applications = Applications(10);
       }),
       1, "Warning", "The project has 10 applications per year; 1 to 9 can be imported." + kNot},
      {"window too short for the applications",
       InVsk([](VskSpec& v) { v.windows[0] = {100, 110, 20}; }), 1, "Warning",
       "Scenario R1: the application window from day 100 to day 110 cannot hold 2 applications "
       "at least 20 days apart; the application dates cannot be chosen." +
           kNot},
      {"window over the year's end too short, Step 4",
       InVsk([](VskSpec& v) { v.windows[2] = {350, 10, 30}; }), 2, "Warning",
       "Scenario R3: the application window from day 350 to day 375 cannot hold 2 applications "
       "at least 30 days apart; the application dates cannot be chosen." +
           kNot},
      {"met file of five years",
       InTree([](ImportTree& t, const VskSpec&) { t.tree().Write(ImportTree::MetPath(3), DryMetFile(5)); }), 1,
       "Warning", kMet3 + " holds 5 complete years; the timing rules need 20." + kNot},
      {"met file missing, Step 4",
       InTree([](ImportTree& t, const VskSpec&) { t.tree().Remove(ImportTree::MetPath(3)); }), 2, "Warning",
       kMet3 + " does not exist." + kNot},
      {"VASK.VSK missing", InTree([](ImportTree& t, const VskSpec&) { t.tree().Remove(kCrop + "\\VASK.VSK"); }),
       1, "Error", "The project import file " + kVsk + " cannot be opened." + kNot},
      {"VASK.VSK ends after the crop", CutVsk(5), 1, "Error",
       "The project import file " + kVsk + " is incomplete or unreadable." + kNot},
      {"VASK.VSK ends within the applications", CutVsk(13), 2, "Error",
       "The project import file " + kVsk + " is incomplete or unreadable." + kNot},
      {"VASK.VSK ends within the last scenario block", CutVsk(21), 1, "Error",
       "The project import file " + kVsk + " is incomplete or unreadable." + kNot},
      {"VASK.VSK with letters for the count",
       InVsk([](VskSpec& v) { v.count = "two"; }), 1, "Error",
       "The project import file " + kVsk + " is incomplete or unreadable." + kNot},
      {"project index typed beyond the list", Fault{}, 1, "Warning",
       "Project 7 is not in the list of BLENK projects." + kNot, "set 108 1020 7\n"},
  };
  return rows;
}

class ImportRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(ImportRefusalTest, TellsWhyAndWritesNothing) {
  const Refusal& row = GetParam();
  ImportTree t;
  t.WriteProjects({{"Alpha", kAlpha}});
  VskSpec vsk;
  if (row.fault.vsk) row.fault.vsk(vsk);
  t.WriteCrop(kAlpha, "Maize", vsk);
  // What an earlier import left in the crop folder.
  t.tree().Write(kCrop + "\\MASTER.WQX", "old master\r\n");
  t.tree().Write(kCrop + "\\JOV.TXT", "old report\r\n");
  const std::string met_before = t.tree().Read(ImportTree::MetPath(3));
  if (row.fault.tree) row.fault.tree(t, vsk);

  std::string script = "push 101 1016\n";
  if (row.step == 2) script += "set 108 1029 2\n";
  script += row.before + "push 108 1\n";
  script += "push 101 1016\n";  // the shell goes on: the import dialog again
  const RunResult run = t.Run(script);

  EXPECT_EQ(run.status, 3);  // waiting for the next event when the script ran out
  const std::vector<Json> messages = EventsOf(run.log, "message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["title"].Str(), row.title);
  EXPECT_EQ(messages[0]["text"].Str(), row.text);
  EXPECT_EQ(messages[0]["icon"].Int(), 2);
  EXPECT_EQ(messages[0]["buttons"].Int(), 0);
  EXPECT_TRUE(EventsOf(run.log, "spawn").empty());
  EXPECT_EQ(EventsOf(run.log, "show").back()["dialog"].Int(), 108);
  EXPECT_EQ(EventsOf(run.log, "show").size(), 3u);  // 101, then 108 twice

  EXPECT_EQ(t.tree().Read(kCrop + "\\MASTER.WQX"), "old master\r\n");
  EXPECT_EQ(t.tree().Read(kCrop + "\\JOV.TXT"), "old report\r\n");
  EXPECT_FALSE(t.tree().Exists(kCrop + "\\step4"));
  EXPECT_EQ(t.tree().Read("C:\\BLENK\\VASK\\CURDIR.INI"), ImportTree::StartCurdir());
  EXPECT_FALSE(t.HasDebugFile());
  if (std::string(row.name).starts_with("met file missing")) {
    EXPECT_FALSE(t.tree().Exists(ImportTree::MetPath(3)));  // not created by the read
  } else if (!std::string(row.name).starts_with("met file")) {
    EXPECT_EQ(t.tree().Read(ImportTree::MetPath(3)), met_before);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ImportRefusalTest, ::testing::ValuesIn(Refusals()),
                         [](const ::testing::TestParamInfo<Refusal>& case_info) {
                           std::string name;
                           for (const char c : std::string(case_info.param.name))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

}  // namespace
}  // namespace shell_test
