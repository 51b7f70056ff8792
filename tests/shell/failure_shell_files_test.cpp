// Files of the shell that are missing, short or cannot be written where no
// message of the shell's own is given: the record layer's fatal message ends
// the program, naming the file, and nothing hangs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "common/blank_padded.h"
#include "common/record_file.h"
#include "kit/paths.h"
#include "shell/druv_tables.h"
#include "shell/intmet.h"
#include "shell/met_file.h"
#include "shell/jov.h"
#include "shell/master_wqx.h"
#include "shell/resources.h"
#include "test_support.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using shell_test::InProcessShell;
using shell_test::InstallTree;
using vask_test::EventsOf;
using vask_test::Json;

/// The title and text of every message box the run showed.
std::vector<std::string> Messages(const std::vector<Json>& log) {
  std::vector<std::string> out;
  for (const Json& e : EventsOf(log, "message")) out.push_back(e["title"].Str() + ": " + e["text"].Str());
  return out;
}

bool FatalNaming(const std::vector<Json>& log, std::string_view file) {
  for (const std::string& m : Messages(log))
    if (m.starts_with("File Error: ") && m.find(file) != std::string::npos) return true;
  return false;
}

// A CURDIR.INI rewrite of the directory options needs the file: without it
// the program ends with the fatal message (it is created only at start-up).
TEST(FailureShellFiles, CurdirMissingAtARewriteEndsTheProgram) {
  InstallTree tree;
  tree.Write("C:\\P1\\MASTER.WQX", "m");
  tree.WriteConfig("C:\\P1", "NOXT failure test");
  tree.WriteStandIns();
  InProcessShell shell(tree, "");
  shell.StartUp();
  tree.Remove("C:\\BLENK\\VASK\\CURDIR.INI");
  EXPECT_EQ(shell.ExitStatusOf([&] { shell.Push(shell::kOptionsDialog, shell::kOptRestore); }), 1);
  EXPECT_TRUE(FatalNaming(shell.Log(), "CURDIR.INI"));
  EXPECT_TRUE(tree.Exists("C:\\P1\\MASTER.WQX"));
  EXPECT_TRUE(vask_test::SpawnedArgv(shell.Log()).empty());
}

// The scenario register: a missing or empty count file, or a count beyond
// the rows of SCENMAN.DAT, ends the program when the manager is opened.
TEST(FailureShellFiles, BrokenScenarioRegisterEndsTheProgram) {
  const std::string row = std::string(20, 'c') + common::BlankPadded("C:\\SC\\ONE", 80) + std::string(190, ' ');
  struct Case {
    const char* name;
    const char* count;  // nullptr: no SCENNUM.DAT
    std::string rows;
    const char* file_named;
  };
  const Case cases[] = {
      {"count file missing", nullptr, row, "SCENNUM.DAT"},
      {"count file empty", "", row, "SCENNUM.DAT"},
      {"count beyond the rows", "  3\r\n", row + row, "SCENMAN.DAT"},
      {"count with letters", " x1\r\n", row, "SCENNUM.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallTree tree;
    tree.WriteConfig("Unset", "NOXT failure test");
    if (c.count) tree.Write("C:\\BLENK\\VASK\\SCENNUM.DAT", c.count);
    tree.Write("C:\\BLENK\\VASK\\SCENMAN.DAT", c.rows);
    InProcessShell shell(tree, "push 101 1015\npush 101 2\n");
    shell.StartUp();
    EXPECT_EQ(shell.RunLoop(), 1);
    EXPECT_TRUE(FatalNaming(shell.Log(), c.file_named));
  }
}

// The recall of a stored project rewrites CURDIR.INI: without the file the
// program ends with the fatal message after the register was maintained.
TEST(FailureShellFiles, CurdirMissingAtTheRecallEndsTheProgram) {
  InstallTree tree;
  tree.WriteConfig("Unset", "NOXT failure test");
  tree.MakeDir("C:\\SC\\ONE");
  tree.Write("C:\\BLENK\\VASK\\SCENNUM.DAT", "  1\r\n");
  tree.Write("C:\\BLENK\\VASK\\SCENMAN.DAT",
             common::BlankPadded("Chem", 20) + common::BlankPadded("C:\\SC\\ONE", 80) + std::string(190, ' '));
  InProcessShell shell(tree, "");
  shell.StartUp();
  shell.Push(shell::kMainDialog, shell::kMainImportVask);
  tree.Remove("C:\\BLENK\\VASK\\CURDIR.INI");
  EXPECT_EQ(shell.ExitStatusOf([&] { shell.Push(shell::kScenarioDialog, shell::kScenarioRecall); }), 1);
  EXPECT_TRUE(FatalNaming(shell.Log(), "CURDIR.INI"));
  EXPECT_TRUE(tree.Exists("C:\\SC\\ONE"));
}

/// Thrown by the fatal handler of the tables below.
struct Fatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Runs `action` on a table of FailureRecordsTest::Environment(); returns the
/// fatal message, or "" when the action ended normally.
template <typename F>
std::string FatalOf(F&& action) {
  std::string message;
  try {
    action();
  } catch (const Fatal& f) {
    message = f.what();
  }
  return message;
}

class FailureRecordsTest : public testing::Test {
 protected:
  /// Paths map onto the tree; a fatal condition throws Fatal.
  common::UnitEnvironment Environment() const {
    common::UnitEnvironment environment;
    const std::string drives = tree_.root().string();
    environment.map_path = [drives](std::string_view path, bool) { return kit::MapWindowsPath(path, drives, drives); };
    environment.fatal = [](std::string_view, std::string_view message) { throw Fatal(std::string(message)); };
    return environment;
  }

  std::string Read() {
    shell::MasterData data;
    shell::DruvApplications druv;
    common::UnitTable units(Environment());
    return FatalOf([&] { shell::mastrd(units, "C:\\PROJ", data, druv); });
  }

  InstallTree tree_;
};

// mastrd opens MASTER.WQX open-or-create: a missing file is created empty and
// its first read is the fatal end of file.
TEST_F(FailureRecordsTest, MissingFileIsCreatedEmptyAndItsReadIsFatal) {
  tree_.MakeDir("C:\\PROJ");
  EXPECT_NE(Read().find("MASTER.WQX"), std::string::npos);
  EXPECT_EQ(tree_.Read("C:\\PROJ\\MASTER.WQX"), "");
}

// A count written as "*" (ten or more applications) does not read back.
TEST_F(FailureRecordsTest, CountWrittenAsAsteriskIsFatal) {
  std::string text = vask_test::ReadFile(std::string(VASK_TEST_DATA) + "/master_three_compounds.wqx");
  const size_t at = text.find("APPLICATION    : ");
  ASSERT_NE(at, std::string::npos);
  tree_.Write("C:\\PROJ\\MASTER.WQX", text);
  EXPECT_EQ(Read(), "");
  text[at + 17] = '*';
  tree_.Write("C:\\PROJ\\MASTER.WQX", text);
  EXPECT_NE(Read(), "");
}

// MASTER.WQX that cannot be created (a folder stands in its place) ends the
// program with the fatal message naming it.
TEST_F(FailureRecordsTest, MasterThatCannotBeWrittenIsFatal) {
  tree_.MakeDir("C:\\PROJ\\MASTER.WQX");
  shell::MasterData data;
  common::UnitTable units(Environment());
  const std::string message = FatalOf([&] { shell::mastwr(units, "C:\\PROJ", data, {}); });
  EXPECT_NE(message.find("MASTER.WQX"), std::string::npos) << message;
}

// JOV.TXT that cannot be created (a folder stands in its place) ends the
// program with the fatal message naming it.
TEST_F(FailureRecordsTest, JovThatCannotBeWrittenIsFatal) {
  tree_.MakeDir("C:\\PROJ\\JOV.TXT");
  shell::TimingRecords records;
  common::UnitTable units(Environment());
  const std::string message =
      FatalOf([&] { shell::WriteJovTxt(units, "C:\\PROJ", records, [](std::string_view, int32_t) {}); });
  EXPECT_NE(message.find("JOV.TXT"), std::string::npos) << message;
  EXPECT_TRUE(fs::is_directory(tree_.Host("C:\\PROJ\\JOV.TXT")));
}

// A met file whose data record holds a letter in a numeric field ends the
// program through the record layer; the end of the file itself does not.
TEST_F(FailureRecordsTest, UnreadableMetRecordIsFatalAndItsEndIsNot) {
  const std::string good = "  1 175     0.100     0.000     0.000     0.000     0.000\r\n";
  const std::string bad = "  1 275     0.1x0     0.000     0.000     0.000     0.000\r\n";
  tree_.Write("C:\\BLENK\\VASK\\MET\\GOOD.MET", good + good);
  tree_.Write("C:\\BLENK\\VASK\\MET\\BAD.MET", good + bad);
  common::UnitTable units(Environment());
  shell::MetPrecipitation met;
  EXPECT_EQ(FatalOf([&] { shell::ReadMetFile(units, 30, "C:\\BLENK\\VASK\\MET\\GOOD.MET", met); }), "");
  const std::string message =
      FatalOf([&] { shell::ReadMetFile(units, 30, "C:\\BLENK\\VASK\\MET\\BAD.MET", met); });
  EXPECT_NE(message.find("BAD.MET"), std::string::npos) << message;
}

// Blank numeric columns of a table record read as 0.
TEST_F(FailureRecordsTest, BlankTableFieldsReadAsZero) {
  tree_.Write("C:\\BLENK\\VASK\\DRUV\\SCEN.DAT", common::BlankPadded("Blank", shell::kScenarioRecordLength));
  common::UnitTable units(Environment());
  shell::OpenScenarioTable(units, shell::kScenarioTableUnit, "C:");
  shell::ScenarioRecord record;
  record.value1 = 9;
  record.years.fill(9);
  record.layer_count = 9;
  EXPECT_EQ(FatalOf([&] { shell::ReadScenarioRecord(units, shell::kScenarioTableUnit, 1, record); }), "");
  EXPECT_EQ(record.value1, 0.0f);
  EXPECT_EQ(record.years, (std::array<int32_t, shell::kSelectedYears>{}));
  EXPECT_EQ(record.layer_count, 0);
  units.Close(shell::kScenarioTableUnit);
}

}  // namespace
