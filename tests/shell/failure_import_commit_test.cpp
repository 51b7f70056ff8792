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
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../common/scratch_mount.h"
#include "common/commit_journal.h"
#include "common/record_file.h"
#include "import_fixture.h"
#include "kit/paths.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;

const std::string kCurdir = "C:\\BLENK\\VASK\\CURDIR.INI";
const std::string kInstall = "C:\\BLENK\\VASK";
const std::string kJournal = kInstall + "\\" + std::string(common::kCommitJournalName);

/// A unit table that finds the files of `tree` as the programs do.
common::UnitTable RecoveryTable(const InstallTree& tree) {
  common::UnitEnvironment environment;
  environment.map_path = [&tree](std::string_view path, bool) {
    return kit::MapWindowsPath(path, tree.root().string(), tree.Scratch("").string());
  };
  return common::UnitTable(std::move(environment));
}

struct ImportFiles {
  std::string jov, master, curdir;
  bool operator==(const ImportFiles&) const = default;
};

/// A tree ready for the import of Alpha's maize crop, whose JOV.TXT and
/// MASTER.WQX are an earlier import's and whose CURDIR.INI is what start-up
/// writes again.
void PrepareTree(ImportTree& t) {
  t.WriteProjects({{"Alpha", kAlpha}});
  t.WriteCrop(kAlpha, "Maize", VskSpec{});
  t.tree().Write(kCrop + "\\JOV.TXT", "old report\r\n");
  t.tree().Write(kCrop + "\\MASTER.WQX", "old master\r\n");
  t.tree().Write(kCurdir, ImportTree::StartCurdir());
}

ImportFiles FilesOf(const InstallTree& tree) {
  return {vask_test::ReadFile(tree.Host(kCrop + "\\JOV.TXT")), vask_test::ReadFile(tree.Host(kCrop + "\\MASTER.WQX")),
          vask_test::ReadFile(tree.Host(kCurdir))};
}

void RestoreFiles(InstallTree& tree, const ImportFiles& f) {
  tree.Write(kCrop + "\\JOV.TXT", f.jov);
  tree.Write(kCrop + "\\MASTER.WQX", f.master);
  tree.Write(kCurdir, f.curdir);
}

/// Names in the crop and installation folders that are not the user's:
/// new files or a journal left behind, or a Step 4 folder.
std::vector<std::string> LeftoversOf(const InstallTree& tree) {
  std::vector<std::string> names;
  for (const std::string& folder : {kCrop, kInstall})
    for (const auto& e : fs::directory_iterator(tree.Host(folder))) {
      const std::string name = e.path().filename().string();
      if (name.starts_with(".") || name.starts_with(std::string(common::kCommitJournalName)) || name == "step4")
        names.push_back(name);
    }
  return names;
}

class ImportCommitTest : public ::testing::Test {
 protected:
  ImportCommitTest() { PrepareTree(t_); }

  InstallTree& tree() { return t_.tree(); }
  ImportFiles Files() { return FilesOf(tree()); }
  std::vector<std::string> Leftovers() { return LeftoversOf(tree()); }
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

  // 200 kills, four imports at a time on four installations of their own.
  constexpr int kLanes = 4;
  std::vector<std::unique_ptr<ImportTree>> lanes;
  for (int i = 0; i < kLanes; ++i) {
    lanes.push_back(std::make_unique<ImportTree>());
    PrepareTree(*lanes.back());
  }
  std::mt19937 random(18);
  std::uniform_int_distribution<long> wait_us(0, took.count());
  int new_rounds = 0, journals = 0;
  for (int batch = 0; batch < 200 / kLanes; ++batch) {
    std::vector<std::pair<long, pid_t>> kills;
    const auto start = std::chrono::steady_clock::now();
    for (auto& lane : lanes) {
      RestoreFiles(lane->tree(), old);
      const pid_t pid = StartHeadless(NoxtProgram(), lane->tree(), ImportSteps(),
                                      {"VASK_KIT_CLOCK=" + std::string(kImportClock)});
      ASSERT_GT(pid, 0);
      kills.emplace_back(wait_us(random), pid);
    }
    for (const auto& [at, pid] : kills) {
      std::this_thread::sleep_until(start + std::chrono::microseconds(at));
      ::kill(pid, SIGKILL);
    }
    for (const auto& kill : kills) ::waitpid(kill.second, nullptr, 0);
    for (int i = 0; i < kLanes; ++i) {
      const InstallTree& lane = lanes[static_cast<size_t>(i)]->tree();
      // A kill inside the commit leaves its journal: the next start of either
      // program completes or undoes it before reading anything. The same
      // recovery runs here.
      journals += lane.Exists(kJournal);
      EXPECT_TRUE(RecoveryTable(lane).RecoverCommit(kJournal).ok());
      const ImportFiles now = FilesOf(lane);
      ASSERT_TRUE(now == old || now == fresh)
          << "batch " << batch << ", lane " << i << ": JOV " << (now.jov == fresh.jov) << ", MASTER "
          << (now.master == fresh.master) << ", CURDIR " << (now.curdir == fresh.curdir);
      new_rounds += now == fresh;
      ASSERT_EQ(LeftoversOf(lane), std::vector<std::string>{}) << "batch " << batch << ", lane " << i;
    }
  }
  RecordProperty("rounds_new", new_rounds);
  RecordProperty("rounds_with_journal", journals);
}

TEST_F(ImportCommitTest, TheShellsStartCompletesACommitAKillLeft) {
  // The commit mark was written, the rename of JOV.TXT had not happened yet.
  tree().Write(kCrop + "\\.JOV.TXT.1-1.tmp", "new report\r\n");
  common::detail::Journal journal{true, {kInstall, kCrop}, {{kCrop + "\\JOV.TXT", ".JOV.TXT.1-1.tmp"}}};
  tree().Write(kJournal, common::detail::JournalText(journal));
  const RunResult run = t_.Run("");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(tree().Read(kCrop + "\\JOV.TXT"), "new report\r\n");
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  EXPECT_EQ(MessageTexts(run.log), std::vector<std::string>{});
  // Without the mark the new file goes.
  tree().Write(kCrop + "\\.JOV.TXT.1-1.tmp", "newer report\r\n");
  journal.redo = false;
  tree().Write(kJournal, common::detail::JournalText(journal));
  EXPECT_EQ(t_.Run("").status, 3);
  EXPECT_EQ(tree().Read(kCrop + "\\JOV.TXT"), "new report\r\n");
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

/// Every file, folder and link under `root` with what it holds.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = fs::relative(it->path(), root).string();
    tree[name] = it->is_symlink() ? "link" : it->is_directory() ? "folder" : vask_test::ReadFile(it->path());
  }
  return tree;
}

struct UntrustedJournal {
  const char* name;
  std::string text;
  std::string message;
};

void PrintTo(const UntrustedJournal& row, std::ostream* os) { *os << row.name; }

class UntrustedJournalTest : public ImportCommitTest, public ::testing::WithParamInterface<UntrustedJournal> {};

TEST_P(UntrustedJournalTest, BothProgramsSayWhyAndChangeNothing) {
  const UntrustedJournal& row = GetParam();
  // A user's files beside the installation, named the way a hostile journal
  // would name them; both programs' starts touch nothing else here.
  for (const char* name : {"notes.txt", ".notes.txt.backup.tmp", "report.doc", ".report.doc.v1.tmp"})
    tree().Write("C:\\victim\\" + std::string(name), std::string("user's ") + name);
  tree().Write(kCrop + "\\.JOV.TXT.9-1.tmp", "new report\r\n");
  tree().WriteRecords(kInstall + "\\STARTDIR.INI", {"Unset"});
  tree().WriteRecords(kCurdir, {"Unset"});
  tree().Write(kJournal, row.text);
  const auto before = Snapshot(tree().root());
  for (const fs::path& program : {NoxtProgram(), K5mProgram()}) {
    SCOPED_TRACE(program.filename().string());
    const RunResult run = RunHeadless(program, tree(), "");
    EXPECT_EQ(run.status, program == NoxtProgram() ? 3 : 0);
    EXPECT_EQ(MessageTexts(run.log), std::vector<std::string>{row.message});
    EXPECT_EQ(Snapshot(tree().root()), before);
  }
}

std::string Refusal(std::string_view says) {
  return "The commit journal " + kJournal + " " + std::string(says) +
         ". Nothing was changed; the journal and every file are kept.";
}

std::string Damage(std::string_view says) {
  return "The commit journal " + kJournal + " is damaged (" + std::string(says) +
         "): the last import or scenario change may be incomplete. The journal and the new files are kept.";
}

std::string Text(bool redo, std::vector<std::string> folders, std::vector<common::detail::JournalEntry> entries) {
  return common::detail::JournalText({redo, std::move(folders), std::move(entries)});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UntrustedJournalTest,
    ::testing::Values(
        UntrustedJournal{"UndoOfAUsersFile",
                         Text(false, {kInstall, "C:\\victim"}, {{"C:\\victim\\notes.txt", ".notes.txt.backup.tmp"}}),
                         Refusal("names C:\\victim\\notes.txt, which is not a file a commit writes")},
        UntrustedJournal{"RedoOverAUsersFileThroughDotDot",
                         Text(true, {kInstall}, {{kInstall + "\\..\\..\\victim\\report.doc", ".report.doc.v1.tmp"}}),
                         Refusal("names C:\\BLENK\\VASK\\..\\..\\victim\\report.doc, which is not a file on a drive")},
        UntrustedJournal{"CommitFileOutsideItsFolders",
                         Text(true, {kInstall}, {{"C:\\victim\\MASTER.WQX", ".MASTER.WQX.1-1.tmp"}}),
                         Refusal("names C:\\victim\\MASTER.WQX, which lies outside the folders of the commit")},
        UntrustedJournal{"NewFileNamedLikeAUsersFile",
                         Text(false, {kInstall, kCrop}, {{kCrop + "\\JOV.TXT", ".JOV.TXT.7-keep.tmp"}}),
                         Refusal("names " + kCrop + "\\JOV.TXT with the new file .JOV.TXT.7-keep.tmp, which is not a "
                                 "new file's name")},
        UntrustedJournal{"CutInHalf",
                         Text(true, {kInstall, kCrop}, {{kCrop + "\\JOV.TXT", ".JOV.TXT.9-1.tmp"}}).substr(0, 60),
                         Damage("it is cut short")},
        UntrustedJournal{"AnOlderProgramsJournal", "NOXT commit journal 1\ncommit\n", Damage("it is not a commit journal")},
        UntrustedJournal{"Emptied", "", Damage("it is empty")}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// --- another program started while the import commits ------------------------------

struct HeldCommit {
  const char* name;
  common::CommitStep step;
  bool grapher;  // else a second shell
};

void PrintTo(const HeldCommit& row, std::ostream* os) { *os << row.name; }

class HeldImportTest : public ImportCommitTest, public ::testing::WithParamInterface<HeldCommit> {};

TEST_P(HeldImportTest, LeavesTheCommitToItsWriterWhichEndsWhole) {
  const HeldCommit& row = GetParam();
  StartUnset();
  const ImportFiles old = Files();
  bool started = false;
  auto hold = [&](common::UnitEnvironment& environment) {
    environment.commit_step = [&](common::CommitStep step) {
      if (step != row.step || started) return;
      started = true;
      // The other program runs to its end while this commit waits here: its
      // start finds the journal locked, leaves it alone and goes on.
      const auto before = Snapshot(tree().Host(kCrop));
      const std::string journal = tree().Read(kJournal);
      const RunResult other = RunHeadless(row.grapher ? K5mProgram() : NoxtProgram(), tree(), "");
      EXPECT_NE(other.status, -1);
      for (const std::string& message : MessageTexts(other.log))
        EXPECT_FALSE(message.starts_with("The commit journal")) << message;
      EXPECT_EQ(tree().Read(kJournal), journal);
      EXPECT_EQ(Snapshot(tree().Host(kCrop)), before);
    };
  };
  InProcessShell shell(tree(), ImportSteps(), hold);
  shell.StartUp();
  EXPECT_EQ(shell.RunLoop(), 3);
  EXPECT_TRUE(started);
  EXPECT_EQ(MessageTexts(shell.Log()), std::vector<std::string>{});
  const ImportFiles now = Files();
  EXPECT_NE(now.jov, old.jov);
  EXPECT_NE(now.master, old.master);
  EXPECT_NE(now.curdir, old.curdir);
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  // What the import wrote is what an import alone writes (MASTER.WQX
  // holds the time of the import).
  RestoreFiles(tree(), old);
  ASSERT_EQ(t_.Run(ImportSteps()).status, 3);
  EXPECT_EQ(Files().jov, now.jov);
  EXPECT_EQ(Files().curdir, now.curdir);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, HeldImportTest,
    ::testing::Values(HeldCommit{"GrapherAfterTheJournal", common::CommitStep::kJournalWritten, true},
                      HeldCommit{"ShellAfterTheLinks", common::CommitStep::kFilesLinked, false},
                      HeldCommit{"GrapherAfterTheMark", common::CommitStep::kMarked, true},
                      HeldCommit{"ShellAfterTheFirstRename", common::CommitStep::kRenamed, false}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace shell_test
