// CNC-80.ANN as the loader reads it into the percentile records.
#include <cstdint>

#include "PELLIX/percentile.h"
#include "tests/fuzz/result_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vask_fuzz::Drives& drives = vask_fuzz::Drives::Get();
  drives.Write("C:\\PROJ\\CNC-80.ANN", vask_fuzz::AsText(data, size));
  auto st = vask_fuzz::ResultSet::State();
  vask_fuzz::Guard([&] {
    pellix::ReadPercentileFile(*st);
    pellix::ReadPercentileFile(*st);
  });
  return 0;
}
