// A unit table's commit group: the new files it holds until the commit, and
// what its work made. Not for use outside the layer.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/commit_journal.h"
#include "common/record_file.h"

namespace common {

struct UnitTable::CommitGroup {
  detail::CommitPlace place;
  std::vector<detail::PendingFile> files;  // new versions, in the order closed
  std::vector<std::string> created;  // files the group's opens made
  std::vector<std::string> folders;  // folders its work made

  CommitGroup() = default;
  CommitGroup(const CommitGroup&) = delete;
  CommitGroup& operator=(const CommitGroup&) = delete;
  ~CommitGroup() {
    for (detail::PendingFile& f : files)
      if (f.fd >= 0) ::close(f.fd);
  }

  /// Nothing of the group stays: its new files, the empty files its opens
  /// made and the folders it made (when nothing else is in them).
  void Abandon() {
    for (detail::PendingFile& f : files) {
      if (!f.named.empty()) ::unlink(f.named.c_str());
      if (f.fd >= 0) ::close(f.fd);
      f.fd = -1;
    }
    files.clear();
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
      struct stat st{};
      if (::lstat(it->c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) ::unlink(it->c_str());
    }
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) ::rmdir(it->c_str());
    created.clear();
    folders.clear();
  }
};

}  // namespace common
