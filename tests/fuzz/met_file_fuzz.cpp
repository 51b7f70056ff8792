// A met file of the MET folder as the timing rules read it.
#include <cstdint>

#include "common/record_file.h"
#include "shell/met_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vask_fuzz::Drives& drives = vask_fuzz::Drives::Get();
  const char* path = "C:\\BLENK\\VASK\\MET\\R1_CHAT.MET";
  drives.Write(path, vask_fuzz::AsText(data, size));
  common::UnitTable units(vask_fuzz::Drives::Get().Environment());
  shell::MetPrecipitation met;
  vask_fuzz::Guard([&] {
    shell::ReadMetFile(units, 30, path, met);
    // Every stored day is reachable through P without leaving the store.
    float sum = 0;
    for (int y = 0; y <= static_cast<int>(met.years.size()) + 1; ++y) sum += met.P(y, 1) + met.P(y, 366);
    (void)sum;
  });
  return 0;
}
