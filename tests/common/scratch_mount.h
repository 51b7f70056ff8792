// Small real file systems for write-fault tests: a tmpfs of a chosen size in
// a private mount namespace of the test process (it vanishes with the
// process), remounted read-only on request, and read-only bindings of
// existing folders.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/status.h"

namespace vask_test {

/// A private mount namespace for the test process (and the programs it
/// starts). A failure, with the reason, where the process may not have one.
inline common::Status PrivateMounts() {
  if (::unshare(CLONE_NEWNS) != 0)
    return common::Status::Failed(std::string("no private mount namespace: ") + std::strerror(errno));
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return common::Status::Failed(std::string("mounts cannot be made private: ") +
                                  std::strerror(errno));
  return common::Status::Ok();
}

/// Makes an existing folder read-only by binding it on itself read-only.
class ReadOnlyBind {
 public:
  explicit ReadOnlyBind(const std::filesystem::path& folder) : folder_(folder) {
    if (const common::Status status = PrivateMounts(); !status.ok()) {
      why_ = status.message();
      return;
    }
    if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      why_ = std::string("cannot bind the folder: ") + std::strerror(errno);
      return;
    }
    bound_ = true;
    if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      why_ = std::string("cannot make the binding read-only: ") + std::strerror(errno);
    else
      ok_ = true;
  }
  ~ReadOnlyBind() {
    if (bound_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  ReadOnlyBind(const ReadOnlyBind&) = delete;
  ReadOnlyBind& operator=(const ReadOnlyBind&) = delete;

  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }

 private:
  std::filesystem::path folder_;
  bool bound_ = false;
  bool ok_ = false;
  std::string why_;
};

class ScratchMount {
 public:
  /// Mounts a tmpfs of `size` ("64k") on a new folder; ok() is false (with
  /// why()) where the process may not mount.
  ScratchMount(const std::filesystem::path& folder, const std::string& size) : folder_(folder) {
    std::filesystem::create_directories(folder_);
    if (const common::Status status = PrivateMounts(); !status.ok()) {
      why_ = status.message();
      return;
    }
    const std::string options = "size=" + size + ",mode=0755";
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~ScratchMount() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool ok() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::filesystem::path& folder() const { return folder_; }

  /// Makes the whole file system read-only (true) or writable again.
  bool SetReadOnly(bool read_only) {
    const unsigned long flags = MS_REMOUNT | (read_only ? MS_RDONLY : 0);
    return ::mount(nullptr, folder_.c_str(), nullptr, flags, nullptr) == 0;
  }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace vask_test
