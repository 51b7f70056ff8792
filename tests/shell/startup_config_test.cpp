// Start-up and shut-down of the shell: the configuration files, CURDIR.INI,
// the main window's caption, field and states.
#include <gtest/gtest.h>

#include "common/blank_padded.h"
#include "shell/resources.h"
#include "shell/torven.h"
#include "tests/shell/test_support.h"

namespace {

using shell_test::InProcessShell;
using shell_test::InstallTree;
using shell_test::Padded;
using shell_test::Records;
using vask_test::EventsOf;
using vask_test::Json;
using vask_test::MessageTexts;

constexpr char kCurdir[] = "C:\\BLENK\\VASK\\CURDIR.INI";
// Record one is the start folder, or "Unset" for none.
constexpr char kStartDir[] = "C:\\BLENK\\VASK\\STARTDIR.INI";
constexpr char kVersion[] = "NOXT test version 1.0";

/// The last value put into field 1014 of dialog 101, trailing blanks removed.
std::string ShownProjectDir(const std::vector<Json>& log) {
  std::string shown = "<none>";
  for (const Json& e : EventsOf(log, "put"))
    if (e["dialog"].Int() == 101 && e["field"].Int() == 1014)
      shown = std::string(common::Trimmed(e["value"].Str()));
  return shown;
}

struct StartDirCase {
  const char* name;
  // Written by WriteConfig as record one.
  std::string startdir_record;  // record 1 of STARTDIR.INI
  std::string project_dir;      // the project directory after start-up, trimmed
  bool curdir_written;          // CURDIR.INI published at start-up
};

// Lets gtest print a failing case by its name.
void PrintTo(const StartDirCase& c, std::ostream* os) { *os << c.name; }

class StartDirTest : public testing::TestWithParam<StartDirCase> {};

TEST_P(StartDirTest, ProjectDirectoryAndCurdir) {
  const StartDirCase& c = GetParam();
  InstallTree tree;
  tree.WriteConfig(c.startdir_record, kVersion);
  // An older, longer CURDIR.INI: a rewrite must leave exactly two records.
  tree.WriteRecords(kCurdir, {"old", "older", "oldest"});
  InProcessShell shell(tree, "");
  shell.StartUp();

  EXPECT_EQ(std::string(common::Trimmed(shell.state().cdrv.project_dir)), c.project_dir);
  // The project folder is always held blank-padded to 255 characters.
  EXPECT_EQ(shell.state().cdrv.project_dir.size(), 255u);
  EXPECT_EQ(ShownProjectDir(shell.Log()), c.project_dir);
  // Only an exact "Unset", trailing blanks aside, leaves CURDIR.INI as it was. Any other record is
  // published.
  if (c.curdir_written) {
    EXPECT_EQ(Records(tree.Read(kCurdir)),
              (std::vector<std::string>{Padded(c.project_dir, 120), Padded(kVersion, 35)}));
  } else {
    EXPECT_EQ(tree.Read(kCurdir), "old\r\nolder\r\noldest\r\n");
  }
  EXPECT_TRUE(MessageTexts(shell.Log()).empty());
}

// 3 + 150 = 153 characters, so the record is cut to its first 120.
const std::string kLongPath = "C:\\" + std::string(150, 'p');

// Each case's name becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartDirTest,
    testing::Values(
        StartDirCase{"Unset", "Unset", "Unset", false},
        StartDirCase{"UnsetWithBlanks", "Unset     ", "Unset", false},
        StartDirCase{"LowerCaseUnset", "unset", "unset", true},
        // A leading blank counts: this is taken as a folder path.
        StartDirCase{"LeadingBlankUnset", " Unset", " Unset", true},
        StartDirCase{"Folder", "C:\\PROJ\\ONE", "C:\\PROJ\\ONE", true},
        StartDirCase{"LongerThan120", kLongPath, kLongPath.substr(0, 120), true}),
    [](const testing::TestParamInfo<StartDirCase>& case_info) { return std::string(case_info.param.name); });

TEST(StartUp, MissingStartDirIsCreatedHoldingUnset) {
  InstallTree tree;
  // An empty start folder leaves STARTDIR.INI absent.
  tree.WriteConfig("", kVersion);
  tree.WriteRecords(kCurdir, {"old"});
  InProcessShell shell(tree, "");
  shell.StartUp();
  // The file is created holding "Unset" padded to 120, and CURDIR.INI stays untouched as for
  // "Unset".
  EXPECT_EQ(tree.Read(kStartDir), Padded("Unset", 120) + "\r\n");
  EXPECT_EQ(ShownProjectDir(shell.Log()), "Unset");
  EXPECT_EQ(tree.Read(kCurdir), "old\r\n");
  EXPECT_TRUE(MessageTexts(shell.Log()).empty());
}

TEST(StartUp, VersionTextIsCaptionAndCurdirRecordTwo) {
  struct Case {
    std::string record;
    std::string version;
  } cases[] = {
      {"V1", Padded("V1", 35)},
      {std::string(35, 'v'), std::string(35, 'v')},
      {std::string(35, 'v') + "cut off here", std::string(35, 'v')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    InstallTree tree;
    tree.WriteConfig("C:\\PROJ", c.record);
    InProcessShell shell(tree, "");
    shell.StartUp();
    EXPECT_EQ(shell.state().version, c.version);
    EXPECT_EQ(shell.state().cdrv.version, c.version);
    const std::vector<Json> titles = EventsOf(shell.Log(), "title");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0]["dialog"].Int(), 101);
    // The caption of dialog 101 is the version with trailing blanks trimmed.
    EXPECT_EQ(titles[0]["text"].Str(), std::string(common::Trimmed(c.version)));
    EXPECT_EQ(Records(tree.Read(kCurdir)), (std::vector<std::string>{Padded("C:\\PROJ", 120), c.version}));
  }
}

TEST(StartUp, MissingCurdirIsCreatedAfterOneMessage) {
  InstallTree tree;
  // CURDIR.INI is not written, so the start-up must create it.
  tree.WriteConfig("C:\\PROJ", kVersion, /*write_curdir=*/false);
  InProcessShell shell(tree, "");
  shell.StartUp();
  const std::vector<Json> messages = EventsOf(shell.Log(), "message");
  ASSERT_EQ(messages.size(), 1u);
  // One message, titled "Error"; then the file is written with both records.
  EXPECT_EQ(messages[0]["text"].Str(), "Error opening CURDIR.INI file.  File will be created");
  EXPECT_EQ(messages[0]["title"].Str(), "Error");
  EXPECT_EQ(Records(tree.Read(kCurdir)), (std::vector<std::string>{Padded("C:\\PROJ", 120), Padded(kVersion, 35)}));
}

TEST(StartUp, CurdirThatCannotBeCreatedEndsAfterTwoMessages) {
  InstallTree tree;
  tree.WriteConfig("C:\\PROJ", kVersion, /*write_curdir=*/false);
  // A folder in its place makes both opening and creating fail.
  tree.MakeDir(kCurdir);  // a folder in its place can be neither opened nor created
  InProcessShell shell(tree, "");
  // The second, fatal message ends start-up with status 1 before any dialog is shown.
  EXPECT_EQ(shell.ExitStatusOf([&] { shell.StartUp(); }), 1);
  EXPECT_EQ(MessageTexts(shell.Log()),
            (std::vector<std::string>{"Error opening CURDIR.INI file.  File will be created",
                                      "CURDIR.INI file could not be created (C:\\BLENK\\VASK\\CURDIR.INI: a folder "
                                      "of that name is in the way).  NOXT will close"}));
  EXPECT_TRUE(EventsOf(shell.Log(), "show").empty());
}

TEST(StartUp, MissingVersionFileGivesOneMessageAndBlankCaption) {
  InstallTree tree;
  tree.WriteConfig("C:\\PROJ", kVersion);
  tree.Remove("C:\\BLENK\\VASK\\versionnum.dat");
  InProcessShell shell(tree, "");
  shell.StartUp();
  // A missing version file is not fatal: one message and a 35-blank version.
  EXPECT_EQ(MessageTexts(shell.Log()),
            std::vector<std::string>{"Error opening versionnum.dat file.  The version text is left blank"});
  EXPECT_EQ(shell.state().version, std::string(35, ' '));
  EXPECT_EQ(Records(tree.Read(kCurdir)), (std::vector<std::string>{Padded("C:\\PROJ", 120), std::string(35, ' ')}));
  // The main dialog is still shown.
  EXPECT_EQ(EventsOf(shell.Log(), "show").size(), 1u);
}

TEST(StartUp, FatalConfigurationFilesEndTheProgramBeforeAnyDialogIsShown) {
  // The message names the configuration file at fault.
  struct Case {
    const char* name;
    void (*spoil)(InstallTree&);
    std::string message;
  } cases[] = {
      {"NoxtIniMissing", [](InstallTree& t) { t.Remove("C:\\LUM\\noxt.ini"); },
       "File not found on unit 20\nFile: C:\\LUM\\noxt.ini"},
      {"NoxtIniEmpty", [](InstallTree& t) { t.Write("C:\\LUM\\noxt.ini", ""); },
       "End of file on unit 20\nFile: C:\\LUM\\noxt.ini"},
      {"NoxtIniGarbage", [](InstallTree& t) { t.Write("C:\\LUM\\noxt.ini", "\x7f\x01\xfe garbage\r\n"); },
       "Invalid value in a record on unit 20\nFile: C:\\LUM\\noxt.ini"},
      {"NoxtIniBlank", [](InstallTree& t) { t.Write("C:\\LUM\\noxt.ini", "\r\n"); },
       "Invalid value in a record on unit 20\nFile: C:\\LUM\\noxt.ini"},
      {"StartDirEmpty", [](InstallTree& t) { t.Write(kStartDir, ""); },
       std::string("End of file on unit 20\nFile: ") + kStartDir},
      {"VersionEmpty", [](InstallTree& t) { t.Write("C:\\BLENK\\VASK\\versionnum.dat", ""); },
       "End of file on unit 20\nFile: C:\\BLENK\\VASK\\versionnum.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallTree tree;
    tree.WriteConfig("C:\\PROJ", kVersion);
    c.spoil(tree);
    InProcessShell shell(tree, "");
    // Each case ends with status 1, one message and no dialog shown.
    EXPECT_EQ(shell.ExitStatusOf([&] { shell.StartUp(); }), 1);
    EXPECT_EQ(MessageTexts(shell.Log()), std::vector<std::string>{c.message});
    EXPECT_TRUE(EventsOf(shell.Log(), "show").empty());
  }
}

TEST(StartUp, DialogsFieldStatesAndMainWindow) {
  InstallTree tree;
  tree.WriteConfig("Unset", kVersion);
  InProcessShell shell(tree, "");
  shell.StartUp();
  const std::vector<Json> log = shell.Log();

  std::vector<long> loaded;
  for (const Json& e : EventsOf(log, "load")) loaded.push_back(e["dialog"].Int());
  // 110 is loaded before 109.
  EXPECT_EQ(loaded, (std::vector<long>{101, 102, 103, 105, 108, 110, 109}));

  std::map<long, long> states;
  for (const Json& e : EventsOf(log, "state")) {
    EXPECT_EQ(e["dialog"].Int(), 101);
    // The map keeps the last state set for each field.
    states[e["field"].Int()] = e["state"].Int();
  }
  // State 2 makes the edit field read-only and disables the three buttons.
  EXPECT_EQ(states, (std::map<long, long>{{1014, kit::kFieldReadOnly},
                                          {1005, kit::kFieldEnabled},
                                          {1004, kit::kFieldDisabled},
                                          {1008, kit::kFieldDisabled},
                                          {1015, kit::kFieldDisabled}}));

  const std::vector<Json> shown = EventsOf(log, "show");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["dialog"].Int(), 101);
  EXPECT_EQ(shown[0]["x"].Int(), -1);
  EXPECT_EQ(shown[0]["y"].Int(), -1);
  // Centred (-1, -1), with the focus on field 1004, modeless.
  EXPECT_EQ(shown[0]["field"].Int(), 1004);
  EXPECT_EQ(shown[0]["type"].Int(), kit::kModeless);

  const std::vector<Json> windows = EventsOf(log, "window");
  ASSERT_EQ(windows.size(), 1u);
  // The main window opens once, with flags 128.
  EXPECT_EQ(windows[0]["flags"].Int(), 128);
  // The project index starts at 1.
  EXPECT_EQ(shell.state().int01.project_index, 1);
  EXPECT_EQ(shell.kit().CurrentDialog(), 101);
}

TEST(ShutDown, LeavesTheSingleRecordUnset) {
  InstallTree tree;
  tree.WriteConfig("C:\\PROJ", kVersion);
  InProcessShell shell(tree, "");
  shell.StartUp();
  ASSERT_EQ(Records(tree.Read(kCurdir)).size(), 2u);
  // Cancel on the main dialog ends the loop and rewrites CURDIR.INI.
  shell.Push(shell::kMainDialog, shell::kCancelButton);
  EXPECT_TRUE(shell.state().loop.finished);
  // The two records shrink to the single record "Unset" padded to 120.
  EXPECT_EQ(tree.Read(kCurdir), Padded("Unset", 120) + "\r\n");
  EXPECT_TRUE(shell::IsUnset(shell.state().cdrv.project_dir));
  EXPECT_EQ(EventsOf(shell.Log(), "windowclose").size(), 1u);
}

TEST(ShutDown, MissingCurdirEndsAfterTheFatalMessage) {
  InstallTree tree;
  // With "Unset", start-up writes no CURDIR.INI, so the only message comes at shut-down.
  tree.WriteConfig("Unset", kVersion, /*write_curdir=*/false);
  InProcessShell shell(tree, "");
  shell.StartUp();
  // The shut-down cannot rewrite the missing CURDIR.INI, gives one fatal message and ends with 1;
  // the file is not created.
  EXPECT_EQ(shell.ExitStatusOf([&] { shell.Push(shell::kMainDialog, shell::kCancelButton); }), 1);
  EXPECT_EQ(EventsOf(shell.Log(), "message").size(), 1u);
  EXPECT_FALSE(tree.Exists(kCurdir));
}

TEST(StartUp, OtherInstallationDrive) {
  InstallTree tree;
  // Installed on drive D:, so every file sits under D:\BLENK\VASK.
  tree.WriteConfig("D:\\WORK", kVersion, true, "D:");
  InProcessShell shell(tree, "");
  shell.StartUp();
  EXPECT_EQ(shell.state().cdrv.drive, "D:");
  EXPECT_EQ(Records(tree.Read("D:\\BLENK\\VASK\\CURDIR.INI")),
            (std::vector<std::string>{Padded("D:\\WORK", 120), Padded(kVersion, 35)}));
}

}  // namespace
