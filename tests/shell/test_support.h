// Helpers for shell tests: installation trees in scratch folders, the shell
// run in the test process on a headless kit, and the real program run
// headless as a child process.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/record_file.h"
#include "kit/kit.h"
#include "shell/shell_state.h"
#include "tests/support/headless_log.h"
#include "tests/support/test_support.h"

namespace shell_test {

// The kit's log is read with the reader that the tests of every layer share.
using vask_test::EventsOf;
using vask_test::Json;
using vask_test::MessageTexts;
using vask_test::ReadLog;
using vask_test::SpawnedArgv;

// --- installation trees -------------------------------------------------------

/// A scratch folder holding drive folders ("C", "D", ...), removed at the end.
class InstallTree {
 public:
  InstallTree();

  /// The drives folder (VASK_DRIVES).
  const std::filesystem::path& root() const { return root_; }
  /// Host path of a Windows-form path, spelled as given ("C:\a\b" -> root/C/a/b).
  std::filesystem::path Host(std::string_view windows_path) const;

  /// Writes a file (making its folders); `content` is written as it is.
  void Write(std::string_view windows_path, std::string_view content);
  /// Writes text records, each followed by CR LF.
  void WriteRecords(std::string_view windows_path, const std::vector<std::string>& records);
  std::string Read(std::string_view windows_path) const;
  bool Exists(std::string_view windows_path) const;
  void MakeDir(std::string_view windows_path);
  void Remove(std::string_view windows_path);

  /// NOXT.INI on C naming `drive`, STARTDIR.INI holding `start_dir` (not
  /// written when empty), versionnum.dat holding `version`, and CURDIR.INI
  /// holding `curdir` records (not written when `write_curdir` is false).
  void WriteConfig(std::string_view start_dir, std::string_view version = "NOXT test version 1.0",
                   bool write_curdir = true, std::string_view drive = "C:");

  /// Stand-ins for the outside programs (DRUV, HUNEX, K5M, ZALP) that end at
  /// once; each appends its arguments to <root>/started.txt.
  void WriteStandIns(std::string_view drive = "C:");

  /// A scratch file outside the drives (script, log).
  std::filesystem::path Scratch(std::string_view name) const { return scratch_ / std::string(name); }

 private:
  vask_test::ScratchDir base_{"noxt-tree"};
  std::filesystem::path root_;
  std::filesystem::path scratch_;
};

/// The records of a text file as written (CR LF removed), e.g. CURDIR.INI.
std::vector<std::string> Records(const std::string& content);

/// A text padded with blanks to `width` (or cut to it).
std::string Padded(std::string_view text, size_t width);

// --- the shell inside the test process ----------------------------------------

/// A headless kit on `tree` that reads `script` and logs to a scratch file,
/// with the unit table and the shell state around it. The kit's Exit throws
/// kit::KitExit instead of ending the process.
class InProcessShell {
 public:
  /// `adjust`, when given, changes the unit table's environment before the
  /// table is made (a commit-step hook, say).
  InProcessShell(const InstallTree& tree, std::string_view script,
                 const std::function<void(common::UnitEnvironment&)>& adjust = {});
  ~InProcessShell();

  shell::ShellState& state() { return *state_; }
  kit::Kit& kit() { return *kit_; }
  /// The log so far.
  std::vector<Json> Log() const;
  /// Runs TORVEN's start-up.
  void StartUp();
  /// Runs the event loop on the script's steps until the shut-down (status 0)
  /// or until the program ends (its status; 3 when the script runs out).
  int RunLoop();
  /// Serves one push-button event of `dialog`.
  void Push(int dialog, int button);
  /// Serves one event as the loop would.
  void Serve(int type, int dialog, int word1 = 0, int word2 = 0, int word6 = 0);
  /// Runs `action`; returns the exit status when it ends the program, -1 otherwise.
  template <typename F>
  int ExitStatusOf(F&& action) {
    try {
      action();
    } catch (const kit::KitExit& e) {
      return e.status;
    }
    return -1;
  }

 private:
  std::filesystem::path log_path_;
  std::unique_ptr<kit::Kit> kit_;
  std::unique_ptr<common::UnitTable> units_;
  std::unique_ptr<shell::ShellState> state_;
};

// --- a program run headless -----------------------------------------------------

struct RunResult {
  int status = -1;          // exit status; -1 killed, 127 not started
  std::vector<Json> log;    // the kit's log
};

/// Runs `program` with VASK_KIT=headless on `tree` with the steps of `script`
/// and waits for it (at most `timeout_seconds`, then it is killed). Other
/// VASK_ settings of the test's environment are dropped; `extra_env` adds
/// settings of the caller's ("VASK_KIT_CLOCK=...").
RunResult RunHeadless(const std::filesystem::path& program, const InstallTree& tree, std::string_view script,
                      int timeout_seconds = 30, const std::vector<std::string>& extra_env = {});

/// Starts `program` as RunHeadless does and returns at once: its process id
/// (-1 when it cannot start); `log`, when given, receives its log path.
pid_t StartHeadless(const std::filesystem::path& program, const InstallTree& tree, std::string_view script,
                    const std::vector<std::string>& extra_env = {}, std::filesystem::path* log = nullptr);

/// The noxt executable of this build.
std::filesystem::path NoxtProgram();
/// The k5m executable of this build.
std::filesystem::path K5mProgram();

}  // namespace shell_test
