// Program-wide records of the result grapher.
#pragma once

namespace pellix {

/// Everything the grapher keeps for the life of the process.
struct GrapherState {
};

}  // namespace pellix
