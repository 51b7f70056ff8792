// Mapping of the programs' Windows-form paths onto the host file system.
//
// - "X:\a\b" is <drives>/X/a/b: the drive letter names a folder under the
//   drives folder. "\a\b" (no drive) is on drive C. Other paths are relative
//   to the working directory.
// - Each component is matched without regard to letter case against what
//   exists; a component that does not exist (and everything after it) is used
//   as spelled, so a new file or folder is created as the program spells it.
// - "." is skipped, ".." goes up one level but never above the drive folder.
// - Forward slashes count as separators too; trailing blanks are ignored.
// - A path that begins with "/" is a host path and is used as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kit {

/// Maps `path` to a host path. `drives` is the drives folder and `cwd` the
/// working directory (both host paths).
std::string MapWindowsPath(std::string_view path, std::string_view drives, std::string_view cwd);

/// The drive form of a host path under the drives folder ("/d/C/x" -> "C:\x"),
/// or the host path itself when it lies elsewhere.
std::string DriveFormOf(std::string_view host, std::string_view drives);

/// True when `name` matches the wildcard pattern (* and ?, letter case
/// ignored; "*.*" and "" match every name).
bool WildcardMatch(std::string_view pattern, std::string_view name);

/// Orders names without regard to letter case (ties by the bytes).
bool NameLess(std::string_view a, std::string_view b);

/// True when the last component of a Windows-form or host path has a dot.
bool HasExtension(std::string_view path);

/// `name` inside the folder `base` (Windows form, one separator between;
/// trailing blanks of `base` dropped).
std::string JoinPath(std::string_view base, std::string_view name);

/// Splits a Windows-form path into its folder (with its last separator, or
/// the drive and a backslash for "C:name") and its last component.
void SplitLast(std::string_view path, std::string& folder, std::string& name);

/// The name patterns of a file-dialog filter text: descriptions and pattern
/// lists alternate between bars, and a list separates its patterns with
/// semicolons ("Summary Tables |*.TAB|" gives {"*.TAB"}). Blanks around a
/// pattern are dropped, and so are empty patterns.
std::vector<std::string> FilterPatterns(std::string_view filter);

/// The extension of a filter's first pattern ("Text |*.WMF|" gives ".WMF"):
/// "" when it has none or the extension holds a wildcard.
std::string FilterExtension(std::string_view filter);

}  // namespace kit
