// SCEN.DAT and LAY-ALL.DAT as getdat reads them (the scenario records name
// their soil layers), and the selected years as the timing rules read them.
// Input: SCEN.DAT, a line "@@", LAY-ALL.DAT.
#include <array>
#include <cstdint>
#include <string>

#include "common/record_file.h"
#include "shell/druv_tables.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vask_fuzz::Drives& drives = vask_fuzz::Drives::Get();
  static const bool crops = [&] {
    // A crop table of 25 blank records, so that getdat goes on to the scenarios.
    drives.Write("C:\\BLENK\\VASK\\DRUV\\PLCROP.DAT",
                 std::string(static_cast<size_t>(shell::kCropRecordLength) * 25, ' '));
    return true;
  }();
  (void)crops;
  const auto parts = vask_fuzz::SplitParts(vask_fuzz::AsText(data, size), 2);
  drives.Write("C:\\BLENK\\VASK\\DRUV\\SCEN.DAT", parts[0]);
  drives.Write("C:\\BLENK\\VASK\\DRUV\\LAY-ALL.DAT", parts[1]);
  common::UnitTable units(vask_fuzz::Drives::Get().Environment());
  shell::DruvTables tables;
  vask_fuzz::Guard([&] { shell::getdat(units, "C:", 1, tables); });
  vask_fuzz::Guard([&] {
    shell::OpenScenarioTable(units, shell::kScenarioTableUnit, "C:");
    for (int s = 1; s <= shell::kScenarios; ++s) {
      std::array<int32_t, shell::kSelectedYears> years{};
      shell::ReadScenarioYears(units, shell::kScenarioTableUnit, s, years);
    }
    units.Close(shell::kScenarioTableUnit);
  });
  return 0;
}
