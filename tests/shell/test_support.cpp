#include "tests/shell/test_support.h"

#include <unistd.h>

#include <sstream>
#include <utility>

#include "shell/resources.h"
#include "shell/torven.h"

namespace shell_test {

namespace fs = std::filesystem;

// --- installation trees -------------------------------------------------------

InstallTree::InstallTree() : root_(base_ / "drives"), scratch_(base_ / "scratch") {
  fs::create_directories(root_);
  fs::create_directories(scratch_);
}

// A leading "X:" becomes folder X; a path without a drive goes under C. Empty parts are skipped
// and case is kept, so "D:\\BLENK\\\\VASK" gives root/D/BLENK/VASK, and "\\a" gives root/C/a.
fs::path InstallTree::Host(std::string_view windows_path) const {
  std::string p(windows_path);
  fs::path out = root_;
  if (p.size() >= 2 && p[1] == ':') {
    out /= std::string(1, p[0]);
    p = p.substr(2);
  } else {
    out /= "C";
  }
  std::stringstream parts(p);
  std::string part;
  while (std::getline(parts, part, '\\'))
    if (!part.empty()) out /= part;
  return out;
}

void InstallTree::Write(std::string_view windows_path, std::string_view content) {
  vask_test::WriteFile(Host(windows_path), content);
}

void InstallTree::WriteRecords(std::string_view windows_path, const std::vector<std::string>& records) {
  std::string content;
  // Every record, the last one included, gets CR LF, so Records on the read content returns the
  // same list.
  for (const std::string& r : records) content += r + "\r\n";
  Write(windows_path, content);
}

std::string InstallTree::Read(std::string_view windows_path) const {
  return vask_test::ReadFile(Host(windows_path));
}

bool InstallTree::Exists(std::string_view windows_path) const { return fs::exists(Host(windows_path)); }

void InstallTree::MakeDir(std::string_view windows_path) { fs::create_directories(Host(windows_path)); }

void InstallTree::Remove(std::string_view windows_path) { fs::remove_all(Host(windows_path)); }

void InstallTree::WriteConfig(std::string_view start_dir, std::string_view version, bool write_curdir,
                              std::string_view drive) {
  // noxt.ini holds two records: the drive that carries the BLENK\VASK folder, then "C:".
  WriteRecords("C:\\LUM\\noxt.ini", {std::string(drive), "C:"});
  const std::string vask = std::string(drive) + "\\BLENK\\VASK";
  if (!start_dir.empty()) WriteRecords(vask + "\\STARTDIR.INI", {std::string(start_dir)});
  WriteRecords(vask + "\\versionnum.dat", {std::string(version)});
  // Made as one 120-column record, the form the program also leaves in CURDIR.INI after a run.
  if (write_curdir) WriteRecords(vask + "\\CURDIR.INI", {Padded("Unset", 120)});
}

void InstallTree::WriteStandIns(std::string_view drive) {
  const std::string vask = std::string(drive) + "\\BLENK\\VASK";
  const std::string script =
      "#!/bin/sh\nexec 2>/dev/null\necho \"$(basename \"$0\") $*\" >> '" + (base_ / "started.txt").string() + "'\n";
  for (const char* program : {"\\DRUV\\DRUV.exe", "\\progs\\HUNEX.exe", "\\K5M\\K5M.exe", "\\DRUV\\ZALP.exe"}) {
    Write(vask + program, script);
    // Adds the owner's execute bit so the child process can run the script.
    fs::permissions(Host(vask + program), fs::perms::owner_all, fs::perm_options::add);
  }
}

// Splits on CR LF. Text after the last CR LF is still kept, a trailing CR LF adds no empty record,
// and empty content gives no records: "a\r\nb" gives {"a","b"}, and "a\r\n" gives {"a"}.
std::vector<std::string> Records(const std::string& content) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find("\r\n", start);
    if (end == std::string::npos) {
      out.push_back(content.substr(start));
      break;
    }
    out.push_back(content.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// Cuts to or pads to `width`: Padded("Unset", 8) gives "Unset   ", and Padded("Unset", 3) gives
// "Uns".
std::string Padded(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(width, text.size())));
  out.resize(width, ' ');
  return out;
}

// --- the shell inside the test process ----------------------------------------

InProcessShell::InProcessShell(const InstallTree& tree, std::string_view script,
                               const std::function<void(common::UnitEnvironment&)>& adjust) {
  // The counter is shared by every InProcessShell in the test process, so several shells on one
  // tree get distinct script and log files.
  static int serial = 0;
  const std::string tag = std::to_string(++serial);
  const fs::path script_path = tree.Scratch("script" + tag + ".txt");
  log_path_ = tree.Scratch("log" + tag + ".jsonl");
  vask_test::WriteFile(script_path, script);
  kit::KitOptions options;
  options.backend = "headless";
  options.script = script_path.string();
  options.log = log_path_.string();
  options.drives = tree.root().string();
  options.working_dir = tree.Scratch("").string();
  kit_ = kit::CreateKit(shell::ShellResources(), options);
  // The kit must exist first, because the unit table's environment comes from it. The environment
  // is adjusted, then moved into the table, and the state is built over both.
  common::UnitEnvironment environment = kit_->RecordEnvironment();
  if (adjust) adjust(environment);
  units_ = std::make_unique<common::UnitTable>(std::move(environment));
  state_ = std::make_unique<shell::ShellState>(*kit_, *units_);
}

InProcessShell::~InProcessShell() {
  // Releases the state, then the unit table, then the kit, the reverse of the order in which they
  // were made.
  state_.reset();
  units_.reset();
  kit_.reset();
}

std::vector<Json> InProcessShell::Log() const { return ReadLog(log_path_); }

void InProcessShell::StartUp() { shell::StartUp(*state_); }

int InProcessShell::RunLoop() {
  const int status = ExitStatusOf([&] { shell::RunEventLoop(*state_); });
  // -1 means the loop returned without a KitExit; that counts as a normal shut-down with status 0.
  return status == -1 ? 0 : status;
}

void InProcessShell::Push(int dialog, int button) { Serve(kit::kPushButton, dialog, button); }

// Only info slots 0, 1, 2 and 6 are set. The event goes straight to Dispatch, bypassing the
// script.
void InProcessShell::Serve(int type, int dialog, int word1, int word2, int word6) {
  kit::Event event;
  event.type = type;
  event.info[0] = dialog;
  event.info[1] = word1;
  event.info[2] = word2;
  event.info[6] = word6;
  shell::Dispatch(*state_, event);
}

// --- a program run headless -----------------------------------------------------

namespace {

// The run of `program` on the tree, headless, with `script` as its steps; the
// log goes to `log_path`.
vask_test::ProgramRun HeadlessRun(const fs::path& program, const InstallTree& tree, std::string_view script,
                                  const std::vector<std::string>& extra_env, fs::path& log_path) {
  // This counter is separate from InProcessShell's; the "run-" prefix keeps both sets of files
  // apart in the same scratch folder.
  static int serial = 0;
  const std::string tag = std::to_string(++serial);
  const fs::path script_path = tree.Scratch("run-script" + tag + ".txt");
  log_path = tree.Scratch("run-log" + tag + ".jsonl");
  vask_test::WriteFile(script_path, script);

  vask_test::ProgramRun run;
  run.env = vask_test::HeadlessEnvironment(script_path, log_path, tree.root());
  // The caller's settings are appended after the headless ones.
  run.env->insert(run.env->end(), extra_env.begin(), extra_env.end());
  run.argv = {program.string()};
  // Scratch("") names the scratch folder itself, so the child's relative files land outside the
  // drives.
  run.cwd = tree.Scratch("");
  return run;
}

}  // namespace

RunResult RunHeadless(const fs::path& program, const InstallTree& tree, std::string_view script,
                      int timeout_seconds, const std::vector<std::string>& extra_env) {
  fs::path log_path;
  vask_test::ProgramRun run = HeadlessRun(program, tree, script, extra_env, log_path);
  run.timeout_seconds = timeout_seconds;
  RunResult result;
  result.status = vask_test::RunProgram(run);
  // The log is read only after RunProgram has returned, whether the child exited, was killed at
  // the timeout, or never started.
  result.log = ReadLog(log_path);
  return result;
}

pid_t StartHeadless(const fs::path& program, const InstallTree& tree, std::string_view script,
                    const std::vector<std::string>& extra_env, fs::path* log) {
  fs::path log_path;
  const pid_t pid = vask_test::StartProgram(HeadlessRun(program, tree, script, extra_env, log_path));
  // The log path is reported only when the caller passes somewhere to put it; the process id is
  // returned even if it is -1.
  if (log) *log = log_path;
  return pid;
}

// VASK_BINARY_DIR is a compile-time definition naming the build's output folder.
fs::path NoxtProgram() { return fs::path(VASK_BINARY_DIR) / "shell" / "noxt"; }
fs::path K5mProgram() { return fs::path(VASK_BINARY_DIR) / "PELLIX" / "k5m"; }

}  // namespace shell_test
