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

#include "common/commit_journal.h"
#include "common/file_replace.h"
#include "common/record_engine.h"

namespace common {

using detail::PendingFile;

bool IsDriveText(std::string_view drive) {
  // ASCII letters only, whatever the locale says a letter is.
  return drive.size() == 2 && ((drive[0] >= 'A' && drive[0] <= 'Z') || (drive[0] >= 'a' && drive[0] <= 'z')) &&
         drive[1] == ':';
}

bool IsDrivePath(std::string_view path) {
  if (path.size() < 4 || !IsDriveText(path.substr(0, 2)) || path[2] != '\\') return false;
  for (size_t start = 3; start <= path.size();) {
    size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view name = path.substr(start, end - start);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return false;
    start = end + 1;
  }
  return true;
}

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
  return "File error";
}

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
// Open files.

namespace {
using detail::BaseOf;
using detail::CopyRange;
using detail::CreateTemp;
using detail::FolderOf;
using detail::LinkTemp;
using detail::ReadSome;
using detail::RemoveStaleTemps;
using detail::RenameFile;
using detail::SyncFile;
using detail::SyncFolder;
using detail::TempName;
using detail::WriteAll;
}  // namespace

/// What the unit table tells its files.
struct FileSettings {
  FileCalls* calls = nullptr;  // how new files are made and placed
  bool sync = false;           // new files are synced before they take their name
  bool hold = false;           // a commit group holds new files until it commits
};

class RecordFile {
 public:
  struct Origin {
    bool regular = true;   // a regular file is replaced; anything else is written in place
    bool writable = true;  // opened for writing
    int open_error = 0;    // why it was opened read-only
    mode_t mode = 0644;
    uid_t uid = 0;
    gid_t gid = 0;
  };

  RecordFile(int fd, std::string path, std::string host_path, std::string target, const Origin& origin,
             const FileSettings& settings)
      : fd_(fd),
        path_(std::move(path)),
        host_path_(std::move(host_path)),
        target_(std::move(target)),
        origin_(origin),
        settings_(settings) {}
  virtual ~RecordFile() {
    Discard();
    if (fd_ >= 0) ::close(fd_);
  }
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  virtual bool direct() const = 0;
  /// Writes out what is buffered; a file written since it was opened (or
  /// last settled) then replaces its target, unless a commit group holds it.
  virtual bool Settle() { return !failed_ && Place(); }

  /// Closes the file; false when what was written could not be saved.
  bool Close() {
    bool ok = Settle();
    if (replacing_) Discard();  // held by no group: nothing may take its place later
    if (fd_ >= 0 && ::close(fd_) != 0 && ok) ok = Failed(errno, false);
    fd_ = -1;
    return ok;
  }

  /// Settles the file and hands its new version, not yet in place, to a
  /// commit group (pending.fd stays -1 when nothing was written); false when
  /// it cannot be saved.
  bool Hold(PendingFile& pending) {
    if (!Settle()) return false;
    if (!replacing_) return true;  // nothing written: nothing to hold
    if (!Prepare()) {
      Abandon();
      return false;
    }
    pending.fd = fd_;
    pending.named = std::move(temp_name_);
    pending.target = target_;
    pending.path = path_;
    fd_ = -1;
    temp_name_.clear();
    replacing_ = false;
    return true;
  }

  /// Drops a new version that is not in place yet.
  void Discard() {
    if (!replacing_) return;
    if (!temp_name_.empty()) ::unlink(temp_name_.c_str());
    temp_name_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    replacing_ = false;
  }

  /// Makes the new version of the file a copy of the first `size` bytes of
  /// the file open on `from`.
  bool CopyFrom(int from, off_t size) {
    if (failed_) return false;
    if (!BeginReplace(0)) {
      failed_ = true;
      return false;
    }
    if (CopyRange(Calls(), from, fd_, size)) return true;
    Failed(errno, false);
    return Abandon();
  }

  /// Closes the file without saving anything written (close-and-delete).
  void Drop() {
    Discard();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  /// Forgets the failure of an earlier statement.
  void ClearError() {
    error_ = 0;
    reason_.clear();
    overlong_ = false;
  }

  bool replacing() const { return replacing_; }
  const std::string& path() const { return path_; }
  const std::string& host_path() const { return host_path_; }
  int error() const { return error_; }
  const std::string& reason() const { return reason_; }

 protected:
  FileCalls& Calls() const { return *settings_.calls; }

  /// Records why a call failed; always false.
  bool Failed(int error, bool folder) {
    error_ = error;
    reason_ = FailureReason(error, target_, folder);
    return false;
  }

  /// Starts the new version of the file: a new file beside the target that
  /// holds the first `keep` bytes of the present content.
  bool BeginReplace(off_t keep) {
    if (!origin_.writable) return Failed(origin_.open_error ? origin_.open_error : EACCES, false);
    RemoveStaleTemps(FolderOf(target_), BaseOf(target_));
    std::string named;
    const int fd = CreateTemp(Calls(), target_, named);
    if (fd < 0) return Failed(errno, true);
    if (!CopyRange(Calls(), fd_, fd, keep)) {
      const int e = errno;
      ::close(fd);
      if (!named.empty()) ::unlink(named.c_str());
      return Failed(e, false);
    }
    if (replacing_) {
      Discard();
    } else if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = fd;
    temp_name_ = std::move(named);
    replacing_ = true;
    return true;
  }

  /// Gives the new version what the target had: durable content, the mode
  /// (and, for the superuser, the owner) and the extended attributes of the
  /// old file.
  bool Prepare() {
    if (settings_.sync && !SyncFile(Calls(), fd_)) return Failed(errno, false);
    ::fchmod(fd_, origin_.mode & 07777);
    if (::geteuid() == 0 && ::fchown(fd_, origin_.uid, origin_.gid) != 0) {
      // The new file keeps the superuser's ownership; nothing is lost.
    }
    detail::CopyAttributes(target_, fd_);
    return true;
  }

  /// Puts the new version in place of the target by a rename.
  bool Place() {
    if (!replacing_ || settings_.hold) return true;
    if (!Prepare()) return Abandon();
    std::string name = temp_name_;
    if (name.empty()) {
      name = TempName(target_);
      if (!LinkTemp(Calls(), fd_, name)) {
        Failed(errno, true);
        return Abandon();
      }
    }
    if (!RenameFile(Calls(), name, target_)) {
      Failed(errno, true);
      ::unlink(name.c_str());
      temp_name_.clear();
      return Abandon();
    }
    temp_name_.clear();
    replacing_ = false;
    if (settings_.sync && !SyncFolder(Calls(), FolderOf(target_))) return Failed(errno, true);
    return true;
  }

  /// After a failure: the new version goes, the unit reads the target as it
  /// is, and further writes fail until the file is settled again.
  bool Abandon() {
    failed_ = true;
    if (!replacing_) return false;
    Discard();
    fd_ = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC);
    return false;
  }

  /// Writing in place (a device, a pipe): only possible when opened for it.
  bool CheckInPlace() {
    if (origin_.writable) return true;
    return Failed(origin_.open_error ? origin_.open_error : EBADF, false);
  }

  int fd_;
  std::string path_;
  std::string host_path_;
  std::string target_;  // the file a new version replaces (links resolved)
  Origin origin_;
  const FileSettings& settings_;
  bool replacing_ = false;  // fd_ is a new version, not yet in place
  bool failed_ = false;     // a write failed; nothing more is saved until settled
  std::string temp_name_;   // its temporary name, when it has one
  int error_ = 0;
  std::string reason_;
  bool overlong_ = false;  // a text record longer than any layout reads
};

/// A sequential text file: records end with CR LF when written; CR, LF or
/// CR LF end a record when read.
class TextRecordFile final : public RecordFile {
 public:
  using RecordFile::RecordFile;

  bool direct() const override { return false; }

  /// The next record; kEndOfFile past the last one, kError when the file
  /// cannot be read (error() tells why, or overlong() that the record is
  /// longer than any layout reads).
  IoStatus Next(std::string_view& record) {
    if (last_ == Last::kWrite && !Settle()) return IoStatus::kError;
    if (last_ != Last::kRead) StartReading();
    size_t scan = begin_;
    for (;;) {
      const char* b = buf_.get();
      size_t j = LineEnd(b, scan, end_);
      if (j < end_) {
        if (b[j] == '\r' && j + 1 == end_ && !eof_) {
          // A CR at the end of the buffer: see whether an LF follows.
          scan = j;
          if (!Fill(scan)) return IoStatus::kError;
          continue;
        }
        const size_t term = (b[j] == '\r' && j + 1 < end_ && b[j + 1] == '\n') ? 2 : 1;
        record = std::string_view(b + begin_, j - begin_);
        pos_ += static_cast<off_t>(j - begin_ + term);
        begin_ = j + term;
        return IoStatus::kOk;
      }
      if (eof_) {
        if (begin_ == end_) return IoStatus::kEndOfFile;
        record = std::string_view(b + begin_, end_ - begin_);  // last record without a line end
        pos_ += static_cast<off_t>(end_ - begin_);
        begin_ = end_;
        return IoStatus::kOk;
      }
      scan = end_;
      if (!Fill(scan)) return IoStatus::kError;
    }
  }

  bool overlong() const { return overlong_; }

  /// Starts a write statement; false when the file cannot be written (the
  /// first write of a file starts its new version).
  bool BeginWrite() {
    if (failed_) return false;
    if (last_ == Last::kWrite) return true;
    if (origin_.regular ? !BeginReplace(pos_) : !CheckInPlace()) {
      failed_ = origin_.regular;
      return false;
    }
    begin_ = end_ = 0;
    eof_ = false;
    wstart_ = pos_;
    wbuf_.clear();
    last_ = Last::kWrite;
    return true;
  }

  /// The buffer that the records of a write statement are appended to.
  std::string& WriteBuffer() { return wbuf_; }

  /// Ends a write statement: advances the position, writes a full buffer out.
  bool EndWrite() {
    pos_ = wstart_ + static_cast<off_t>(wbuf_.size());
    if (wbuf_.size() >= kBufferSize && !FlushWrites()) return Abandon();
    return true;
  }

  bool Rewind() {
    const bool ok = Settle();
    pos_ = 0;
    last_ = Last::kNone;
    begin_ = end_ = 0;
    eof_ = false;
    failed_ = false;
    return ok;
  }

  bool Settle() override {
    if (last_ != Last::kWrite) return RecordFile::Settle();
    last_ = Last::kNone;
    if (!FlushWrites()) return Abandon();
    return !failed_ && Place();
  }

 private:
  static constexpr size_t kBufferSize = 1 << 16;
  enum class Last { kNone, kRead, kWrite };

  // Index of the first CR or LF in b[from, to), or `to`.
  static size_t LineEnd(const char* b, size_t from, size_t to) {
    const void* lf = std::memchr(b + from, '\n', to - from);
    const size_t stop = lf ? static_cast<size_t>(static_cast<const char*>(lf) - b) : to;
    const void* cr = std::memchr(b + from, '\r', stop - from);
    return cr ? static_cast<size_t>(static_cast<const char*>(cr) - b) : stop;
  }

  void StartReading() {
    last_ = Last::kRead;
    begin_ = end_ = 0;
    next_read_ = pos_;
    eof_ = false;
    // Left uninitialised: only bytes read from the file are ever looked at.
    if (capacity_ < kBufferSize) {
      buf_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
      capacity_ = kBufferSize;
    }
  }

  // Reads more of the file behind the buffered part; `scan` is kept pointing
  // at the same byte when the buffer moves.
  bool Fill(size_t& scan) {
    if (begin_ > 0) {
      std::memmove(buf_.get(), buf_.get() + begin_, end_ - begin_);
      end_ -= begin_;
      scan -= begin_;
      begin_ = 0;
    }
    if (end_ == capacity_) {
      // A record longer than the buffer: twice the room, the part read kept,
      // up to the longest record any layout reads.
      if (capacity_ >= kMaxRecordBytes) {
        overlong_ = true;
        return false;
      }
      auto bigger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
      std::memcpy(bigger.get(), buf_.get(), end_);
      buf_ = std::move(bigger);
      capacity_ *= 2;
    }
    const ssize_t n = ReadSome(fd_, buf_.get() + end_, capacity_ - end_, next_read_);
    if (n < 0) return Failed(errno, false);
    if (n == 0) eof_ = true;
    end_ += static_cast<size_t>(n);
    next_read_ += n;
    return true;
  }

  bool FlushWrites() {
    if (wbuf_.empty()) return true;
    if (!WriteAll(Calls(), fd_, wbuf_.data(), wbuf_.size(), wstart_)) {
      wbuf_.clear();
      return Failed(errno, false);
    }
    wstart_ += static_cast<off_t>(wbuf_.size());
    wbuf_.clear();
    return true;
  }

  Last last_ = Last::kNone;
  off_t pos_ = 0;  // after the last record read or written
  // Reading: buf_[begin_, end_) holds the file from pos_ on.
  std::unique_ptr<char[]> buf_;
  size_t capacity_ = 0;
  size_t begin_ = 0, end_ = 0;
  off_t next_read_ = 0;
  bool eof_ = false;
  // Writing: wbuf_ holds the records that belong at wstart_.
  std::string wbuf_;
  off_t wstart_ = 0;
};

/// Fixed-length records without line ends; record n at byte (n-1)*L.
class DirectRecordFile final : public RecordFile {
 public:
  DirectRecordFile(int fd, std::string path, std::string host_path, std::string target, const Origin& origin,
                   const FileSettings& settings, int length)
      : RecordFile(fd, std::move(path), std::move(host_path), std::move(target), origin, settings),
        length_(length) {}

  bool direct() const override { return true; }
  int length() const { return length_; }

  /// Record n; kEndOfFile when it lies beyond the end of the file. A record
  /// cut short by the end of the file reads as if padded with blanks.
  IoStatus Read(long n, std::string_view& record) {
    buf_.resize(static_cast<size_t>(length_));
    const ssize_t got = ReadSome(fd_, buf_.data(), buf_.size(), static_cast<off_t>(n - 1) * length_);
    if (got < 0) {
      Failed(errno, false);
      return IoStatus::kError;
    }
    if (got == 0) return IoStatus::kEndOfFile;  // beyond the end
    record = std::string_view(buf_.data(), static_cast<size_t>(got));
    return IoStatus::kOk;
  }

  /// Writes record n into the new version of the file, which starts as a
  /// copy of the file at the first write. A record beyond the end is
  /// preceded by blank records, never by a gap.
  bool Write(long n, std::string_view record) {
    if (failed_) return false;
    if (!origin_.regular) {
      if (!CheckInPlace()) return false;
      if (WriteAll(Calls(), fd_, record.data(), record.size(), static_cast<off_t>(n - 1) * length_)) return true;
      return Failed(errno, false);
    }
    if (!replacing_) {
      struct stat st{};
      if (::fstat(fd_, &st) != 0) return Failed(errno, false);
      if (!BeginReplace(st.st_size)) {
        failed_ = true;
        return false;
      }
      size_ = st.st_size;
    }
    const off_t at = static_cast<off_t>(n - 1) * length_;
    bool ok = true;
    if (at > size_) {
      const std::string blanks(static_cast<size_t>(at - size_), ' ');
      ok = WriteAll(Calls(), fd_, blanks.data(), blanks.size(), size_);
    }
    if (ok) ok = WriteAll(Calls(), fd_, record.data(), record.size(), at);
    if (!ok) {
      Failed(errno, false);
      return Abandon();
    }
    size_ = std::max<off_t>(size_, at + static_cast<off_t>(record.size()));
    return true;
  }

 private:
  int length_;
  off_t size_ = 0;  // of the new version
  std::vector<char> buf_;
};

// ---------------------------------------------------------------------------
// Pure conversions.

namespace {

struct VectorSink {
  std::vector<std::string>& records;
  std::string& Record() {
    records.emplace_back();
    return records.back();
  }
  void EndRecord() {}
};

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
// Commit groups (their journal: commit_journal.cpp).

struct UnitTable::CommitGroup {
  detail::CommitPlace place;
  std::vector<PendingFile> files;    // new versions, in the order closed
  std::vector<std::string> created;  // files the group's opens made
  std::vector<std::string> folders;  // folders its work made

  CommitGroup() = default;
  CommitGroup(const CommitGroup&) = delete;
  CommitGroup& operator=(const CommitGroup&) = delete;
  ~CommitGroup() {
    for (PendingFile& f : files)
      if (f.fd >= 0) ::close(f.fd);
  }

  /// Nothing of the group stays: its new files, the empty files its opens
  /// made and the folders it made (when nothing else is in them).
  void Abandon() {
    for (PendingFile& f : files) {
      if (!f.named.empty()) ::unlink(f.named.c_str());
      if (f.fd >= 0) ::close(f.fd);
      f.fd = -1;
    }
    files.clear();
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
      struct stat st{};
      if (::lstat(it->c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) ::unlink(it->c_str());
    }
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) ::rmdir(it->c_str());
    created.clear();
    folders.clear();
  }
};

Status UnitTable::RecoverCommit(std::string_view journal_path) const {
  detail::CommitPlace place;
  place.journal_path = std::string(journal_path);
  place.journal = MapPath(journal_path, false);
  const detail::Recovery r =
      detail::RecoverJournal(*settings_->calls, place, [this](std::string_view path) { return MapPath(path, false); },
                             detail::kJournalWait);
  using Outcome = detail::Recovery::Outcome;
  if (r.outcome == Outcome::kDone || r.outcome == Outcome::kBusy) return Status::Ok();
  return Status::Failed(r.message);
}

// ---------------------------------------------------------------------------
// Unit table.

UnitTable::UnitTable(UnitEnvironment environment)
    : environment_(std::move(environment)), settings_(std::make_unique<FileSettings>()) {
  settings_->calls = environment_.file_calls ? environment_.file_calls.get() : &FileCalls::System();
  settings_->sync = environment_.sync;
}

// The end of a program unwinds to its main, which owns the table: whatever
// ends it, the files still open are put in place here, and a commit group
// still open is abandoned, never committed.
UnitTable::~UnitTable() { CloseAll(); }

void UnitTable::CloseAll() {
  AbortCommit();
  for (auto& [unit, file] : units_) file->Close();
  units_.clear();
}

std::string UnitTable::MapPath(std::string_view path, bool for_create) const {
  if (environment_.map_path) return environment_.map_path(path, for_create);
  return std::string(path);
}

void UnitTable::Pause(std::string_view message) const {
  if (environment_.pause) return environment_.pause(message);
  PrintMessage(kPauseCaption, message);
}

void UnitTable::BeginCommit(std::string_view journal_path, std::vector<std::string> folders) {
  if (group_) return;
  group_ = std::make_unique<CommitGroup>();
  group_->place.journal_path = std::string(journal_path);
  group_->place.journal = MapPath(journal_path, true);
  group_->place.folders = std::move(folders);
  settings_->hold = true;
}

void UnitTable::AddCommitFolder(std::string_view folder_path) {
  if (group_) group_->folders.push_back(MapPath(folder_path, true));
}

void UnitTable::AbortCommit() {
  if (!group_) return;
  std::unique_ptr<CommitGroup> group = std::move(group_);
  settings_->hold = false;
  // Files still open with a new version for the group: the version goes and
  // the unit is disconnected.
  for (auto it = units_.begin(); it != units_.end();) {
    if (it->second->replacing()) {
      it->second->Drop();
      it = units_.erase(it);
    } else {
      ++it;
    }
  }
  group->Abandon();
}

IoStatus UnitTable::Commit(Branch branch) {
  if (!group_) return IoStatus::kOk;
  std::unique_ptr<CommitGroup> group = std::move(group_);
  settings_->hold = false;
  detail::CommitError err;
  const auto host_of = [this](std::string_view path) { return MapPath(path, false); };
  if (detail::RunCommit(*settings_->calls, group->files, group->place, host_of, settings_->sync,
                        environment_.commit_step, err))
    return IoStatus::kOk;
  // A failure of the journal itself names the journal; the unit is the
  // group's first file's, whose commit it was.
  const int unit = err.file ? err.file->unit : group->files.empty() ? 0 : group->files.front().unit;
  const std::string path = err.file ? err.file->path : group->place.journal_path;
  const std::string reason = err.file ? FailureReason(err.error, err.file->target, true) : err.reason;
  if (!err.marked) group->Abandon();
  group.reset();
  return Fail(unit, Condition::kCommitFailure, branch, path, reason);
}

IoStatus UnitTable::Fail(int unit, Condition condition, Branch branch, std::string_view path,
                         std::string_view reason) {
  const IoStatus status = condition == Condition::kEndOfFile ? IoStatus::kEndOfFile : IoStatus::kError;
  const bool handled = branch == Branch::kEndError ||
                       (status == IoStatus::kEndOfFile && branch == Branch::kEnd) ||
                       (status == IoStatus::kError && branch == Branch::kError);
  last_condition_ = condition;
  last_reason_ = reason;
  if (handled) return status;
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
  return Fail(unit, condition, branch, path, reason);
}

IoStatus UnitTable::OpenFile(int unit, std::string_view path, OpenMode mode, int record_length,
                             Branch branch) {
  const bool create = mode == OpenMode::kOpenOrCreate;
  std::string host = MapPath(path, create);
  if (RecordFile* old = Find(unit)) {
    // The same file again: the connection and its position stay as they are.
    const bool same_access = old->direct() ? record_length == static_cast<DirectRecordFile*>(old)->length()
                                           : record_length == 0;
    if (same_access && old->host_path() == host) return IoStatus::kOk;
    Close(unit, CloseMode::kKeep, Branch::kEndError);
  }
  struct stat before{};
  const bool existed = ::lstat(host.c_str(), &before) == 0;
  RecordFile::Origin origin;
  int fd = ::open(host.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
  // A folder never opens for writing, so only the read-only retry can have
  // opened one.
  bool maybe_folder = false;
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR)) {
    origin.writable = false;
    origin.open_error = errno;
    fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only file can still be read
    maybe_folder = true;
  }
  if (fd < 0) {
    const bool missing = errno == ENOENT;
    const Condition c = missing && !create ? Condition::kFileNotFound : Condition::kCannotOpen;
    const int error = origin.open_error ? origin.open_error : errno;
    const std::string reason = c == Condition::kCannotOpen ? FailureReason(error, host, !existed) : std::string();
    return Fail(unit, c, branch, path, reason);
  }
  struct stat st{};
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
  if (!existed && group_) group_->created.push_back(host);
  // A new version replaces the file a link points to, not the link.
  std::string target = existed ? detail::ReplacedFile(host) : host;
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
  if (record_length <= 0) return Fail(unit, Condition::kCannotOpen, branch, path);
  return OpenFile(unit, path, mode, record_length, branch);
}

IoStatus UnitTable::Close(int unit, CloseMode mode, Branch branch) {
  auto it = units_.find(unit);
  if (it == units_.end()) return IoStatus::kOk;  // closing an unconnected unit does nothing
  std::unique_ptr<RecordFile> file = std::move(it->second);
  units_.erase(it);
  bool ok = true;
  if (mode == CloseMode::kDelete) {
    file->Drop();
    if (::unlink(file->host_path().c_str()) != 0 && errno != ENOENT) ok = false;
  } else if (group_) {
    PendingFile pending;
    pending.unit = unit;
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

struct TextSource {
  TextRecordFile& file;
  IoStatus Next(std::string_view& record) { return file.Next(record); }
};

struct TextSink {
  std::string& buffer;
  std::string& Record() { return buffer; }
  void EndRecord() { buffer.append("\r\n", 2); }
};

struct DirectSource {
  DirectRecordFile& file;
  long n;
  IoStatus Next(std::string_view& record) {
    const IoStatus st = file.Read(n++, record);
    return st == IoStatus::kEndOfFile ? IoStatus::kError : st;
  }
};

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
  file.ClearError();
  TextSource source{file};
  const IoStatus st = detail::ParseWith(format, items, source);
  if (st == IoStatus::kEndOfFile) return Fail(unit, Condition::kEndOfFile, branch);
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
  if (!file.BeginWrite()) return FailFile(unit, Condition::kWriteFailure, branch, file);
  TextSink sink{file.WriteBuffer()};
  detail::EmitRecords(format, items, sink);
  if (!file.EndWrite()) return FailFile(unit, Condition::kWriteFailure, branch, file);
  return IoStatus::kOk;
}

IoStatus UnitTable::Rewind(int unit, Branch branch) {
  RecordFile* f = Find(unit);
  if (!f) return IoStatus::kOk;  // nothing to position
  if (f->direct()) return Fail(unit, Condition::kWrongAccess, branch);
  auto& file = static_cast<TextRecordFile&>(*f);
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
  if (file.error() != 0) return FailFile(unit, Condition::kReadFailure, branch, file);
  std::string_view probe;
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
  for (size_t k = 0; k < sink.used; ++k)
    if (direct_records_[k].size() > length) return Fail(unit, Condition::kRecordTooLong, branch);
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
    if (error == ENOENT) return Fail(unit, Condition::kFileNotFound, branch, from);
    return Fail(unit, Condition::kCannotOpen, branch, from, FailureReason(error, source, false));
  }
  IoStatus status = OpenFile(unit, to, OpenMode::kOpenOrCreate, 0, branch);
  if (status != IoStatus::kOk) {
    ::close(in);
    return status;
  }
  RecordFile& file = *Find(unit);
  const bool copied = file.CopyFrom(in, st.st_size);
  ::close(in);
  if (!copied) {
    std::unique_ptr<RecordFile> failed = std::move(units_[unit]);
    units_.erase(unit);
    failed->Drop();
    return FailFile(unit, Condition::kWriteFailure, branch, *failed);
  }
  return Close(unit, CloseMode::kKeep, branch);
}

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
  const int fd = CreateTemp(*settings_->calls, host, named);
  if (fd < 0) return Fail(unit, Condition::kCannotOpen, branch, path, FailureReason(errno, host, true));
  ::close(fd);
  if (!named.empty()) ::unlink(named.c_str());
  return IoStatus::kOk;
}

bool UnitTable::IsConnected(int unit) const { return units_.count(unit) != 0; }

std::string UnitTable::HostPath(int unit) const {
  auto it = units_.find(unit);
  return it == units_.end() ? std::string() : it->second->host_path();
}

}  // namespace common
