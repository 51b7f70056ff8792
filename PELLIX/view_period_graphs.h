// The mass-balance graphs (views 10 and 9) and the hydrology graphs (views
// 11 and 13): one bar per period row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "PELLIX/graph_frame.h"

namespace kit {
class Graphics;
}

namespace pellix {

struct GrapherState;

/// Everything a stacked mass-balance graph shows.
struct MassBalanceGraph {
  std::vector<BarSet> sets;  ///< in stacking order, set 1 at the bottom
  PeriodColumn totals{};     ///< sum of the sets per period
  float ymax = 0;            ///< largest total
  float y_to = 1;            ///< top of the y range (1 when ymax is 0)
  std::vector<float> xpositions;  ///< the given x tick positions
  std::vector<float> xticks;      ///< those inside the x range
  std::string xtitle, ytitle;
  std::optional<std::string> title;
  std::string subtitle;
};

/// Everything a hydrology graph shows: the water balance below, precipitation above.
struct HydrologyGraph {
  std::vector<BarSet> sets;  ///< leachate, evapotranspiration, runoff (mm)
  PeriodColumn totals{};
  float ymax = 0, y_to = 1;
  std::vector<float> xpositions, xticks;
  std::optional<std::string> title;
  std::string subtitle;
  BarSet precipitation;      ///< the upper panel (mm)
  float pmax = 0, p_to = 1;
};

/// View 10: the mass balance of the selected compound at the bottom of the soil core.
MassBalanceGraph PreparePgms1(GrapherState& st);
/// View 9: the same at 1 m.
MassBalanceGraph PreparePgms2(GrapherState& st);
/// Draws a mass-balance graph page on the device in use.
void DrawMassBalanceGraph(GrapherState& st, kit::Graphics& gr, const MassBalanceGraph& g);

/// View 11: the hydrology with the leachate at 1 m.
HydrologyGraph PreparePghyd1(const GrapherState& st);
/// View 13: the hydrology with the leachate at the bottom of the soil core.
HydrologyGraph PreparePghyd2(const GrapherState& st);
/// Draws a hydrology graph page on the device in use.
void DrawHydrologyGraph(GrapherState& st, kit::Graphics& gr, const HydrologyGraph& g);

}  // namespace pellix
