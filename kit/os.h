// Operating-system services on host paths: listings, copies, deletions,
// folders and the start of outside programs. The kit maps the programs'
// Windows-form paths before it calls these.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace kit::os {

/// Entries of a host folder, sorted by name without regard to case. With
/// `folders` false: files only, those matching `filter` (* and ?). With
/// `folders` true: folders matching `filter`, preceded by "." and "..".
/// Returns false (and no names) when the folder does not exist.
bool ListEntries(const std::string& folder, std::string_view filter, bool folders,
                 std::vector<std::string>& names);

/// Size of a host file in bytes; -1 when it does not exist (0 for a folder).
long long FileSize(const std::string& path);

/// Copies a file, replacing the target (into it when it is a folder). A
/// failure names the reason and the file: a missing source, or the system's
/// reason the copy failed.
common::Status CopyFile(const std::string& from, const std::string& to);

/// Deletes the files of `folder` whose names match `pattern` (wildcards * and
/// ?), or the one file named when it has none; a pattern that matches no file
/// is no failure. A failure names the file that is missing or could not be
/// deleted (the first such file of a pattern; the others are still deleted),
/// or the missing folder of a pattern.
common::Status DeleteFiles(const std::string& folder, std::string_view pattern);

/// Makes a folder and any missing parents (an existing folder is no error).
/// A failure gives the system's reason and the folder.
common::Status MakeFolder(const std::string& path);

/// Removes an empty folder. A failure names the folder: missing, or the
/// system's reason it was not removed.
common::Status RemoveFolder(const std::string& path);

/// Writes `bytes` as the whole content of the host file `path`: written
/// beside it and renamed over it, so a failure leaves the old file (or
/// none) as it was and no part of the new one. A file without write
/// permission is never replaced. A failure gives the reason in plain words:
/// "the folder does not exist", "the folder is read-only", "the file is
/// read-only", "the disk is full", "a folder of that name is in the way", ...
common::Status ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

/// Splits a command line into words at runs of blanks; a double-quoted part
/// belongs to its word whole, blanks included (the quotes are dropped).
std::vector<std::string> SplitCommandLine(std::string_view command);

/// The environment of a started program, from the starter's `parent` entries
/// (NAME=VALUE): a started program must not take over the starter's headless
/// script and log, so it gets the ones named for children
/// (VASK_KIT_CHILD_SCRIPT and VASK_KIT_CHILD_LOG, renamed VASK_KIT_SCRIPT and
/// VASK_KIT_LOG) or none, and a program it starts in turn gets none. Every
/// other entry is kept as it is, in its place.
std::vector<std::string> ChildEnvironment(std::span<const std::string_view> parent);

/// Starts `argv` in `cwd` without waiting and without a shell; the process
/// is detached (a double fork), so no zombie is left. A failure gives the
/// reason when the program could not be started (an empty command line, a
/// working directory or program that is missing or not executable), in
/// plain words ("the program does not exist").
common::Status SpawnDetached(const std::vector<std::string>& argv, const std::string& cwd);

}  // namespace kit::os
