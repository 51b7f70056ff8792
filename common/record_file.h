// Text and direct record files addressed by unit numbers.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/blank_padded.h"
#include "common/file_calls.h"
#include "common/record_format.h"
#include "common/record_items.h"
#include "common/status.h"

namespace common {

/// Outcome of one file statement.
enum class IoStatus { kOk, kEndOfFile, kError };

/// Which conditions a statement handles itself. A condition that the branch
/// does not name is fatal: the table's fatal handler reports it and the
/// program ends (see UnitEnvironment and FatalEnd).
enum class Branch {
  kNone,      // no branch: every error and end of file is fatal
  kEnd,       // end of file returns kEndOfFile; errors are fatal
  kError,     // errors return kError; end of file is fatal
  kEndError,  // both return to the caller
};

enum class OpenMode { kMustExist, kOpenOrCreate };

/// What went wrong in a failed statement (the status code a branch may read).
enum class Condition {
  kFileNotFound,      // must-exist open of a missing file
  kCannotOpen,        // the file cannot be opened or created
  kEndOfFile,         // sequential read past the last record
  kInvalidField,      // invalid character in a numeric input field
  kBeyondEnd,         // direct record beyond the end of the file
  kWriteFailure,
  kCloseFailure,
  kNotConnected,      // statement on a unit without a file
  kWrongAccess,       // sequential statement on a direct unit or the reverse
  kRecordTooLong,     // direct record longer than the record length
  kBadRecordNumber,   // direct record number below 1
  kReadFailure,       // the file cannot be read
  kOverlongRecord,    // a text record longer than any layout reads
  kCommitFailure,     // the files of a commit group cannot be put in place
  kInvalidValue,      // a value read that no record of the file may hold
};

/// The longest text record the layer reads (terminator included): far above
/// the widest layout of the programs, and a bound on the memory one read
/// takes.
inline constexpr size_t kMaxRecordBytes = size_t{1} << 20;

/// Ending of the temporary names of new files beside their targets
/// (".<name>.<process>-<count>.tmp"), where the file system cannot keep a
/// new file without a name.
inline constexpr std::string_view kTempSuffix = ".tmp";

/// The journal of a multi-file commit, in the installation folder; both
/// programs complete or undo a commit a killed run left there.
inline constexpr std::string_view kCommitJournalName = "NOXTCOMMIT.JNL";

/// The files the programs replace in a commit (the import's CURDIR.INI,
/// JOV.TXT and MASTER.WQX; the scenario register and its count): the only
/// files a journal may name.
inline constexpr std::array<std::string_view, 5> kCommittedFileNames = {"CURDIR.INI", "JOV.TXT", "MASTER.WQX",
                                                                        "SCENMAN.DAT", "SCENNUM.DAT"};

/// Fixed captions of the fatal-error and pause message boxes.
inline constexpr std::string_view kFatalCaption = "File Error";
inline constexpr std::string_view kPauseCaption = "Pause";

/// Short text of a condition, e.g. "End of file".
std::string_view ConditionText(Condition condition);
/// Text of the fatal message box: the condition, the unit, the file and,
/// when a system call failed, the reason in plain words.
std::string FatalMessage(Condition condition, int unit, std::string_view path, std::string_view reason = {});

/// Plain words for the error number of a failed call on `host_path` (or, with
/// `folder`, on the folder that holds it): "the disk is full", "the folder is
/// read-only", "the file is read-only", "permission denied", "an
/// input/output error", else the system's own text.
std::string FailureReason(int error, std::string_view host_path, bool folder);

enum class CloseMode { kKeep, kDelete };

/// Maps a path as the programs spell it (Windows form, "C:\BLENK\VASK\X.INI")
/// to a host path. `for_create` is true when the file may be created.
using PathMapper = std::function<std::string(std::string_view path, bool for_create)>;

/// Reports a fatal file condition (message box with a fixed caption). The
/// program's handler ends the program; one that returns makes the statement
/// throw FatalEnd.
using FatalHandler = std::function<void(std::string_view caption, std::string_view message)>;

/// Shows a pause message and waits for the user to confirm (debugging aid).
using PauseHandler = std::function<void(std::string_view message)>;

/// Where a commit stands (see UnitEnvironment::commit_step).
enum class CommitStep {
  kJournalWritten,  // the journal is in place, locked, without the mark
  kFilesLinked,     // the new files have their temporary names
  kMarked,          // the journal holds the commit mark
  kRenamed,         // one more file is in place
};

/// What a unit table is told by the program it serves, given when the table
/// is made and used by that table's files only: two tables with different
/// environments in one process never see each other's. An empty hook uses
/// the path as it is, prints the message to stderr or calls the system.
struct UnitEnvironment {
  PathMapper map_path;
  FatalHandler fatal;
  PauseHandler pause;
  /// New files are synced to the disk before they replace their targets
  /// (and the folders after the rename): for files that are the user's data.
  bool sync = false;
  /// The calls that make and place new files; none: the system's own.
  std::shared_ptr<FileCalls> file_calls;
  /// Test aid: called as a commit passes each step, so that a test can act
  /// (start another program, say) while the commit is held there.
  std::function<void(CommitStep step)> commit_step;
};

/// Thrown by a statement whose fatal condition was reported by a fatal
/// handler that returned (the default one, or a tool's). The table has
/// written out its files and abandoned its commit group first; whoever owns
/// the table ends the program with status 1 (kFatalExitStatus). Deliberately
/// no std::exception, so that code catching library errors never takes it.
struct FatalEnd {
  Condition condition = Condition::kEndOfFile;
  std::string message;  // the message the handler was given
};

/// Exit status of a program ended by a fatal file condition.
inline constexpr int kFatalExitStatus = 1;

/// Runs the work of a program's main and returns its exit status:
/// kFatalExitStatus when a fatal file condition ended it through FatalEnd.
int CatchFatalEnd(const std::function<int()>& body);

/// True for a drive as the programs spell it: a letter and a colon ("C:").
bool IsDriveText(std::string_view drive);

/// True for a file or folder on a drive as the programs spell it: a drive
/// and one or more names, each after a backslash ("C:\BLENK\VASK"); no
/// name is empty, "." or "..", or holds a slash.
bool IsDrivePath(std::string_view path);

class RecordFile;  // one open file; defined in the implementation
struct FileSettings;

/// Maps unit numbers to open files; opening a connected unit on another file
/// closes its old file first (on the same file the connection stays as it
/// is). Files are closed when the table goes away.
///
/// Text files: each record written ends with CR LF; CR, LF or CR LF end a
/// record read. Writing goes on where the file is positioned, and a file
/// whose last operation was a write ends after its last record once it is
/// closed or rewound. Written records are buffered until then (a fatal
/// condition closes every unit first, so nothing written is lost).
/// Direct files: record n is bytes (n-1)*L to n*L-1; a written record is
/// filled with blanks to L; a record cut short by the end of the file reads
/// as if padded with blanks, one wholly beyond it is an error.
///
/// A regular file is never written in place: its first write starts a new
/// file beside it holding the file's content before the write position, the
/// writes go there (and reads of the unit read it), and at close or rewind
/// it is renamed over the file once it is written whole (synced first when
/// the environment asks for it). A failure leaves the old file as it was and no
/// new file behind. A file the program may not write (opened read-only, or
/// without write permission) fails at its first write. Within a commit
/// group the new files take their names only when the group commits.
class UnitTable {
 public:
  explicit UnitTable(UnitEnvironment environment = {});
  ~UnitTable();
  UnitTable(const UnitTable&) = delete;
  UnitTable& operator=(const UnitTable&) = delete;

  /// Connects `unit` to a sequential text file.
  IoStatus Open(int unit, std::string_view path, OpenMode mode, Branch branch = Branch::kNone);
  /// Connects `unit` to a file of fixed-length records of `record_length` bytes.
  IoStatus OpenDirect(int unit, std::string_view path, OpenMode mode, int record_length,
                      Branch branch = Branch::kNone);
  IoStatus Close(int unit, CloseMode mode = CloseMode::kKeep, Branch branch = Branch::kNone);

  /// Sequential transfer of the next record or records.
  IoStatus Read(int unit, const RecordFormat& format, const InList& items,
                Branch branch = Branch::kNone);
  IoStatus Write(int unit, const RecordFormat& format, const OutList& items,
                 Branch branch = Branch::kNone);
  IoStatus Rewind(int unit, Branch branch = Branch::kNone);

  /// Direct transfer of record n (counted from 1).
  IoStatus ReadRecord(int unit, int n, const RecordFormat& format, const InList& items,
                      Branch branch = Branch::kNone);
  IoStatus WriteRecord(int unit, int n, const RecordFormat& format, const OutList& items,
                       Branch branch = Branch::kNone);

  /// Reports a value just read from `unit` that no record of its file may
  /// hold (kInvalidValue), naming the unit's file; for a value the layout
  /// reads but the program cannot use (a drive that is no drive).
  IoStatus RejectValue(int unit, Branch branch = Branch::kNone);

  /// Replaces the file `to` with a copy of the file `from`, as a write of
  /// `to` through `unit` would: put in place whole at once, or held by a
  /// commit group. The unit is left unconnected.
  IoStatus CopyFile(int unit, std::string_view from, std::string_view to, Branch branch = Branch::kNone);

  /// Checks, before any work is done, that the file `path` could be
  /// replaced: its folder takes a new file and the file (when it exists) is
  /// not read-only. A failure is kCannotOpen, reported for `unit`.
  IoStatus CheckReplaceable(int unit, std::string_view path, Branch branch = Branch::kNone);

  bool IsConnected(int unit) const;
  /// Host path of the file connected to `unit` ("" when not connected).
  std::string HostPath(int unit) const;
  /// Closes every unit (keeping the files), as at the end of the program:
  /// the table's going away does it too.
  void CloseAll();

  /// Host path of a program path, through the environment's path mapper.
  std::string MapPath(std::string_view path, bool for_create) const;
  /// Shows a pause message through the environment's pause handler.
  void Pause(std::string_view message) const;

  /// Completes or undoes the commit that a killed run left in the journal
  /// `journal_path` (program spelling): with its commit mark the new files
  /// are renamed over their targets, without it they are removed. Run before
  /// a program reads the files a commit may replace. A journal whose writer
  /// is still at work is left alone (after a short wait for it). A damaged
  /// journal, or one that names anything but a commit's own files in its
  /// folders, is kept and nothing is done: the failure says so, naming the
  /// journal, for the program to show.
  Status RecoverCommit(std::string_view journal_path) const;

  /// The condition of the most recent failed statement.
  Condition last_condition() const { return last_condition_; }
  /// Why the most recent failed statement failed, in plain words ("the disk
  /// is full"); empty when no system call failed.
  const std::string& last_reason() const { return last_reason_; }

  /// Starts a commit group: files closed from now on keep their new
  /// versions unnamed until Commit puts them all in place together, crash
  /// safe through the journal `journal_path` (program spelling). The files
  /// lie in `folders` (program spelling), the journal's own folder first,
  /// and are among kCommittedFileNames. A fatal condition, the end of the
  /// program or the table going away abandons the group: its new files go,
  /// and so do the files and folders it made.
  void BeginCommit(std::string_view journal_path, std::vector<std::string> folders);
  /// A folder the group's work made (program spelling): removed, if empty
  /// but for files the group made, when the group is abandoned.
  void AddCommitFolder(std::string_view folder_path);
  /// Puts the group's files in place. Close the group's units first.
  IoStatus Commit(Branch branch = Branch::kNone);
  /// Abandons the group (see BeginCommit); nothing when there is none.
  void AbortCommit();
  bool InCommit() const { return group_ != nullptr; }

 private:
  struct CommitGroup;

  IoStatus OpenFile(int unit, std::string_view path, OpenMode mode, int record_length, Branch branch);
  /// Returns the condition when the branch handles it; otherwise writes out
  /// the table's files, reports the condition through the fatal handler and,
  /// when that returns, throws FatalEnd.
  IoStatus Fail(int unit, Condition condition, Branch branch, std::string_view path = {},
                std::string_view reason = {});
  /// Fail with the reason the file gives for its failed call.
  IoStatus FailFile(int unit, Condition condition, Branch branch, const RecordFile& file);
  RecordFile* Find(int unit);

  UnitEnvironment environment_;
  std::map<int, std::unique_ptr<RecordFile>> units_;
  Condition last_condition_ = Condition::kEndOfFile;
  std::string last_reason_;
  std::vector<std::string> direct_records_;  // reused by WriteRecord
  std::unique_ptr<FileSettings> settings_;
  std::unique_ptr<CommitGroup> group_;
};

// Pure record conversion, used by the files and usable on their own.

/// Writes the items through the format into records (each without its line
/// end). Output ends at the first data item without a value.
std::vector<std::string> FormatRecords(const RecordFormat& format, const OutList& items);

/// Supplies records to ParseRecords; returns false at the end of the input.
using RecordSource = std::function<bool(std::string& record)>;

/// Reads the items through the format from the records `next` supplies.
/// kEndOfFile when the source runs out (items read so far keep their new
/// values, the rest their old ones), kError on an invalid numeric field.
IoStatus ParseRecords(const RecordFormat& format, const InList& items, const RecordSource& next);

}  // namespace common
