/*
 * Connects unit numbers to open record files and runs each statement on them. OpenFile makes a
 * text or a direct file for a unit. Read, Write, ReadRecord and WriteRecord drive the shared
 * transfer loop through small source and sink adapters. Close puts a file's new version in place,
 * hands it to an open commit group, or deletes the file. Every failure goes through Fail, which
 * returns the status when the statement's branch takes that condition; otherwise it closes the
 * table's files, reports the message and throws FatalEnd, which CatchFatalEnd turns into an exit
 * status. FormatRecords and ParseRecords run the same loop on records held in memory.
 */
#include "common/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "common/commit_group.h"
#include "common/file_replace.h"
#include "common/open_files.h"
#include "common/record_engine.h"

namespace common {

using detail::PendingFile;

// True only for a letter and a colon, two characters in all: "c:" and "Q:" pass, "1:" and "c:\" do
// not.
bool IsDriveText(std::string_view drive) {
  // ASCII letters only, whatever the locale says a letter is.
  return drive.size() == 2 && ((drive[0] >= 'A' && drive[0] <= 'Z') || (drive[0] >= 'a' && drive[0] <= 'z')) &&
         drive[1] == ':';
}

// Accepts a letter, a colon, a backslash, then names split on backslashes. Each name must be
// non-empty, not "." or "..", and hold no forward slash; "C:\a\b" passes, "C:\a\\b" and "C:\a\"
// fail.
bool IsDrivePath(std::string_view path) {
  if (path.size() < 4 || !IsDriveText(path.substr(0, 2)) || path[2] != '\\') return false;
  // The bound includes path.size(), so the empty name after a final backslash is still looked at
  // and rejects the path.
  for (size_t start = 3; start <= path.size();) {
    size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view name = path.substr(start, end - start);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return false;
    start = end + 1;
  }
  return true;
}

// Only FatalEnd is caught here; any other exception leaves the body unchanged.
int CatchFatalEnd(const std::function<int()>& body) {
  try {
    return body();
  } catch (const FatalEnd&) {
    return kFatalExitStatus;  // the handler has reported why
  }
}

namespace {

/// A message of the layer on stderr, for a table whose program shows none.
void PrintMessage(std::string_view caption, std::string_view message) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
               static_cast<int>(message.size()), message.data());
}

}  // namespace

std::string_view ConditionText(Condition condition) {
  switch (condition) {
    case Condition::kFileNotFound: return "File not found";
    case Condition::kCannotOpen: return "Cannot open or create the file";
    case Condition::kEndOfFile: return "End of file";
    case Condition::kInvalidField: return "Invalid character in a numeric field";
    case Condition::kBeyondEnd: return "Record beyond the end of the file";
    case Condition::kWriteFailure: return "Write failure";
    case Condition::kCloseFailure: return "Close failure";
    case Condition::kNotConnected: return "Unit not connected";
    case Condition::kWrongAccess: return "Statement does not fit the access of the unit";
    case Condition::kRecordTooLong: return "Record longer than the record length";
    case Condition::kBadRecordNumber: return "Invalid record number";
    case Condition::kReadFailure: return "Read failure";
    case Condition::kOverlongRecord: return "Record longer than any layout reads";
    case Condition::kCommitFailure: return "Commit failure";
    case Condition::kInvalidValue: return "Invalid value in a record";
  }
  // Reached only for a value outside the listed conditions.
  return "File error";
}

// For example, kEndOfFile on unit 5 with path "data" and no reason gives "End of file on unit
// 5\nFile: data"; an empty path or reason drops its line.
std::string FatalMessage(Condition condition, int unit, std::string_view path, std::string_view reason) {
  std::string m(ConditionText(condition));
  m += " on unit ";
  m += std::to_string(unit);
  if (!path.empty()) {
    m += "\nFile: ";
    m += path;
  }
  if (!reason.empty()) {
    m += "\nReason: ";
    m += reason;
  }
  return m;
}

// ---------------------------------------------------------------------------
// Pure conversions.

namespace {

// Every Record call starts a new element, so record boundaries are the vector's elements and
// EndRecord has nothing to add.
struct VectorSink {
  std::vector<std::string>& records;
  std::string& Record() {
    records.emplace_back();
    return records.back();
  }
  void EndRecord() {}
};

// The callback fills buffer and returns false when no record is left, which ends the statement as
// kEndOfFile. The view handed out points into buffer, so it stays valid until the next call, as
// ParseWith needs.
struct FunctionSource {
  const RecordSource& next;
  std::string buffer;
  IoStatus Next(std::string_view& record) {
    if (!next(buffer)) return IoStatus::kEndOfFile;
    record = buffer;
    return IoStatus::kOk;
  }
};

}  // namespace

// EmitRecords asks for a record before it looks at any item, so the result always holds at least
// one record, even for an empty list.
std::vector<std::string> FormatRecords(const RecordFormat& format, const OutList& items) {
  std::vector<std::string> records;
  VectorSink sink{records};
  detail::EmitRecords(format, items, sink);
  return records;
}

IoStatus ParseRecords(const RecordFormat& format, const InList& items, const RecordSource& next) {
  FunctionSource source{next, {}};
  return detail::ParseWith(format, items, source);
}

// ---------------------------------------------------------------------------
// Unit table.

UnitTable::UnitTable(UnitEnvironment environment)
    : environment_(std::move(environment)), settings_(std::make_unique<FileSettings>()) {
  // Without calls from the environment, the table uses the system's own.
  settings_->calls = environment_.file_calls ? environment_.file_calls.get() : &FileCalls::System();
  settings_->sync = environment_.sync;
}

// The end of a program unwinds to its main, which owns the table: whatever
// ends it, the files still open are put in place here, and a commit group
// still open is abandoned, never committed.
UnitTable::~UnitTable() { CloseAll(); }

void UnitTable::CloseAll() {
  // The group is abandoned before the files are closed, so nothing held by it is committed. Each
  // Close result is ignored here, so a failure at this point is not reported.
  AbortCommit();
  for (auto& [unit, file] : units_) file->Close();
  units_.clear();
}

// Without a mapping function, the program's path is used on the host as written.
std::string UnitTable::MapPath(std::string_view path, bool for_create) const {
  if (environment_.map_path) return environment_.map_path(path, for_create);
  return std::string(path);
}

void UnitTable::Pause(std::string_view message) const {
  if (environment_.pause) return environment_.pause(message);
  PrintMessage(kPauseCaption, message);
}

IoStatus UnitTable::Fail(int unit, Condition condition, Branch branch, std::string_view path,
                         std::string_view reason) {
  // Only kEndOfFile gives an end status; every other condition is an error. kEndError takes both,
  // kEnd takes only the end, and kError takes only errors. For example, kBeyondEnd under
  // Branch::kEnd is not handled and ends the program.
  const IoStatus status = condition == Condition::kEndOfFile ? IoStatus::kEndOfFile : IoStatus::kError;
  const bool handled = branch == Branch::kEndError ||
                       (status == IoStatus::kEndOfFile && branch == Branch::kEnd) ||
                       (status == IoStatus::kError && branch == Branch::kError);
  // The condition and reason are recorded even when the branch takes them.
  last_condition_ = condition;
  last_reason_ = reason;
  if (handled) return status;
  // Without a path from the caller, the unit's own file, if still in the table, names it in the
  // message.
  if (path.empty()) {
    auto it = units_.find(unit);
    if (it != units_.end()) path = it->second->path();
  }
  const std::string message = FatalMessage(condition, unit, path, reason);
  // Save what the program has written so far, as at a normal end; a commit
  // group that has not committed is abandoned. Other tables are left alone:
  // they are written out at the program's end like any open file.
  CloseAll();
  if (environment_.fatal) {
    environment_.fatal(kFatalCaption, message);
  } else {
    PrintMessage(kFatalCaption, message);
  }
  // The handler did not end the program: the statement must not return as
  // if it had succeeded, so the owner of the table ends it.
  throw FatalEnd{condition, message};
}

IoStatus UnitTable::FailFile(int unit, Condition condition, Branch branch, const RecordFile& file) {
  // The file may already be out of the table: its path and reason are copied.
  const std::string path = file.path();
  const std::string reason = file.reason();
  // Fail calls CloseAll, which destroys every file still in the table, so a reference into it
  // could not be used after that.
  return Fail(unit, condition, branch, path, reason);
}

IoStatus UnitTable::OpenFile(int unit, std::string_view path, OpenMode mode, int record_length,
                             Branch branch) {
  // Only kOpenOrCreate lets the open create the file and lets MapPath map for creation.
  const bool create = mode == OpenMode::kOpenOrCreate;
  std::string host = MapPath(path, create);
  if (RecordFile* old = Find(unit)) {
    // The same file again: the connection and its position stay as they are.
    const bool same_access = old->direct() ? record_length == static_cast<DirectRecordFile*>(old)->length()
                                           : record_length == 0;
    if (same_access && old->host_path() == host) return IoStatus::kOk;
    // The old connection is closed under kEndError, so a close failure here returns instead of
    // ending the program, and its status is not looked at.
    Close(unit, CloseMode::kKeep, Branch::kEndError);
  }
  struct stat before{};
  // lstat does not follow a link, so existed tells whether the name itself was there before this
  // open.
  const bool existed = ::lstat(host.c_str(), &before) == 0;
  RecordFile::Origin origin;
  // Read-write is tried first; the mode 0666 applies only to a file this call creates.
  int fd = ::open(host.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
  // A folder never opens for writing, so only the read-only retry can have
  // opened one.
  bool maybe_folder = false;
  // Refusals of permission, of a read-only file system or of a folder are retried read-only. The
  // first error is kept as open_error, to explain later writes.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR)) {
    origin.writable = false;
    origin.open_error = errno;
    fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only file can still be read
    maybe_folder = true;
  }
  if (fd < 0) {
    const bool missing = errno == ENOENT;
    // A missing file counts as not found only when creating was not asked for. Only kCannotOpen
    // carries a reason, built from the first open's error.
    const Condition c = missing && !create ? Condition::kFileNotFound : Condition::kCannotOpen;
    const int error = origin.open_error ? origin.open_error : errno;
    const std::string reason = c == Condition::kCannotOpen ? FailureReason(error, host, !existed) : std::string();
    return Fail(unit, c, branch, path, reason);
  }
  struct stat st{};
  // A folder can only come from the read-only retry, so maybe_folder keeps regular read-write
  // opens from this test.
  if (::fstat(fd, &st) != 0 || (maybe_folder && S_ISDIR(st.st_mode))) {
    ::close(fd);
    return Fail(unit, Condition::kCannotOpen, branch, path, FailureReason(EISDIR, host, false));
  }
  origin.regular = S_ISREG(st.st_mode);
  origin.mode = st.st_mode;
  origin.uid = st.st_uid;
  origin.gid = st.st_gid;
  if (origin.regular && origin.writable && (st.st_mode & 0222) == 0) {
    // A read-only file stays as it is, whoever runs the program.
    origin.writable = false;
    origin.open_error = EACCES;
  }
  // A file this open created is added to the open commit group's list of created paths.
  if (!existed && group_) group_->created.push_back(host);
  // A new version replaces the file a link points to, not the link.
  std::string target = existed ? detail::ReplacedFile(host) : host;
  // A positive record length makes a direct file; the zero passed by Open makes a text file.
  if (record_length > 0)
    units_[unit] = std::make_unique<DirectRecordFile>(fd, std::string(path), std::move(host), std::move(target),
                                                      origin, *settings_, record_length);
  else
    units_[unit] = std::make_unique<TextRecordFile>(fd, std::string(path), std::move(host), std::move(target),
                                                    origin, *settings_);
  return IoStatus::kOk;
}

IoStatus UnitTable::Open(int unit, std::string_view path, OpenMode mode, Branch branch) {
  return OpenFile(unit, path, mode, 0, branch);
}

IoStatus UnitTable::OpenDirect(int unit, std::string_view path, OpenMode mode, int record_length,
                               Branch branch) {
  // Zero or a negative length is refused here, since OpenFile would take zero for a text file.
  if (record_length <= 0) return Fail(unit, Condition::kCannotOpen, branch, path);
  return OpenFile(unit, path, mode, record_length, branch);
}

IoStatus UnitTable::Close(int unit, CloseMode mode, Branch branch) {
  auto it = units_.find(unit);
  if (it == units_.end()) return IoStatus::kOk;  // closing an unconnected unit does nothing
  // The file leaves the table before it is closed, so the table never holds a closed file, even
  // when closing fails.
  std::unique_ptr<RecordFile> file = std::move(it->second);
  units_.erase(it);
  bool ok = true;
  if (mode == CloseMode::kDelete) {
    // Drop throws away any new version, then the name itself is removed. A file already gone is
    // not a failure.
    file->Drop();
    if (::unlink(file->host_path().c_str()) != 0 && errno != ENOENT) ok = false;
  } else if (group_) {
    PendingFile pending;
    pending.unit = unit;
    // Hold leaves pending.fd at -1 when nothing was written, and only a real new version joins the
    // group. The following Close then closes only what Hold left behind.
    ok = file->Hold(pending);
    if (pending.fd >= 0) group_->files.push_back(std::move(pending));
    if (!file->Close()) ok = false;
  } else {
    ok = file->Close();
  }
  if (!ok) return FailFile(unit, Condition::kCloseFailure, branch, *file);
  return IoStatus::kOk;
}

namespace {

// Text reads take records straight from the file, with its CR, LF or CR LF ends removed.
struct TextSource {
  TextRecordFile& file;
  IoStatus Next(std::string_view& record) { return file.Next(record); }
};

// Records are built in the file's write buffer itself; each ends with CR LF, so "AB" becomes
// "AB\r\n".
struct TextSink {
  std::string& buffer;
  std::string& Record() { return buffer; }
  void EndRecord() { buffer.append("\r\n", 2); }
};

struct DirectSource {
  DirectRecordFile& file;
  long n;
  // Reads consecutive records from n on. Running out of records turns into an error, so ReadRecord
  // can tell a missing record from a bad field.
  IoStatus Next(std::string_view& record) {
    const IoStatus st = file.Read(n++, record);
    return st == IoStatus::kEndOfFile ? IoStatus::kError : st;
  }
};

// The strings of direct_records_ are reused from one statement to the next. used counts this
// statement's records, and strings past it are left over and ignored.
struct DirectSink {
  std::vector<std::string>& records;
  size_t used = 0;
  std::string& Record() {
    if (used == records.size()) records.emplace_back();
    std::string& r = records[used++];
    r.clear();
    return r;
  }
  void EndRecord() {}
};

}  // namespace

RecordFile* UnitTable::Find(int unit) {
  auto it = units_.find(unit);
  return it == units_.end() ? nullptr : it->second.get();
}

IoStatus UnitTable::Read(int unit, const RecordFormat& format, const InList& items, Branch branch) {
  RecordFile* f = Find(unit);
  if (!f) return Fail(unit, Condition::kNotConnected, branch);
  if (f->direct()) return Fail(unit, Condition::kWrongAccess, branch);
  auto& file = static_cast<TextRecordFile&>(*f);
  // Clearing first keeps a failure or overlong flag from an earlier statement from deciding how
  // this one is reported.
  file.ClearError();
  TextSource source{file};
  const IoStatus st = detail::ParseWith(format, items, source);
  if (st == IoStatus::kEndOfFile) return Fail(unit, Condition::kEndOfFile, branch);
  // The overlong flag is looked at first, then a read error. Any other error can only come from a
  // field that did not convert.
  if (st == IoStatus::kError) {
    if (file.overlong()) return Fail(unit, Condition::kOverlongRecord, branch);
    if (file.error() != 0) return FailFile(unit, Condition::kReadFailure, branch, file);
    return Fail(unit, Condition::kInvalidField, branch);
  }
  return st;
}

IoStatus UnitTable::Write(int unit, const RecordFormat& format, const OutList& items, Branch branch) {
  RecordFile* f = Find(unit);
  if (!f) return Fail(unit, Condition::kNotConnected, branch);
  if (f->direct()) return Fail(unit, Condition::kWrongAccess, branch);
  auto& file = static_cast<TextRecordFile&>(*f);
  // A failure in BeginWrite leaves the file failed, and later writes fail until it is settled
  // again.
  if (!file.BeginWrite()) return FailFile(unit, Condition::kWriteFailure, branch, file);
  TextSink sink{file.WriteBuffer()};
  detail::EmitRecords(format, items, sink);
  // EndWrite writes the buffer out only once it reaches the file's buffer size; smaller amounts
  // stay until the file is settled.
  if (!file.EndWrite()) return FailFile(unit, Condition::kWriteFailure, branch, file);
  return IoStatus::kOk;
}

IoStatus UnitTable::Rewind(int unit, Branch branch) {
  RecordFile* f = Find(unit);
  // Rewinding an unconnected unit is not an error.
  if (!f) return IoStatus::kOk;  // nothing to position
  if (f->direct()) return Fail(unit, Condition::kWrongAccess, branch);
  auto& file = static_cast<TextRecordFile&>(*f);
  // The position goes back to the start even when settling what was written fails; that failure is
  // reported as a write failure.
  if (!file.Rewind()) return FailFile(unit, Condition::kWriteFailure, branch, file);
  return IoStatus::kOk;
}

IoStatus UnitTable::ReadRecord(int unit, int n, const RecordFormat& format, const InList& items,
                               Branch branch) {
  RecordFile* f = Find(unit);
  if (!f) return Fail(unit, Condition::kNotConnected, branch);
  if (!f->direct()) return Fail(unit, Condition::kWrongAccess, branch);
  if (n < 1) return Fail(unit, Condition::kBadRecordNumber, branch);
  auto& file = static_cast<DirectRecordFile&>(*f);
  file.ClearError();
  DirectSource source{file, n};
  // Which record failed tells a missing record from a bad field.
  const IoStatus st = detail::ParseWith(format, items, source);
  if (st == IoStatus::kOk) return st;
  // A read error is reported before any test of where the statement stopped.
  if (file.error() != 0) return FailFile(unit, Condition::kReadFailure, branch, file);
  std::string_view probe;
  // source.n is one past the last record tried. For example, with n=3 and a format that reads two
  // records, a missing record 4 leaves source.n at 5, and probing record 4 gives kBeyondEnd. A bad
  // field in record 3 leaves source.n at 4, and probing record 3 gives kInvalidField.
  const long last = source.n - 1;
  const IoStatus at = file.Read(last, probe);
  return Fail(unit, at == IoStatus::kOk ? Condition::kInvalidField : Condition::kBeyondEnd, branch);
}

IoStatus UnitTable::WriteRecord(int unit, int n, const RecordFormat& format, const OutList& items,
                                Branch branch) {
  RecordFile* f = Find(unit);
  if (!f) return Fail(unit, Condition::kNotConnected, branch);
  if (!f->direct()) return Fail(unit, Condition::kWrongAccess, branch);
  if (n < 1) return Fail(unit, Condition::kBadRecordNumber, branch);
  auto& file = static_cast<DirectRecordFile&>(*f);
  DirectSink sink{direct_records_};
  detail::EmitRecords(format, items, sink);
  const size_t length = static_cast<size_t>(file.length());
  // Every record is checked before any is written, so a record that is too long leaves the file
  // untouched.
  for (size_t k = 0; k < sink.used; ++k)
    if (direct_records_[k].size() > length) return Fail(unit, Condition::kRecordTooLong, branch);
  // The k-th record goes to record n+k. With length 10, two records of 4 and 7 characters written
  // at n=5 fill records 5 and 6, each padded with blanks to 10 bytes.
  for (size_t k = 0; k < sink.used; ++k) {
    std::string& r = direct_records_[k];
    r.resize(length, ' ');  // a shorter record is filled with blanks
    if (!file.Write(n + static_cast<long>(k), r)) return FailFile(unit, Condition::kWriteFailure, branch, file);
  }
  return IoStatus::kOk;
}

IoStatus UnitTable::RejectValue(int unit, Branch branch) {
  return Fail(unit, Condition::kInvalidValue, branch);
}

IoStatus UnitTable::CopyFile(int unit, std::string_view from, std::string_view to, Branch branch) {
  const std::string source = MapPath(from, false);
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st{};
  if (in < 0 || ::fstat(in, &st) != 0) {
    const int error = errno;
    if (in >= 0) ::close(in);
    // The not-found message names the path as the program gave it, not the mapped one.
    if (error == ENOENT) return Fail(unit, Condition::kFileNotFound, branch, from);
    return Fail(unit, Condition::kCannotOpen, branch, from, FailureReason(error, source, false));
  }
  // The destination is connected to the unit like any open or create, which closes a different
  // file held by that unit first.
  IoStatus status = OpenFile(unit, to, OpenMode::kOpenOrCreate, 0, branch);
  if (status != IoStatus::kOk) {
    ::close(in);
    return status;
  }
  // OpenFile returned kOk, so the unit is connected and Find cannot be null here.
  RecordFile& file = *Find(unit);
  const bool copied = file.CopyFrom(in, st.st_size);
  ::close(in);
  if (!copied) {
    // A failed copy is taken out of the table and dropped, so its new version never replaces the
    // destination.
    std::unique_ptr<RecordFile> failed = std::move(units_[unit]);
    units_.erase(unit);
    failed->Drop();
    return FailFile(unit, Condition::kWriteFailure, branch, *failed);
  }
  // Closing puts the copy in place, or hands it to an open commit group.
  return Close(unit, CloseMode::kKeep, branch);
}

// Tests without opening it whether the file at path could be replaced. A regular file with no
// write bits is refused even for the superuser, as OpenFile would treat it.
IoStatus UnitTable::CheckReplaceable(int unit, std::string_view path, Branch branch) {
  const std::string host = MapPath(path, true);
  struct stat st{};
  if (::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    if ((st.st_mode & 0222) == 0)
      return Fail(unit, Condition::kCannotOpen, branch, path, FailureReason(EACCES, host, false));
    if (::access(host.c_str(), W_OK) != 0)
      return Fail(unit, Condition::kCannotOpen, branch, path, FailureReason(errno, host, false));
  }
  std::string named;
  // A temporary file made and removed beside the target shows that its folder lets a new version
  // be created.
  const int fd = detail::CreateTemp(*settings_->calls, host, named);
  if (fd < 0) return Fail(unit, Condition::kCannotOpen, branch, path, FailureReason(errno, host, true));
  ::close(fd);
  if (!named.empty()) ::unlink(named.c_str());
  return IoStatus::kOk;
}

bool UnitTable::IsConnected(int unit) const { return units_.count(unit) != 0; }

std::string UnitTable::HostPath(int unit) const {
  auto it = units_.find(unit);
  // An unconnected unit gives an empty path.
  return it == units_.end() ? std::string() : it->second->host_path();
}

}  // namespace common
