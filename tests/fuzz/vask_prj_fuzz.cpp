// VASK.PRJ as ptprj reads it: the projects kept by their VASK folder, the
// crop folders of the current one, and a change of project in dialog 108.
#include <cstdint>

#include "common/record_file.h"
#include "kit/kit.h"
#include "shell/project_select.h"
#include "shell/resources.h"
#include "shell/shell_state.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vask_fuzz::Drives& drives = vask_fuzz::Drives::Get();
  static kit::Kit& kit = [&]() -> kit::Kit& {
    kit::Kit& k = vask_fuzz::HeadlessKit(shell::ShellResources());
    k.WDialogLoad(shell::kProjectDialog);
    // Two projects with crop folders, one without a VASK folder.
    for (const char* f : {"C:\\P\\ONE\\VASK\\Maize", "C:\\P\\ONE\\VASK\\Hops", "C:\\P\\ONE\\VASK\\notes",
                          "C:\\P\\TWO\\VASK\\Vines_late_applns", "C:\\P\\THREE"}) {
      drives.MakeDir(f);
    }
    return k;
  }();
  drives.Write("C:\\BLENK\\VASK\\VASK.PRJ", vask_fuzz::AsText(data, size));

  common::UnitTable units(vask_fuzz::Drives::Get().Environment());
  shell::ShellState state(kit, units);
  state.cdrv.drive = "C:";
  vask_fuzz::Guard([&] {
    shell::ptprj(state);
    const int count = state.import_records.char1.project_count;
    if (count >= 2) {
      // The kit's list answers with the entry the dialog holds; a change to
      // another project goes through the same path as the user's pick.
      state.int01.project_index = count;
      shell::ptcrp(state);
    }
    shell::ProjectListChanged(state, shell::kProjectList);
  });
  return 0;
}
