// CURDIR.INI: how the shell tells every program of the system which project
// directory is current.
#pragma once

#include <string>
#include <string_view>

namespace shell {

struct ShellState;

/// Unit number of CURDIR.INI.
inline constexpr int kCurdirUnit = 21;

/// CURDIR.INI path in the installation folder.
std::string CurdirPath(const ShellState& state);

/// The journal of the shell's multi-file commits (the import, the scenario
/// register) in the installation folder.
std::string CommitJournalPath(const ShellState& state);

/// The CURDIR.INI rewrite: the existing file gets the first 120 characters of
/// the project directory and the 35-character version text, nothing else.
/// A missing file is fatal (the installation provides it).
void RewriteCurdir(ShellState& state);

/// Writes the two records into the file already open on kCurdirUnit and closes it.
void WriteCurdirRecords(ShellState& state);

}  // namespace shell
