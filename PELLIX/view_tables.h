// The table views: concentration (1, 2), mass balance (3, 4), hydrology (5)
// and the 80th-percentile tables (6).
#pragma once

#include <array>
#include <cstdint>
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

/// One column of a period table: its head, its edit format, its 20 values.
struct TableColumn {
  std::string head;
  std::string format;
  PeriodColumn values{};
};

/// Everything a period table page (views 1 to 5) shows.
struct PeriodTable {
  std::optional<std::string> title;
  std::string subtitle;
  bool size_before_title = false;   ///< views 3 and 4 set size 1 by 1 before the title
  std::vector<int> set_colours;     ///< second colour of each styled data set
  int style_density = 1;            ///< the middle style value of every set
  Rect area;                        ///< the table rectangle
  int head_width = 0;               ///< width of each column head text
  float value_width = 1, value_height = 1;
  /// Set before the values: 'C' centred (view 3), 'O' upright texts (view 4), 0 nothing.
  char value_setting = 0;
  std::vector<TableColumn> columns;
  /// Views 2 and 4: a period column and a year column parted by a vertical line.
  bool period_column = false;
  /// Views 3 and 5 show the period label in their one label column, views 1
  /// and 2 (and view 4's second column) the year label.
  bool year_in_label_column = false;
  /// Views 3 and 5 move to (X1 - 0.12, Y1) before the rows, drawing nothing.
  bool move_before_rows = false;
  /// Views 1, 2 and 5 move to (X1, Y1) once more after each row rectangle.
  bool move_after_rect = false;
  /// Row labels in table order: row 1 (top) is period 1.
  std::array<std::string, 20> perlabel, yearlabel;
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  ///< table corners on the page
  float label_left = 0;                  ///< left edge L of the label columns
  /// The nested row rectangles, r = 1 (bottom row) to 20, and the header box.
  std::array<Rect, 20> row_boxes{};
  Rect head_box;
};

/// View 1: concentration, mass and leachate at the bottom of the soil core.
PeriodTable PrepareCn20_1(GrapherState& st, int iperiod);
/// View 2: the same at 1 m.
PeriodTable PrepareCn20_2(GrapherState& st, int iperiod);
/// View 3: the mass balance at the bottom of the soil core with the change
/// of the remaining mass from the row above.
PeriodTable PrepareMs20_1(GrapherState& st, int iperiod);
/// View 4: the mass balance at 1 m.
PeriodTable PrepareMs20_2(GrapherState& st, int iperiod);
/// View 5: the hydrology of the scenario in mm (erosion in kg/ha).
PeriodTable PrepareHy20_1(GrapherState& st, int iperiod);
/// Draws a period table page on the device in use.
void DrawPeriodTable(GrapherState& st, kit::Graphics& gr, const PeriodTable& t);

/// One stacked table of view 6 (one compound).
struct PercentileTable {
  int compound = 0;
  std::vector<std::string> row_labels;  ///< 25 characters each
  std::vector<std::int32_t> periods;
  std::array<std::vector<float>, 3> columns;
  Rect area;
};

/// Everything view 6 shows.
struct PercentilePage {
  std::optional<std::string> title;
  std::optional<std::string> subtitle;  ///< only with a title
  int nrows = 0;                        ///< percentile records shown
  std::vector<PercentileTable> tables;  ///< one per compound of the scenario
};

/// View 6: the 80th-percentile tables of the percentile file.
PercentilePage PrepareC70(const GrapherState& st);
/// Draws view 6 on the device in use.
void DrawC70(GrapherState& st, kit::Graphics& gr, const PercentilePage& p);

}  // namespace pellix
