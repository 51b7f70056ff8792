/*
 * Builds the CURDIR.INI and commit-journal paths in the installation folder and rewrites
 * CURDIR.INI with the project directory and version. RewriteCurdir opens the existing file on
 * kCurdirUnit. WriteCurdirRecords then writes both through the layout and closes the unit, so it
 * needs that unit already open.
 */
#include "shell/curdir.h"

#include "common/install_layouts.h"
#include "common/record_file.h"
#include "shell/shell_state.h"

namespace shell {

std::string CurdirPath(const ShellState& state) { return InstallPath(state, "\\CURDIR.INI"); }

std::string CommitJournalPath(const ShellState& state) {
  return InstallPath(state, "\\" + std::string(common::kCommitJournalName));
}

void WriteCurdirRecords(ShellState& state) {
  common::OutList out;
  out << state.cdrv.project_dir << state.version;
  state.units.Write(kCurdirUnit, common::LayoutsOf<common::CurdirLayouts>().directory_and_version, out);
  state.units.Close(kCurdirUnit);
}

void RewriteCurdir(ShellState& state) {
  state.units.Open(kCurdirUnit, CurdirPath(state), common::OpenMode::kMustExist);
  WriteCurdirRecords(state);
}

}  // namespace shell
