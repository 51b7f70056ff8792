#include "kit/os.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

extern char** environ;

#include "common/record_file.h"
#include "kit/paths.h"

namespace kit::os {

namespace fs = std::filesystem;

namespace {
bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

/// Plain words for a failed call that makes a new file at `path` (`folder`:
/// the call was on the folder that holds it).
std::string WriteReason(int error, const std::string& path, bool folder) {
  if (error == ENOENT || error == ENOTDIR) return "the folder does not exist";
  return common::FailureReason(error, path, folder);
}

/// Plain words for a program that could not be started.
std::string StartReason(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return "the program does not exist";
    case EACCES:
    case EPERM: return "the program may not be run";
    case ENOEXEC: return "the file is not a program that can be run";
    default: return common::FailureReason(error, {}, false);
  }
}
}  // namespace

bool ListEntries(const std::string& folder, std::string_view filter, bool folders,
                 std::vector<std::string>& names) {
  names.clear();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    const bool is_dir = it->is_directory(type_ec);
    const bool is_file = !is_dir && it->exists(type_ec);
    if (folders ? !is_dir : !is_file) continue;
    std::string name = it->path().filename().string();
    if (WildcardMatch(filter, name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NameLess(a, b); });
  if (folders) names.insert(names.begin(), {".", ".."});
  return true;
}

long long FileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  if (S_ISDIR(st.st_mode)) return 0;
  return static_cast<long long>(st.st_size);
}

common::Status CopyFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::path target(to);
  if (fs::is_directory(target, ec)) target /= fs::path(from).filename();
  if (!fs::is_regular_file(from, ec)) return common::Status::Failed("no such file: " + from);
  if (fs::exists(target, ec) && fs::equivalent(from, target, ec)) return common::Status::Ok();
  fs::copy_file(from, target, fs::copy_options::overwrite_existing, ec);
  if (ec) return common::Status::Failed(ec.message() + ": " + target.string());
  return common::Status::Ok();
}

common::Status ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return common::Status::Failed(common::FailureReason(EISDIR, path, false));
    // A read-only file stays as it is, also for the superuser, whom the
    // permission bits would not stop.
    if ((st.st_mode & 0222) == 0) return common::Status::Failed("the file is read-only");
  }
  // The new file takes a name of its own beside the target: created
  // exclusively, so that no file or link already there is followed or cut.
  const fs::path target(path);
  std::string temp;
  int fd = -1;
  for (int attempt = 1; fd < 0; ++attempt) {
    temp = (target.parent_path() / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                                     std::to_string(attempt) + ".tmp"))
               .string();
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == 100)) return common::Status::Failed(WriteReason(errno, temp, true));
  }
  int error = 0;
  for (std::size_t done = 0; done < bytes.size() && error == 0;) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      error = errno;
    }
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return common::Status::Failed(WriteReason(error, path, false));
  }
  return common::Status::Ok();
}

common::Status DeleteFiles(const std::string& folder, std::string_view pattern) {
  std::error_code ec;
  if (!HasWildcard(pattern)) {
    fs::path file = fs::path(folder) / std::string(pattern);
    if (!fs::exists(file, ec) || fs::is_directory(file, ec))
      return common::Status::Failed("no such file: " + file.string());
    if (!fs::remove(file, ec)) return common::Status::Failed(ec.message() + ": " + file.string());
    return common::Status::Ok();
  }
  std::vector<std::string> names;
  if (!ListEntries(folder, pattern, false, names))
    return common::Status::Failed("no such folder: " + folder);
  common::Status status = common::Status::Ok();
  for (const std::string& name : names) {
    fs::path file = fs::path(folder) / name;
    if (!fs::remove(file, ec) && status.ok())
      status = common::Status::Failed(ec.message() + ": " + file.string());
  }
  return status;
}

common::Status MakeFolder(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return common::Status::Ok();
  fs::create_directories(path, ec);
  if (ec) return common::Status::Failed(ec.message() + ": " + path);
  return common::Status::Ok();
}

common::Status RemoveFolder(const std::string& path) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return common::Status::Failed("no such folder: " + path);
  if (!fs::remove(path, ec))
    return common::Status::Failed((ec ? ec.message() : std::string("not removed")) + ": " + path);
  return common::Status::Ok();
}

std::vector<std::string> SplitCommandLine(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  bool started = false;  // a word has begun (an empty "" is a word too)
  for (char c : command) {
    if (c == '"') {
      quoted = !quoted;
      started = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (started) words.push_back(word);
      word.clear();
      started = false;
    } else {
      word += c;
      started = true;
    }
  }
  if (started) words.push_back(word);
  return words;
}

std::vector<std::string> ChildEnvironment(std::span<const std::string_view> parent) {
  std::vector<std::string> env;
  for (const std::string_view entry : parent) {
    if (entry.starts_with("VASK_KIT_SCRIPT=") || entry.starts_with("VASK_KIT_LOG=")) continue;
    if (entry.starts_with("VASK_KIT_CHILD_SCRIPT=") || entry.starts_with("VASK_KIT_CHILD_LOG=")) {
      std::string renamed(entry);
      renamed.erase(9, 6);  // "VASK_KIT_CHILD_X=" -> "VASK_KIT_X="
      env.push_back(std::move(renamed));
      continue;
    }
    env.emplace_back(entry);
  }
  return env;
}

namespace {

// The null-terminated list of pointers that exec takes (it does not write
// through them).
std::vector<char*> ExecList(const std::vector<std::string>& words) {
  std::vector<char*> list;
  for (const std::string& word : words) list.push_back(const_cast<char*>(word.c_str()));
  list.push_back(nullptr);
  return list;
}

// In the child: leaves the starter's session and forks the grandchild that
// runs the program, then ends at once, so the starter's wait returns and no
// zombie is left. The grandchild writes a failed chdir or exec to `report`.
[[noreturn]] void StartGrandchild(int report, const std::string& cwd, char* const* args, char* const* envp) {
  ::setsid();
  pid_t grandchild = ::fork();
  if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
  int code[2] = {0, 0};
  if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) {
    code[0] = 1;
    code[1] = errno;
  } else {
    ::execve(args[0], args, envp);
    code[0] = 2;
    code[1] = errno;
  }
  ssize_t ignored = ::write(report, code, sizeof code);
  (void)ignored;
  ::_exit(127);
}

// In the starter: waits for the child and reads what the grandchild
// reported on `report`, nothing when the program was started.
common::Status StartOutcome(pid_t child, int report, const std::string& cwd) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int code[2] = {0, 0};
  ssize_t n;
  do {
    n = ::read(report, code, sizeof code);
  } while (n < 0 && errno == EINTR);
  ::close(report);
  if (n == static_cast<ssize_t>(sizeof code)) {
    if (code[0] == 1)
      return common::Status::Failed("the working directory " + cwd + " cannot be entered: " +
                                    common::FailureReason(code[1], cwd, false));
    return common::Status::Failed(StartReason(code[1]));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return common::Status::Failed("fork failed");
  return common::Status::Ok();
}

}  // namespace

common::Status SpawnDetached(const std::vector<std::string>& argv, const std::string& cwd) {
  if (argv.empty()) return common::Status::Failed("empty command line");
  // Built before the fork, so the child only forks and calls exec.
  const std::vector<char*> args = ExecList(argv);
  std::vector<std::string_view> parent;
  for (char** e = environ; e && *e; ++e) parent.emplace_back(*e);
  const std::vector<std::string> env = ChildEnvironment(parent);
  const std::vector<char*> envp = ExecList(env);

  // The grandchild reports a failed chdir or exec through this pipe; a
  // successful exec closes it (close-on-exec) and the parent reads nothing.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    return common::Status::Failed(std::string("pipe: ") + std::strerror(errno));
  const pid_t child = ::fork();
  if (child < 0) {
    const int fork_errno = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return common::Status::Failed(std::string("fork: ") + std::strerror(fork_errno));
  }
  if (child == 0) {
    ::close(fds[0]);
    StartGrandchild(fds[1], cwd, args.data(), envp.data());
  }
  ::close(fds[1]);
  return StartOutcome(child, fds[0], cwd);
}

}  // namespace kit::os
