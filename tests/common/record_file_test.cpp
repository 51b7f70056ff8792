// Text and direct record files through the unit table.
#include "common/record_file.h"

#include "common/blank_padded.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>
#include "tests/support/test_support.h"

namespace common {
namespace {

namespace fs = std::filesystem;

using vask_test::ReadFile;
using vask_test::WriteFile;

// A fatal condition in a test: the handler throws instead of ending.
struct FatalError : std::runtime_error {
  // Keeps the caption apart from the message, because std::runtime_error holds only one string;
  // the tests then check the caption against kFatalCaption and the message through what().
  FatalError(std::string title, std::string message)
      : std::runtime_error(message), caption(std::move(title)) {}
  // Title passed to the fatal handler, such as kFatalCaption.
  std::string caption;
};

/// An environment whose fatal handler throws FatalError.
UnitEnvironment Throwing() {
  // Starts from a default environment and replaces only the fatal handler, so path mapping and
  // pause keep whatever UnitEnvironment gives by default.
  UnitEnvironment environment;
  // Throwing from the handler means a fatal statement never returns to its caller: control jumps
  // to the test's catch, or fails the test if nothing catches FatalError.
  environment.fatal = [](std::string_view caption, std::string_view message) {
    throw FatalError(std::string(caption), std::string(message));
  };
  return environment;
}

// Each test gets its own scratch directory and unit table. Members are built in declaration order,
// so dir_ reads scratch_ only after it exists; moving dir_ above scratch_ would read an
// unconstructed member.
class RecordFileTest : public ::testing::Test {
 protected:
  // Turns a bare file name into its full path inside this test's scratch directory.
  std::string P(const char* name) const { return (dir_ / name).string(); }

  vask_test::ScratchDir scratch_{"recfile"};
  fs::path dir_ = scratch_.path();
  UnitTable units_{Throwing()};
};

// An A edit with no width; writing "new" through it gives "new\r\n", so the written field is as
// long as the item.
const RecordFormat kA = RecordFormat::Parse("(A)");

// Reads every remaining record of a sequential unit, each into a width-character text, and returns
// them with the blank padding trimmed off. The loop stops at the first status other than kOk, so
// an error ends the list quietly, the same as end of file.
std::vector<std::string> ReadAll(UnitTable& units, int unit, int width = 20) {
  std::vector<std::string> out;
  // One buffer serves every record: each pass binds it again to a fresh InList before the read.
  std::string text(static_cast<size_t>(width), ' ');
  const RecordFormat f = RecordFormat::Parse("(A" + std::to_string(width) + ")");
  for (;;) {
    InList in;
    in >> text;
    // With Branch::kEnd, end of file comes back as kEndOfFile instead of reaching the fatal
    // handler.
    if (units.Read(unit, f, in, Branch::kEnd) != IoStatus::kOk) break;
    out.emplace_back(Trimmed(text));
  }
  return out;
}

// "(I3/I3)" with 1 and 2 writes two records, "  1" and "  2", because the slash ends a record; a
// quoted literal with no items writes its own record, "x". Every record ends with CR LF.
TEST_F(RecordFileTest, WritesCrLfAfterEveryRecord) {
  ASSERT_EQ(units_.Open(12, P("a.txt"), OpenMode::kOpenOrCreate), IoStatus::kOk);
  OutList out;
  out << 1 << 2;
  units_.Write(12, RecordFormat::Parse("(I3/I3)"), out);
  units_.Write(12, RecordFormat::Parse("(\"x\")"), OutList());
  units_.Close(12);
  EXPECT_EQ(ReadFile(P("a.txt")), "  1\r\n  2\r\nx\r\n");
}

// A lone CR, a lone LF and a CR LF pair each end one record. In "d\r\r\ne" the first CR ends "d",
// the CR LF pair ends an empty record, and the final "e" counts as a record without any line end.
TEST_F(RecordFileTest, ReadsCrLfCrAndLfLineEnds) {
  WriteFile(P("m.txt"), "a\rb\nc\r\nd\r\r\ne");
  ASSERT_EQ(units_.Open(20, P("m.txt"), OpenMode::kMustExist), IoStatus::kOk);
  EXPECT_EQ(ReadAll(units_, 20), (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
}

// 65535 x's plus the CR fill exactly 65536 bytes. The read must join the LF in the next block to
// that CR, or an extra empty record would come between the x's and "b".
TEST_F(RecordFileTest, CrLfSplitAcrossTheReadBuffer) {
  // The CR is the last byte of the first 64 KiB block, its LF the first of the next.
  const std::string first(65535, 'x');
  WriteFile(P("big.txt"), first + "\r\nb\r\n");
  ASSERT_EQ(units_.Open(20, P("big.txt"), OpenMode::kMustExist), IoStatus::kOk);
  // 70000 is wider than the record, so the whole record fits in one A field.
  std::string text(70000, ' ');
  InList in;
  in >> text;
  ASSERT_EQ(units_.Read(20, RecordFormat::Parse("(A70000)"), in), IoStatus::kOk);
  EXPECT_EQ(Trimmed(text), first);
  EXPECT_EQ(ReadAll(units_, 20), std::vector<std::string>{"b"});
}

// One record of 3 × 60000 = 180000 bytes, read back whole; the following "end" record shows the
// reader stopped at the right line end.
TEST_F(RecordFileTest, LongRecordsGrowTheBuffer) {
  const std::string part(60000, 'q');
  ASSERT_EQ(units_.Open(20, P("long.txt"), OpenMode::kOpenOrCreate), IoStatus::kOk);
  OutList out;
  out << part << part << part;
  units_.Write(20, RecordFormat::Parse("(3A60000)"), out);
  units_.Write(20, RecordFormat::Parse("(\"end\")"), OutList());
  units_.Rewind(20);
  std::string a(60000, ' '), b(60000, ' '), c(60000, ' ');
  InList in;
  in >> a >> b >> c;
  ASSERT_EQ(units_.Read(20, RecordFormat::Parse("(3A60000)"), in), IoStatus::kOk);
  EXPECT_EQ(c, part);
  EXPECT_EQ(ReadAll(units_, 20), std::vector<std::string>{"end"});
}

// The first statement on a freshly opened existing file is a write, so the file is cut after the
// record written: three old records become "new\r\n".
TEST_F(RecordFileTest, RewriteCutsTheFileAfterTheLastRecord) {
  WriteFile(P("r.txt"), "one\r\ntwo\r\nthree\r\n");
  ASSERT_EQ(units_.Open(30, P("r.txt"), OpenMode::kOpenOrCreate), IoStatus::kOk);
  OutList out;
  out << "new";
  units_.Write(30, kA, out);
  units_.Close(30);
  EXPECT_EQ(ReadFile(P("r.txt")), "new\r\n");
}

// "()" reads one record and fills no items, which skips "one". The write then replaces everything
// after it, so "two" and "three" go and "2" follows "one".
TEST_F(RecordFileTest, ReadThenWriteContinuesAfterTheRecordRead) {
  WriteFile(P("r.txt"), "one\r\ntwo\r\nthree\r\n");
  ASSERT_EQ(units_.Open(30, P("r.txt"), OpenMode::kOpenOrCreate), IoStatus::kOk);
  ASSERT_EQ(units_.Read(30, RecordFormat::Parse("()"), InList()), IoStatus::kOk);
  OutList out;
  out << "2";
  units_.Write(30, kA, out);
  units_.Close(30);
  EXPECT_EQ(ReadFile(P("r.txt")), "one\r\n2\r\n");
}

// Reading alone never rewrites the file: the LF line ends stay LF and are not turned into CR LF.
TEST_F(RecordFileTest, ClosingAfterReadKeepsTheFile) {
  WriteFile(P("r.txt"), "one\ntwo\n");
  ASSERT_EQ(units_.Open(30, P("r.txt"), OpenMode::kOpenOrCreate), IoStatus::kOk);
  ASSERT_EQ(units_.Read(30, RecordFormat::Parse("()"), InList()), IoStatus::kOk);
  units_.Close(30);
  EXPECT_EQ(ReadFile(P("r.txt")), "one\ntwo\n");
}

// Rewind after reading to the end starts the next read at the first record, giving the same two
// records again.
TEST_F(RecordFileTest, RewindReadsFromTheFirstRecordAgain) {
  WriteFile(P("w.txt"), "1\r\n2\r\n");
  ASSERT_EQ(units_.Open(40, P("w.txt"), OpenMode::kMustExist), IoStatus::kOk);
  EXPECT_EQ(ReadAll(units_, 40), (std::vector<std::string>{"1", "2"}));
  units_.Rewind(40);
  EXPECT_EQ(ReadAll(units_, 40), (std::vector<std::string>{"1", "2"}));
}

// The values 0, 0.25 and 0.5 are exact binary fractions that F6.2 shows in full, so the float
// comparison can be exact.
TEST_F(RecordFileTest, WriteRewindRead) {
  ASSERT_EQ(units_.Open(40, P("w.txt"), OpenMode::kOpenOrCreate), IoStatus::kOk);
  for (int i = 0; i < 3; ++i) {
    OutList out;
    // One record per pass: an I2 field for i and an F6.2 field for i/4.
    out << i << static_cast<float>(i) / 4;
    units_.Write(40, RecordFormat::Parse("(I2,F6.2)"), out);
  }
  units_.Rewind(40);
  for (int i = 0; i < 3; ++i) {
    int32_t n = -1;
    float x = -1;
    InList in;
    in >> n >> x;
    ASSERT_EQ(units_.Read(40, RecordFormat::Parse("(I2,F6.2)"), in), IoStatus::kOk);
    EXPECT_EQ(n, i);
    EXPECT_EQ(x, static_cast<float>(i) / 4);
  }
}

// The slash needs a second record that the file does not have. The read stops there with
// kEndOfFile after a has become 5, while b keeps its -1.
TEST_F(RecordFileTest, EndOfFileBranchKeepsUnreadItems) {
  WriteFile(P("e.txt"), "  5\r\n");
  ASSERT_EQ(units_.Open(50, P("e.txt"), OpenMode::kMustExist), IoStatus::kOk);
  int32_t a = -1, b = -1;
  InList in;
  in >> a >> b;
  EXPECT_EQ(units_.Read(50, RecordFormat::Parse("(I3/I3)"), in, Branch::kEnd), IoStatus::kEndOfFile);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, -1);
  // With kEndError, end of file is still returned as kEndOfFile, and the table records the
  // condition as well.
  EXPECT_EQ(units_.Read(50, RecordFormat::Parse("(I3)"), in, Branch::kEndError), IoStatus::kEndOfFile);
  EXPECT_EQ(units_.last_condition(), Condition::kEndOfFile);
}

// Opening a missing file with kOpenOrCreate makes an empty file; its first read is at end of file.
TEST_F(RecordFileTest, EmptyFileIsAtEnd) {
  ASSERT_EQ(units_.Open(50, P("new.txt"), OpenMode::kOpenOrCreate), IoStatus::kOk);
  EXPECT_TRUE(fs::exists(P("new.txt")));
  EXPECT_EQ(units_.Read(50, RecordFormat::Parse("()"), InList(), Branch::kEnd), IoStatus::kEndOfFile);
}

// Three failed opens with the error branch: a missing file with kMustExist (the file is not
// created), a path in a missing directory (kCannotOpen), and a path that names a directory.
TEST_F(RecordFileTest, MissingFileWithErrorBranch) {
  EXPECT_EQ(units_.Open(60, P("none.txt"), OpenMode::kMustExist, Branch::kError), IoStatus::kError);
  EXPECT_EQ(units_.last_condition(), Condition::kFileNotFound);
  EXPECT_FALSE(units_.IsConnected(60));
  EXPECT_FALSE(fs::exists(P("none.txt")));
  EXPECT_EQ(units_.Open(60, P("nodir/x.txt"), OpenMode::kOpenOrCreate, Branch::kError), IoStatus::kError);
  EXPECT_EQ(units_.last_condition(), Condition::kCannotOpen);
  EXPECT_EQ(units_.Open(60, dir_.string(), OpenMode::kMustExist, Branch::kError), IoStatus::kError);
}

// " 1x" in an I3 field is not a number, so the read returns kError with kInvalidField instead of a
// value.
TEST_F(RecordFileTest, InvalidFieldWithErrorBranch) {
  WriteFile(P("bad.txt"), " 1x\r\n");
  ASSERT_EQ(units_.Open(61, P("bad.txt"), OpenMode::kMustExist), IoStatus::kOk);
  int32_t n = 0;
  InList in;
  in >> n;
  EXPECT_EQ(units_.Read(61, RecordFormat::Parse("(I3)"), in, Branch::kError), IoStatus::kError);
  EXPECT_EQ(units_.last_condition(), Condition::kInvalidField);
}

// With no branch given, a condition goes to the fatal handler. The message names the condition and
// the unit, then the host path on a second line, as in "End of file on unit 77\nFile: <path>".
TEST_F(RecordFileTest, FatalWithoutBranchNamesConditionAndUnit) {
  WriteFile(P("e.txt"), "");
  ASSERT_EQ(units_.Open(77, P("e.txt"), OpenMode::kMustExist), IoStatus::kOk);
  try {
    units_.Read(77, RecordFormat::Parse("(I3)"), InList());
    FAIL() << "no fatal error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.caption, kFatalCaption);
    EXPECT_EQ(std::string(e.what()), "End of file on unit 77\nFile: " + P("e.txt"));
  }
  // The end-of-file branch alone does not cover an error.
  WriteFile(P("bad.txt"), "x\r\n");
  ASSERT_EQ(units_.Open(78, P("bad.txt"), OpenMode::kMustExist), IoStatus::kOk);
  int32_t n = 0;
  InList in;
  in >> n;
  // The end-of-file branch does not cover a bad field, so "x" read as I3 is fatal.
  EXPECT_THROW(units_.Read(78, RecordFormat::Parse("(I3)"), in, Branch::kEnd), FatalError);
  try {
    // Open without a branch is fatal for a missing file, with the same message layout.
    units_.Open(79, P("missing.txt"), OpenMode::kMustExist);
    FAIL() << "no fatal error";
  } catch (const FatalError& e) {
    EXPECT_EQ(std::string(e.what()), "File not found on unit 79\nFile: " + P("missing.txt"));
  }
}

// A fatal condition on one unit still leaves the records already written to other units on disk.
// The check runs while the table is alive, so the data is written out by the time the handler
// throws, not only when the table is destroyed.
TEST_F(RecordFileTest, FatalSavesWhatWasWritten) {
  ASSERT_EQ(units_.Open(12, P("out.txt"), OpenMode::kOpenOrCreate), IoStatus::kOk);
  OutList out;
  out << "kept";
  units_.Write(12, kA, out);
  EXPECT_THROW(units_.Read(13, kA, InList()), FatalError);  // unit 13 is not connected
  EXPECT_EQ(ReadFile(P("out.txt")), "kept\r\n");
}

// Opening a unit that is already connected to another file closes the first file: a.txt is cut
// after the record written, and the unit now names b.txt.
TEST_F(RecordFileTest, ReopeningAUnitClosesItsFile) {
  WriteFile(P("a.txt"), "old1\r\nold2\r\n");
  ASSERT_EQ(units_.Open(12, P("a.txt"), OpenMode::kOpenOrCreate), IoStatus::kOk);
  OutList out;
  out << "new";
  units_.Write(12, kA, out);
  ASSERT_EQ(units_.Open(12, P("b.txt"), OpenMode::kOpenOrCreate), IoStatus::kOk);
  EXPECT_EQ(ReadFile(P("a.txt")), "new\r\n");
  EXPECT_EQ(units_.HostPath(12), P("b.txt"));
}

// Opening /dev/full and writing to it succeed. The write failure shows up at Close, which returns
// kError with kCloseFailure and still disconnects the unit.
TEST_F(RecordFileTest, WriteFailureReachesTheErrorBranch) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Records are written out at the latest when the file is closed.
  ASSERT_EQ(units_.Open(12, "/dev/full", OpenMode::kMustExist), IoStatus::kOk);
  units_.Write(12, kA, OutList() << "x");
  EXPECT_EQ(units_.Close(12, CloseMode::kKeep, Branch::kError), IoStatus::kError);
  EXPECT_EQ(units_.last_condition(), Condition::kCloseFailure);
  EXPECT_FALSE(units_.IsConnected(12));
}

// Opening a unit again on the file it already holds keeps its place: after one record was read,
// the next read gives "2", not "1".
TEST_F(RecordFileTest, ReopeningTheSameFileKeepsThePosition) {
  WriteFile(P("a.txt"), "1\r\n2\r\n");
  ASSERT_EQ(units_.Open(12, P("a.txt"), OpenMode::kMustExist), IoStatus::kOk);
  ASSERT_EQ(units_.Read(12, RecordFormat::Parse("()"), InList()), IoStatus::kOk);
  ASSERT_EQ(units_.Open(12, P("a.txt"), OpenMode::kOpenOrCreate), IoStatus::kOk);
  EXPECT_EQ(ReadAll(units_, 12), std::vector<std::string>{"2"});
  EXPECT_EQ(units_.Rewind(99), IoStatus::kOk);  // an unconnected unit: nothing to position
}

// kDelete removes the file on close. Closing a unit that is already closed is allowed and returns
// kOk.
TEST_F(RecordFileTest, CloseAndDelete) {
  ASSERT_EQ(units_.Open(12, P("d.txt"), OpenMode::kOpenOrCreate), IoStatus::kOk);
  units_.Write(12, kA, OutList() << "x");
  EXPECT_EQ(units_.Close(12, CloseMode::kDelete), IoStatus::kOk);
  EXPECT_FALSE(fs::exists(P("d.txt")));
  EXPECT_FALSE(units_.IsConnected(12));
  EXPECT_EQ(units_.Close(12), IoStatus::kOk);  // an unconnected unit: nothing to do
}

// The mapper gets the path the program uses (and a flag this code ignores) and returns the host
// path to open; every other path passes through unchanged.
TEST_F(RecordFileTest, PathMapperTranslatesProgramPaths) {
  const std::string host = P("CURDIR.INI");
  UnitEnvironment environment = Throwing();
  environment.map_path = [&](std::string_view path, bool) {
    return path == "C:\\BLENK\\VASK\\CURDIR.INI" ? host : std::string(path);
  };
  UnitTable units(environment);
  ASSERT_EQ(units.Open(12, "C:\\BLENK\\VASK\\CURDIR.INI", OpenMode::kOpenOrCreate), IoStatus::kOk);
  units.Write(12, kA, OutList() << "Unset");
  units.Close(12);
  EXPECT_EQ(ReadFile(host), "Unset\r\n");
}

TEST_F(RecordFileTest, Windows1252BytesPassUnchanged) {
  // Exactly eight bytes, so (A8) neither pads nor cuts it; the bytes above 0x7F must come back
  // unchanged in the file and in the read.
  const std::string text = "Caf\xe9 \x80 \xff";
  ASSERT_EQ(units_.Open(12, P("w.txt"), OpenMode::kOpenOrCreate), IoStatus::kOk);
  units_.Write(12, RecordFormat::Parse("(A8)"), OutList() << text);
  units_.Rewind(12);
  std::string back(8, ' ');
  InList in;
  in >> back;
  units_.Read(12, RecordFormat::Parse("(A8)"), in);
  EXPECT_EQ(back, text);
  units_.Close(12);
  EXPECT_EQ(ReadFile(P("w.txt")), text + "\r\n");
}

// Writes four records, then cuts the file at every byte length from 0 up to the full size. Each
// read is compared with what the format gives on the same record text, so no expected number is
// written out by hand.
TEST_F(RecordFileTest, EveryTruncationOfARecordFile) {
  const RecordFormat f = RecordFormat::Parse("(I4,F7.2)");
  std::string full;
  {
    ASSERT_EQ(units_.Open(12, P("t.txt"), OpenMode::kOpenOrCreate), IoStatus::kOk);
    for (int i = 1; i <= 4; ++i) units_.Write(12, f, OutList() << i * 111 << static_cast<float>(i) * 1.25f);
    units_.Close(12);
    full = ReadFile(P("t.txt"));
  }
  for (size_t cut = 0; cut <= full.size(); ++cut) {
    const std::string prefix = full.substr(0, cut);
    WriteFile(P("t.txt"), prefix);
    ASSERT_EQ(units_.Open(13, P("t.txt"), OpenMode::kMustExist), IoStatus::kOk);
    // Expected: every record that begins before the cut, read from its
    // remaining text as if padded with blanks.
    std::vector<std::string> expected_records;
    // Splits the cut text into records by the reader's rule: a CR, an LF or a CR LF pair ends a
    // record. A record cut in the middle is kept, and a cut right after a line end adds no empty
    // record.
    size_t start = 0;
    while (start < prefix.size()) {
      size_t end = prefix.find_first_of("\r\n", start);
      if (end == std::string::npos) end = prefix.size();
      expected_records.push_back(prefix.substr(start, end - start));
      start = end;
      // Taking a CR and then an LF separately lets "\r\n" count as one line end while a lone CR or
      // a lone LF still counts as one.
      if (start < prefix.size() && prefix[start] == '\r') ++start;
      if (start < prefix.size() && prefix[start] == '\n') ++start;
    }
    size_t got = 0;
    for (;;) {
      int32_t n = -1;
      float x = -1;
      InList in;
      in >> n >> x;
      // kEndError makes end of file come back as a status, and a bad field as kError, which the
      // ASSERT reports together with the cut.
      const IoStatus st = units_.Read(13, f, in, Branch::kEndError);
      if (st == IoStatus::kEndOfFile) break;
      ASSERT_EQ(st, IoStatus::kOk) << "cut " << cut;
      ASSERT_LT(got, expected_records.size()) << "cut " << cut;
      int32_t en = -1;
      float ex = -1;
      InList ein;
      ein >> en >> ex;
      bool given = false;
      // Hands ParseRecords one record and then false. The comma expression stores the record, and
      // its value (given = true) asks for more parsing.
      ParseRecords(f, ein, [&](std::string& r) {
        return given ? false : (r = expected_records[got], given = true);
      });
      EXPECT_EQ(n, en) << "cut " << cut;
      EXPECT_EQ(x, ex) << "cut " << cut;
      ++got;
    }
    EXPECT_EQ(got, expected_records.size()) << "cut " << cut;
    units_.Close(13);
    // Reading a cut file, even one ending inside a record with no line end, must leave its bytes
    // untouched.
    EXPECT_EQ(ReadFile(P("t.txt")), prefix) << "reading changed the file";
  }
}

// ---------------------------------------------------------------------------
// Direct files.

TEST_F(RecordFileTest, DirectRecordsHaveFixedLengthAndNoLineEnds) {
  // A4 plus I6 fills the whole record length of 10.
  const RecordFormat f = RecordFormat::Parse("(A4,I6)");
  // Each direct record is 10 bytes with no line end; record n starts at byte (n-1)*10.
  ASSERT_EQ(units_.OpenDirect(14, P("d.dat"), OpenMode::kOpenOrCreate, 10), IoStatus::kOk);
  // Records can be written in any order: record 2 goes to bytes 10–19 before record 1 exists.
  units_.WriteRecord(14, 2, f, OutList() << "bbbb" << 2);
  units_.WriteRecord(14, 1, f, OutList() << "aaaa" << 1);
  // A two-byte record is padded with blanks to the full 10 bytes.
  units_.WriteRecord(14, 3, RecordFormat::Parse("(A2)"), OutList() << "cc");  // padded to 10
  units_.Close(14);
  EXPECT_EQ(ReadFile(P("d.dat")), "aaaa     1bbbb     2cc        ");

  ASSERT_EQ(units_.OpenDirect(14, P("d.dat"), OpenMode::kMustExist, 10), IoStatus::kOk);
  std::string name(4, ' ');
  int32_t n = 0;
  InList in;
  in >> name >> n;
  ASSERT_EQ(units_.ReadRecord(14, 2, f, in), IoStatus::kOk);
  EXPECT_EQ(name, "bbbb");
  EXPECT_EQ(n, 2);
  std::string head(2, ' ');
  InList lead;
  lead >> head;
  // A format narrower than the record reads only its first bytes.
  ASSERT_EQ(units_.ReadRecord(14, 1, RecordFormat::Parse("(A2)"), lead), IoStatus::kOk);
  EXPECT_EQ(head, "aa");  // a leading part of the record
  // Rewriting one record leaves the others.
  units_.WriteRecord(14, 2, f, OutList() << "BBBB" << 22);
  units_.Close(14);
  EXPECT_EQ(ReadFile(P("d.dat")), "aaaa     1BBBB    22cc        ");
}

// The 20-byte file holds exactly two 10-byte records, so record 3 lies beyond the end.
TEST_F(RecordFileTest, DirectErrors) {
  WriteFile(P("d.dat"), "0123456789abcdefghij");
  ASSERT_EQ(units_.OpenDirect(14, P("d.dat"), OpenMode::kMustExist, 10), IoStatus::kOk);
  std::string s(3, ' ');
  InList in;
  in >> s;
  EXPECT_EQ(units_.ReadRecord(14, 3, kA, in, Branch::kError), IoStatus::kError);
  EXPECT_EQ(units_.last_condition(), Condition::kBeyondEnd);
  // Without a branch, the same read is fatal.
  EXPECT_THROW(units_.ReadRecord(14, 3, kA, in), FatalError);
  ASSERT_EQ(units_.OpenDirect(14, P("d.dat"), OpenMode::kMustExist, 10), IoStatus::kOk);
  // Record numbers start at 1; record 0 is refused.
  EXPECT_EQ(units_.ReadRecord(14, 0, kA, in, Branch::kError), IoStatus::kError);
  // An A11 field cannot fit a 10-byte record, so the write is refused with kRecordTooLong.
  EXPECT_EQ(units_.WriteRecord(14, 1, RecordFormat::Parse("(A11)"), OutList() << "x", Branch::kError),
            IoStatus::kError);
  EXPECT_EQ(units_.last_condition(), Condition::kRecordTooLong);
  int32_t bad = 0;
  InList num;
  num >> bad;
  // Record 2 begins "abc", which is not a number for I3.
  EXPECT_EQ(units_.ReadRecord(14, 2, RecordFormat::Parse("(I3)"), num, Branch::kError), IoStatus::kError);
  EXPECT_EQ(units_.last_condition(), Condition::kInvalidField);
  // Sequential statements do not apply to a direct unit.
  EXPECT_EQ(units_.Read(14, kA, in, Branch::kError), IoStatus::kError);
  EXPECT_EQ(units_.last_condition(), Condition::kWrongAccess);
  // None of the refused writes or failed reads changed the file.
  EXPECT_EQ(ReadFile(P("d.dat")), "0123456789abcdefghij");
}

// With a record length of 3, the slash moves from record 1 to record 2, so "  1" and "  2" go to
// two neighbouring records with no line end between them.
TEST_F(RecordFileTest, DirectSlashMovesToTheNextRecord) {
  ASSERT_EQ(units_.OpenDirect(15, P("s.dat"), OpenMode::kOpenOrCreate, 3), IoStatus::kOk);
  units_.WriteRecord(15, 1, RecordFormat::Parse("(I3/I3)"), OutList() << 1 << 2);
  int32_t a = 0, b = 0;
  InList in;
  in >> a >> b;
  ASSERT_EQ(units_.ReadRecord(15, 1, RecordFormat::Parse("(I3/I3)"), in), IoStatus::kOk);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  units_.Close(15);
  EXPECT_EQ(ReadFile(P("s.dat")), "  1  2");
}

// Each table keeps the environment it was made with: another table's path
// mapper, handlers or sync choice never reach it, and a fatal end in one
// leaves the other's open files alone.
TEST_F(RecordFileTest, TwoTablesKeepTheirOwnEnvironments) {
  // Each table writes into its own folder, so the same program path lands in different files.
  fs::create_directories(dir_ / "one");
  fs::create_directories(dir_ / "two");
  struct Seen {
    std::vector<std::string> fatal, pause;
  } seen_one, seen_two;
  // Builds an environment that maps a program path to its last backslash-separated part inside the
  // given folder and records every fatal and pause message in its own Seen.
  auto environment = [this](const std::string& folder, Seen& seen, bool sync) {
    UnitEnvironment e;
    e.map_path = [this, folder](std::string_view path, bool) {
      return (dir_ / folder / std::string(path.substr(path.rfind('\\') + 1))).string();
    };
    // This handler returns instead of throwing; the statement then throws FatalEnd itself.
    e.fatal = [&seen](std::string_view, std::string_view message) { seen.fatal.emplace_back(message); };
    e.pause = [&seen](std::string_view message) { seen.pause.emplace_back(message); };
    e.sync = sync;
    return e;
  };
  UnitTable one(environment("one", seen_one, true));
  UnitTable two(environment("two", seen_two, false));

  // Table two keeps its file open across table one's whole run and fatal end.
  ASSERT_EQ(two.Open(12, "C:\\BLENK\\VASK\\CURDIR.INI", OpenMode::kOpenOrCreate), IoStatus::kOk);
  two.Write(12, kA, OutList() << "two first");
  ASSERT_EQ(one.Open(12, "C:\\BLENK\\VASK\\CURDIR.INI", OpenMode::kOpenOrCreate), IoStatus::kOk);
  one.Write(12, kA, OutList() << "one");
  one.Close(12);
  one.Pause("one pauses");
  two.Pause("two pauses");

  // A fatal condition in the first table: its handler reports it and, as it
  // returns, the statement throws; the second table goes on unharmed.
  try {
    one.Read(13, kA, InList());
    ADD_FAILURE() << "no fatal end";
  } catch (const FatalEnd& end) {
    EXPECT_EQ(end.condition, Condition::kNotConnected);
    EXPECT_EQ(std::vector<std::string>{end.message}, seen_one.fatal);
  }
  EXPECT_TRUE(seen_two.fatal.empty());
  ASSERT_TRUE(two.IsConnected(12));
  two.Write(12, kA, OutList() << "two second");
  two.Close(12);

  // Each table's records end up only in its own folder's file.
  EXPECT_EQ(ReadFile(dir_ / "one" / "CURDIR.INI"), "one\r\n");
  EXPECT_EQ(ReadFile(dir_ / "two" / "CURDIR.INI"), "two first\r\ntwo second\r\n");
  EXPECT_EQ(seen_one.pause, std::vector<std::string>{"one pauses"});
  EXPECT_EQ(seen_two.pause, std::vector<std::string>{"two pauses"});
}

// Without a fatal handler the message goes to stderr and the statement
// throws FatalEnd after the table's files are written out; a program (the
// tools) turns that into exit status 1.
TEST(RecordFileFatalEnd, WithoutAHandlerTheMessageGoesToStderrAndTheOwnerEnds) {
  // The statement runs in a child process. Exit code 1 means the fatal end came through
  // CatchFatalEnd; 4 would mean the read was not fatal, and 3 that the written record was not on
  // disk.
  const vask_test::ScratchDir dir("fatal_end");
  const std::string path = (dir / "fatal_end.txt").string();
  EXPECT_EXIT(
      {
        UnitTable units;
        const int status = CatchFatalEnd([&] {
          units.Open(12, path, OpenMode::kOpenOrCreate);
          units.Write(12, RecordFormat::Parse("(A)"), OutList() << "kept");
          units.Read(13, RecordFormat::Parse("(A)"), InList());
          return 4;
        });
        std::exit(ReadFile(path) == "kept\r\n" ? status : 3);
      },
      ::testing::ExitedWithCode(1), "File Error: Unit not connected on unit 13");
}

// Pause goes to the installed handler, and it can be called on a const table.
TEST(Pause, CallsTheInstalledHandler) {
  std::string seen;
  UnitEnvironment environment;
  environment.pause = [&](std::string_view m) { seen = m; };
  const UnitTable units(environment);
  units.Pause("kd");
  EXPECT_EQ(seen, "kd");
}

// Only an ASCII letter followed by a colon, and nothing after it, counts: digits, "@", a lone
// letter, a trailing backslash, the empty string and the byte 0xC9 do not.
TEST(DriveText, ALetterAndAColon) {
  struct Case {
    const char* text;
    bool drive;
  } cases[] = {
      {"C:", true},  {"c:", true},   {"Z:", true},    {"1:", false}, {"@:", false},
      {"C", false},  {"C:\\", false}, {"", false},    {"\xC9:", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDriveText(c.text), c.drive) << c.text;
}

}  // namespace
}  // namespace common

namespace common {
namespace {

// Any exception leaving the scope destroys the table, and the table writes out its open files as
// it goes.
TEST(RecordFileExit, ExitWritesOutOpenFiles) {
  // Whatever ends a program unwinds to its main, which owns the table: the
  // files still open are put in place as the table goes.
  const vask_test::ScratchDir dir("exit_flush");
  const std::string path = (dir / "exit_flush.txt").string();
  WriteFile(path, "old 1\r\nold 2\r\nold 3\r\n");
  struct ProgramEnd {};
  try {
    UnitTable units;
    units.Open(12, path, OpenMode::kOpenOrCreate);
    units.Write(12, RecordFormat::Parse("(A)"), OutList() << "new");
    throw ProgramEnd{};
  } catch (const ProgramEnd&) {
  }
  // The new record replaced all three old ones: the file is cut after the last record written.
  EXPECT_EQ(ReadFile(path), "new\r\n");
}

}  // namespace
}  // namespace common
