// K5M, the result grapher.
#include <memory>

#include "PELLIX/grapher_state.h"
#include "PELLIX/pellix.h"
#include "PELLIX/resources.h"
#include "kit/kit.h"

int main() {
  const kit::Resources resources = pellix::PellixResources();
  std::unique_ptr<kit::Kit> kit = kit::CreateKit(resources);
  // The records are large; they live on the heap for the whole run.
  auto state = std::make_unique<pellix::GrapherState>();
  state->kit = kit.get();
  pellix::PELLIX(*state);
}
