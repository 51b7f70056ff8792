// The files a unit table has open: a sequential text file or a file of
// fixed-length records, each written as a new version beside its target and
// put in place whole. Not for use outside the layer.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/commit_journal.h"
#include "common/file_calls.h"
#include "common/file_replace.h"
#include "common/record_file.h"

namespace common {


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
  bool Hold(detail::PendingFile& pending) {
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
    if (detail::CopyRange(Calls(), from, fd_, size)) return true;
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
    detail::RemoveStaleTemps(detail::FolderOf(target_), detail::BaseOf(target_));
    std::string named;
    const int fd = detail::CreateTemp(Calls(), target_, named);
    if (fd < 0) return Failed(errno, true);
    if (!detail::CopyRange(Calls(), fd_, fd, keep)) {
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
    if (settings_.sync && !detail::SyncFile(Calls(), fd_)) return Failed(errno, false);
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
      name = detail::TempName(target_);
      if (!detail::LinkTemp(Calls(), fd_, name)) {
        Failed(errno, true);
        return Abandon();
      }
    }
    if (!detail::RenameFile(Calls(), name, target_)) {
      Failed(errno, true);
      ::unlink(name.c_str());
      temp_name_.clear();
      return Abandon();
    }
    temp_name_.clear();
    replacing_ = false;
    if (settings_.sync && !detail::SyncFolder(Calls(), detail::FolderOf(target_))) return Failed(errno, true);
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
    const ssize_t n = detail::ReadSome(fd_, buf_.get() + end_, capacity_ - end_, next_read_);
    if (n < 0) return Failed(errno, false);
    if (n == 0) eof_ = true;
    end_ += static_cast<size_t>(n);
    next_read_ += n;
    return true;
  }

  bool FlushWrites() {
    if (wbuf_.empty()) return true;
    if (!detail::WriteAll(Calls(), fd_, wbuf_.data(), wbuf_.size(), wstart_)) {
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
    const ssize_t got = detail::ReadSome(fd_, buf_.data(), buf_.size(), static_cast<off_t>(n - 1) * length_);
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
      if (detail::WriteAll(Calls(), fd_, record.data(), record.size(), static_cast<off_t>(n - 1) * length_)) return true;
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
      ok = detail::WriteAll(Calls(), fd_, blanks.data(), blanks.size(), size_);
    }
    if (ok) ok = detail::WriteAll(Calls(), fd_, record.data(), record.size(), at);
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

}  // namespace common
