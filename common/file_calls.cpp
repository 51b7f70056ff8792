#include "common/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace common {

int FileCalls::Create(const std::string& path, int flags, mode_t mode) { return ::open(path.c_str(), flags, mode); }

ssize_t FileCalls::Write(int fd, const char* data, size_t size, off_t offset) {
  return ::pwrite(fd, data, size, offset);
}

int FileCalls::Sync(int fd) { return ::fsync(fd); }

int FileCalls::Link(int fd, const std::string& name) {
  // Through /proc where it is mounted; an unnamed file can also be linked by
  // its descriptor alone, with the right to do so.
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return -1;
  return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
}

int FileCalls::Rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }

FileCalls& FileCalls::System() {
  // Holds nothing: every table may share it.
  static FileCalls calls;
  return calls;
}

}  // namespace common
