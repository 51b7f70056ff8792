// The seasonal loading graph (view 18): the parent's daily loss in runoff
// and sediment over the seasonal window, with a red bar on marked days.
#pragma once

#include <vector>

namespace kit {
class Graphics;
class Kit;
}

namespace pellix {

struct GrapherState;

/// Everything view 18 shows.
struct SeasonGraph {
  int first = 0;               ///< S: first day record of the window
  int length = 0;              ///< N: days of the window
  std::vector<float> load;     ///< LOAD(j) = dayrec(5) + dayrec(4) of day S + j - 1
  float ymax = 0;              ///< 1.1 times the largest load
  float y_to = 1;              ///< top of the y range (1 when ymax is 0)
  std::vector<float> marks;    ///< dayrec(10) of each day of the window
  std::vector<int> bar_days;   ///< days with a red bar (mark not 0, not NaN)
};

/// The loads, the y range and the marked days of the seasonal window.
SeasonGraph PrepareSeason(const GrapherState& st);
/// Draws view 18 on the device in use; writes the lines "I" and "DLY10" of
/// every day to the debug file of `debug` (none when null).
void DrawSeason(GrapherState& st, kit::Graphics& gr, kit::Kit* debug, const SeasonGraph& g);

}  // namespace pellix
