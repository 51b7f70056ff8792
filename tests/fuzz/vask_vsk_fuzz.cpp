// VASK.VSK of a crop folder as the import reads it.
#include <cstdint>

#include "common/record_file.h"
#include "shell/import.h"
#include "tests/fuzz/fuzz_support.h"

// Writes the whole input as the VASK.VSK of one crop folder and reads it back; the method it read
// goes to MethodCode only when the read succeeds, and both calls run inside Guard.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vask_fuzz::Drives& drives = vask_fuzz::Drives::Get();
  const char* path = "C:\\P\\ONE\\VASK\\Maize\\VASK.VSK";
  drives.Write(path, vask_fuzz::AsText(data, size));
  common::UnitTable units(vask_fuzz::Drives::Get().Environment());
  shell::VskFile vsk;
  vask_fuzz::Guard([&] {
    if (shell::ReadVsk(units, path, vsk).ok()) shell::MethodCode(vsk.method);
  });
  return 0;
}
