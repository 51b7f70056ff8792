// PLCROP.DAT, the crop table, read as getdat and as the timing rules read it.
// The first byte of the input picks the crop number (0 included, which the
// table has no record for).
#include <cstdint>

#include "common/record_file.h"
#include "shell/druv_tables.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  vask_fuzz::Drives& drives = vask_fuzz::Drives::Get();
  const int crop = data[0] % 27;  // 0 to 26: one below and one above the table
  drives.Write("C:\\BLENK\\VASK\\DRUV\\PLCROP.DAT", vask_fuzz::AsText(data + 1, size - 1));
  common::UnitTable units(vask_fuzz::Drives::Get().Environment());
  for (shell::EmergenceRead mode : {shell::EmergenceRead::kText, shell::EmergenceRead::kIntegers}) {
    shell::CropRecord record;
    vask_fuzz::Guard([&] {
      shell::OpenCropTable(units, shell::kCropTableUnit, "C:");
      shell::ReadCropRecord(units, shell::kCropTableUnit, crop, mode, record);
      units.Close(shell::kCropTableUnit);
    });
  }
  return 0;
}
