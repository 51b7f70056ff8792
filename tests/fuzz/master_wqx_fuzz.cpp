// MASTER.WQX as the shell's mastrd reads it back.
#include <cstdint>

#include "common/record_file.h"
#include "shell/master_wqx.h"
#include "tests/fuzz/fuzz_support.h"

// Each input is the whole MASTER.WQX. The unit table, MasterData and DruvApplications are made
// fresh for each run, so no state carries from one input to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vask_fuzz::Drives& drives = vask_fuzz::Drives::Get();
  drives.Write("C:\\PROJ\\MASTER.WQX", vask_fuzz::AsText(data, size));
  common::UnitTable units(vask_fuzz::Drives::Get().Environment());
  shell::MasterData master;
  shell::DruvApplications druv;
  vask_fuzz::Guard([&] { shell::mastrd(units, "C:\\PROJ", master, druv); });
  return 0;
}
