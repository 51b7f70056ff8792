// SCENNUM.DAT and SCENMAN.DAT as the scenario manager reads them when it
// fills its grid, and the maintenance that rewrites the register (no row is
// marked "Delete" here, so no folder is removed). Input: SCENNUM.DAT, a line
// "@@", SCENMAN.DAT.
#include <cstdint>

#include "common/record_file.h"
#include "kit/kit.h"
#include "shell/resources.h"
#include "shell/scenario_manager.h"
#include "shell/shell_state.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vask_fuzz::Drives& drives = vask_fuzz::Drives::Get();
  static kit::Kit& kit = [&]() -> kit::Kit& {
    kit::Kit& k = vask_fuzz::HeadlessKit(shell::ShellResources());
    k.WDialogLoad(shell::kScenarioDialog);
    return k;
  }();
  const auto parts = vask_fuzz::SplitParts(vask_fuzz::AsText(data, size), 2);
  drives.Write("C:\\BLENK\\VASK\\SCENNUM.DAT", parts[0]);
  drives.Write("C:\\BLENK\\VASK\\SCENMAN.DAT", parts[1]);
  drives.Remove("C:\\BLENK\\VASK\\SCENTMP.DAT");
  common::UnitTable units(vask_fuzz::Drives::Get().Environment());
  shell::ShellState state(kit, units);
  state.cdrv.drive = "C:";
  vask_fuzz::Guard([&] {
    shell::putscn(state);
    shell::mntscn(state);
  });
  return 0;
}
