// The buttons of the main window (dialog 101) and of the directory options
// (dialog 102): messages, folder dialogs, copy, restore, browse, and the
// command lines started with CURDIR.INI as it stands at that moment (each
// start is the last step of its action, so the file after the action is the
// file the started program finds).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
using vask_test::SpawnedArgv;

// The path of CURDIR.INI in the install tree. Tests read it after an action to see whether the
// shell rewrote it or left the marker in place.
constexpr char kCurdir[] = "C:\\BLENK\\VASK\\CURDIR.INI";
// The version text WriteConfig puts into the configuration. Every rewrite of CURDIR.INI is
// expected to carry it as its second record (see CurdirFor).
constexpr char kVersion[] = "NOXT 2.1 test";
constexpr int kMain = shell::kMainDialog;
constexpr int kOptions = shell::kOptionsDialog;

using Argv = std::vector<std::string>;
using ArgvList = std::vector<Argv>;

// Takes the "command" field of every spawn event, in log order. That field is the full path
// followed by any arguments, for example "...\DRUV.exe on".
std::vector<std::string> Commands(const std::vector<Json>& log) {
  std::vector<std::string> out;
  for (const Json& e : EventsOf(log, "spawn")) out.push_back(e["command"].Str());
  return out;
}

// The two records a rewritten CURDIR.INI must hold: the directory blank-padded to 120 columns,
// then the version padded to 35. Compare it with Records of the file as read.
std::vector<std::string> CurdirFor(std::string_view dir) { return {Padded(dir, 120), Padded(kVersion, 35)}; }

// Takes the dialog number of each show event, in order. Startup shows 101, so a result of {101}
// means no other dialog came up during the test.
std::vector<long> ShownDialogs(const std::vector<Json>& log) {
  std::vector<long> out;
  for (const Json& e : EventsOf(log, "show")) out.push_back(e["dialog"].Int());
  return out;
}

/// Values put into field 1014 of dialog 101, trimmed.
std::vector<std::string> ShownDirs(const std::vector<Json>& log) {
  // Tests look at the last entry, which is what field 1014 of the main window holds after the
  // action.
  std::vector<std::string> out;
  for (const Json& e : EventsOf(log, "put"))
    if (e["dialog"].Int() == 101 && e["field"].Int() == 1014) out.emplace_back(common::Trimmed(e["value"].Str()));
  return out;
}

/// A tree whose start directory is `start_dir`, with stand-ins for the outside programs.
class MainWindowTest : public testing::Test {
 protected:
  // The script holds one "answer ok \"DIR\"" or "answer cancel" line for each folder dialog, used
  // in order. Tests write the files they need before calling Start, and StartUp runs last.
  void Start(std::string_view start_dir, std::string_view script = "") {
    tree_.WriteConfig(start_dir, kVersion);
    tree_.WriteStandIns();
    shell_ = std::make_unique<InProcessShell>(tree_, script);
    shell_->StartUp();
  }
  /// Replaces CURDIR.INI so that a later rewrite, or its absence, shows.
  void MarkCurdir() { tree_.WriteRecords(kCurdir, {"marker"}); }
  // Returns the log by value, so each call gives the events up to that moment. A result taken
  // earlier does not see events logged after it.
  std::vector<Json> Log() { return shell_->Log(); }
  // Delivers one button press for the given dialog. Pairs the shell does not handle are ignored,
  // as OtherEventsAreIgnored checks.
  void Push(int dialog, int button) { shell_->Push(dialog, button); }
  shell::ShellState& State() { return shell_->state(); }
  // The project directory in the shell state is blank-padded. Trimming it lets tests compare it
  // with plain paths.
  std::string ProjectDir() { return std::string(common::Trimmed(State().cdrv.project_dir)); }

  // Declared before shell_, which is built from it, so the tree is destroyed after the shell.
  InstallTree tree_;
  std::unique_ptr<InProcessShell> shell_;
};

// Each of the four main-window start buttons starts its program straight away and leaves
// CURDIR.INI as it was. Only the input generator gets an argument: "on".
TEST_F(MainWindowTest, StartButtonsOfTheMainWindowKeepCurdir) {
  tree_.MakeDir("C:\\P1");
  Start("C:\\P1");
  MarkCurdir();
  Push(kMain, shell::kMainSimulation);
  Push(kMain, shell::kMainGrapher);
  Push(kMain, shell::kMainInputGenerator);  // no *.wqx: DRUV at once
  Push(kMain, shell::kMainZalp);            // disabled for the user; the action still works
  // The command field carries the full install path and the arguments. SpawnedArgv, checked next,
  // gives the bare program name as argv[0].
  EXPECT_EQ(Commands(Log()), (std::vector<std::string>{"C:\\BLENK\\VASK\\progs\\HUNEX.exe",
                                                       "C:\\BLENK\\VASK\\K5M\\K5M.exe",
                                                       "C:\\BLENK\\VASK\\DRUV\\DRUV.exe on",
                                                       "C:\\BLENK\\VASK\\DRUV\\ZALP.exe"}));
  EXPECT_EQ(SpawnedArgv(Log()), (ArgvList{{"HUNEX.exe"}, {"K5M.exe"}, {"DRUV.exe", "on"}, {"ZALP.exe"}}));
  // Every start succeeds, because Start wrote the programs into the tree.
  for (const Json& e : EventsOf(Log(), "spawn")) EXPECT_TRUE(e["ok"].Bool());
  // The marker record with its CRLF is still the whole file, so none of these buttons rewrote
  // CURDIR.INI.
  EXPECT_EQ(tree_.Read(kCurdir), "marker\r\n");
  EXPECT_TRUE(MessageTexts(Log()).empty());
}

// With the directory "Unset", both buttons show the same titled warning. Neither starts a program
// or opens the options dialog.
TEST_F(MainWindowTest, UnsetProjectDirectoryOnlyWarns) {
  Start("Unset");
  Push(kMain, shell::kMainInputGenerator);
  Push(kMain, shell::kMainZalp);
  EXPECT_EQ(MessageTexts(Log()),
            (std::vector<std::string>{"Please select Project Directory", "Please select Project Directory"}));
  for (const Json& e : EventsOf(Log(), "message")) {
    EXPECT_EQ(e["title"].Str(), "Warning");
  }
  EXPECT_TRUE(EventsOf(Log(), "spawn").empty());
  EXPECT_EQ(ShownDialogs(Log()), std::vector<long>{101});
}

// With no project list, the import button only shows one message and opens no dialog.
TEST_F(MainWindowTest, ImportWithoutProjectListWarns) {
  Start("Unset");
  Push(kMain, shell::kMainImportBlenk);
  EXPECT_EQ(MessageTexts(Log()), std::vector<std::string>{"No BLENK projects available."});
  EXPECT_EQ(ShownDialogs(Log()), std::vector<long>{101});
}

// An unknown button, an unknown dialog 555, Cancel for an import dialog that is not shown, an
// expose and a change of field 1014 are each ignored by the shell.
TEST_F(MainWindowTest, OtherEventsAreIgnored) {
  tree_.MakeDir("C:\\P1");
  Start("C:\\P1");
  MarkCurdir();
  Push(kMain, 9999);
  Push(555, 1);
  Push(shell::kImportDialog, shell::kCancelButton);
  shell_->Serve(kit::kExpose, 0);
  shell_->Serve(kit::kFieldChanged, kMain, 0, 1014);
  EXPECT_TRUE(EventsOf(Log(), "spawn").empty());
  EXPECT_TRUE(MessageTexts(Log()).empty());
  EXPECT_EQ(ShownDialogs(Log()), std::vector<long>{101});
  EXPECT_EQ(tree_.Read(kCurdir), "marker\r\n");
  // None of these events ends the event loop.
  EXPECT_FALSE(State().loop.finished);
}

// C:\P1 holds a *.wqx file, so it counts as a project. The input-generator button therefore opens
// options dialog 102 instead of starting DRUV.
TEST_F(MainWindowTest, ProjectFolderShowsOptionsAndCopyStartsDruvEvenWithoutMaster) {
  tree_.Write("C:\\P1\\a.wqx", "not a master file");
  Start("C:\\P1", "answer ok \"C:\\NEW\"\n");
  Push(kMain, shell::kMainInputGenerator);
  const std::vector<Json> shown = EventsOf(Log(), "show");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1]["dialog"].Int(), 102);
  EXPECT_EQ(shown[1]["x"].Int(), -1);
  EXPECT_EQ(shown[1]["type"].Int(), kit::kSemiModeless);
  EXPECT_TRUE(EventsOf(Log(), "spawn").empty());

  // Copy opens a folder dialog that starts at the current project and takes C:\NEW from the
  // script. It then rewrites CURDIR.INI and field 1014, tries the copy, and starts DRUV as its
  // last step.
  Push(kOptions, shell::kOptCopy);
  const std::vector<Json> dialogs = EventsOf(Log(), "dialog");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]["title"].Str(), "Copy MASTER.WQX to New Project Directory");
  EXPECT_EQ(dialogs[0]["flags"].Int(), 76);
  EXPECT_EQ(dialogs[0]["name"].Str(), "C:\\P1");
  EXPECT_EQ(ProjectDir(), "C:\\NEW");
  EXPECT_EQ(Records(tree_.Read(kCurdir)), CurdirFor("C:\\NEW"));
  EXPECT_EQ(ShownDirs(Log()).back(), "C:\\NEW");
  const std::vector<Json> copies = EventsOf(Log(), "copy");
  ASSERT_EQ(copies.size(), 1u);
  // Source and target both use the lower-case name master.wqx.
  EXPECT_EQ(copies[0]["from"].Str(), "C:\\P1\\master.wqx");
  EXPECT_EQ(copies[0]["to"].Str(), "C:\\NEW\\master.wqx");
  // C:\P1 holds only a.wqx, so the copy fails. The action still goes on to start DRUV.
  EXPECT_FALSE(copies[0]["ok"].Bool());
  EXPECT_FALSE(tree_.Exists("C:\\NEW\\master.wqx"));
  EXPECT_EQ(SpawnedArgv(Log()), (ArgvList{{"DRUV.exe", "on"}}));
  // The started program inherits the folder chosen last.
  EXPECT_EQ(EventsOf(Log(), "spawn")[0]["cwd"].Str(), tree_.Host("C:\\NEW").string());
  // Starting DRUV also hides the options dialog.
  EXPECT_EQ(EventsOf(Log(), "hide")[0]["dialog"].Int(), 102);
}

// Copying into an empty folder brings the master file over byte for byte, CRLF included. The
// source was written as MASTER.WQX and is read as master.wqx.
TEST_F(MainWindowTest, CopyCarriesMasterIntoTheNewFolder) {
  tree_.Write("C:\\P1\\MASTER.WQX", "parameters\r\n");
  tree_.MakeDir("C:\\EMPTY");
  Start("C:\\P1", "answer ok \"C:\\EMPTY\"\n");
  Push(kOptions, shell::kOptCopy);
  EXPECT_EQ(tree_.Read("C:\\EMPTY\\master.wqx"), "parameters\r\n");
  EXPECT_EQ(Records(tree_.Read(kCurdir)), CurdirFor("C:\\EMPTY"));
  EXPECT_EQ(SpawnedArgv(Log()), (ArgvList{{"DRUV.exe", "on"}}));
}

// When the folder dialog is cancelled, the project directory, CURDIR.INI, the dialogs and the
// started programs all stay as they were.
TEST_F(MainWindowTest, CopyCancelledChangesNothing) {
  tree_.Write("C:\\P1\\MASTER.WQX", "parameters\r\n");
  Start("C:\\P1", "answer cancel\n");
  MarkCurdir();
  Push(kOptions, shell::kOptCopy);
  EXPECT_EQ(ProjectDir(), "C:\\P1");
  EXPECT_EQ(tree_.Read(kCurdir), "marker\r\n");
  EXPECT_TRUE(EventsOf(Log(), "spawn").empty());
  EXPECT_EQ(ShownDialogs(Log()), std::vector<long>{101});
}

// C:\P2 already holds a project (b.wqx). The state adopts P2, but field 1014 and CURDIR.INI go
// back to P1 and dialog 102 is shown again, with no copy and no start.
TEST_F(MainWindowTest, CopyToAFolderHoldingAProjectComesBackAndRestoreWorksThere) {
  tree_.Write("C:\\P1\\MASTER.WQX", "one");
  tree_.Write("C:\\P1\\x.run", "one");
  tree_.Write("C:\\P2\\b.wqx", "two");
  tree_.Write("C:\\P2\\y.run", "two");
  Start("C:\\P1", "answer ok \"C:\\P2\"\n");
  Push(kOptions, shell::kOptCopy);
  EXPECT_EQ(ShownDialogs(Log()), (std::vector<long>{101, 102}));
  EXPECT_EQ(ProjectDir(), "C:\\P2");
  EXPECT_EQ(ShownDirs(Log()).back(), "C:\\P1");
  EXPECT_EQ(Records(tree_.Read(kCurdir)), CurdirFor("C:\\P1"));
  EXPECT_TRUE(EventsOf(Log(), "spawn").empty());
  EXPECT_TRUE(EventsOf(Log(), "copy").empty());

  // Restore works in the state's project directory, P2. It empties P2 but leaves P1, then writes
  // P2 into CURDIR.INI and starts DRUV.
  Push(kOptions, shell::kOptRestore);
  EXPECT_TRUE(tree_.Exists("C:\\P1\\x.run"));
  EXPECT_FALSE(tree_.Exists("C:\\P2\\y.run"));
  EXPECT_FALSE(tree_.Exists("C:\\P2\\b.wqx"));  // only MASTER.WQX, VASK.VSK and JOV.TXT stay
  EXPECT_EQ(Records(tree_.Read(kCurdir)), CurdirFor("C:\\P2"));
  EXPECT_EQ(SpawnedArgv(Log()), (ArgvList{{"DRUV.exe", "on"}}));
}

// Restore deletes every other file at the top level. It keeps the three project files whatever
// their case ("Vask.Vsk" matches) and does not enter subfolders.
TEST_F(MainWindowTest, RestoreKeepsTheThreeProjectFilesAndSubFolders) {
  for (const char* name : {"MASTER.WQX", "Vask.Vsk", "JOV.TXT", "x.run", "step4\\inner.txt"})
    tree_.Write(std::string("C:\\P1\\") + name, "data");
  Start("C:\\P1");
  MarkCurdir();
  Push(kOptions, shell::kOptRestore);
  EXPECT_TRUE(tree_.Exists("C:\\P1\\MASTER.WQX"));
  EXPECT_TRUE(tree_.Exists("C:\\P1\\Vask.Vsk"));
  EXPECT_TRUE(tree_.Exists("C:\\P1\\JOV.TXT"));
  EXPECT_FALSE(tree_.Exists("C:\\P1\\x.run"));
  EXPECT_TRUE(tree_.Exists("C:\\P1\\step4\\inner.txt"));
  EXPECT_EQ(Records(tree_.Read(kCurdir)), CurdirFor("C:\\P1"));
  EXPECT_EQ(SpawnedArgv(Log()), (ArgvList{{"DRUV.exe", "on"}}));
  EXPECT_EQ(ShownDirs(Log()).back(), "C:\\P1");
}

// This makes 106 files in all. Only the first hundred in sorted order are looked at, so f000 to
// f099 are deleted while f100 to f104 survive.
TEST_F(MainWindowTest, RestoreConsidersAtMostOneHundredFiles) {
  // f000 ... f104 sort before master.wqx: the first hundred go, the rest stay.
  for (int i = 0; i < 105; ++i) {
    char name[32];
    // The three-digit field makes the names sort in number order, which the cut at one hundred
    // relies on.
    std::snprintf(name, sizeof name, "C:\\P1\\f%03d.dat", i);
    tree_.Write(name, "x");
  }
  tree_.Write("C:\\P1\\master.wqx", "m");
  Start("C:\\P1");
  Push(kOptions, shell::kOptRestore);
  EXPECT_FALSE(tree_.Exists("C:\\P1\\f000.dat"));
  EXPECT_FALSE(tree_.Exists("C:\\P1\\f099.dat"));
  for (const char* kept : {"f100.dat", "f101.dat", "f102.dat", "f103.dat", "f104.dat", "master.wqx"})
    EXPECT_TRUE(tree_.Exists(std::string("C:\\P1\\") + kept)) << kept;
}

// Besides the over-long name, the folder holds a file named "*" and one whose name contains "..\".
// Restore removes only plain.dat.
TEST_F(MainWindowTest, RestoreNeverReachesBeyondTheListedFile) {
  // A name longer than 25 characters is cut and names no file; names with
  // wildcards or separators are not deleted at all.
  const std::string long_name = "abcdefghijklmnopqrstuvwxyz0123.txt";
  tree_.Write("C:\\P1\\MASTER.WQX", "m");
  tree_.Write("C:\\P1\\" + long_name, "long");
  // Makes sure the host folder exists before std::ofstream writes into it directly.
  std::filesystem::create_directories(tree_.Host("C:\\P1"));
  {
    // Written straight to the host path, so "*" and "..\victim.txt" exist as literal file names
    // inside P1.
    std::ofstream(tree_.Host("C:\\P1") / "*") << "star";
    std::ofstream(tree_.Host("C:\\P1") / "..\\victim.txt") << "escape";
  }
  tree_.Write("C:\\victim.txt", "outside");
  tree_.Write("C:\\P1\\plain.dat", "x");
  Start("C:\\P1");
  Push(kOptions, shell::kOptRestore);
  EXPECT_TRUE(tree_.Exists("C:\\P1\\MASTER.WQX"));
  EXPECT_TRUE(tree_.Exists("C:\\P1\\" + long_name));
  // The file outside P1 is untouched, even though P1 holds a file whose name starts with "..\".
  EXPECT_TRUE(tree_.Exists("C:\\victim.txt"));
  EXPECT_TRUE(std::filesystem::exists(tree_.Host("C:\\P1") / "*"));
  // plain.dat is deleted, which shows restore did run over this folder.
  EXPECT_FALSE(tree_.Exists("C:\\P1\\plain.dat"));
}

// Choose-again with P2, which holds a project, sets the state but keeps CURDIR.INI at P1 and
// reopens dialog 102. Empty P3 is adopted fully, and a cancel changes nothing.
TEST_F(MainWindowTest, ChooseAgainAdoptsAFolderWithoutProjectOrComesBack) {
  tree_.Write("C:\\P1\\MASTER.WQX", "m");
  tree_.Write("C:\\P2\\MASTER.WQX", "m");
  tree_.MakeDir("C:\\P3");
  Start("C:\\P1", "answer ok \"C:\\P2\"\nanswer ok \"C:\\P3\"\nanswer cancel\n");
  Push(kOptions, shell::kOptChooseAgain);
  EXPECT_EQ(ShownDialogs(Log()), (std::vector<long>{101, 102}));
  EXPECT_EQ(ProjectDir(), "C:\\P2");
  // CURDIR.INI still names P1, because a folder holding a project is not written there.
  EXPECT_EQ(Records(tree_.Read(kCurdir)), CurdirFor("C:\\P1"));
  EXPECT_EQ(EventsOf(Log(), "dialog")[0]["title"].Str(), "Select/Create Project Directory");

  Push(kOptions, shell::kOptChooseAgain);
  EXPECT_EQ(ProjectDir(), "C:\\P3");
  EXPECT_EQ(Records(tree_.Read(kCurdir)), CurdirFor("C:\\P3"));
  EXPECT_EQ(ShownDirs(Log()).back(), "C:\\P3");

  Push(kOptions, shell::kOptChooseAgain);  // cancelled
  EXPECT_EQ(ProjectDir(), "C:\\P3");
  EXPECT_EQ(ShownDialogs(Log()), (std::vector<long>{101, 102}));
  EXPECT_TRUE(EventsOf(Log(), "spawn").empty());
}

// A folder typed as a relative name is the folder inside the one the dialog
// showed: the project directory, field 1014 and CURDIR.INI name it whole,
// and choosing it again from there finds the project it now holds.
TEST_F(MainWindowTest, TypedRelativeFolderBecomesAFullProjectDirectory) {
  tree_.Write("C:\\P1\\MASTER.WQX", "m");
  tree_.Write("C:\\P1\\REL2\\MASTER.WQX", "m");
  // The first answer is relative to P1, the folder the dialog showed. The second is relative to
  // REL3, the folder chosen just before.
  Start("C:\\P1", "answer ok \"REL3\"\nanswer ok \"..\\REL2\"\n");
  Push(kOptions, shell::kOptChooseAgain);
  EXPECT_EQ(ProjectDir(), "C:\\P1\\REL3");
  EXPECT_EQ(ShownDirs(Log()).back(), "C:\\P1\\REL3");
  EXPECT_EQ(Records(tree_.Read(kCurdir)), CurdirFor("C:\\P1\\REL3"));
  // From C:\P1\REL3, "..\REL2" is C:\P1\REL2, which holds a project.
  Push(kOptions, shell::kOptChooseAgain);
  EXPECT_EQ(ProjectDir(), "C:\\P1\\REL2");
  // REL2 holds MASTER.WQX, so choosing it brings dialog 102 up again.
  EXPECT_EQ(ShownDialogs(Log()).back(), 102);
}

// Grapher needs a *.SCN file and simulation needs a *.RUN file. Without them each shows its
// message and neither starts nor rewrites anything.
TEST_F(MainWindowTest, GrapherAndSimulationNeedTheirFiles) {
  tree_.Write("C:\\P1\\MASTER.WQX", "m");
  Start("C:\\P1");
  MarkCurdir();
  Push(kOptions, shell::kOptGrapher);
  Push(kOptions, shell::kOptSimulation);
  EXPECT_EQ(MessageTexts(Log()),
            (std::vector<std::string>{
                "No Scenario files are available.  Please run VASK",
                "No Execution Supervisor files are available.  Please run the input file generator"}));
  EXPECT_TRUE(EventsOf(Log(), "spawn").empty());
  EXPECT_EQ(tree_.Read(kCurdir), "marker\r\n");

  tree_.Write("C:\\P1\\R1.SCN", "s");
  Push(kOptions, shell::kOptGrapher);
  EXPECT_EQ(Records(tree_.Read(kCurdir)), CurdirFor("C:\\P1"));
  // Marking again lets the simulation's own rewrite of CURDIR.INI be seen apart from the
  // grapher's.
  MarkCurdir();
  tree_.Write("C:\\P1\\R1.RUN", "r");
  Push(kOptions, shell::kOptSimulation);
  EXPECT_EQ(Records(tree_.Read(kCurdir)), CurdirFor("C:\\P1"));
  EXPECT_EQ(Commands(Log()), (std::vector<std::string>{"C:\\BLENK\\VASK\\K5M\\K5M.exe",
                                                       "C:\\BLENK\\VASK\\progs\\HUNEX.exe"}));
}

// Browse opens master.wqx in the viewer and stores the viewer's window in the loop state. A close
// request for that window logs one child-close and shows dialog 102 again.
TEST_F(MainWindowTest, BrowseOpensTheViewerAndItsCloseBringsOptionsBack) {
  tree_.Write("C:\\P1\\MASTER.WQX", "parameters\r\n");
  Start("C:\\P1");
  Push(kOptions, shell::kOptBrowse);
  const std::vector<Json> viewers = EventsOf(Log(), "viewer");
  ASSERT_EQ(viewers.size(), 1u);
  EXPECT_EQ(viewers[0]["file"].Str(), "C:\\P1\\master.wqx");
  EXPECT_EQ(viewers[0]["mode"].Int(), 3);
  EXPECT_EQ(viewers[0]["flags"].Int(), 772);
  EXPECT_EQ(viewers[0]["font"].Int(), 4);
  EXPECT_EQ(viewers[0]["size"].Int(), 8);
  EXPECT_TRUE(viewers[0]["ok"].Bool());
  // The close request below has to name this window.
  const int window = State().loop.viewer_window;
  EXPECT_NE(window, 0);

  shell_->Serve(kit::kCloseRequest, window);
  const std::vector<Json> closes = EventsOf(Log(), "child-close");
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0]["window"].Int(), window);
  EXPECT_EQ(ShownDialogs(Log()), (std::vector<long>{101, 102}));
}

// Cancel in dialog 102 only hides it, leaving 101 as the current dialog. It starts nothing and
// keeps the marker.
TEST_F(MainWindowTest, CancelOfOptionsOnlyHidesIt) {
  tree_.Write("C:\\P1\\MASTER.WQX", "m");
  Start("C:\\P1");
  MarkCurdir();
  Push(kMain, shell::kMainInputGenerator);
  Push(kOptions, shell::kCancelButton);
  EXPECT_EQ(EventsOf(Log(), "hide").size(), 1u);
  EXPECT_EQ(shell_->kit().CurrentDialog(), 101);
  EXPECT_TRUE(EventsOf(Log(), "spawn").empty());
  EXPECT_EQ(tree_.Read(kCurdir), "marker\r\n");
}

// The first folder dialog starts at C:\BLENKPROJECTS. Empty C:\FRESH is adopted. C:\HASPRJ holds
// vask.prj, so it reopens dialog 102 and keeps CURDIR.INI at FRESH.
TEST_F(MainWindowTest, SelectDirectoryButtonStartsAtBlenkProjects) {
  tree_.MakeDir("C:\\BLENKPROJECTS");
  tree_.Write("C:\\HASPRJ\\vask.prj", "p");
  Start("Unset", "answer ok \"C:\\FRESH\"\nanswer ok \"C:\\HASPRJ\"\nanswer cancel\n");
  Push(kMain, shell::kMainSelectDir);
  std::vector<Json> dialogs = EventsOf(Log(), "dialog");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]["name"].Str(), "C:\\BLENKPROJECTS");
  EXPECT_EQ(dialogs[0]["title"].Str(), "Select/Create Project Directory");
  EXPECT_EQ(ProjectDir(), "C:\\FRESH");
  EXPECT_EQ(Records(tree_.Read(kCurdir)), CurdirFor("C:\\FRESH"));
  EXPECT_EQ(ShownDirs(Log()).back(), "C:\\FRESH");

  Push(kMain, shell::kMainSelectDir);  // a folder with a vask.prj marker
  EXPECT_EQ(ShownDialogs(Log()), (std::vector<long>{101, 102}));
  EXPECT_EQ(Records(tree_.Read(kCurdir)), CurdirFor("C:\\FRESH"));

  Push(kMain, shell::kMainSelectDir);  // cancelled: nothing more
  // The third dialog starts at HASPRJ, the folder chosen last, even though CURDIR.INI still names
  // FRESH.
  EXPECT_EQ(EventsOf(Log(), "dialog")[2]["name"].Str(), "C:\\HASPRJ");
  EXPECT_EQ(ShownDialogs(Log()), (std::vector<long>{101, 102}));
}

// SCENNUM.DAT holds a count of 0, so the import button only shows the message asking to create a
// project.
TEST_F(MainWindowTest, ImportVaskButtonOpensTheScenarioManager) {
  tree_.WriteRecords("C:\\BLENK\\VASK\\SCENNUM.DAT", {"  0"});
  Start("Unset");
  Push(kMain, shell::kMainImportVask);
  EXPECT_EQ(MessageTexts(Log()),
            std::vector<std::string>{"No Stored Projects selected/created.  Please choose Create Project Option"});
}

}  // namespace

namespace {

// Each script line is one event in order. "close 1" closes the viewer opened by the second push,
// "push 102 2" cancels options and "push 101 2" ends the loop, after which RunLoop returns 0.
TEST(EventLoop, ServesPushCloseAndFieldEventsUntilTheShutDown) {
  InstallTree tree;
  tree.WriteConfig("C:\\P1", kVersion);
  tree.Write("C:\\P1\\MASTER.WQX", "parameters\r\n");
  InProcessShell shell(tree,
                       "push 101 1006\n"   // a project: dialog 102
                       "push 102 1006\n"   // browse MASTER.WQX
                       "expose\n"
                       "close 1\n"         // the viewer's close brings dialog 102 back
                       "change 101 1014\n"
                       "push 102 2\n"
                       "push 101 2\n");
  shell.StartUp();
  EXPECT_EQ(shell.RunLoop(), 0);
  const std::vector<Json> log = shell.Log();
  // Dialog 101 at startup, 102 after the first push, and 102 again after the viewer's close.
  EXPECT_EQ(ShownDialogs(log), (std::vector<long>{101, 102, 102}));
  EXPECT_EQ(EventsOf(log, "child-close").size(), 1u);
  EXPECT_EQ(EventsOf(log, "windowclose").size(), 1u);
  // After the shutdown CURDIR.INI holds a single record: "Unset" padded to 120 columns.
  EXPECT_EQ(tree.Read(kCurdir), Padded("Unset", 120) + "\r\n");
  EXPECT_TRUE(EventsOf(log, "spawn").empty());
}

}  // namespace
