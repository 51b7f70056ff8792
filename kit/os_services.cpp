// The operating-system services the programs call through the kit (start a
// program, list, make and remove folders, copy and delete files, file
// information, date and time) and the debug file. A failure goes into the
// kit's error state and the log; it never stops the program.
#include "kit/kit.h"

#include <cstdio>
#include <filesystem>

#include "kit/kit_impl.h"
#include "kit/os.h"
#include "kit/paths.h"
#include "kit/text_util.h"

namespace kit {

namespace fs = std::filesystem;

// --- operating-system services ----------------------------------------------

void Kit::IOsCommand(std::string_view command, int flags) {
  Impl& k = *impl_;
  // Trailing blanks of the padded command are dropped first, so they never form an extra word;
  // quoted parts stay whole when split.
  const std::string line_text = TrimRight(command);
  std::vector<std::string> argv = os::SplitCommandLine(line_text);
  LogLine line("spawn");
  line.Str("command", line_text).Int("flags", flags);
  // An empty line is logged as failed and reported, and nothing is started.
  if (argv.empty()) {
    k.Log(line.Bool("ok", false));
    k.Fail("IOsCommand", "empty command line");
    return;
  }
  const std::string word = argv[0];
  std::string program = k.Map(word);
  // When the mapped program does not exist and the word ends in ".exe" in any letter case, the
  // name without it is tried: "tools\conv.EXE" becomes the mapped "tools\conv" if that exists.
  // Otherwise the first mapping stays and the start fails with its reason. The size check leaves
  // at least one character before the suffix.
  if (os::FileSize(program) < 0 && word.size() > 4) {
    std::string tail = word.substr(word.size() - 4);
    ilowercase(tail);
    if (tail == ".exe") {
      std::string bare = k.Map(word.substr(0, word.size() - 4));
      if (os::FileSize(bare) >= 0) program = bare;
    }
  }
  // Only the program word is mapped; the other words are passed on as spelled.
  argv[0] = program;
  // Runs in the kit's working directory and does not wait for the program.
  const common::Status started = os::SpawnDetached(argv, k.cwd);
  line.Raw("argv", JsonStrings(argv)).Str("cwd", k.cwd).Bool("ok", started.ok());
  if (!started.ok()) line.Str("error", started.message());
  k.Log(line);
  if (!started.ok()) k.Fail("IOsCommand", started.message());
}

// Both paths are mapped, but the log records the programs' own spellings, trimmed.
void Kit::IOsCopyFile(std::string_view from, std::string_view to) {
  Impl& k = *impl_;
  const std::string a = k.Map(from), b = k.Map(to);
  const common::Status copied = os::CopyFile(a, b);
  k.Log(LogLine("copy").Str("from", TrimRight(from)).Str("to", TrimRight(to))
            .Bool("ok", copied.ok()));
  if (!copied.ok()) k.Fail("IOsCopyFile", copied.message());
}

void Kit::IOsDeleteFile(std::string_view path) {
  Impl& k = *impl_;
  std::string folder, name;
  SplitLast(TrimRight(path), folder, name);
  // A bare name, with no folder part, is looked up in the working directory.
  std::string host_folder = folder.empty() ? k.cwd : k.Map(folder);
  // Without wildcards the whole path is mapped, so the folder and name come from the case-matched
  // host path, not from the split. With wildcards, DeleteFiles matches the pattern against the
  // folder's names itself.
  if (name.find_first_of("*?") == std::string::npos) {
    // One file: its name is matched without regard to case like any path.
    const fs::path host(k.Map(path));
    host_folder = host.parent_path().string();
    name = host.filename().string();
  }
  const common::Status deleted = os::DeleteFiles(host_folder, name);
  k.Log(LogLine("delete").Str("path", TrimRight(path)).Bool("ok", deleted.ok()));
  if (!deleted.ok()) k.Fail("IOsDeleteFile", deleted.message());
}

// Missing parent folders are made too; an existing folder is no failure.
void Kit::IOsDirMake(std::string_view path) {
  Impl& k = *impl_;
  const common::Status made = os::MakeFolder(k.Map(path));
  k.Log(LogLine("mkdir").Str("path", TrimRight(path)).Bool("ok", made.ok()));
  if (!made.ok()) k.Fail("IOsDirMake", made.message());
}

void Kit::IOsDirDelete(std::string_view path) {
  Impl& k = *impl_;
  const common::Status removed = os::RemoveFolder(k.Map(path));
  k.Log(LogLine("rmdir").Str("path", TrimRight(path)).Bool("ok", removed.ok()));
  if (!removed.ok()) k.Fail("IOsDirDelete", removed.message());
}

void Kit::iosfileinfo(std::string_view path, int& size) {
  const long long s = os::FileSize(impl_->Map(path));
  // A missing file gives -1 and a folder 0. Sizes above the int range are clamped: a 3 GB file
  // gives 2147483647.
  size = s > 0x7fffffffLL ? 0x7fffffff : static_cast<int>(s);
}

namespace {
void StoreNames(const std::vector<std::string>& found, std::vector<std::string>& names,
                int& count) {
  // On entry `count` is the caller's capacity (negative counts as 0); on exit it is the number of
  // names stored. With 10 and 3 found it becomes 3.
  const int capacity = std::max(0, count);
  const int n = std::min(capacity, static_cast<int>(found.size()));
  // Added slots are blank strings as wide as the first slot, or empty when there is none. Slots
  // past `n` are left untouched.
  if (static_cast<int>(names.size()) < n)
    names.resize(static_cast<size_t>(n),
                 names.empty() ? std::string() : std::string(names[0].size(), ' '));
  for (int i = 0; i < n; ++i) GiveText(names[static_cast<size_t>(i)], found[static_cast<size_t>(i)]);
  count = n;
}
}  // namespace

void Kit::iosdirlist(std::string_view folder, std::string_view filter,
                     std::vector<std::string>& names, int& count) {
  std::vector<std::string> found;
  // Lists files only, whatever iosdirentrytype chose. A missing folder gives no names and a count
  // of 0.
  os::ListEntries(impl_->Map(folder), TrimRight(filter), false, found);
  StoreNames(found, names, count);
}

void Kit::iosdirentrytype(std::string_view type) {
  // Only IOsDirInfo reads this. Any type not starting with D or d, including an empty one, lists
  // files.
  impl_->list_folders = !type.empty() && (type[0] == 'D' || type[0] == 'd');
}

void Kit::IOsDirInfo(std::string_view folder, std::string_view filter,
                     std::vector<std::string>& names, int& count) {
  std::vector<std::string> found;
  // With folders, "." and ".." come first and take two places of the capacity.
  os::ListEntries(impl_->Map(folder), TrimRight(filter), impl_->list_folders, found);
  StoreNames(found, names, count);
}

void Kit::iosdate(int& year, int& month, int& day) {
  std::tm tm = impl_->clock;
  // A fixed clock gives the stored time. Otherwise local time now is used, and the tm fields
  // become a full year and a month from 1.
  if (!impl_->fixed_clock) {
    std::time_t now = std::time(nullptr);
    localtime_r(&now, &tm);
  }
  year = tm.tm_year + 1900;
  month = tm.tm_mon + 1;
  day = tm.tm_mday;
}

void Kit::iostime(int& hour, int& minute, int& second) {
  std::tm tm = impl_->clock;
  if (!impl_->fixed_clock) {
    std::time_t now = std::time(nullptr);
    localtime_r(&now, &tm);
  }
  hour = tm.tm_hour;
  minute = tm.tm_min;
  second = tm.tm_sec;
}

// --- debug file -------------------------------------------------------------

void Kit::idebug(std::string_view text) {
  // A failed write goes to the error state and does not stop the program.
  if (!impl_->debug.Line(impl_->cwd, text))
    impl_->Fail("idebug", "cannot write the debug file in " + impl_->cwd);
}

void Kit::idebuginteger(std::string_view label, int value) { idebug(DebugIntegerLine(label, value)); }

void Kit::idebugreal(std::string_view label, double value, std::string_view format) {
  idebug(DebugRealLine(label, value, format));
}

}  // namespace kit
