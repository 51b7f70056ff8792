#include "common/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "common/record_engine.h"

namespace common {

// ---------------------------------------------------------------------------
// Process-wide hooks.

namespace {

PathMapper& MapperHook() {
  static PathMapper mapper;
  return mapper;
}

FatalHandler& FatalHook() {
  static FatalHandler handler;
  return handler;
}

PauseHandler& PauseHook() {
  static PauseHandler handler;
  return handler;
}

}  // namespace

void SetPathMapper(PathMapper mapper) { MapperHook() = std::move(mapper); }
void SetFatalHandler(FatalHandler handler) { FatalHook() = std::move(handler); }
void SetPauseHandler(PauseHandler handler) { PauseHook() = std::move(handler); }

std::string MapPath(std::string_view path, bool for_create) {
  if (MapperHook()) return MapperHook()(path, for_create);
  return std::string(path);
}

void Pause(std::string_view message) {
  if (PauseHook()) return PauseHook()(message);
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(kPauseCaption.size()), kPauseCaption.data(),
               static_cast<int>(message.size()), message.data());
}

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
  }
  return "File error";
}

std::string FatalMessage(Condition condition, int unit, std::string_view path) {
  std::string m(ConditionText(condition));
  m += " on unit ";
  m += std::to_string(unit);
  if (!path.empty()) {
    m += "\nFile: ";
    m += path;
  }
  return m;
}

// ---------------------------------------------------------------------------
// Open files.

class RecordFile {
 public:
  RecordFile(int fd, std::string path, std::string host_path)
      : fd_(fd), path_(std::move(path)), host_path_(std::move(host_path)) {}
  virtual ~RecordFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  virtual bool direct() const = 0;
  /// Writes out what is buffered and, after a write, cuts the file there.
  virtual bool Settle() { return true; }

  /// Closes the descriptor; false when written data could not be saved.
  bool Close() {
    bool ok = Settle();
    if (fd_ >= 0 && ::close(fd_) != 0) ok = false;
    fd_ = -1;
    return ok;
  }

  const std::string& path() const { return path_; }
  const std::string& host_path() const { return host_path_; }

 protected:
  int fd_;
  std::string path_;
  std::string host_path_;
};

namespace {

bool WriteAll(int fd, const char* data, size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

ssize_t ReadSome(int fd, char* data, size_t size, off_t offset) {
  for (;;) {
    const ssize_t n = ::pread(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

}  // namespace

/// A sequential text file: records end with CR LF when written; CR, LF or
/// CR LF end a record when read.
class TextRecordFile final : public RecordFile {
 public:
  using RecordFile::RecordFile;
  ~TextRecordFile() override { Settle(); }

  bool direct() const override { return false; }

  /// The next record; kEndOfFile past the last one, kError when the file
  /// cannot be read.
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

  /// The buffer that records of a write statement are appended to.
  std::string& WriteBuffer() {
    if (last_ != Last::kWrite) {
      begin_ = end_ = 0;
      eof_ = false;
      wstart_ = pos_;
      wbuf_.clear();
      last_ = Last::kWrite;
    }
    return wbuf_;
  }

  /// Ends a write statement: advances the position, writes a full buffer out.
  bool EndWrite() {
    pos_ = wstart_ + static_cast<off_t>(wbuf_.size());
    if (wbuf_.size() >= kBufferSize) return FlushWrites();
    return true;
  }

  bool Rewind() {
    const bool ok = Settle();
    pos_ = 0;
    last_ = Last::kNone;
    begin_ = end_ = 0;
    eof_ = false;
    return ok;
  }

  bool Settle() override {
    if (last_ != Last::kWrite) return true;
    bool ok = FlushWrites();
    // The file ends after the last record written.
    if (::ftruncate(fd_, pos_) != 0) ok = false;
    last_ = Last::kNone;
    return ok;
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
      // A record longer than the buffer: twice the room, the part read kept.
      auto bigger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
      std::memcpy(bigger.get(), buf_.get(), end_);
      buf_ = std::move(bigger);
      capacity_ *= 2;
    }
    const ssize_t n = ReadSome(fd_, buf_.get() + end_, capacity_ - end_, next_read_);
    if (n < 0) return false;
    if (n == 0) eof_ = true;
    end_ += static_cast<size_t>(n);
    next_read_ += n;
    return true;
  }

  bool FlushWrites() {
    if (wbuf_.empty()) return true;
    const bool ok = WriteAll(fd_, wbuf_.data(), wbuf_.size(), wstart_);
    wstart_ += static_cast<off_t>(wbuf_.size());
    wbuf_.clear();
    return ok;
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
  DirectRecordFile(int fd, std::string path, std::string host_path, int length)
      : RecordFile(fd, std::move(path), std::move(host_path)), length_(length) {}

  bool direct() const override { return true; }
  int length() const { return length_; }

  /// Record n; false when it lies beyond the end of the file. A record cut
  /// short by the end of the file reads as if padded with blanks.
  IoStatus Read(long n, std::string_view& record) {
    buf_.resize(static_cast<size_t>(length_));
    const ssize_t got = ReadSome(fd_, buf_.data(), buf_.size(), static_cast<off_t>(n - 1) * length_);
    if (got < 0) return IoStatus::kError;
    if (got == 0) return IoStatus::kEndOfFile;  // beyond the end
    record = std::string_view(buf_.data(), static_cast<size_t>(got));
    return IoStatus::kOk;
  }

  bool Write(long n, std::string_view record) {
    return WriteAll(fd_, record.data(), record.size(), static_cast<off_t>(n - 1) * length_);
  }

 private:
  int length_;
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
// Unit table.

namespace {

// Every live unit table, so that a program ended by std::exit (or by
// returning from main) still writes out and cuts the files it has open,
// as the end of a program always does.
std::set<UnitTable*>& LiveTables() {
  static auto* tables = new std::set<UnitTable*>;
  return *tables;
}

void CloseLiveTables() {
  const std::set<UnitTable*> tables = LiveTables();
  for (UnitTable* t : tables) t->CloseAll();
}

}  // namespace

UnitTable::UnitTable() {
  static const bool registered = (std::atexit(CloseLiveTables), true);
  (void)registered;
  LiveTables().insert(this);
}

UnitTable::~UnitTable() {
  CloseAll();
  LiveTables().erase(this);
}

void UnitTable::CloseAll() {
  for (auto& [unit, file] : units_) file->Close();
  units_.clear();
}

IoStatus UnitTable::Fail(int unit, Condition condition, Branch branch, std::string_view path) {
  const IoStatus status = condition == Condition::kEndOfFile ? IoStatus::kEndOfFile : IoStatus::kError;
  const bool handled = branch == Branch::kEndError ||
                       (status == IoStatus::kEndOfFile && branch == Branch::kEnd) ||
                       (status == IoStatus::kError && branch == Branch::kError);
  last_condition_ = condition;
  if (handled) return status;
  if (path.empty()) {
    auto it = units_.find(unit);
    if (it != units_.end()) path = it->second->path();
  }
  const std::string message = FatalMessage(condition, unit, path);
  // Save what the program has written so far, as at a normal end.
  CloseLiveTables();
  if (FatalHook()) {
    FatalHook()(kFatalCaption, message);
  } else {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(kFatalCaption.size()), kFatalCaption.data(),
                 message.c_str());
  }
  std::exit(1);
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
  int fd = ::open(host.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
  // A folder never opens for writing, so only the read-only retry can have
  // opened one.
  bool maybe_folder = false;
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR)) {
    fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only file can still be read
    maybe_folder = true;
  }
  if (fd < 0) {
    const Condition c = errno == ENOENT && !create ? Condition::kFileNotFound : Condition::kCannotOpen;
    return Fail(unit, c, branch, path);
  }
  struct stat st{};
  if (maybe_folder && (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
    ::close(fd);
    return Fail(unit, Condition::kCannotOpen, branch, path);
  }
  if (record_length > 0)
    units_[unit] = std::make_unique<DirectRecordFile>(fd, std::string(path), std::move(host), record_length);
  else
    units_[unit] = std::make_unique<TextRecordFile>(fd, std::string(path), std::move(host));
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
  bool ok = file->Close();
  if (mode == CloseMode::kDelete && ::unlink(file->host_path().c_str()) != 0 && errno != ENOENT) ok = false;
  if (!ok) return Fail(unit, Condition::kCloseFailure, branch, file->path());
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
  TextSource source{static_cast<TextRecordFile&>(*f)};
  const IoStatus st = detail::ParseWith(format, items, source);
  if (st == IoStatus::kEndOfFile) return Fail(unit, Condition::kEndOfFile, branch);
  if (st == IoStatus::kError) return Fail(unit, Condition::kInvalidField, branch);
  return st;
}

IoStatus UnitTable::Write(int unit, const RecordFormat& format, const OutList& items, Branch branch) {
  RecordFile* f = Find(unit);
  if (!f) return Fail(unit, Condition::kNotConnected, branch);
  if (f->direct()) return Fail(unit, Condition::kWrongAccess, branch);
  auto& file = static_cast<TextRecordFile&>(*f);
  TextSink sink{file.WriteBuffer()};
  detail::EmitRecords(format, items, sink);
  if (!file.EndWrite()) return Fail(unit, Condition::kWriteFailure, branch);
  return IoStatus::kOk;
}

IoStatus UnitTable::Rewind(int unit, Branch branch) {
  RecordFile* f = Find(unit);
  if (!f) return IoStatus::kOk;  // nothing to position
  if (f->direct()) return Fail(unit, Condition::kWrongAccess, branch);
  if (!static_cast<TextRecordFile&>(*f).Rewind()) return Fail(unit, Condition::kWriteFailure, branch);
  return IoStatus::kOk;
}

IoStatus UnitTable::ReadRecord(int unit, int n, const RecordFormat& format, const InList& items,
                               Branch branch) {
  RecordFile* f = Find(unit);
  if (!f) return Fail(unit, Condition::kNotConnected, branch);
  if (!f->direct()) return Fail(unit, Condition::kWrongAccess, branch);
  if (n < 1) return Fail(unit, Condition::kBadRecordNumber, branch);
  auto& file = static_cast<DirectRecordFile&>(*f);
  DirectSource source{file, n};
  // Which record failed tells a missing record from a bad field.
  const IoStatus st = detail::ParseWith(format, items, source);
  if (st == IoStatus::kOk) return st;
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
    if (!file.Write(n + static_cast<long>(k), r)) return Fail(unit, Condition::kWriteFailure, branch);
  }
  return IoStatus::kOk;
}

bool UnitTable::IsConnected(int unit) const { return units_.count(unit) != 0; }

std::string UnitTable::HostPath(int unit) const {
  auto it = units_.find(unit);
  return it == units_.end() ? std::string() : it->second->host_path();
}

}  // namespace common
