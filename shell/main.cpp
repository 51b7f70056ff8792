// NOXT, the project shell.
#include "common/record_file.h"
#include "kit/kit.h"
#include "shell/resources.h"
#include "shell/shell_state.h"
#include "shell/torven.h"

int main() {
  std::unique_ptr<kit::Kit> kit = kit::CreateKit(shell::ShellResources());
  common::UnitEnvironment files = kit->RecordEnvironment();
  files.sync = true;  // the shell's files are the user's data: on the disk before they replace the old
  common::UnitTable units(files);
  shell::ShellState state(*kit, units);
  try {
    shell::torven(state);
  } catch (const common::FatalEnd&) {
    // The kit's fatal handler ends the program itself; this is the end of
    // one that returned.
    return common::kFatalExitStatus;
  }
}
