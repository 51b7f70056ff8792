// The system calls through which the record layer makes, writes, syncs,
// links and renames the files it puts in place. A unit table makes them
// through the FileCalls of its environment, so that a test can hand in calls
// that fail where it chooses; without any, through the system's own.
#pragma once

#include <sys/types.h>

#include <string>

namespace common {

class FileCalls {
 public:
  virtual ~FileCalls() = default;

  // Each returns what the system call returns (-1 with errno set on failure).

  /// open(2) of a new file: O_TMPFILE in a folder, or a new name.
  virtual int Create(const std::string& path, int flags, mode_t mode);
  /// pwrite(2).
  virtual ssize_t Write(int fd, const char* data, size_t size, off_t offset);
  /// fsync(2) of a file or a folder.
  virtual int Sync(int fd);
  /// Gives the open file `fd` the name `name`; never takes the place of a
  /// name that exists.
  virtual int Link(int fd, const std::string& name);
  /// rename(2).
  virtual int Rename(const std::string& from, const std::string& to);

  /// The system's own calls.
  static FileCalls& System();
};

}  // namespace common
