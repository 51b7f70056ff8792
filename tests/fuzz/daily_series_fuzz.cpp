// The daily series file as the loader reads it, and the seasonal window set
// from it. The first byte picks the compound count (1 to 3) and the start
// month (the demo's May for most values, any month for the rest); the rest
// of the input is the file.
#include <cstdint>

#include "PELLIX/daily_series.h"
#include "tests/fuzz/result_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  using vask_fuzz::ResultSet;
  vask_fuzz::Drives& drives = vask_fuzz::Drives::Get();
  drives.Write("C:\\PROJ\\" + ResultSet::DailyName(), vask_fuzz::AsText(data + 1, size - 1));
  auto st = ResultSet::State();
  st->intc.nchem = 1 + data[0] % 3;
  st->startyear = 1975;
  st->startmonth = data[0] < 192 ? 5 : 1 + data[0] % 12;
  common::AssignBlankPadded(st->resfile(1), ResultSet::ConcName());
  vask_fuzz::Guard([&] { pellix::ReadDailySeries(*st); });
  return 0;
}
