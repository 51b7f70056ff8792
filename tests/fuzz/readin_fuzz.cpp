// The scenario loader on a result set with one file replaced by the input:
// the first byte picks the scenario file (0), the concentration (1), mass
// balance (2) or hydrology file (3) of the first compound; the rest of the
// input is that file.
#include <cstdint>
#include <string>

#include "PELLIX/readin.h"
#include "tests/fuzz/result_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  using vask_fuzz::ResultSet;
  const ResultSet& set = ResultSet::Get();
  std::string name;
  switch (data[0] % 4) {
    case 0: name = ResultSet::ScenarioName(); break;
    case 1: name = ResultSet::ConcName(); break;
    case 2: name = ResultSet::MassName(); break;
    default: name = ResultSet::HydroName(); break;
  }
  set.Lay(name, vask_fuzz::AsText(data + 1, size - 1));
  auto st = ResultSet::State();
  vask_fuzz::Guard([&] {
    // Refused or loaded, neither may crash.
    (void)pellix::readin(*st);
    // A second load on the same state, as a change of scenario makes it.
    (void)pellix::readin(*st);
  });
  return 0;
}
