// Actions of the main window (dialog 101) and of the directory options
// (dialog 102), and the starts of the outside programs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct ShellState;

/// Command-line suffixes after the installation folder.
inline constexpr std::string_view kHunexCommand = "\\progs\\HUNEX.exe";
inline constexpr std::string_view kGrapherCommand = "\\K5M\\K5M.exe";
inline constexpr std::string_view kDruvCommand = "\\DRUV\\DRUV.exe on";
inline constexpr std::string_view kZalpCommand = "\\DRUV\\ZALP.exe";

/// Starts the program whose command line is the installation folder + `suffix`.
void StartProgram(ShellState& state, std::string_view suffix);

/// Files of the project directory that match `filter`, at most `capacity`,
/// each name cut to 25 characters and blank-padded.
std::vector<std::string> ListProjectDir(ShellState& state, std::string_view filter, int capacity);

/// True when the project directory holds a project (a *.wqx file).
bool HoldsProject(ShellState& state);

/// Push button `button` of dialog 101.
void MainWindowButton(ShellState& state, int button);

/// Push button `button` of dialog 102.
void OptionsButton(ShellState& state, int button);

/// Close request of the viewer child window: dialog 102 comes back.
void CloseViewer(ShellState& state);

/// True when the restore keeps a listed file (lower-cased 25-character name).
bool RestoreKeeps(std::string_view lower_name);

}  // namespace shell
