// Files survive write faults: every file is written as a new file beside it
// and renamed over it only when written whole; commit groups put several
// files in place together. Faults are real where the machine allows it (a
// full tmpfs, a read-only remount, a killed writer) and injected elsewhere.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/record_file.h"
#include "scratch_mount.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/test_support.h"

namespace common {
namespace {

namespace fs = std::filesystem;

using vask_test::FailingFileCalls;
using vask_test::FaultPoint;
using vask_test::ReadFile;
using vask_test::WriteFile;

std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

struct Fatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const RecordFormat kA = RecordFormat::Parse("(A)");

/// The tables' environment in these tests: a fatal condition throws Fatal;
/// files are made and placed through `calls` when given.
UnitEnvironment Env(bool sync = false, std::shared_ptr<FileCalls> calls = nullptr) {
  UnitEnvironment environment;
  environment.fatal = [](std::string_view, std::string_view message) { throw Fatal(std::string(message)); };
  environment.sync = sync;
  environment.file_calls = std::move(calls);
  return environment;
}

/// `count` CR LF records of `width` characters, each starting with `tag`.
std::string Lines(char tag, int count, int width = 40) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string line = tag + std::to_string(i);
    line.resize(static_cast<size_t>(width), tag);
    text += line + "\r\n";
  }
  return text;
}

void WriteLines(UnitTable& units, int unit, const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    units.Write(unit, kA, OutList() << line);
  }
}

class ReplaceTest : public ::testing::Test {
 protected:
  std::string P(const std::string& name) const { return (dir_ / name).string(); }

  vask_test::ScratchDir scratch_{"replace"};
  fs::path dir_ = scratch_.path();
};

// --- one file, injected faults -------------------------------------------------

struct FaultCase {
  const char* name;
  bool direct;
  bool big;  // more than the write buffer: the fault comes inside a write statement
  FaultPoint point;
  int error;
  const char* condition;
  const char* reason;
};

void PrintTo(const FaultCase& row, std::ostream* os) { *os << row.name; }

class ReplaceFaultTest : public ReplaceTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ReplaceFaultTest, OldFileStaysWholeAndTheMessageSaysWhy) {
  const FaultCase& c = GetParam();
  const std::string path = P(c.direct ? "SCENMAN.DAT" : "MASTER.WQX");
  const std::string old = c.direct ? std::string(30, 'o') : Lines('o', 5);
  WriteFile(path, old);
  auto faults = std::make_shared<FailingFileCalls>();
  UnitTable units(Env(true, faults));
  faults->FailAt(c.point, c.error);
  try {
    if (c.direct) {
      units.OpenDirect(50, path, OpenMode::kOpenOrCreate, 10);
      for (int n = 1; n <= 4; ++n) units.WriteRecord(50, n, kA, OutList() << "new" + std::to_string(n));
    } else {
      units.Open(50, path, OpenMode::kOpenOrCreate);
      WriteLines(units, 50, Lines('n', c.big ? 3000 : 40));
    }
    units.Close(50);
    FAIL() << "no fatal error";
  } catch (const Fatal& e) {
    EXPECT_EQ(std::string(e.what()), std::string(c.condition) + " on unit 50\nFile: " + path + "\nReason: " + c.reason);
  }
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(Entries(dir_), std::set<std::string>{fs::path(path).filename().string()});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReplaceFaultTest,
    ::testing::Values(
        FaultCase{"TextFolderReadOnly", false, false, FaultPoint::kCreate, EROFS, "Write failure",
                  "the folder is read-only"},
        FaultCase{"TextDiskFullAtClose", false, false, FaultPoint::kWrite, ENOSPC, "Close failure",
                  "the disk is full"},
        FaultCase{"TextDiskFullInAWrite", false, true, FaultPoint::kWrite, ENOSPC, "Write failure",
                  "the disk is full"},
        FaultCase{"TextQuotaInAWrite", false, true, FaultPoint::kWrite, EDQUOT, "Write failure",
                  "the disk is full"},
        FaultCase{"TextIoErrorAtClose", false, false, FaultPoint::kWrite, EIO, "Close failure",
                  "an input/output error"},
        FaultCase{"TextSyncFails", false, false, FaultPoint::kSync, EIO, "Close failure", "an input/output error"},
        FaultCase{"TextLinkFails", false, false, FaultPoint::kLink, ENOSPC, "Close failure", "the disk is full"},
        FaultCase{"TextRenameRefused", false, false, FaultPoint::kRename, EACCES, "Close failure",
                  "permission denied"},
        FaultCase{"DirectFolderReadOnly", true, false, FaultPoint::kCreate, EROFS, "Write failure",
                  "the folder is read-only"},
        FaultCase{"DirectDiskFull", true, false, FaultPoint::kWrite, ENOSPC, "Write failure", "the disk is full"},
        FaultCase{"DirectRenameIoError", true, false, FaultPoint::kRename, EIO, "Close failure",
                  "an input/output error"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ReplaceTest, AFailedWriteReachesTheBranchAndLaterWritesSaveNothing) {
  const std::string path = P("JOV.TXT");
  WriteFile(path, Lines('o', 3));
  auto faults = std::make_shared<FailingFileCalls>();
  UnitTable units(Env(false, faults));
  units.Open(12, path, OpenMode::kOpenOrCreate);
  faults->FailAt(FaultPoint::kCreate, ENOSPC);
  EXPECT_EQ(units.Write(12, kA, OutList() << "x", Branch::kError), IoStatus::kError);
  EXPECT_EQ(units.last_condition(), Condition::kWriteFailure);
  EXPECT_EQ(units.last_reason(), "the disk is full");
  EXPECT_EQ(units.Write(12, kA, OutList() << "y", Branch::kError), IoStatus::kError);
  EXPECT_EQ(units.Close(12, CloseMode::kKeep, Branch::kError), IoStatus::kError);
  EXPECT_EQ(ReadFile(path), Lines('o', 3));
  // The same after records were written out: the close saves nothing.
  units.Open(12, path, OpenMode::kOpenOrCreate);
  faults->FailAt(FaultPoint::kWrite, EIO);
  std::string fails;
  for (int i = 0; i < 3000; ++i)
    fails += units.Write(12, kA, OutList() << Lines('n', 1), Branch::kError) == IoStatus::kOk ? "" : "x";
  EXPECT_FALSE(fails.empty());
  EXPECT_EQ(units.last_reason(), "an input/output error");
  EXPECT_EQ(units.Close(12, CloseMode::kKeep, Branch::kError), IoStatus::kError);
  EXPECT_EQ(ReadFile(path), Lines('o', 3));
  EXPECT_EQ(Entries(dir_), std::set<std::string>{"JOV.TXT"});
}

TEST_F(ReplaceTest, ReadOnlyFileFailsAtItsFirstWrite) {
  const std::string path = P("CURDIR.INI");
  WriteFile(path, "old\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  UnitTable units(Env());
  ASSERT_EQ(units.Open(12, path, OpenMode::kMustExist), IoStatus::kOk);
  EXPECT_EQ(units.Write(12, kA, OutList() << "new", Branch::kError), IoStatus::kError);
  EXPECT_EQ(units.last_reason(), "the file is read-only");
  try {
    units.Write(12, kA, OutList() << "new");
    FAIL() << "no fatal error";
  } catch (const Fatal& e) {
    EXPECT_EQ(std::string(e.what()), "Write failure on unit 12\nFile: " + path + "\nReason: the file is read-only");
  }
  EXPECT_EQ(ReadFile(path), "old\r\n");
}

TEST_F(ReplaceTest, NewFileKeepsTheModeAndReplacesWhatALinkPointsTo) {
  const std::string path = P("MASTER.WQX");
  WriteFile(path, Lines('o', 3));
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(path, P("link.wqx"));
  UnitTable units(Env());
  units.Open(12, P("link.wqx"), OpenMode::kMustExist);
  units.Write(12, kA, OutList() << "new");
  units.Close(12);
  EXPECT_TRUE(fs::is_symlink(P("link.wqx")));
  EXPECT_EQ(ReadFile(path), "new\r\n");
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(dir_), (std::set<std::string>{"MASTER.WQX", "link.wqx"}));
}

TEST_F(ReplaceTest, NewFileKeepsTheExtendedAttributesAndLeavesASecondLinkTheOldContent) {
  const std::string path = P("MASTER.WQX");
  WriteFile(path, Lines('o', 3));
  const std::string label = "project label";
  if (::setxattr(path.c_str(), "user.vask.label", label.data(), label.size(), 0) != 0)
    GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
  fs::create_hard_link(path, P("second.wqx"));
  UnitTable units(Env());
  units.Open(12, path, OpenMode::kMustExist);
  units.Write(12, kA, OutList() << "new");
  units.Close(12);
  EXPECT_EQ(ReadFile(path), "new\r\n");
  std::string got(64, '\0');
  const ssize_t n = ::getxattr(path.c_str(), "user.vask.label", got.data(), got.size());
  ASSERT_GE(n, 0) << std::strerror(errno);
  EXPECT_EQ(got.substr(0, static_cast<size_t>(n)), label);
  // The name replaced takes the new file; a second name of the old file
  // keeps what the old file held.
  EXPECT_EQ(ReadFile(P("second.wqx")), Lines('o', 3));
}

TEST_F(ReplaceTest, ReadsOfTheUnitSeeWhatWasWritten) {
  // A direct file: records written are read back before the close, a record
  // beyond the end is preceded by blank records, and the old file stays
  // until the close.
  const std::string path = P("SCENMAN.DAT");
  WriteFile(path, "aaaaa");
  UnitTable units(Env());
  units.OpenDirect(15, path, OpenMode::kOpenOrCreate, 5);
  units.WriteRecord(15, 3, kA, OutList() << "ccccc");
  std::string r(5, ' ');
  units.ReadRecord(15, 3, kA, InList() >> r);
  EXPECT_EQ(r, "ccccc");
  units.ReadRecord(15, 1, kA, InList() >> r);
  EXPECT_EQ(r, "aaaaa");
  EXPECT_EQ(ReadFile(path), "aaaaa");
  units.Close(15);
  EXPECT_EQ(ReadFile(path), "aaaaa     ccccc");
  // A text file read after its write, without a rewind, is at its end.
  WriteFile(P("t.txt"), "1\r\n2\r\n3\r\n");
  units.Open(16, P("t.txt"), OpenMode::kMustExist);
  units.Write(16, kA, OutList() << "x");
  EXPECT_EQ(units.Read(16, kA, InList() >> r, Branch::kEnd), IoStatus::kEndOfFile);
  units.Rewind(16);
  units.Read(16, kA, InList() >> r);
  EXPECT_EQ(r, "x    ");
  EXPECT_EQ(ReadFile(P("t.txt")), "x\r\n");
}

// --- real faults ------------------------------------------------------------------

TEST_F(ReplaceTest, RealFullDiskLeavesTheOldFile) {
  vask_test::ScratchMount disk(dir_ / "small", "64k");
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  const std::string path = (disk.folder() / "MASTER.WQX").string();
  const std::string old = Lines('o', 80);  // 3,360 bytes
  WriteFile(path, old);
  UnitTable units(Env(true));
  try {
    units.Open(50, path, OpenMode::kOpenOrCreate);
    WriteLines(units, 50, Lines('n', 4000));  // about 168 KB: more than the disk holds
    units.Close(50);
    FAIL() << "no fatal error";
  } catch (const Fatal& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("File: " + path + "\nReason: the disk is full"), std::string::npos) << m;
  }
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(Entries(disk.folder()), std::set<std::string>{"MASTER.WQX"});
  // There is room again for a file that fits.
  units.Open(50, path, OpenMode::kOpenOrCreate);
  WriteLines(units, 50, Lines('m', 100));
  units.Close(50);
  EXPECT_EQ(ReadFile(path), Lines('m', 100));
}

TEST_F(ReplaceTest, RealReadOnlyFolderFailsAtTheFirstWrite) {
  vask_test::ScratchMount disk(dir_ / "ro", "1m");
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  const std::string path = (disk.folder() / "CURDIR.INI").string();
  WriteFile(path, "old\r\n");
  ASSERT_TRUE(disk.SetReadOnly(true));
  UnitTable units(Env());
  ASSERT_EQ(units.Open(12, path, OpenMode::kOpenOrCreate), IoStatus::kOk);  // read-only: still readable
  try {
    units.Write(12, kA, OutList() << "new");
    FAIL() << "no fatal error";
  } catch (const Fatal& e) {
    EXPECT_EQ(std::string(e.what()), "Write failure on unit 12\nFile: " + path + "\nReason: the folder is read-only");
  }
  const std::string missing = (disk.folder() / "JOV.TXT").string();
  EXPECT_EQ(units.Open(13, missing, OpenMode::kOpenOrCreate, Branch::kError), IoStatus::kError);
  EXPECT_EQ(units.last_condition(), Condition::kCannotOpen);
  EXPECT_EQ(units.last_reason(), "the folder is read-only");
  EXPECT_EQ(ReadFile(path), "old\r\n");
}

// A child that rewrites `path` with `a` and `b` in turn, for ever.
pid_t StartRewriter(const std::string& path, const std::string& a, const std::string& b) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  UnitTable units(Env());
  for (int k = 0;; ++k) {
    units.Open(20, path, OpenMode::kOpenOrCreate);
    WriteLines(units, 20, k % 2 ? a : b);
    units.Close(20);
  }
}

TEST_F(ReplaceTest, AKilledWriterLeavesTheOldFileOrTheNewOne) {
  const std::string path = P("CURDIR.INI");
  const std::string a = Lines('a', 30), b = Lines('b', 700);
  WriteFile(path, a);
  std::mt19937 random(18);
  std::uniform_int_distribution<int> wait_us(0, 3000);
  for (int round = 0; round < 60; ++round) {
    const pid_t pid = StartRewriter(path, a, b);
    ASSERT_GT(pid, 0);
    ::usleep(static_cast<useconds_t>(wait_us(random)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    const std::string now = ReadFile(path);
    ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    // A kill between the link and the rename leaves the new file under its
    // temporary name; the next write of the file removes it.
    UnitTable units(Env());
    units.Open(20, path, OpenMode::kOpenOrCreate);
    WriteLines(units, 20, a);
    units.Close(20);
    ASSERT_EQ(Entries(dir_), std::set<std::string>{"CURDIR.INI"}) << "round " << round;
  }
}

TEST_F(ReplaceTest, TwoWritersNeverTearTheFile) {
  // Two processes rewriting the same file at the same moment: a reader sees
  // one writer's file whole.
  const std::string path = P("CURDIR.INI");
  const std::string a = Lines('a', 2, 100), b = Lines('b', 300, 100);
  WriteFile(path, a);
  const pid_t one = StartRewriter(path, a, b);
  const pid_t two = StartRewriter(path, b, a);
  for (int i = 0; i < 2000; ++i) {
    const std::string now = ReadFile(path);
    if (now != a && now != b) {
      ADD_FAILURE() << "torn file of " << now.size() << " bytes";
      break;
    }
  }
  ::kill(one, SIGKILL);
  ::kill(two, SIGKILL);
  ::waitpid(one, nullptr, 0);
  ::waitpid(two, nullptr, 0);
}

// --- long records ---------------------------------------------------------------------

TEST_F(ReplaceTest, ARecordLongerThanAnyLayoutIsAnErrorReadInBoundedMemory) {
  // A 3 GB file without a line end (sparse, so it takes no room): the read
  // stops at the bound instead of holding the whole record.
  const std::string path = P("NOXT.INI");
  {
    std::ofstream out(path, std::ios::binary);
  }
  fs::resize_file(path, size_t{3} << 30);
  UnitTable units(Env());
  units.Open(12, path, OpenMode::kMustExist);
  std::string drive(2, ' ');
  EXPECT_EQ(units.Read(12, RecordFormat::Parse("(A2)"), InList() >> drive, Branch::kError), IoStatus::kError);
  EXPECT_EQ(units.last_condition(), Condition::kOverlongRecord);
  try {
    units.Read(12, RecordFormat::Parse("(A2)"), InList() >> drive);
    FAIL() << "no fatal error";
  } catch (const Fatal& e) {
    EXPECT_EQ(std::string(e.what()), "Record longer than any layout reads on unit 12\nFile: " + path);
  }
  // A long record within the bound still reads whole.
  const std::string part(100000, 'q');  // the widest field a layout has
  WriteFile(P("long.txt"), part + part + part + "\r\nend\r\n");
  units.Open(13, P("long.txt"), OpenMode::kMustExist);
  std::vector<std::string> texts(3, std::string(part.size(), ' '));
  ASSERT_EQ(units.Read(13, RecordFormat::Parse("(3A" + std::to_string(part.size()) + ")"),
                       InList() >> texts[0] >> texts[1] >> texts[2]),
            IoStatus::kOk);
  EXPECT_EQ(texts[2], part);
}

}  // namespace
}  // namespace common
