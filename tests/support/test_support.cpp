/*
 * Helpers that the tests share for files, scratch folders and outside programs. ScratchDir makes a
 * unique folder under ScratchRoot and removes it on destruction. StartProgram spawns a program
 * with posix_spawnp, optionally setting its working directory and environment and redirecting its
 * standard input and output. RunProgram waits for that program, polling while a time limit is set.
 * HeadlessEnvironment builds the env list a ProgramRun passes to a program on the headless kit.
 */
#include "tests/support/test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace vask_test {

namespace fs = std::filesystem;

// A file that cannot be opened leaves the buffer empty, so the result is "".
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

fs::path ScratchRoot() {
  const char* set = std::getenv("TEST_TMPDIR");
  // An empty TEST_TMPDIR counts as unset, so the build's VASK_TEST_SCRATCH folder is used instead.
  const fs::path root = set && *set ? fs::path(set) : fs::path(VASK_TEST_SCRATCH);
  fs::create_directories(root);
  return root;
}

ScratchDir::ScratchDir(std::string_view label) {
  std::string pattern = (ScratchRoot() / (std::string(label) + "-XXXXXX")).string();
  // mkdtemp replaces the XXXXXX ending in place, so `pattern` holds the created folder's name
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  path_ = pattern;
}

// The moved-from object is emptied so that only one destructor removes the folder.
ScratchDir::ScratchDir(ScratchDir&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

ScratchDir::~ScratchDir() {
  if (path_.empty()) return;
  std::error_code ec;
  // The error_code form keeps the destructor from throwing when removal fails.
  fs::remove_all(path_, ec);
}

pid_t StartProgram(const ProgramRun& run) {
  if (run.argv.empty()) return -1;
  // posix_spawnp takes non-const char pointers, so the strings are copied into locals that outlive
  // the call.
  std::vector<std::string> args = run.argv;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_texts = run.env.value_or(std::vector<std::string>{});
  std::vector<char*> envp;
  for (std::string& e : env_texts) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string cwd = run.cwd.string();
  const std::string in = run.stdin_file.string();
  const std::string out = run.stdout_file.string();
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  if (!in.empty()) posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  if (!out.empty()) posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(),
                              run.env ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns an error number instead of setting errno, and any nonzero result is
  // reported as -1.
  return rc == 0 ? pid : -1;
}

int RunProgram(const ProgramRun& run) {
  const pid_t pid = StartProgram(run);
  if (pid < 0) return 127;
  int wstatus = 0;
  if (run.timeout_seconds <= 0) {
    waitpid(pid, &wstatus, 0);
  } else {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeout_seconds);
    while (waitpid(pid, &wstatus, WNOHANG) != pid) {
      // Polls every 10 ms. Past the deadline the child is killed and then reaped, so no zombie is
      // left.
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &wstatus, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

int RunProgram(const std::vector<std::string>& argv) {
  ProgramRun run;
  run.argv = argv;
  return RunProgram(run);
}

std::vector<std::string> HeadlessEnvironment(const fs::path& script, const fs::path& log,
                                             const fs::path& drives) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    // Every inherited VASK_ entry is dropped, so the four settings added below are the only VASK_
    // ones the program sees.
    if (entry.starts_with("VASK_")) continue;
    env.emplace_back(entry);
  }
  env.push_back("VASK_KIT=headless");
  env.push_back("VASK_KIT_SCRIPT=" + script.string());
  env.push_back("VASK_KIT_LOG=" + log.string());
  env.push_back("VASK_DRIVES=" + drives.string());
  return env;
}

}  // namespace vask_test
