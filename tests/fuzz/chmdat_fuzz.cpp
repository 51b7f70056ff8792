// CHMNUM.DAT and CHMDAT.DAT as the chemical lookup reads them: putchm finds
// the name, getchm reads the record it found (or the one an earlier lookup
// left). Input: CHMNUM.DAT, a line "@@", CHMDAT.DAT. The name looked up is
// the first 20 columns of CHMDAT.DAT, so that the lookup often finds it.
#include <cstdint>
#include <string>

#include "common/blank_padded.h"
#include "common/record_file.h"
#include "shell/chemical.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vask_fuzz::Drives& drives = vask_fuzz::Drives::Get();
  const auto parts = vask_fuzz::SplitParts(vask_fuzz::AsText(data, size), 2);
  drives.Write("C:\\BLENK\\VASK\\DRUV\\CHMNUM.DAT", parts[0]);
  drives.Write("C:\\BLENK\\VASK\\DRUV\\CHMDAT.DAT", parts[1]);
  common::UnitTable units(vask_fuzz::Drives::Get().Environment());
  shell::ChemicalLookup lookup;
  lookup.name = common::BlankPadded(parts[1].substr(0, 20), 20);
  shell::ChemicalRecord chemical;
  vask_fuzz::Guard([&] { shell::putchm(units, "C:", lookup); });
  vask_fuzz::Guard([&] { shell::getchm(units, "C:", lookup, chemical); });
  return 0;
}
