// The frame that every period graph (views 7 to 13) shares: page layout,
// text settings, scales, titles and key, in the order the graphs draw them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PELLIX/view_common.h"
#include "PELLIX/view_store.h"

namespace kit {
class Graphics;
}

namespace pellix {

struct GrapherState;

/// x range of the period bar graphs of views 9 to 13: one bar per period row.
inline constexpr float kPeriodXFrom = 75.0f;
inline constexpr float kPeriodXTo = 94.0f;

/// One data set of a bar graph: its key name, its two colours and its values.
struct BarSet {
  std::string key;
  int colour1 = 0;
  int colour2 = 0;
  PeriodColumn values{};
};

/// The period year numbers, peryear(1) to peryear(20), as x tick positions.
std::vector<float> PeriodTickPositions(const GrapherState& st);
/// The positions that fall inside [from, to]; those outside are left out.
std::vector<float> TicksInRange(const std::vector<float>& positions, float from, float to);
/// Top of a y range from its largest value: 0 gives 1.
float RangeTop(float largest);

/// F4: a stacked bar graph of the sets, with fill style 4 and outline 223.
void FrameGraphSetup(kit::Graphics& gr, const std::vector<BarSet>& sets);
/// F5: the outer area (cleared) and the version-text line below the graph area.
void FrameVersionLine(const GrapherState& st, kit::Graphics& gr);
/// F6: outline fonts, font 1, proportional spacing.
void FrameFont(kit::Graphics& gr);
/// F7: the graph area (0.1, 0.075, 0.9, 0.925), cleared, colour 223, framed.
void FrameGraphArea(kit::Graphics& gr);
/// F10: axes, the bottom x scale, the x tick positions and the x title. All
/// the given positions are passed; the kit leaves out those outside the range.
void FrameXScale(kit::Graphics& gr, const std::vector<float>& positions, std::string_view xtitle);
/// F12 and F13: the title (when there is one) at `size`, the subtitle in colour 159.
void FrameTitles(kit::Graphics& gr, const std::optional<std::string>& title, float size,
                 std::string_view subtitle);

}  // namespace pellix
