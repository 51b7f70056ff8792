// The concentration bar graphs (views 8 and 7) and the 80th-percentile
// comparison on a logarithmic axis (view 12).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "PELLIX/view_common.h"
#include "PELLIX/view_store.h"

namespace kit {
class Graphics;
}

namespace pellix {

struct GrapherState;

/// Everything a concentration bar graph (view 7 or 8) shows.
struct ConcentrationGraph {
  PeriodColumn bars{};
  float ymax = 0, y_to = 1;
  std::vector<float> xpositions;  ///< the given x tick positions
  std::vector<float> xticks;      ///< those inside the x range 1 to 20
  bool font_in_frame = true;      ///< view 8 sets only the character set in the frame
  float title_size = 1.5f;
  std::optional<std::string> title;
  std::string subtitle;
  std::string key;                ///< the trimmed scenario label
};

/// A key entry of view 12: data set and its place.
struct KeyEntry {
  int set = 0;
  float x = 0, y = 0;
  std::string text;
  bool operator==(const KeyEntry&) const = default;
};

/// Everything view 12 shows.
struct PercentileGraph {
  int nrec = 0;             ///< percentile records shown (groups of bars)
  int nsets = 0;            ///< compounds of the scenario shown (bar sets)
  float sum = 0;            ///< S: the three compounds' largest concentrations added
  float ytop = 0;           ///< top of the axis as computed
  float lower = 0;          ///< the new lower bound, carried to the next drawing
  /// The range drawn: the computed one, or a fallback when it cannot be drawn.
  float x_from = 1, x_to = 1, y_from = 0, y_to = 0;
  bool fallback = false;    ///< no usable range: the frame is drawn without bars
  std::vector<std::vector<float>> sets;  ///< bars per compound, raised to the axis foot
  std::vector<std::string> codes;        ///< the x text of each group
  std::vector<KeyEntry> keys;
  std::optional<std::string> title;
  std::string subtitle;
};

/// View 8: concentration at the bottom of the soil core per period.
ConcentrationGraph PreparePgann1(GrapherState& st);
/// View 7: the same at 1 m.
ConcentrationGraph PreparePgann2(GrapherState& st);
/// Draws view 7 or 8 on the device in use.
void DrawConcentrationGraph(GrapherState& st, kit::Graphics& gr, const ConcentrationGraph& g);

/// View 12: sets the carried-over lower bound of the logarithmic axis.
PercentileGraph PreparePgann3(GrapherState& st);
/// Draws view 12 on the device in use and restores linear scaling.
void DrawPercentileGraph(GrapherState& st, kit::Graphics& gr, const PercentileGraph& g);

}  // namespace pellix
