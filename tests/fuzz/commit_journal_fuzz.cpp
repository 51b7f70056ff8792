// A commit journal as both programs' start reads it. Whatever it holds, the
// recovery neither crashes nor hangs, and a file that is no commit's own (a
// user's report and a file named like a new file beside it, in a folder the
// journal may well name) stays as it was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/record_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr char kJournal[] = "C:\\BLENK\\VASK\\NOXTCOMMIT.JNL";

struct UserFile {
  const char* path;
  const char* content;
};

constexpr UserFile kUserFiles[] = {
    {"C:\\victim\\report.doc", "the user's report"},
    {"C:\\victim\\.report.doc.1-1.tmp", "the user's draft"},
    {"C:\\BLENK\\VASK\\VASK.PRJ", "the project list"},
    {"C:\\BLENK\\VASK\\.VASK.PRJ.2024-backup.tmp", "the user's backup"},
};

std::string Content(const vask_fuzz::Drives& drives, const char* path) {
  std::string text;
  if (FILE* f = std::fopen(drives.Host(path).c_str(), "rb")) {
    char block[256];
    for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) text.append(block, n);
    std::fclose(f);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vask_fuzz::Drives& drives = vask_fuzz::Drives::Get();
  static const bool planted = [&] {
    for (const UserFile& f : kUserFiles) drives.Write(f.path, f.content);
    // What a commit can have left: a new file of each kind beside its target.
    drives.Write("C:\\BLENK\\VASK\\CURDIR.INI", "old curdir\r\n");
    drives.Write("C:\\BLENK\\VASK\\.CURDIR.INI.7-1.tmp", "new curdir\r\n");
    drives.Write("C:\\P\\MASTER.WQX", "old master\r\n");
    drives.Write("C:\\P\\.MASTER.WQX.7-2.tmp", "new master\r\n");
    return true;
  }();
  (void)planted;
  drives.Write(kJournal, vask_fuzz::AsText(data, size));
  common::UnitTable units(drives.Environment());
  (void)units.RecoverCommit(kJournal);
  for (const UserFile& f : kUserFiles)
    if (Content(drives, f.path) != f.content) std::abort();  // a user's file was touched
  drives.Remove(kJournal);
  return 0;
}
