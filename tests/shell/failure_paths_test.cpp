// Project folders, register locations and file names that hold blanks,
// quotes, semicolons, ".." or other characters a command shell would act on:
// they never change which program starts, with which arguments, nor which
// files are deleted. Outside programs start without a shell, so a name such
// as "$(touch X)" is a name and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/blank_padded.h"
#include "shell/main_window.h"
#include "shell/resources.h"
#include "shell/shell_state.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using shell_test::InProcessShell;
using shell_test::InstallTree;
using vask_test::EventsOf;
using vask_test::Json;

/// Folder names a shell would split, expand or run.
struct Case {
  const char* name;
  const char* folder;  // under C:\PRJ
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
const Case kCases[] = {
    {"blanks", " two  words x"},
    {"semicolon", "a;touch PWNED"},
    {"single quote", "it's"},
    {"double quote", "say \"hi\""},
    {"command substitution", "$(touch PWNED)"},
    {"backquotes and pipes", "`touch PWNED`|x&y>z"},
    {"glob characters", "[a]{b}~"},
};

/// Every file under `root` whose name holds "PWNED": what a shell that ran
/// part of a name would have made.
std::vector<std::string> ShellTraces(const fs::path& root) {
  std::vector<std::string> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.find("PWNED") != std::string::npos && name.find(';') == std::string::npos &&
        name.find('$') == std::string::npos && name.find('`') == std::string::npos) {
      found.push_back(it->path().string());
    }
  }
  return found;
}

/// Program and arguments of every start, the program reduced to its file name.
std::vector<std::vector<std::string>> Starts(const std::vector<Json>& log) {
  return vask_test::SpawnedArgv(log);
}

class FailurePathsTest : public testing::TestWithParam<Case> {
 protected:
  std::string Folder() const { return std::string("C:\\PRJ\\") + GetParam().folder; }
  void Start(std::string_view script = "") {
    tree_.WriteConfig(Folder(), "NOXT paths test");
    tree_.WriteStandIns();
    shell_ = std::make_unique<InProcessShell>(tree_, script);
    shell_->StartUp();
  }

  InstallTree tree_;
  std::unique_ptr<InProcessShell> shell_;
};

// Restore deletes the files of the project folder except the three project
// files, whatever the folder and the files are called; a sibling folder whose
// name the project folder's name begins with, and the parent, keep theirs.
// Then DRUV starts with "on" and nothing else.
TEST_P(FailurePathsTest, RestoreDeletesOnlyTheProjectFoldersOwnFiles) {
  const std::string dir = Folder();
  const std::vector<std::string> doomed = {"a b.dat", ";rm -rf x", "$(touch PWNED)", "it's.run",
                                           "say \"hi\".txt", "`x`"};
  for (const std::string& f : doomed) tree_.Write(dir + "\\" + f, "x");
  for (const char* keep : {"MASTER.WQX", "VASK.VSK", "jov.txt"}) tree_.Write(dir + "\\" + keep, "k");
  tree_.Write("C:\\PRJ\\keep.txt", "parent");
  tree_.Write("C:\\PRJ\\two\\keep.txt", "sibling");
  tree_.Write("C:\\PRJ\\a\\keep.txt", "sibling");
  Start();
  shell_->Push(shell::kOptionsDialog, shell::kOptRestore);
  for (const std::string& f : doomed) EXPECT_FALSE(tree_.Exists(dir + "\\" + f)) << f;
  for (const char* keep : {"MASTER.WQX", "VASK.VSK", "jov.txt"}) EXPECT_TRUE(tree_.Exists(dir + "\\" + keep));
  EXPECT_TRUE(tree_.Exists("C:\\PRJ\\keep.txt"));
  EXPECT_TRUE(tree_.Exists("C:\\PRJ\\two\\keep.txt"));
  EXPECT_TRUE(tree_.Exists("C:\\PRJ\\a\\keep.txt"));
  EXPECT_EQ(Starts(shell_->Log()), (std::vector<std::vector<std::string>>{{"DRUV.exe", "on"}}));
  EXPECT_EQ(ShellTraces(tree_.root().parent_path()), std::vector<std::string>{});
}

// The start buttons of the main window and of the options dialog start the
// same three programs without arguments of the folder's making.
TEST_P(FailurePathsTest, StartButtonsStartTheirOwnProgramOnly) {
  tree_.Write(Folder() + "\\R1.scn", "s");
  tree_.Write(Folder() + "\\R1.run", "r");
  tree_.Write(Folder() + "\\MASTER.WQX", "m");
  Start();
  shell_->Push(shell::kMainDialog, shell::kMainInputGenerator);
  shell_->Push(shell::kMainDialog, shell::kMainSimulation);
  shell_->Push(shell::kMainDialog, shell::kMainGrapher);
  shell_->Push(shell::kOptionsDialog, shell::kOptGrapher);
  shell_->Push(shell::kOptionsDialog, shell::kOptSimulation);
  for (const auto& argv : Starts(shell_->Log())) {
    ASSERT_FALSE(argv.empty());
    const bool druv = argv == std::vector<std::string>{"DRUV.exe", "on"};
    const bool alone = argv.size() == 1 && (argv[0] == "HUNEX.exe" || argv[0] == "K5M.exe");
    EXPECT_TRUE(druv || alone) << argv[0] << " with " << argv.size() - 1 << " arguments";
  }
  EXPECT_EQ(ShellTraces(tree_.root().parent_path()), std::vector<std::string>{});
  // The project folder reaches CURDIR.INI whole, as the other programs read it.
  EXPECT_EQ(shell_test::Records(tree_.Read("C:\\BLENK\\VASK\\CURDIR.INI"))[0],
            shell_test::Padded(Folder(), 120));
}

INSTANTIATE_TEST_SUITE_P(Names, FailurePathsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& case_info) {
                           std::string n = case_info.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// --- scenario manager ---------------------------------------------------------

std::string RegisterRow(std::string_view chemical, std::string_view location) {
  return common::BlankPadded(chemical, 20) + common::BlankPadded(location, 80) +
         common::BlankPadded("Step 3", 20) + common::BlankPadded("note", 150) +
         common::BlankPadded("Jan 2024", 20);
}

// Rows marked "Delete" whose locations hold blanks, quotes, semicolons or
// shell characters empty and remove exactly the folder they name; rows whose
// location climbs with ".." (also hidden behind other characters) are not
// acted on, and no folder around them loses a file.
TEST(FailurePathsScenarioManager, DeleteRowsActOnTheNamedFolderOnly) {
  InstallTree tree;
  const std::vector<std::string> odd = {"C:\\SC\\two  words", "C:\\SC\\a;touch PWNED", "C:\\SC\\it's",
                                        "C:\\SC\\$(touch PWNED)", "C:\\SC\\say \"hi\""};
  const std::vector<std::string> climbing = {"C:\\SC\\ONE\\..", "C:\\SC\\x;\\..\\..", "C:\\SC\\..\\SC",
                                             "C:\\SC\\ONE\\ ..\\.."};
  std::string records = RegisterRow("Kept", "C:\\SC\\KEPT");
  tree.Write("C:\\SC\\KEPT\\a.run", "a");
  for (const std::string& loc : odd) {
    records += RegisterRow("Odd", loc);
    tree.Write(loc + "\\a b.run", "a");
    tree.Write(loc + "\\;x.scn", "b");
  }
  for (const std::string& loc : climbing) records += RegisterRow("Climb", loc);
  tree.Write("C:\\SC\\ONE\\a.run", "a");
  tree.Write("C:\\SC\\keep.txt", "parent");
  tree.Write("C:\\SC\\two\\keep.txt", "sibling");
  tree.Write("C:\\keep.txt", "root");
  tree.Write("C:\\BLENK\\VASK\\SCENMAN.DAT", records);
  const int rows = 1 + static_cast<int>(odd.size() + climbing.size());
  char num[16];
  std::snprintf(num, sizeof num, "%3d", rows);
  tree.WriteRecords("C:\\BLENK\\VASK\\SCENNUM.DAT", {num});
  tree.WriteConfig("Unset", "NOXT paths test");

  std::string script = "push 101 1015\n";
  for (int row = 2; row <= rows; ++row) script += "set 103 1017 " + std::to_string(row) + " 2 3\n";
  script += "push 103 1002\npush 101 2\n";
  InProcessShell shell(tree, script);
  shell.StartUp();
  EXPECT_EQ(shell.RunLoop(), 0);

  for (const std::string& loc : odd) EXPECT_FALSE(tree.Exists(loc)) << loc;
  EXPECT_TRUE(tree.Exists("C:\\SC\\KEPT\\a.run"));
  EXPECT_TRUE(tree.Exists("C:\\SC\\ONE\\a.run"));
  EXPECT_TRUE(tree.Exists("C:\\SC\\keep.txt"));
  EXPECT_TRUE(tree.Exists("C:\\SC\\two\\keep.txt"));
  EXPECT_TRUE(tree.Exists("C:\\keep.txt"));
  EXPECT_TRUE(tree.Exists("C:\\BLENK\\VASK\\versionnum.dat"));
  EXPECT_EQ(ShellTraces(tree.root().parent_path()), std::vector<std::string>{});
  EXPECT_EQ(vask_test::SpawnedArgv(shell.Log()), std::vector<std::vector<std::string>>{});
}

}  // namespace
