// MASTER.WQX as the grapher reads it at start-up: the scenario flags of
// record 6. NOXT.INI and CURDIR.INI are fixed; the project directory holds
// no scenario file, so the start-up ends quietly after the flags.
#include <cstdint>
#include <memory>

#include "PELLIX/grapher_state.h"
#include "PELLIX/pellix.h"
#include "PELLIX/resources.h"
#include "common/record_file.h"
#include "kit/kit.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vask_fuzz::Drives& drives = vask_fuzz::Drives::Get();
  static kit::Kit& kit = [&]() -> kit::Kit& {
    drives.Write("C:\\LUM\\NOXT.INI", "C:\r\nC:\r\n");
    drives.Write("C:\\BLENK\\VASK\\CURDIR.INI", "C:\\PROJ\r\nK5M fuzz version\r\n");
    static const kit::Resources resources = pellix::PellixResources();
    return vask_fuzz::HeadlessKit(resources);
  }();
  drives.Write("C:\\PROJ\\MASTER.WQX", vask_fuzz::AsText(data, size));
  common::UnitTable units(drives.Environment());
  auto st = std::make_unique<pellix::GrapherState>(kit, units);
  vask_fuzz::Guard([&] { pellix::StartUp(*st); });
  return 0;
}
