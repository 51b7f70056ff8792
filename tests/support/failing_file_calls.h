// File calls for a unit table that fail where a test chooses: the system's
// own calls, but the call of a chosen kind after a number of successful ones
// fails once with a chosen error.
#pragma once

#include <cerrno>
#include <string>

#include "common/file_calls.h"

namespace vask_test {

/// The calls of the record layer a test can make fail.
enum class FaultPoint { kCreate, kWrite, kSync, kLink, kRename };

class FailingFileCalls : public common::FileCalls {
 public:
  /// The call of `point` after `skip` successful ones fails once with `error`.
  void FailAt(FaultPoint point, int error, int skip = 0) {
    point_ = point;
    error_ = error;
    skip_ = skip;
    armed_ = true;
  }
  void Clear() { armed_ = false; }

  int Create(const std::string& path, int flags, mode_t mode) override {
    return Fails(FaultPoint::kCreate) ? -1 : FileCalls::Create(path, flags, mode);
  }
  ssize_t Write(int fd, const char* data, size_t size, off_t offset) override {
    return Fails(FaultPoint::kWrite) ? -1 : FileCalls::Write(fd, data, size, offset);
  }
  int Sync(int fd) override { return Fails(FaultPoint::kSync) ? -1 : FileCalls::Sync(fd); }
  int Link(int fd, const std::string& name) override {
    return Fails(FaultPoint::kLink) ? -1 : FileCalls::Link(fd, name);
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Fails(FaultPoint::kRename) ? -1 : FileCalls::Rename(from, to);
  }

 private:
  // True, with errno set, when this call is the one to fail.
  bool Fails(FaultPoint point) {
    if (!armed_ || point != point_) return false;
    if (skip_ > 0) {
      --skip_;
      return false;
    }
    armed_ = false;
    errno = error_;
    return true;
  }

  FaultPoint point_ = FaultPoint::kCreate;
  int error_ = 0;
  int skip_ = 0;
  bool armed_ = false;
};

}  // namespace vask_test
