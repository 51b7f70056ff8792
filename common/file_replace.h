// The system calls behind a file's new version: new files beside their
// targets, their temporary names, links, renames, syncs and locks. Shared by
// the record files and the commit journal; not for use outside the layer.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "common/file_calls.h"
#include "common/file_calls.h"
#include "common/record_file.h"

namespace common::detail {

/// The folder of a host path ("." for a bare name).
std::string FolderOf(const std::string& path);
/// The last component of a host path.
std::string BaseOf(const std::string& path);

// The functions that change files make their calls through `calls`.

/// Writes all of `data` at `offset`; false with errno set on failure.
bool WriteAll(FileCalls& calls, int fd, const char* data, size_t size, off_t offset);
/// One read at `offset`, retried when interrupted.
ssize_t ReadSome(int fd, char* data, size_t size, off_t offset);
/// Copies the first `length` bytes of `from` to the start of `to`.
bool CopyRange(FileCalls& calls, int from, int to, off_t length);

/// A name beside `target` that no other file of the system uses:
/// ".<name>.<process>-<count>.tmp".
std::string TempName(const std::string& target);
/// True when `name` is exactly the temporary name of a new file for a
/// target named `target_base` (any target when empty): ".<target>.", digits,
/// "-", digits, ".tmp".
bool IsTempName(std::string_view name, std::string_view target_base = {});

/// Takes the exclusive lock of an open file without waiting.
bool TryLock(int fd);
/// True when `name` in the folder `dir` (AT_FDCWD: the working folder, or
/// `name` is a whole path) still names the open file `fd`: nothing removed
/// it or took its place since it was opened.
bool StillNamed(int dir, const char* name, int fd);

/// Removes the named new files in `folder` (of the target named `base`
/// only, when given) that no writer holds any more.
void RemoveStaleTemps(const std::string& folder, const std::string& base);

/// A new, empty file in the folder of `target`, locked by this process
/// while it lives. Where the file system allows, it has no name until it is
/// linked (a kill leaves nothing behind); elsewhere it is created under a
/// temporary name returned in `named`.
int CreateTemp(FileCalls& calls, const std::string& target, std::string& named, mode_t mode = 0600);
/// Gives the unnamed file `fd` the name `name`; never replaces what is there.
bool LinkTemp(FileCalls& calls, int fd, const std::string& name);
bool RenameFile(FileCalls& calls, const std::string& from, const std::string& to);
bool SyncFile(FileCalls& calls, int fd);
/// Makes the names in a folder durable (after a rename or a link).
bool SyncFolder(FileCalls& calls, const std::string& folder);

/// The file a new version of `host` replaces: what a link there points to,
/// else `host` itself.
std::string ReplacedFile(const std::string& host);

/// Gives the new file `fd` the extended attributes of the file `from`, as
/// far as the file system and the process's rights allow.
void CopyAttributes(const std::string& from, int fd);

}  // namespace common::detail
