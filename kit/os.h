// Operating-system services on host paths: listings, copies, deletions,
// folders and the start of outside programs. The kit maps the programs'
// Windows-form paths before it calls these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kit::os {

/// Entries of a host folder, sorted by name without regard to case. With
/// `folders` false: files only, those matching `filter` (* and ?). With
/// `folders` true: folders matching `filter`, preceded by "." and "..".
/// Returns false (and no names) when the folder does not exist.
bool ListEntries(const std::string& folder, std::string_view filter, bool folders,
                 std::vector<std::string>& names);

/// Size of a host file in bytes; -1 when it does not exist (0 for a folder).
long long FileSize(const std::string& path);

/// Copies a file, replacing the target. False with the reason in `error`.
bool CopyFile(const std::string& from, const std::string& to, std::string& error);

/// Deletes the files of `folder` whose names match `pattern` (wildcards * and
/// ?), or the one file named when it has none. False when nothing matched or
/// a file could not be deleted.
bool DeleteFiles(const std::string& folder, std::string_view pattern, std::string& error);

/// Makes a folder and any missing parents (an existing folder is no error).
bool MakeFolder(const std::string& path, std::string& error);

/// Removes an empty folder.
bool RemoveFolder(const std::string& path, std::string& error);

/// Splits a command line into words at runs of blanks; a double-quoted part
/// belongs to its word whole, blanks included (the quotes are dropped).
std::vector<std::string> SplitCommandLine(std::string_view command);

/// Starts `argv` in `cwd` without waiting and without a shell; the process
/// is detached (a double fork), so no zombie is left. False with the reason
/// when the program could not be started (missing, not executable).
bool SpawnDetached(const std::vector<std::string>& argv, const std::string& cwd,
                   std::string& error);

}  // namespace kit::os
