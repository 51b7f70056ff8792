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

const std::string kAlphaMaize = "C:\\PRJ\\ALPHA\\vask\\maize";  // as the import spells it

/// Field values put into field 1014 of dialog 101.
std::vector<std::string> MainDirPuts(const std::vector<Json>& log) {
  std::vector<std::string> out;
  for (const Json& e : EventsOf(log, "put"))
    if (e["dialog"].Int() == 101 && e["field"].Int() == 1014) out.push_back(e["value"].Str());
  return out;
}

/// The records of a file, CR LF removed.
std::vector<std::string> FileRecords(const fs::path& path) { return Records(vask_test::ReadFile(path)); }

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

TEST_F(ImportRunTest, AProjectDirectoryLongerThanWhatIsKeptIsRefused) {
  // CURDIR.INI and the shell keep 100 characters of the project directory.
  // A longer one would be cut into the name of another folder: for Step 4 on
  // a crop folder of 100 characters, the Step 3 folder itself, whose run
  // files DRUV would then rewrite. Locations of L characters give crop folder
  // paths of L + 6 + the folder's length.
  struct Row {
    const char* name;
    int location_length;
    const char* crop;
    const char* folder;
    int step;
    bool accepted;
  };
  const char* late = "Pome/stone fruit, late applns";  // folder of 28 characters
  const char* late_folder = "pome_stone_fruit_late_applns";
  const Row rows[] = {
      {"Step 3, 100 characters", 66, late, late_folder, 1, true},
      {"Step 3, 101 characters", 67, late, late_folder, 1, false},
      {"Step 4, 94 + 6 characters", 60, late, late_folder, 2, true},
      {"Step 4, 95 + 6 characters", 61, late, late_folder, 2, false},
      {"Step 4 on a crop folder of 100 characters", 66, late, late_folder, 2, false},
      // Crop folders of 114 and 115 characters, where the Step 4 folder
      // would have been cut at 120.
      {"Step 4, 114 + 6 characters", 80, late, late_folder, 2, false},
      {"Step 4, 115 + 6 characters", 80, "Pome/stone fruit, early applns", "pome_stone_fruit_early_applns",
       2, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string head = "C:\\LONG\\";
    const std::string location = head + std::string(static_cast<size_t>(row.location_length) - head.size(), 'q');
    ImportTree t;
    t.WriteProjects({{"Long", location}});
    VskSpec vsk;
    vsk.crop = row.crop;
    t.WriteCrop(location, row.folder, vsk);
    const std::string crop_dir = location + "\\vask\\" + row.folder;  // as the import spells it
    const std::string dir = crop_dir + (row.step == 2 ? "\\step4" : "");
    const std::string folder = location + "\\VASK\\" + row.folder;  // as it was made

    // What an earlier Step 3 run left in the crop folder.
    const std::vector<std::pair<std::string, std::string>> step3 = {
        {"MASTER.WQX", "step 3 master\r\n"}, {"JOV.TXT", "step 3 report\r\n"},
        {"R1VASK.SCN", "step 3 scenario\r\n"}, {"R1C1VASK.ACN", "step 3 results\r\n"}};
    if (!row.accepted)
      for (const auto& [name, content] : step3) t.tree().Write(folder + "\\" + name, content);

    const RunResult run = t.Run(ImportSteps(1, row.step));
    ExpectStillWaiting(run);
    if (row.accepted) {
      EXPECT_TRUE(MessageTexts(run.log).empty());
      EXPECT_EQ(t.tree().Read("C:\\BLENK\\VASK\\CURDIR.INI"), ImportTree::ImportedCurdir(dir));
      EXPECT_EQ(MainDirPuts(run.log).back(), dir);
      EXPECT_TRUE(t.tree().Exists(folder + (row.step == 2 ? "\\step4" : "") + "\\MASTER.WQX"));
      EXPECT_EQ(t.Started("DRUV.exe"),
                std::string(row.step == 2 ? "DRUV.exe on4\n" : "DRUV.exe on3\n") + ImportTree::ImportedCurdir(dir));
      continue;
    }
    EXPECT_EQ(MessageTexts(run.log),
              (std::vector<std::string>{"The project directory " + dir + " has " + std::to_string(dir.size()) +
                                        " characters; CURDIR.INI and the shell keep at most 100.  The project "
                                        "was not imported."}));
    EXPECT_TRUE(SpawnedArgv(run.log).empty());
    EXPECT_EQ(MainDirPuts(run.log), std::vector<std::string>{std::string(kStartDir)});  // start-up only
    EXPECT_EQ(t.tree().Read("C:\\BLENK\\VASK\\CURDIR.INI"), ImportTree::StartCurdir());
    EXPECT_FALSE(t.tree().Exists(folder + "\\step4"));
    EXPECT_FALSE(t.HasDebugFile());
    for (const auto& [name, content] : step3) EXPECT_EQ(t.tree().Read(folder + "\\" + name), content) << name;
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(t.tree().Host(folder))) ++files;
    EXPECT_EQ(files, step3.size() + 1);  // and VASK.VSK: nothing made beside them
  }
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
