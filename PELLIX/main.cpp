// K5M, the result grapher.
#include <memory>

#include "PELLIX/grapher_state.h"
#include "PELLIX/pellix.h"
#include "PELLIX/resources.h"
#include "common/record_file.h"
#include "kit/kit.h"
#include "kit/qt/qt_kit.h"

int main() {
  return kit::ExitStatusOf([] {
    const kit::Resources resources = pellix::PellixResources();
    std::unique_ptr<kit::Kit> kit = kit::CreateWindowedKit(resources);
    // The grapher's files (the summary tables) are derived data: not synced.
    common::UnitTable units(kit->RecordEnvironment());
    // The records are large; they live on the heap for the whole run.
    auto state = std::make_unique<pellix::GrapherState>(*kit, units);
    pellix::PELLIX(*state);
  });
}
