/*
 * Small helpers over the shell state: the "Unset" test, the project-directory field of the main
 * dialog, and paths in the installation folder.
 */
#include "shell/shell_state.h"

#include "common/blank_padded.h"
#include "shell/resources.h"

namespace shell {

bool IsUnset(std::string_view project_dir) {
  return common::CompareBlankPadded(project_dir, kUnset) == 0;
}

void PutProjectDir(ShellState& state, std::string_view project_dir) {
  state.kit.WDialogPutString(kMainProjectDir, common::Trimmed(project_dir));
}

// Drive "C:" with suffix "\SCENNUM.DAT" gives "C:\BLENK\VASK\SCENNUM.DAT"; an empty suffix gives
// the folder itself.
std::string InstallPath(const ShellState& state, std::string_view suffix) {
  std::string path = state.cdrv.drive;
  path += "\\BLENK\\VASK";
  path += suffix;
  return path;
}

}  // namespace shell
