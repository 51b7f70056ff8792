/*
 * Carries out the low-level steps of putting a file's new version in place. It turns a failed
 * call's errno into a few plain words, splits host paths, and writes or copies whole byte ranges.
 * It makes new files beside a target, links, renames and syncs them, and removes named new files
 * that a killed run left behind. CreateTemp makes each new file, unnamed where O_TMPFILE works and
 * otherwise under a TempName, and holds its flock while the file lives. RemoveStaleTemps depends
 * on that lock and on IsTempName's exact shape, and deletes only files whose lock it can take.
 * Calls that change files go through FileCalls; reads, stats, locks and folder opens go straight
 * to the system.
 */
#include "common/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace common {

// ---------------------------------------------------------------------------
// The reasons of failed system calls.

namespace {

// True only when stat succeeds and no write bit for owner, group or others is set; a failed stat
// gives false, so the reason falls back to "permission denied".
bool NoWriteBits(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

}  // namespace

std::string FailureReason(int error, std::string_view host_path, bool folder) {
  switch (error) {
    case 0: return {};
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "the folder is read-only";
    case EACCES:
    case EPERM: {
      const std::string path(host_path);
      // A folder failure checks the write bits of the path's folder, a file failure those of the
      // path itself.
      if (folder && NoWriteBits(detail::FolderOf(path))) return "the folder is read-only";
      if (!folder && NoWriteBits(path)) return "the file is read-only";
      return "permission denied";
    }
    case EIO: return "an input/output error";
    case EISDIR: return "a folder of that name is in the way";
    default: break;
  }
  // Any other error takes strerror's text with its first letter lowered, so ENOENT gives "no such
  // file or directory".
  std::string text = std::strerror(error);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

namespace detail {

// Examples: "/a/b" gives "/a", "/b" gives "/" because the slash is at 0, and "b" gives ".".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ---------------------------------------------------------------------------
// Reading and writing whole ranges.

bool WriteAll(FileCalls& calls, int fd, const char* data, size_t size, off_t offset) {
  // A short write moves data, size and offset on by n and loops; EINTR repeats the same call; any
  // other failure returns false with the write's errno left set.
  while (size > 0) {
    const ssize_t n = calls.Write(fd, data, size, offset);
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

bool CopyRange(FileCalls& calls, int from, int to, off_t length) {
  // The buffer holds at most 65536 bytes and is empty for length 0. Each piece is read at `at` and
  // written at the same offset, so a length of 100000 takes 65536 bytes, then 34464.
  std::vector<char> buffer(static_cast<size_t>(std::min<off_t>(length, 1 << 16)));
  for (off_t at = 0; at < length;) {
    const ssize_t n = ReadSome(from, buffer.data(), static_cast<size_t>(std::min<off_t>(length - at, 1 << 16)), at);
    if (n < 0) return false;
    if (n == 0) break;  // the file is shorter than its position
    if (!WriteAll(calls, to, buffer.data(), static_cast<size_t>(n), at)) return false;
    at += n;
  }
  return true;
}

// ---------------------------------------------------------------------------
// New files and their temporary names.

namespace {

// The limits 10 and 20 bound the process and count fields of a temporary name.
bool AllDigits(std::string_view text, size_t most) {
  return !text.empty() && text.size() <= most &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string TempName(const std::string& target) {
  // This counter only grows within the process; with the process id it keeps names apart. For
  // target "/d/notes" in process 42 the names are "/d/.notes.42-1.tmp", then "-2".
  static unsigned long count = 0;
  return FolderOf(target) + "/." + BaseOf(target) + "." + std::to_string(::getpid()) + "-" +
         std::to_string(++count) + std::string(kTempSuffix);
}

bool IsTempName(std::string_view name, std::string_view target_base) {
  if (name.size() <= kTempSuffix.size() + 1 || name[0] != '.' || !name.ends_with(kTempSuffix)) return false;
  const std::string_view stem = name.substr(1, name.size() - 1 - kTempSuffix.size());
  const size_t dash = stem.rfind('-');
  if (dash == std::string_view::npos || dash == 0) return false;
  // The dot is the last one before the dash, so a target with dots still parses. ".a.b.42-7.tmp"
  // gives target "a.b", process "42" and count "7".
  const size_t dot = stem.rfind('.', dash - 1);
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view target = stem.substr(0, dot);
  return AllDigits(stem.substr(dot + 1, dash - dot - 1), 10) && AllDigits(stem.substr(dash + 1), 20) &&
         (target_base.empty() || target == target_base);
}

bool StillNamed(int dir, const char* name, int fd) {
  struct stat named{}, open{};
  // The entry is not followed if it is a link. A link count of zero means the open file was
  // unlinked, and a different inode means another file took the name.
  return ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino && open.st_nlink > 0;
}

bool TryLock(int fd) {
  for (;;) {
    // Only EINTR retries; a lock another holder has, or any other error, gives false at once.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// A writer holds the lock of its new file while it lives (see CreateTemp),
// so a file whose lock can be taken has no writer any more: a kill between
// the link and the rename of a single file leaves one behind. A name that
// merely looks like a new file's (".notes.1-draft.tmp") is never touched.
void RemoveStaleTemps(const std::string& folder, const std::string& base) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    if (!IsTempName(e->d_name, base)) continue;
    // O_NOFOLLOW refuses a symbolic link of that name and O_NONBLOCK keeps the open from waiting
    // on a FIFO; S_ISREG then passes over anything but a regular file.
    const int fd = ::openat(::dirfd(dir), e->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st{};
    // The lock is taken before StillNamed, so the name is checked against the very file whose lock
    // was won.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && TryLock(fd) && StillNamed(::dirfd(dir), e->d_name, fd))
      ::unlinkat(::dirfd(dir), e->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

int CreateTemp(FileCalls& calls, const std::string& target, std::string& named, mode_t mode) {
  named.clear();
  // The writer's lock tells a later run that the file still has a writer
  // once it has a name (RemoveStaleTemps).
  int fd = calls.Create(FolderOf(target), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (fd >= 0) {
    ::flock(fd, LOCK_EX);
    return fd;
  }
  // Only these errors, which come back when the folder's file system or kernel lacks O_TMPFILE,
  // fall back to a named file; any other failure, such as ENOSPC, is returned as it is.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOSYS) return fd;
  const std::string name = TempName(target);
  // O_EXCL with O_NOFOLLOW makes the open fail on any existing file or link of that name instead
  // of reusing it.
  fd = calls.Create(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd >= 0) {
    ::flock(fd, LOCK_EX);
    named = name;
  }
  return fd;
}

bool LinkTemp(FileCalls& calls, int fd, const std::string& name) { return calls.Link(fd, name) == 0; }

bool RenameFile(FileCalls& calls, const std::string& from, const std::string& to) {
  return calls.Rename(from, to) == 0;
}

bool SyncFile(FileCalls& calls, int fd) { return calls.Sync(fd) == 0; }

bool SyncFolder(FileCalls& calls, const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = SyncFile(calls, fd) || errno == EINVAL;  // some file systems cannot sync a folder
  ::close(fd);
  return ok;
}

std::string ReplacedFile(const std::string& host) {
  struct stat st{};
  if (::lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // realpath resolves the whole chain of links; when it fails, as for a dangling link, `host`
    // itself is returned.
    if (char* real = ::realpath(host.c_str(), nullptr)) {
      std::string target = real;
      std::free(real);
      return target;
    }
  }
  return host;
}

void CopyAttributes(const std::string& from, int fd) {
  // A size of 0 asks only for the length of the list; no attributes, or an error, end here.
  ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
  if (size <= 0) return;
  std::string names(static_cast<size_t>(size), '\0');
  size = ::listxattr(from.c_str(), names.data(), names.size());
  if (size <= 0) return;
  // The second call may return less than the first, so the names are cut to what it returned.
  names.resize(static_cast<size_t>(size));
  std::string value;
  for (size_t at = 0; at < names.size();) {
    const char* name = names.c_str() + at;
    // The names are NUL-terminated strings one after another; `at` moves past this name and its
    // NUL first, so a failed getxattr simply goes on to the next name.
    at += std::strlen(name) + 1;
    ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) continue;
    value.resize(static_cast<size_t>(length));
    length = ::getxattr(from.c_str(), name, value.data(), value.size());
    if (length < 0) continue;
    // What the file system or the process's rights refuse (another
    // process's security label, say) stays behind; nothing else is lost.
    (void)::fsetxattr(fd, name, value.data(), static_cast<size_t>(length), 0);
  }
}

}  // namespace detail
}  // namespace common
