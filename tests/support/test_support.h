// Helpers that the tests of every layer share: whole files read and written,
// scratch folders, and outside programs run without a shell.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vask_test {

/// Every byte of a file ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);

/// Writes `bytes` as they are, making the file's folders first.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

/// The folder that holds the scratch folders of the tests: $TEST_TMPDIR when
/// it is set (CTest gives each build's tests their own), else that same
/// folder of this build (a test or benchmark run by hand). Made when missing.
std::filesystem::path ScratchRoot();

/// A new folder of its own under ScratchRoot(), named `label` with a unique
/// ending: no two tests, no two fixtures of one test and no two runs at once
/// (of one build or of two checkouts) ever share one. It is removed with all
/// it holds when the object goes.
class ScratchDir {
 public:
  explicit ScratchDir(std::string_view label = "vask_test");
  ~ScratchDir();
  ScratchDir(ScratchDir&& other) noexcept;
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ScratchDir& operator=(ScratchDir&&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

/// How RunProgram starts a program.
struct ProgramRun {
  /// The program and its arguments; a program name without '/' is looked up
  /// on PATH.
  std::vector<std::string> argv;
  /// Working directory (empty: the test's own).
  std::filesystem::path cwd;
  /// The program's whole environment, "NAME=value" each (none: the test's).
  std::optional<std::vector<std::string>> env;
  /// Standard input read from and standard output written to these files
  /// (empty: the test's own).
  std::filesystem::path stdin_file;
  std::filesystem::path stdout_file;
  /// Killed after this many seconds (0: waited for without a limit).
  int timeout_seconds = 0;
};

/// Runs a program directly (never through a shell) and waits for it. The exit
/// status; 127 when the program cannot be started; -1 when it was killed at
/// the time limit or ended by a signal.
int RunProgram(const ProgramRun& run);
/// Starts a program as RunProgram does without waiting for it (the time limit
/// is not applied). Its process id; -1 when it cannot be started.
pid_t StartProgram(const ProgramRun& run);
int RunProgram(const std::vector<std::string>& argv);

/// The environment of a program run on the headless kit: the test's own
/// without its VASK_ settings, then VASK_KIT=headless with the steps file
/// `script`, the log `log` and the drives folder `drives`.
std::vector<std::string> HeadlessEnvironment(const std::filesystem::path& script,
                                             const std::filesystem::path& log,
                                             const std::filesystem::path& drives);

}  // namespace vask_test
