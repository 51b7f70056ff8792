// The daily series pages (views 14 to 17): small bar panels of one month
// slot each, 31 bar positions, one per day.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "PELLIX/view_common.h"

namespace kit {
class Graphics;
}

namespace pellix {

struct GrapherState;

/// One panel: which bars it shows, where, and how its scales are drawn.
struct DailyPanel {
  int slot = 0;     ///< month slot of `monday` (0: the view's own series)
  int element = 0;  ///< element of the day values shown
  int days = 31;    ///< bars with values; the rest are 0
  Rect rect;
  std::array<float, 31> bars{};
  std::string ylabel;          ///< left y title ("" none)
  bool ylabel_pos = false;     ///< sets the y title position without a title
  bool xlabel = false;         ///< "Day" below the panel
  std::string xscale;          ///< "NT" or " T"
  std::string yscale;          ///< "NT" or "T"
  bool right_scale = false;    ///< y scale on the right
  int axis_colour = 223;
};

/// A group of panels drawn with one plot style and one y range.
struct DailyGroup {
  float m = 0;                  ///< the largest value (times 2.1 in view 15)
  float top = 0;                ///< T from the view's rule
  float y_from = 0, y_to = 0;   ///< the y range passed for the plots
  std::array<float, 6> yticks{};
  int colour = 32;              ///< first colour of the bars
  bool hanging = false;         ///< drawn over the first group's panels
  std::vector<DailyPanel> panels;
};

/// Everything a daily page shows.
struct DailyView {
  std::vector<DailyGroup> groups;
};

/// View 14: precipitation of twelve month slots.
DailyView PreparePgprcp(const GrapherState& st);
/// View 15: runoff standing, precipitation hanging, twelve months.
DailyView PreparePgrunf(const GrapherState& st);
/// View 16: sediment loss of twelve months.
DailyView PreparePgsedl(const GrapherState& st);
/// View 17: precipitation, runoff, erosion and flux of the first 31 days.
DailyView PreparePgevnt(const GrapherState& st);
/// Draws a daily page on the device in use.
void DrawDailyView(GrapherState& st, kit::Graphics& gr, const DailyView& v);

}  // namespace pellix
