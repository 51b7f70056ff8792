// NOXT, the project shell.
#include "common/record_file.h"
#include "kit/kit.h"
#include "kit/qt/qt_kit.h"
#include "shell/resources.h"
#include "shell/shell_state.h"
#include "shell/torven.h"

int main() {
  return kit::ExitStatusOf([] {
    std::unique_ptr<kit::Kit> kit = kit::CreateWindowedKit(shell::ShellResources());
    common::UnitEnvironment files = kit->RecordEnvironment();
    files.sync = true;  // the shell's files are the user's data: on the disk before they replace the old
    common::UnitTable units(files);
    shell::ShellState state(*kit, units);
    shell::torven(state);
  });
}
