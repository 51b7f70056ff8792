// The timing rules' day search itself, in memory: one selected scenario with
// a window, count and interval inside what an import accepts (day 0 to 366,
// windows over the year's end and up to a year long, 1 to 9 applications,
// intervals 0 to 365), any emergence day, and twenty years of weather made
// from the rest of the input (amounts from drizzle to showers, days without
// rain, negative and not-a-number days). The search must end quickly
// whatever the weather, and every application day it records must be a day
// of a year.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "shell/intmet.h"
#include "shell/met_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr float kAmounts[16] = {0.0f,  0.0f,   0.0f, 0.0027f, 0.002f, 0.05f, 0.1f,  0.19f,
                                0.2f,  0.25f,  0.3f, 0.5f,    1.0f,   1.5f,  -0.3f, NAN};

uint32_t Take(const uint8_t*& data, size_t& size, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    value = value << 8 | (size > 0 ? *data : 0);
    if (size > 0) ++data, --size;
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int32_t n = 1 + static_cast<int32_t>(Take(data, size, 1) % 9);
  const int32_t first = static_cast<int32_t>(Take(data, size, 2) % 367);
  const int32_t latest = std::min(first + 365, 730);
  int32_t last = static_cast<int32_t>(Take(data, size, 2) % static_cast<uint32_t>(latest + 1));
  if (last <= first) last += 365;  // a window over the year's end, as the import raises it
  const int32_t interval = static_cast<int32_t>(Take(data, size, 2) % 366);
  const int32_t emergence = 1 + static_cast<int32_t>(Take(data, size, 2) % 365);
  const auto s = static_cast<size_t>(Take(data, size, 1) % 4);

  // Weather: the rest of the input, a day per half byte, over and over.
  shell::MetPrecipitation met;
  long at = 0;
  for (int y = 1; y <= 20; ++y) {
    const int length = (1974 + y) % 4 == 0 ? 366 : 365;
    for (int d = 1; d <= length; ++d, ++at) {
      float rain = 0.0f;
      if (size > 0) {
        const uint8_t byte = data[static_cast<size_t>(at / 2) % size];
        rain = kAmounts[at % 2 == 0 ? byte & 15 : byte >> 4];
      }
      shell::AddMetRecord(met, d == length ? 12 : 1, d == length ? 31 : 1, rain);
    }
  }

  shell::TimingRecords records;
  records.i1scen[s] = 1;
  records.i1prop = n;
  records.int01[s] = {first, last, interval};
  shell::TimingTables tables;
  tables.emergence_day[s] = emergence;  // day numbers in January stand for any day
  tables.emergence_month[s] = 1;
  std::array<const shell::MetPrecipitation*, shell::kTimingScenarios> met_of{};
  met_of[s] = &met;
  const common::Status result = shell::RunTimingRules(tables, met_of, records, nullptr);
  if (result.ok()) {
    // Twenty years of n applications; a wrapped day of a leap year after a
    // wrapped window start may be day 367 at most.
    for (int c = 0; c < 20 * n; ++c) {
      const int32_t day = records.jd[s][static_cast<size_t>(c)];
      if (day < 1 || day > 367) std::abort();
    }
  }
  return 0;
}
