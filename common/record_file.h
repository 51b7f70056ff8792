// Text and direct record files addressed by unit numbers.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/record_format.h"
#include "common/record_items.h"

namespace common {

/// Outcome of one file statement.
enum class IoStatus { kOk, kEndOfFile, kError };

/// Which conditions a statement handles itself. A condition that the branch
/// does not name is fatal: the installed fatal handler reports it and the
/// program ends.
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
};

/// Fixed captions of the fatal-error and pause message boxes.
inline constexpr std::string_view kFatalCaption = "File Error";
inline constexpr std::string_view kPauseCaption = "Pause";

/// Short text of a condition, e.g. "End of file".
std::string_view ConditionText(Condition condition);
/// Text of the fatal message box: the condition, the unit and the file.
std::string FatalMessage(Condition condition, int unit, std::string_view path);

enum class CloseMode { kKeep, kDelete };

/// Maps a path as the programs spell it (Windows form, "C:\BLENK\VASK\X.INI")
/// to a host path. `for_create` is true when the file may be created.
using PathMapper = std::function<std::string(std::string_view path, bool for_create)>;

/// Reports a fatal file condition (message box with a fixed caption) and ends
/// the program. It must not return; if it does, the layer calls std::exit(1).
using FatalHandler = std::function<void(std::string_view caption, std::string_view message)>;

/// Process-wide hooks that the platform layer installs at start-up. The
/// defaults use the path as it is and print the message to stderr.
void SetPathMapper(PathMapper mapper);
void SetFatalHandler(FatalHandler handler);
std::string MapPath(std::string_view path, bool for_create);

/// Shows a pause message and waits for the user to confirm (debugging aid).
using PauseHandler = std::function<void(std::string_view message)>;
void SetPauseHandler(PauseHandler handler);
void Pause(std::string_view message);

class RecordFile;  // one open file; defined in the implementation

/// Maps unit numbers to open files; opening a connected unit on another file
/// closes its old file first (on the same file the connection stays as it
/// is). Files are closed when the table goes away.
///
/// Text files: each record written ends with CR LF; CR, LF or CR LF end a
/// record read. Writing goes on where the file is positioned, and a file
/// whose last operation was a write is cut after its last record when it is
/// closed or rewound. Written records are buffered until then (a fatal
/// condition closes every unit first, so nothing written is lost).
/// Direct files: record n is bytes (n-1)*L to n*L-1; a written record is
/// filled with blanks to L; a record cut short by the end of the file reads
/// as if padded with blanks, one wholly beyond it is an error.
class UnitTable {
 public:
  UnitTable();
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

  bool IsConnected(int unit) const;
  /// Host path of the file connected to `unit` ("" when not connected).
  std::string HostPath(int unit) const;
  /// Closes every unit (keeping the files), as at the end of the program.
  /// Also done for every live table when the process exits.
  void CloseAll();

  /// The condition of the most recent failed statement.
  Condition last_condition() const { return last_condition_; }

 private:
  IoStatus OpenFile(int unit, std::string_view path, OpenMode mode, int record_length, Branch branch);
  /// Returns the condition when the branch handles it; otherwise reports it
  /// through the fatal handler and ends the program.
  IoStatus Fail(int unit, Condition condition, Branch branch, std::string_view path = {});
  RecordFile* Find(int unit);

  std::map<int, std::unique_ptr<RecordFile>> units_;
  Condition last_condition_ = Condition::kEndOfFile;
  std::vector<std::string> direct_records_;  // reused by WriteRecord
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
