// Commit groups put several files in place together through a journal, and a
// later run completes or undoes what a killed commit left. The journal is
// trusted only as far as it proves itself: a damaged one, one that names
// anything but a commit's own new files in the commit's folders, or one whose
// writer is still at work is left as it is, and nothing else changes.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/commit_journal.h"
#include "common/record_file.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/test_support.h"

namespace common {
namespace {

namespace fs = std::filesystem;

using detail::Journal;
using detail::JournalEntry;
using detail::JournalText;
using vask_test::FailingFileCalls;
using vask_test::FaultPoint;
using vask_test::ReadFile;
using vask_test::WriteFile;

struct Fatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const RecordFormat kA = RecordFormat::Parse("(A)");

const std::string kInstall = "C:\\VASK";
const std::string kProject = "C:\\PRJ";
const std::string kJournal = kInstall + "\\" + std::string(kCommitJournalName);

/// `count` CR LF records of 40 characters, each starting with `tag`.
std::string Lines(char tag, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string line = tag + std::to_string(i);
    line.resize(40, tag);
    text += line + "\r\n";
  }
  return text;
}

/// Every file, folder and link under `root` with what it holds.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = fs::relative(it->path(), root).string();
    if (it->is_symlink()) {
      tree[name] = "link to " + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      tree[name] = "folder";
    } else {
      tree[name] = ReadFile(it->path());
    }
  }
  return tree;
}

std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

/// A small drive tree: the installation folder C:\VASK with CURDIR.INI, the
/// project folder C:\PRJ with JOV.TXT and MASTER.WQX, and a user's folder
/// C:\victim that no commit has any business in, which is also the
/// programs' working folder (where relative names lead).
class CommitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(H(kInstall + "\\CURDIR.INI"), Lines('c', 2));
    WriteFile(H(kProject + "\\JOV.TXT"), Lines('j', 4));
    WriteFile(H(kProject + "\\MASTER.WQX"), Lines('m', 6));
    for (const char* name : {"notes.txt", ".notes.txt.backup.tmp", "report.doc", ".report.doc.v1.tmp"})
      WriteFile(H("C:\\victim\\" + std::string(name)), std::string("user's ") + name);
  }

  /// Host path of a program path: "C:\a\b" is <root>/C/a/b, a relative name
  /// lies in the working folder, a host path stays as it is.
  std::string H(std::string_view path) const {
    std::string p(path);
    if (p.starts_with("/")) return p;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.size() >= 2 && p[1] == ':') return (root_ / p.substr(0, 1)).string() + p.substr(2);
    return (root_ / "C" / "victim" / p).string();
  }

  UnitEnvironment Env(bool sync = false, std::shared_ptr<FileCalls> calls = nullptr) const {
    UnitEnvironment environment;
    environment.file_calls = std::move(calls);
    environment.map_path = [this](std::string_view path, bool) { return H(path); };
    environment.fatal = [](std::string_view, std::string_view message) { throw Fatal(std::string(message)); };
    environment.sync = sync;
    return environment;
  }

  /// Writes the new versions of the three files in a group.
  void WriteGroup(UnitTable& units) {
    units.BeginCommit(kJournal, {kInstall, kProject});
    const std::pair<int, std::string> files[] = {{40, kProject + "\\JOV.TXT"},
                                                 {50, kProject + "\\MASTER.WQX"},
                                                 {21, kInstall + "\\CURDIR.INI"}};
    for (const auto& [unit, path] : files) {
      units.Open(unit, path, OpenMode::kOpenOrCreate);
      const int count = unit == 50 ? 400 : 9;  // MASTER.WQX: more than one write buffer
      std::istringstream in(Lines(static_cast<char>('A' + unit % 26), count));
      for (std::string line; std::getline(in, line);) units.Write(unit, kA, OutList() << line.substr(0, 40));
      units.Close(unit);
    }
  }
  std::vector<std::string> Files() const {
    return {ReadFile(H(kProject + "\\JOV.TXT")), ReadFile(H(kProject + "\\MASTER.WQX")),
            ReadFile(H(kInstall + "\\CURDIR.INI"))};
  }
  std::vector<std::string> Old() const { return {Lines('j', 4), Lines('m', 6), Lines('c', 2)}; }
  std::vector<std::string> New() const {
    return {Lines('A' + 40 % 26, 9), Lines('A' + 50 % 26, 400), Lines('A' + 21 % 26, 9)};
  }
  /// No new file or journal stays beside the files.
  void ExpectOnlyTheFiles() const {
    EXPECT_EQ(Entries(H(kProject)), (std::set<std::string>{"JOV.TXT", "MASTER.WQX"}));
    EXPECT_EQ(Entries(H(kInstall)), std::set<std::string>{"CURDIR.INI"});
  }

  Status Recover() const { return UnitTable(Env()).RecoverCommit(kJournal); }

  /// The state a kill after the commit mark left: JOV.TXT is in place, the
  /// new MASTER.WQX and CURDIR.INI wait under their temporary names.
  Journal HalfDone() {
    WriteFile(H(kProject + "\\JOV.TXT"), "new report\r\n");
    WriteFile(H(kProject + "\\.MASTER.WQX.77-2.tmp"), "new master\r\n");
    WriteFile(H(kInstall + "\\.CURDIR.INI.77-3.tmp"), "new curdir\r\n");
    Journal j;
    j.redo = true;
    j.folders = {kInstall, kProject};
    j.entries = {{kProject + "\\JOV.TXT", ".JOV.TXT.77-1.tmp"},
                 {kProject + "\\MASTER.WQX", ".MASTER.WQX.77-2.tmp"},
                 {kInstall + "\\CURDIR.INI", ".CURDIR.INI.77-3.tmp"}};
    return j;
  }
  void PlantJournal(std::string_view text) { WriteFile(H(kJournal), text); }

  vask_test::ScratchDir scratch_{"commit"};
  fs::path root_ = scratch_.path();
};

TEST_F(CommitTest, FilesTakeTheirPlaceTogetherAtTheCommit) {
  UnitTable units(Env(true));
  WriteGroup(units);
  EXPECT_EQ(Files(), Old());
  ExpectOnlyTheFiles();
  EXPECT_EQ(units.Commit(), IoStatus::kOk);
  EXPECT_EQ(Files(), New());
  ExpectOnlyTheFiles();
  EXPECT_FALSE(units.InCommit());
}

TEST_F(CommitTest, AFatalEndBeforeTheCommitLeavesEverythingAsItWas) {
  UnitTable units(Env());
  WriteGroup(units);
  fs::create_directory(H(kProject + "\\step4"));
  units.AddCommitFolder(kProject + "\\step4");
  units.Open(60, kProject + "\\step4\\MASTER.WQX", OpenMode::kOpenOrCreate);  // made empty by the open
  units.Write(60, kA, OutList() << "x");
  EXPECT_THROW(units.Read(13, kA, InList()), Fatal);  // unit 13 is not connected
  EXPECT_EQ(Files(), Old());
  ExpectOnlyTheFiles();
  EXPECT_FALSE(units.InCommit());
}

TEST_F(CommitTest, GoingAwayWithoutACommitLeavesEverythingAsItWas) {
  {
    UnitTable units(Env());
    WriteGroup(units);
    units.Open(40, kProject + "\\JOV.TXT", OpenMode::kOpenOrCreate);
    units.Write(40, kA, OutList() << "still open");
  }
  EXPECT_EQ(Files(), Old());
  ExpectOnlyTheFiles();
}

struct CommitFault {
  const char* name;
  FaultPoint point;
  int skip;
  const char* file;  // what the message names, and its unit
  int unit;
  bool new_after_recovery;
};

void PrintTo(const CommitFault& row, std::ostream* os) { *os << row.name; }

class CommitFaultTest : public CommitTest, public ::testing::WithParamInterface<CommitFault> {};

TEST_P(CommitFaultTest, AFailedCommitIsUndoneOrCompletedByTheNextStart) {
  const CommitFault& c = GetParam();
  auto faults = std::make_shared<FailingFileCalls>();
  UnitTable units(Env(true, faults));
  WriteGroup(units);
  faults->FailAt(c.point, EIO, c.skip);
  try {
    units.Commit();
    FAIL() << "no fatal error";
  } catch (const Fatal& e) {
    // A failure of the journal names the unit of the group's first file.
    EXPECT_EQ(std::string(e.what()), "Commit failure on unit " + std::to_string(c.unit) + "\nFile: " +
                                         std::string(c.file) + "\nReason: an input/output error");
  }
  // Before the commit mark nothing has changed; after it, the next start
  // completes the renames from the journal.
  if (!c.new_after_recovery) {
    EXPECT_EQ(Files(), Old());
  }
  EXPECT_TRUE(Recover().ok());
  EXPECT_EQ(Files(), c.new_after_recovery ? New() : Old());
  ExpectOnlyTheFiles();
}

// With sync on, a commit of the three files calls: the journal's create,
// write, sync and link; the files' links; a sync of each of the two folders;
// the mark's write and sync; the renames.
INSTANTIATE_TEST_SUITE_P(
    Steps, CommitFaultTest,
    ::testing::Values(CommitFault{"JournalCreate", FaultPoint::kCreate, 0, "C:\\VASK\\NOXTCOMMIT.JNL", 40, false},
                      CommitFault{"JournalWrite", FaultPoint::kWrite, 0, "C:\\VASK\\NOXTCOMMIT.JNL", 40, false},
                      CommitFault{"JournalSync", FaultPoint::kSync, 0, "C:\\VASK\\NOXTCOMMIT.JNL", 40, false},
                      CommitFault{"JournalLink", FaultPoint::kLink, 0, "C:\\VASK\\NOXTCOMMIT.JNL", 40, false},
                      CommitFault{"FirstLink", FaultPoint::kLink, 1, "C:\\PRJ\\JOV.TXT", 40, false},
                      CommitFault{"LastLink", FaultPoint::kLink, 3, "C:\\VASK\\CURDIR.INI", 21, false},
                      CommitFault{"FolderSync", FaultPoint::kSync, 2, "C:\\PRJ\\JOV.TXT", 40, false},
                      CommitFault{"CommitMark", FaultPoint::kWrite, 1, "C:\\VASK\\NOXTCOMMIT.JNL", 40, false},
                      CommitFault{"CommitMarkSync", FaultPoint::kSync, 3, "C:\\VASK\\NOXTCOMMIT.JNL", 40, false},
                      CommitFault{"FirstRename", FaultPoint::kRename, 0, "C:\\PRJ\\JOV.TXT", 40, true},
                      CommitFault{"LastRename", FaultPoint::kRename, 2, "C:\\VASK\\CURDIR.INI", 21, true}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(CommitTest, AKilledCommitIsCompletedOrUndoneByTheNextStart) {
  auto start = [this] {
    const pid_t pid = ::fork();
    if (pid == 0) {
      UnitTable units(Env());
      WriteGroup(units);
      units.Commit();
      ::_exit(0);
    }
    return pid;
  };
  // Kills spread over the time one whole run takes.
  const auto t0 = std::chrono::steady_clock::now();
  ::waitpid(start(), nullptr, 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  std::mt19937 random(18);
  std::uniform_int_distribution<long> wait_us(0, whole.count() * 5 / 4);
  int seen_new = 0;
  for (int round = 0; round < 60; ++round) {
    const std::vector<std::string> old = Old();
    WriteFile(H(kProject + "\\JOV.TXT"), old[0]);
    WriteFile(H(kProject + "\\MASTER.WQX"), old[1]);
    WriteFile(H(kInstall + "\\CURDIR.INI"), old[2]);
    const pid_t pid = start();
    ASSERT_GE(pid, 0);
    ::usleep(static_cast<useconds_t>(wait_us(random)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ASSERT_TRUE(Recover().ok()) << "round " << round;
    ASSERT_TRUE(Files() == Old() || Files() == New()) << "round " << round;
    seen_new += Files() == New();
    ExpectOnlyTheFiles();
    if (HasFailure()) FAIL() << "round " << round;
  }
  RecordProperty("rounds_new", seen_new);
}

TEST_F(CommitTest, TheNextStartCompletesOrUndoesWhatAKillLeft) {
  PlantJournal(JournalText(HalfDone()));
  EXPECT_TRUE(Recover().ok());
  EXPECT_EQ(Files(), (std::vector<std::string>{"new report\r\n", "new master\r\n", "new curdir\r\n"}));
  ExpectOnlyTheFiles();
  // Without the mark the new files go and the targets stay.
  Journal undo = HalfDone();
  undo.redo = false;
  PlantJournal(JournalText(undo));
  EXPECT_TRUE(Recover().ok());
  EXPECT_EQ(Files(), (std::vector<std::string>{"new report\r\n", "new master\r\n", "new curdir\r\n"}));
  ExpectOnlyTheFiles();
}

// --- journals that are not a commit's own ---------------------------------------

struct ForeignJournal {
  const char* name;
  Journal journal;
  const char* says;  // what the message says between the journal's name and its end
};

void PrintTo(const ForeignJournal& row, std::ostream* os) { *os << row.name; }

Journal Foreign(bool redo, std::vector<std::string> folders, std::vector<JournalEntry> entries) {
  return Journal{redo, std::move(folders), std::move(entries)};
}

class ForeignJournalTest : public CommitTest, public ::testing::WithParamInterface<ForeignJournal> {};

TEST_P(ForeignJournalTest, IsRefusedAndNothingChanges) {
  const ForeignJournal& row = GetParam();
  // What a commit of the programs could have left, beside what the journal
  // names: it must stay too.
  WriteFile(H(kProject + "\\.JOV.TXT.12-1.tmp"), "a new report");
  WriteFile(H(kProject + "\\.JOV.TXT.7-keep.tmp"), "the user's own");
  // A link where the new file of JOV.TXT would be (for the row that names it).
  fs::create_symlink(H("C:\\victim\\report.doc"), H(kProject + "\\.JOV.TXT.5-5.tmp"));
  PlantJournal(JournalText(row.journal));
  const auto before = Snapshot(root_);
  const Status status = Recover();
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.message(), "The commit journal " + kJournal + " " + row.says +
                                  ". Nothing was changed; the journal and every file are kept.");
  EXPECT_EQ(Snapshot(root_), before);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ForeignJournalTest,
    ::testing::Values(
        ForeignJournal{"UndoOfAUsersFileOutsideTheInstallation",
                       Foreign(false, {kInstall, "C:\\victim"}, {{"C:\\victim\\notes.txt", ".notes.txt.backup.tmp"}}),
                       "names C:\\victim\\notes.txt, which is not a file a commit writes"},
        ForeignJournal{"RedoOverAUsersFile",
                       Foreign(true, {kInstall, "C:\\victim"}, {{"C:\\victim\\report.doc", ".report.doc.v1.tmp"}}),
                       "names C:\\victim\\report.doc, which is not a file a commit writes"},
        ForeignJournal{"TargetWithoutAName",
                       Foreign(false, {kInstall, "C:\\victim"}, {{"C:\\victim\\", ".tmp"}}),
                       "names C:\\victim\\, which is not a file on a drive"},
        ForeignJournal{"TargetThroughDotDot",
                       Foreign(true, {kInstall}, {{"C:\\VASK\\..\\victim\\MASTER.WQX", ".MASTER.WQX.1-1.tmp"}}),
                       "names C:\\VASK\\..\\victim\\MASTER.WQX, which is not a file on a drive"},
        ForeignJournal{"FolderThroughDotDot",
                       Foreign(true, {kInstall, "C:\\VASK\\.."}, {{"C:\\VASK\\..\\JOV.TXT", ".JOV.TXT.1-1.tmp"}}),
                       "names the folder C:\\VASK\\.., which is not a folder on a drive"},
        ForeignJournal{"RelativeTarget",
                       Foreign(false, {kInstall}, {{"report.doc", ".report.doc.v1.tmp"}}),
                       "names report.doc, which is not a file on a drive"},
        ForeignJournal{"HostPathTarget",
                       Foreign(false, {kInstall}, {{"/etc/JOV.TXT", ".JOV.TXT.1-1.tmp"}}),
                       "names /etc/JOV.TXT, which is not a file on a drive"},
        ForeignJournal{"CommitFileOutsideItsFolders",
                       Foreign(false, {kInstall}, {{"C:\\victim\\JOV.TXT", ".JOV.TXT.1-1.tmp"}}),
                       "names C:\\victim\\JOV.TXT, which lies outside the folders of the commit"},
        ForeignJournal{"AnotherFolderInPlaceOfItsOwn",
                       Foreign(false, {"C:\\victim"}, {{"C:\\victim\\JOV.TXT", ".JOV.TXT.1-1.tmp"}}),
                       "names the folder C:\\victim where its own should stand"},
        ForeignJournal{"NewFileNamedLikeAUsersFile",
                       Foreign(false, {kInstall, kProject}, {{kProject + "\\JOV.TXT", ".JOV.TXT.7-keep.tmp"}}),
                       "names C:\\PRJ\\JOV.TXT with the new file .JOV.TXT.7-keep.tmp, which is not a new file's name"},
        ForeignJournal{"NewFileInAnotherFolder",
                       Foreign(false, {kInstall, kProject}, {{kProject + "\\JOV.TXT", "../victim/.JOV.TXT.1-1.tmp"}}),
                       "names C:\\PRJ\\JOV.TXT with the new file ../victim/.JOV.TXT.1-1.tmp, which is not a new "
                       "file's name"},
        ForeignJournal{"NewFileOfAnotherTarget",
                       Foreign(false, {kInstall, kProject}, {{kProject + "\\MASTER.WQX", ".JOV.TXT.12-1.tmp"}}),
                       "names C:\\PRJ\\MASTER.WQX with the new file .JOV.TXT.12-1.tmp, which is not its new file"},
        ForeignJournal{"NewFileThatIsALink",
                       Foreign(true, {kInstall, kProject}, {{kProject + "\\JOV.TXT", ".JOV.TXT.5-5.tmp"}}),
                       "names C:\\PRJ\\JOV.TXT with the new file .JOV.TXT.5-5.tmp, which is not a plain file"},
        // One foreign entry among good ones: none is acted on.
        ForeignJournal{"OneForeignEntryAmongGoodOnes",
                       Foreign(true, {kInstall, kProject},
                               {{kProject + "\\JOV.TXT", ".JOV.TXT.12-1.tmp"}, {"C:\\victim\\report.doc", ".report.doc.1-1.tmp"}}),
                       "names C:\\victim\\report.doc, which lies outside the folders of the commit"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// --- damaged journals ---------------------------------------------------------------

struct DamagedJournal {
  const char* name;
  std::string (*damage)(const std::string& whole);
  const char* says;
};

void PrintTo(const DamagedJournal& row, std::ostream* os) { *os << row.name; }

class DamagedJournalTest : public CommitTest, public ::testing::WithParamInterface<DamagedJournal> {};

std::string DamageMessage(std::string_view says) {
  return "The commit journal " + kJournal + " is damaged (" + std::string(says) +
         "): the last import or scenario change may be incomplete. The journal and the new files are kept.";
}

TEST_P(DamagedJournalTest, IsReportedAndKeptWithTheNewFiles) {
  const DamagedJournal& row = GetParam();
  PlantJournal(row.damage(JournalText(HalfDone())));
  const auto before = Snapshot(root_);
  const Status status = Recover();
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.message(), DamageMessage(row.says));
  EXPECT_EQ(Snapshot(root_), before);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedJournalTest,
    ::testing::Values(
        DamagedJournal{"Emptied", [](const std::string&) { return std::string(); }, "it is empty"},
        DamagedJournal{"CutInHalf", [](const std::string& j) { return j.substr(0, j.size() / 2); }, "it is cut short"},
        DamagedJournal{"CutInItsFirstLine", [](const std::string& j) { return j.substr(0, 7); }, "it is cut short"},
        DamagedJournal{"OneGarbageByteInAName",
                       [](const std::string& j) {
                         std::string d = j;
                         d[d.rfind("CURDIR")] = 'X';
                         return d;
                       },
                       "its content does not match its check"},
        DamagedJournal{"OneGarbageByteInTheMark",
                       [](const std::string& j) {
                         std::string d = j;
                         d[d.find("redo")] = '#';
                         return d;
                       },
                       "its commit mark is unreadable"},
        DamagedJournal{"BytesAfterItsEnd", [](const std::string& j) { return j + "x"; },
                       "it holds more than its check covers"},
        DamagedJournal{"NoJournalAtAll", [](const std::string&) { return std::string("garbage\n"); },
                       "it is not a commit journal"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(CommitTest, EveryCutAndEveryChangedByteOfAJournalIsDamage) {
  const std::string whole = JournalText(HalfDone());
  const auto before = Snapshot(root_);
  auto expect_damaged = [&](const std::string& text, const std::string& what) {
    PlantJournal(text);
    const Status status = Recover();
    ASSERT_FALSE(status.ok()) << what;
    ASSERT_TRUE(status.message().starts_with("The commit journal " + kJournal + " is damaged (")) << what;
    ASSERT_EQ(Snapshot(root_), [&] {
      auto b = before;
      b["C/VASK/NOXTCOMMIT.JNL"] = text;
      return b;
    }()) << what;
  };
  for (size_t length = 0; length < whole.size(); ++length) expect_damaged(whole.substr(0, length), "cut at " + std::to_string(length));
  for (size_t at = 0; at < whole.size(); ++at) {
    std::string changed = whole;
    changed[at] = static_cast<char>(changed[at] ^ 0x04);
    expect_damaged(changed, "byte " + std::to_string(at) + " changed");
  }
}

TEST_F(CommitTest, WhatStandsInTheJournalsPlaceIsReportedAndStopsACommit) {
  struct Case {
    const char* name;
    bool folder;  // else a link to a user's file
    const char* says;
    const char* reason;
  };
  const Case cases[] = {
      {"folder", true, "it is a folder, not a file", "a folder of that name is in the way"},
      {"link", false, "it is a link, not a file", "a link of that name is in the way"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.folder) {
      fs::create_directories(H(kJournal));
    } else {
      fs::create_symlink(H("C:\\victim\\report.doc"), H(kJournal));
    }
    const auto before = Snapshot(root_);
    EXPECT_EQ(Recover().message(), DamageMessage(c.says));
    UnitTable units(Env());
    WriteGroup(units);
    try {
      units.Commit();
      ADD_FAILURE() << "no fatal error";
    } catch (const Fatal& e) {
      EXPECT_EQ(std::string(e.what()), "Commit failure on unit 40\nFile: " + kJournal + "\nReason: " + c.reason);
    }
    EXPECT_EQ(Snapshot(root_), before);
    fs::remove_all(H(kJournal));
  }
}

TEST_F(CommitTest, ALinkPlantedAtTheJournalsNewNameIsNeverFollowed) {
  fs::create_symlink(H("C:\\victim\\report.doc"), H(kJournal + ".new"));
  UnitTable units(Env(true));
  WriteGroup(units);
  EXPECT_EQ(units.Commit(), IoStatus::kOk);
  EXPECT_EQ(Files(), New());
  EXPECT_EQ(ReadFile(H("C:\\victim\\report.doc")), "user's report.doc");
  EXPECT_TRUE(fs::is_symlink(H(kJournal + ".new")));
}

// --- a commit whose writer is still at work ---------------------------------------

TEST_F(CommitTest, AJournalWhoseWriterIsAliveIsLeftAlone) {
  PlantJournal(JournalText(HalfDone()));
  // The writer holds its journal and its new files locked.
  std::vector<int> writer;
  for (const std::string& path : {kJournal, kProject + "\\.MASTER.WQX.77-2.tmp", kInstall + "\\.CURDIR.INI.77-3.tmp"}) {
    writer.push_back(::open(H(path).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(writer.back(), LOCK_EX), 0) << path;
  }
  const auto before = Snapshot(root_);
  // A start goes on after a short wait, without acting on the journal.
  EXPECT_TRUE(Recover().ok());
  EXPECT_EQ(Snapshot(root_), before);
  // A commit of its own fails, naming the journal, and changes nothing.
  {
    UnitTable units(Env());
    WriteGroup(units);
    try {
      units.Commit();
      ADD_FAILURE() << "no fatal error";
    } catch (const Fatal& e) {
      EXPECT_EQ(std::string(e.what()), "Commit failure on unit 40\nFile: " + kJournal +
                                           "\nReason: another program is putting its files in place");
    }
    EXPECT_EQ(Snapshot(root_), before);
  }
  // Once the writer is gone, the next start completes its commit.
  for (int fd : writer) ::close(fd);
  EXPECT_TRUE(Recover().ok());
  EXPECT_EQ(Files(), (std::vector<std::string>{"new report\r\n", "new master\r\n", "new curdir\r\n"}));
  ExpectOnlyTheFiles();
}

TEST_F(CommitTest, ACommitHoldsItsJournalLockedFromTheFirstRecordToTheEnd) {
  // At every step the journal is locked, and another table's recovery
  // leaves it and the new files alone; the commit then ends whole.
  std::vector<CommitStep> seen;
  UnitEnvironment environment = Env();
  environment.commit_step = [&](CommitStep step) {
    seen.push_back(step);
    const int probe = ::open(H(kJournal).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
    ::close(probe);
    // A start meanwhile waits a moment, then goes on without acting.
    if (step == CommitStep::kJournalWritten || step == CommitStep::kMarked) {
      const auto before = Snapshot(root_);
      EXPECT_TRUE(UnitTable(Env()).RecoverCommit(kJournal).ok());
      EXPECT_EQ(Snapshot(root_), before);
    }
  };
  UnitTable units(environment);
  WriteGroup(units);
  EXPECT_EQ(units.Commit(), IoStatus::kOk);
  EXPECT_EQ(seen, (std::vector<CommitStep>{CommitStep::kJournalWritten, CommitStep::kFilesLinked,
                                           CommitStep::kMarked, CommitStep::kRenamed, CommitStep::kRenamed,
                                           CommitStep::kRenamed}));
  EXPECT_EQ(Files(), New());
  ExpectOnlyTheFiles();
}

// --- leftovers of a killed single write --------------------------------------------

TEST_F(CommitTest, OnlyNewFilesOfTheExactNameWithoutAWriterAreRemoved) {
  const std::vector<std::string> look_alikes = {".VASK.PRJ.2024-backup.tmp", ".notes.1-draft.tmp",
                                                ".CURDIR.INI.12-.tmp", ".CURDIR.INI.-4.tmp", ".CURDIR.INI.tmp"};
  for (const std::string& name : look_alikes) WriteFile(H(kInstall + "\\" + name), "the user's own");
  WriteFile(H(kInstall + "\\.CURDIR.INI.12-3.tmp"), "left by a killed write");
  WriteFile(H(kInstall + "\\.CURDIR.INI.12-4.tmp"), "its writer is still at work");
  const int writer = ::open(H(kInstall + "\\.CURDIR.INI.12-4.tmp").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
  EXPECT_TRUE(Recover().ok());  // no journal: a start removes what killed writes left
  std::set<std::string> kept(look_alikes.begin(), look_alikes.end());
  kept.insert({"CURDIR.INI", ".CURDIR.INI.12-4.tmp"});
  EXPECT_EQ(Entries(H(kInstall)), kept);
  ::close(writer);

  // In a project folder, the next write of the file does the same.
  WriteFile(H(kProject + "\\.JOV.TXT.7-keep.tmp"), "the user's own");
  WriteFile(H(kProject + "\\.JOV.TXT.7-8.tmp"), "left by a killed write");
  UnitTable units(Env());
  units.Open(40, kProject + "\\JOV.TXT", OpenMode::kOpenOrCreate);
  units.Write(40, kA, OutList() << "new");
  units.Close(40);
  EXPECT_EQ(Entries(H(kProject)), (std::set<std::string>{"JOV.TXT", "MASTER.WQX", ".JOV.TXT.7-keep.tmp"}));
}

}  // namespace
}  // namespace common
