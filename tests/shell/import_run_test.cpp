// The project import through the real noxt, headless, on installation trees
// made here: Step 3 and Step 4, the cut of a long project directory, the crop
// number rule, the method text, and the empty crop list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "import_fixture.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;

const std::string kAlpha = "C:\\PRJ\\ALPHA";
const std::string kAlphaMaize = "C:\\PRJ\\ALPHA\\vask\\maize";  // as the import spells it

/// Field values put into field 1014 of dialog 101.
std::vector<std::string> MainDirPuts(const std::vector<Json>& log) {
  std::vector<std::string> out;
  for (const Json& e : EventsOf(log, "put"))
    if (e["dialog"].Int() == 101 && e["field"].Int() == 1014) out.push_back(e["value"].Str());
  return out;
}

/// The records of a file, CR LF removed.
std::vector<std::string> FileRecords(const fs::path& path) { return Records(HostFile(path)); }

std::string Jov(const std::string& label, const std::array<int, 4>& values) {
  std::string line = Padded(label, 50) + "   ";
  for (int s = 0; s < 4; ++s) {
    const std::string v = std::to_string(values[static_cast<size_t>(s)]);
    line += std::string(10 - v.size(), ' ') + v + (s < 3 ? "  " : "");
  }
  return line;
}

/// A run whose script ran out while the shell waited for the next event:
/// the shell went on, and CURDIR.INI keeps what the run last wrote (no
/// shut-down wrote "Unset" while a stand-in was still reading it).
void ExpectStillWaiting(const RunResult& run) {
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(EventsOf(run.log, "script-exhausted").size(), 1u);
}

class ImportRunTest : public ::testing::Test {
 protected:
  ImportRunTest() { t_.WriteProjects({{"Alpha", kAlpha}}); }

  fs::path Crop(std::string_view rest = "") const {
    return t_.tree().Host(kAlpha + "\\VASK\\Maize" + std::string(rest));
  }

  ImportTree t_;
};

TEST_F(ImportRunTest, Step3WritesTheProjectAndStartsDruvWithOn3) {
  t_.WriteCrop(kAlpha, "Maize", VskSpec{});
  const RunResult run = t_.Run(ImportSteps());
  ExpectStillWaiting(run);
  EXPECT_TRUE(MessageTexts(run.log).empty());
  EXPECT_EQ(SpawnedArgv(run.log), (std::vector<std::vector<std::string>>{{"DRUV.exe", "on3"}}));
  // DRUV finds CURDIR.INI naming the crop folder (A100) and the version.
  EXPECT_EQ(t_.Started("DRUV.exe"), "DRUV.exe on3\n" + ImportTree::ImportedCurdir(kAlphaMaize));
  EXPECT_EQ(t_.tree().Read("C:\\BLENK\\VASK\\CURDIR.INI"), ImportTree::ImportedCurdir(kAlphaMaize));
  EXPECT_EQ(MainDirPuts(run.log).back(), kAlphaMaize);
  EXPECT_TRUE(fs::exists(Crop("\\MASTER.WQX")));
  EXPECT_FALSE(fs::exists(Crop("\\step4")));
  // The report shows the windows: F = 300, Lst = 30 over the year's end gives
  // Lst = 395 and W = 96; F = 100, Lst = 100 gives Lst = 465 and W = 366.
  // R2 and R4 are not selected: F = Lst = 0 in a fresh run, W = 1.
  const std::vector<std::string> jov = FileRecords(Crop("\\JOV.TXT"));
  ASSERT_GE(jov.size(), 8u);
  EXPECT_EQ(jov[4], Jov("  First possible appln date (julian day)", {300, 0, 100, 0}));
  EXPECT_EQ(jov[5], Jov("  Maximum application window (days)", {96, 1, 366, 1}));
  EXPECT_EQ(jov[6], Jov("  Minimum interval between applications (days)", {70, 0, 30, 0}));
  EXPECT_EQ(jov[7], Jov("  Number of applications", {2, 2, 2, 2}));
  EXPECT_FALSE(t_.HasDebugFile());
}

TEST_F(ImportRunTest, Step4WorksInANewStep4FolderAndStartsDruvWithOn4) {
  t_.WriteCrop(kAlpha, "Maize", VskSpec{});
  const RunResult run = t_.Run(ImportSteps(1, 2));
  ExpectStillWaiting(run);
  EXPECT_TRUE(MessageTexts(run.log).empty());
  EXPECT_EQ(SpawnedArgv(run.log), (std::vector<std::vector<std::string>>{{"DRUV.exe", "on4"}}));
  const std::string step4 = kAlphaMaize + "\\step4";
  EXPECT_EQ(t_.Started("DRUV.exe"), "DRUV.exe on4\n" + ImportTree::ImportedCurdir(step4));
  EXPECT_EQ(MainDirPuts(run.log).back(), step4);
  ASSERT_TRUE(fs::is_directory(Crop("\\step4")));
  EXPECT_TRUE(fs::exists(Crop("\\step4\\MASTER.WQX")));
  EXPECT_TRUE(fs::exists(Crop("\\step4\\JOV.TXT")));
  // VASK.VSK is read from the crop folder; nothing is written there.
  EXPECT_FALSE(fs::exists(Crop("\\MASTER.WQX")));
  EXPECT_FALSE(fs::exists(Crop("\\JOV.TXT")));
  EXPECT_EQ(t_.DebugFile(), step4 + "\r\n");
}

TEST_F(ImportRunTest, Step4IntoAnExistingStep4FolderReplacesItsFiles) {
  t_.WriteCrop(kAlpha, "Maize", VskSpec{});
  t_.tree().Write(kAlpha + "\\VASK\\Maize\\step4\\MASTER.WQX", std::string(20000, 'x'));
  const RunResult run = t_.Run(ImportSteps(1, 2) + "push 101 2\n");
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> master = FileRecords(Crop("\\step4\\MASTER.WQX"));
  ASSERT_EQ(master.size(), 50u);  // 46 records and the aging block, nothing of the old file
  EXPECT_EQ(master[0], "Project File Created: 2031- 3- 5,   9: 5: 7");
}

TEST_F(ImportRunTest, Step4FolderIsCutAt120Characters) {
  // An 80-character location; the pome/stone fruit folders make crop folder
  // paths of 114 and 115 characters: "\\step4" fits the first whole, of the
  // second only "\\step".
  const std::string location = "C:\\LONG_PROJECT_FOLDERS\\" + std::string(56, 'q');
  struct Row {
    const char* crop;
    const char* folder;
    const char* last_part;
  };
  const Row rows[] = {
      {"Pome/stone fruit, late applns", "Pome_stone_fruit_late_applns", "step4"},
      {"Pome/stone fruit, early applns", "Pome_stone_fruit_early_applns", "step"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.crop);
    ImportTree t;
    t.WriteProjects({{"Long", location}});
    VskSpec vsk;
    vsk.crop = row.crop;
    t.WriteCrop(location, row.folder, vsk);
    std::string lower = row.folder;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string crop_dir = location + "\\vask\\" + lower;
    const std::string dir = crop_dir + "\\" + row.last_part;
    ASSERT_EQ(dir.size(), 120u);
    const RunResult run = t.Run(ImportSteps(1, 2));
    ExpectStillWaiting(run);
    EXPECT_TRUE(MessageTexts(run.log).empty());
    EXPECT_EQ(SpawnedArgv(run.log), (std::vector<std::vector<std::string>>{{"DRUV.exe", "on4"}}));
    EXPECT_EQ(t.DebugFile(), dir + "\r\n");
    EXPECT_EQ(MainDirPuts(run.log).back(), dir);
    EXPECT_EQ(t.tree().Read("C:\\BLENK\\VASK\\CURDIR.INI"), ImportTree::ImportedCurdir(dir.substr(0, 100)));
    const fs::path folder = t.tree().Host(location + "\\VASK\\" + row.folder + "\\" + row.last_part);
    const std::vector<std::string> master = FileRecords(folder / "MASTER.WQX");
    ASSERT_GE(master.size(), 5u);
    // Both rows are crop number 13, the input generator's "Pome/stone fruit".
    EXPECT_EQ(master[2].substr(17 + 20 + 4 + 15),
              std::string(6, '\0') + Padded("Pome/stone fruit", 21) + Padded("", 8));
    EXPECT_EQ(master[4], "CROP           : 13 1");
    EXPECT_TRUE(fs::exists(folder / "JOV.TXT"));
  }
}

TEST_F(ImportRunTest, ALongProjectDirectoryIsKeptAsItsFirst100Characters) {
  // An 80-character location: the crop folder path has 80 + 6 + 17 = 103
  // characters; MASTER.WQX goes into it, the shell keeps the first 100.
  const std::string location = "C:\\LONG_PROJECT_FOLDERS\\" + std::string(56, 'p');
  ASSERT_EQ(location.size(), 80u);
  t_.WriteProjects({{"Long", location}});
  VskSpec vsk;
  vsk.crop = "Vines, late applns";
  t_.WriteCrop(location, "Vines_late_applns", vsk);
  const std::string full = location + "\\vask\\vines_late_applns";
  const std::string kept = full.substr(0, 100);
  ASSERT_EQ(kept, location + "\\vask\\vines_late_app");
  // The cut folder holds a project and a scenario file, so that the options
  // dialog can start the grapher there and publish the kept directory.
  t_.tree().Write(location + "\\VASK\\vines_late_app\\keep.wqx", "");
  t_.tree().Write(location + "\\VASK\\vines_late_app\\r1.scn", "");

  const RunResult run = t_.Run(ImportSteps());
  ExpectStillWaiting(run);
  EXPECT_TRUE(MessageTexts(run.log).empty());
  EXPECT_EQ(MainDirPuts(run.log).back(), full);  // the import shows the whole path
  EXPECT_EQ(t_.tree().Read("C:\\BLENK\\VASK\\CURDIR.INI"), ImportTree::ImportedCurdir(full));

  // In a second run the options dialog starts the grapher in the directory
  // the shell kept and publishes it as 120 characters.
  const RunResult again = t_.Run(ImportSteps() + "push 101 1006\npush 102 1008\n");
  ExpectStillWaiting(again);
  EXPECT_TRUE(MessageTexts(again.log).empty());
  EXPECT_EQ(MainDirPuts(again.log).back(), kept);
  EXPECT_EQ(t_.Started("K5M.exe"),
            "K5M.exe \n" + Padded(kept, 120) + "\r\n" + Padded(kImportVersion, 35) + "\r\n");

  // "Vines, late applns" is crop number 25, the input generator's "Vines".
  const std::vector<std::string> master =
      FileRecords(t_.tree().Host(location + "\\VASK\\Vines_late_applns\\MASTER.WQX"));
  ASSERT_GE(master.size(), 5u);
  EXPECT_EQ(master[2].substr(17 + 20 + 4 + 15), std::string(6, '\0') + Padded("Vines", 21) + Padded("", 8));
  EXPECT_EQ(master[4], "CROP           : 25 1");
}

TEST_F(ImportRunTest, MethodTextsAreComparedExactly) {
  // "Ground spray" with a capital letter is none of the five texts: the code
  // of the chemical record (2) stays; "soil incorp." is code 5.
  struct Row {
    const char* method;
    const char* application_line;
  };
  const Row rows[] = {
      {"Ground spray", "APPLICATION    : 221"},
      {"soil incorp.", "APPLICATION    : 251"},
      {"ground spray  ", "APPLICATION    : 241"},  // blanks after the text fill the 14 columns
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.method);
    ImportTree t;
    t.WriteProjects({{"Alpha", kAlpha}});
    VskSpec vsk;
    vsk.method = row.method;
    t.WriteCrop(kAlpha, "Maize", vsk);
    const RunResult run = t.Run(ImportSteps() + "push 101 2\n");
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> master =
        FileRecords(t.tree().Host(kAlpha + "\\VASK\\Maize\\MASTER.WQX"));
    ASSERT_GE(master.size(), 29u);
    EXPECT_EQ(master[28], row.application_line);
  }
}

TEST_F(ImportRunTest, TheCropPickedInTheListIsImported) {
  VskSpec beets;
  beets.crop = "Sugar beets";  // row 17: crop number 16
  beets.scenarios = {"", "Hambu", "", "Piace"};
  beets.windows = {{{0, 0, 0}, {120, 180, 20}, {0, 0, 0}, {150, 200, 14}}};
  t_.WriteCrop(kAlpha, "Maize", VskSpec{});
  t_.WriteCrop(kAlpha, "Sugar_beets", beets);
  // The folders are listed in name order: maize, sugar_beets.
  const RunResult run = t_.Run(ImportSteps(2));
  ExpectStillWaiting(run);
  EXPECT_EQ(t_.Started("DRUV.exe"),
            "DRUV.exe on3\n" + ImportTree::ImportedCurdir(kAlpha + "\\vask\\sugar_beets"));
  const std::vector<std::string> master =
      FileRecords(t_.tree().Host(kAlpha + "\\VASK\\Sugar_beets\\MASTER.WQX"));
  ASSERT_GE(master.size(), 6u);
  EXPECT_EQ(master[4], "CROP           : 16 1");
  EXPECT_EQ(master[5], "SCENARIO       : 0101       Hambu       Piace");
  EXPECT_FALSE(fs::exists(Crop("\\MASTER.WQX")));
}

TEST_F(ImportRunTest, ASecondImportKeepsTheDaysOfScenariosItDoesNotSelect) {
  VskSpec beets;
  beets.crop = "Sugar beets";
  beets.scenarios = {"", "Hambu", "", "Piace"};
  beets.windows = {{{0, 0, 0}, {120, 180, 20}, {0, 0, 0}, {150, 200, 14}}};
  t_.WriteCrop(kAlpha, "Maize", VskSpec{});
  t_.WriteCrop(kAlpha, "Sugar_beets", beets);
  const RunResult run = t_.Run(ImportSteps(1) + ImportSteps(2));
  ExpectStillWaiting(run);
  EXPECT_EQ(SpawnedArgv(run.log),
            (std::vector<std::vector<std::string>>{{"DRUV.exe", "on3"}, {"DRUV.exe", "on3"}}));
  const std::vector<std::string> maize = FileRecords(Crop("\\MASTER.WQX"));
  const std::vector<std::string> beets_master =
      FileRecords(t_.tree().Host(kAlpha + "\\VASK\\Sugar_beets\\MASTER.WQX"));
  ASSERT_EQ(maize.size(), 50u);
  ASSERT_EQ(beets_master.size(), 50u);
  EXPECT_EQ(beets_master[5], "SCENARIO       : 0101       Hambu       Piace");
  // Julian days and years of R1 and R3 are the first import's.
  for (size_t r : {29u, 30u, 33u, 34u}) EXPECT_EQ(beets_master[r], maize[r]) << "record " << r + 1;
  EXPECT_NE(beets_master[31], maize[31]);  // R2 is the second import's own
  // R1's first possible day 300 stays: season class 3, the third year.
  EXPECT_EQ(beets_master[42], "  Sel. Year R1 :  1986    3    0");
  EXPECT_EQ(beets_master[43], "  Sel. Year R2 :  1977    1    0");  // F = 120: class 1, the first year
  const std::vector<std::string> jov =
      FileRecords(t_.tree().Host(kAlpha + "\\VASK\\Sugar_beets\\JOV.TXT"));
  ASSERT_GE(jov.size(), 6u);
  EXPECT_EQ(jov[4], Jov("  First possible appln date (julian day)", {300, 120, 100, 150}));
}

TEST_F(ImportRunTest, AnEmptyCropListEndsTheShell) {
  t_.WriteProjects({{"Empty", "C:\\PRJ\\EMPTY"}});
  const RunResult run = t_.Run("push 101 1016\npush 108 1\n");
  ASSERT_EQ(run.status, 0);  // ended by the shut-down, not by the script running out
  const std::vector<Json> messages = EventsOf(run.log, "message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["title"].Str(), "Warning");
  EXPECT_EQ(messages[0]["text"].Str(), "No crop available, please return to BLENK and create files.");
  EXPECT_EQ(messages[0]["icon"].Int(), 2);
  EXPECT_TRUE(SpawnedArgv(run.log).empty());
  EXPECT_EQ(t_.tree().Read("C:\\BLENK\\VASK\\CURDIR.INI"), Padded("Unset", 120) + "\r\n");
}

TEST_F(ImportRunTest, AnEmptyCropListMessageNotConfirmedLeavesTheDialogShown) {
  t_.WriteProjects({{"Empty", "C:\\PRJ\\EMPTY"}});
  const RunResult run = t_.Run("push 101 1016\npush 108 1\nanswer message cancel\n");
  ExpectStillWaiting(run);
  EXPECT_EQ(MessageTexts(run.log),
            (std::vector<std::string>{"No crop available, please return to BLENK and create files."}));
  EXPECT_TRUE(EventsOf(run.log, "hide").empty());
  EXPECT_EQ(t_.tree().Read("C:\\BLENK\\VASK\\CURDIR.INI"), ImportTree::StartCurdir());
}

TEST_F(ImportRunTest, AnotherImportAfterARefusalGoesThrough) {
  VskSpec unknown;
  unknown.lookup = "NOSUCHCHEM";
  t_.WriteCrop(kAlpha, "Hops", unknown);
  VskSpec maize;
  t_.WriteCrop(kAlpha, "Maize", maize);
  const RunResult run = t_.Run(ImportSteps(1) + ImportSteps(2) + "push 101 2\n");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(MessageTexts(run.log),
            (std::vector<std::string>{
                "The chemical NOSUCHCHEM is not in the chemical database.  The project was not imported."}));
  EXPECT_EQ(SpawnedArgv(run.log), (std::vector<std::vector<std::string>>{{"DRUV.exe", "on3"}}));
  EXPECT_FALSE(fs::exists(t_.tree().Host(kAlpha + "\\VASK\\Hops\\MASTER.WQX")));
  EXPECT_TRUE(fs::exists(Crop("\\MASTER.WQX")));
}

}  // namespace
}  // namespace shell_test
