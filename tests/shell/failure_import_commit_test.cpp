// The import commits as a whole: JOV.TXT, CURDIR.INI and MASTER.WQX are all
// replaced or all left as they were, whatever ends the import (a fatal file
// condition, a read-only file or folder, a kill at any moment), and no new
// file or folder of the import stays behind. Runs the real noxt, headless.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../common/scratch_mount.h"
#include "common/record_file.h"
#include "import_fixture.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;

const std::string kAlpha = "C:\\PRJ\\ALPHA";
const std::string kCrop = kAlpha + "\\VASK\\Maize";
const std::string kCurdir = "C:\\BLENK\\VASK\\CURDIR.INI";
const std::string kInstall = "C:\\BLENK\\VASK";

struct ImportFiles {
  std::string jov, master, curdir;
  bool operator==(const ImportFiles&) const = default;
};

class ImportCommitTest : public ::testing::Test {
 protected:
  ImportCommitTest() {
    t_.WriteProjects({{"Alpha", kAlpha}});
    t_.WriteCrop(kAlpha, "Maize", VskSpec{});
    tree().Write(kCrop + "\\JOV.TXT", "old report\r\n");
    tree().Write(kCrop + "\\MASTER.WQX", "old master\r\n");
    tree().Write(kCurdir, ImportTree::StartCurdir());  // what start-up writes again
  }

  InstallTree& tree() { return t_.tree(); }
  ImportFiles Files() {
    return {HostFile(tree().Host(kCrop + "\\JOV.TXT")), HostFile(tree().Host(kCrop + "\\MASTER.WQX")),
            HostFile(tree().Host(kCurdir))};
  }
  void Restore(const ImportFiles& f) {
    tree().Write(kCrop + "\\JOV.TXT", f.jov);
    tree().Write(kCrop + "\\MASTER.WQX", f.master);
    tree().Write(kCurdir, f.curdir);
  }
  /// Names in the crop and installation folders that are not the user's:
  /// new files or a journal left behind.
  std::vector<std::string> Leftovers() {
    std::vector<std::string> names;
    for (const std::string& folder : {kCrop, kInstall})
      for (const auto& e : fs::directory_iterator(tree().Host(folder))) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(".") || name.starts_with(std::string(common::kCommitJournalName)) || name == "step4")
          names.push_back(name);
      }
    return names;
  }
  /// Start-up publishes no project directory, so CURDIR.INI is first
  /// touched by the import.
  void StartUnset() { tree().WriteRecords(kInstall + "\\STARTDIR.INI", {"Unset"}); }

  ImportTree t_;
};

struct FatalImport {
  const char* name;
  int step;
  std::string message;
};

void PrintTo(const FatalImport& row, std::ostream* os) { *os << row.name; }

class ImportFatalTest : public ImportCommitTest, public ::testing::WithParamInterface<FatalImport> {};

TEST_P(ImportFatalTest, LeavesTheThreeFilesAndTheFoldersAsTheyWere) {
  const FatalImport& row = GetParam();
  std::unique_ptr<vask_test::ReadOnlyBind> bind;
  const std::string name = row.name;
  StartUnset();
  if (name.starts_with("CurdirMissing")) tree().Remove(kCurdir);
  if (name == "CurdirReadOnly") fs::permissions(tree().Host(kCurdir), fs::perms::owner_read);
  if (name == "MasterReadOnly") fs::permissions(tree().Host(kCrop + "\\MASTER.WQX"), fs::perms::owner_read);
  if (name == "ProjectFolderReadOnly") {
    bind = std::make_unique<vask_test::ReadOnlyBind>(tree().Host(kCrop));
    if (!bind->ok()) GTEST_SKIP() << bind->why();
  }
  const ImportFiles before = Files();
  const RunResult run = t_.Run(ImportSteps(1, row.step));
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> messages = MessageTexts(run.log);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), row.message);
  EXPECT_TRUE(SpawnedArgv(run.log).empty());
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

const std::string kMasterPath = "C:\\PRJ\\ALPHA\\vask\\maize\\MASTER.WQX";  // as the import spells it

INSTANTIATE_TEST_SUITE_P(
    Faults, ImportFatalTest,
    ::testing::Values(
        FatalImport{"CurdirMissing", 1, "File not found on unit 21\nFile: " + kCurdir},
        FatalImport{"CurdirMissingStep4", 2, "File not found on unit 21\nFile: " + kCurdir},
        FatalImport{"CurdirReadOnly", 1, "Write failure on unit 21\nFile: " + kCurdir + "\nReason: the file is read-only"},
        FatalImport{"MasterReadOnly", 1,
                    "Cannot open or create the file on unit 50\nFile: " + kMasterPath + "\nReason: the file is read-only"},
        FatalImport{"ProjectFolderReadOnly", 1,
                    "Cannot open or create the file on unit 50\nFile: " + kMasterPath +
                        "\nReason: the folder is read-only"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ImportCommitTest, AnImportKilledAtAnyMomentLeavesTheThreeFilesAllOldOrAllNew) {
  const ImportFiles old = Files();
  // One whole run: the new files, and how long a run takes.
  const auto t0 = std::chrono::steady_clock::now();
  const RunResult whole = t_.Run(ImportSteps());
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  ASSERT_EQ(whole.status, 3);
  const ImportFiles fresh = Files();
  ASSERT_NE(fresh.jov, old.jov);
  ASSERT_NE(fresh.master, old.master);
  ASSERT_NE(fresh.curdir, old.curdir);

  std::mt19937 random(18);
  std::uniform_int_distribution<long> wait_us(0, took.count());
  int new_rounds = 0, journals = 0;
  for (int round = 0; round < 200; ++round) {
    Restore(old);
    const pid_t pid = StartHeadless(NoxtProgram(), tree(), ImportSteps(), {"VASK_KIT_CLOCK=" + std::string(kImportClock)});
    ASSERT_GT(pid, 0);
    ::usleep(static_cast<useconds_t>(wait_us(random)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // A kill inside the commit leaves its journal: the next start of either
    // program completes or undoes it before reading anything. The same
    // recovery runs here.
    const fs::path journal = tree().Host(kInstall + "\\" + std::string(common::kCommitJournalName));
    journals += fs::exists(journal);
    common::RecoverCommit(journal.string());
    const ImportFiles now = Files();
    ASSERT_TRUE(now == old || now == fresh) << "round " << round << ": JOV " << (now.jov == fresh.jov)
                                            << ", MASTER " << (now.master == fresh.master) << ", CURDIR "
                                            << (now.curdir == fresh.curdir);
    new_rounds += now == fresh;
    ASSERT_EQ(Leftovers(), std::vector<std::string>{}) << "round " << round;
  }
  RecordProperty("rounds_new", new_rounds);
  RecordProperty("rounds_with_journal", journals);
}

TEST_F(ImportCommitTest, TheShellsStartCompletesACommitAKillLeft) {
  // The commit mark was written, the rename of JOV.TXT had not happened yet.
  const fs::path target = tree().Host(kCrop + "\\JOV.TXT");
  const fs::path temp = target.parent_path() / ".JOV.TXT.1-1.tmp";
  tree().Write(kCrop + "\\.JOV.TXT.1-1.tmp", "new report\r\n");
  const std::string entries = std::to_string(temp.string().size()) + " " + temp.string() + "\n" +
                              std::to_string(target.string().size()) + " " + target.string() + "\n";
  tree().Write(kInstall + "\\" + std::string(common::kCommitJournalName),
               "NOXT commit journal 1\ncommit\n" + entries);
  const RunResult run = t_.Run("");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(HostFile(target), "new report\r\n");
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  // Without the mark the new file goes.
  tree().Write(kCrop + "\\.JOV.TXT.1-1.tmp", "newer report\r\n");
  tree().Write(kInstall + "\\" + std::string(common::kCommitJournalName),
               "NOXT commit journal 1\nprepare\n" + entries);
  EXPECT_EQ(t_.Run("").status, 3);
  EXPECT_EQ(HostFile(target), "new report\r\n");
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

}  // namespace
}  // namespace shell_test
