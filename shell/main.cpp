// NOXT, the project shell.
#include "common/record_file.h"
#include "kit/kit.h"
#include "shell/resources.h"
#include "shell/shell_state.h"
#include "shell/torven.h"

int main() {
  std::unique_ptr<kit::Kit> kit = kit::CreateKit(shell::ShellResources());
  common::UnitTable units;
  units.SetSync(true);  // the shell's files are the user's data: on the disk before they replace the old
  shell::ShellState state(*kit, units);
  shell::torven(state);
}
