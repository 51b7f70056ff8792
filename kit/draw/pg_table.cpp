// Presentation graphics: the table graph type "T". One data set is one
// column, one value one row; the table fills the plot area, columns of equal
// width, rows of equal height, each column filled top row first.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/record_format.h"
#include "kit/draw/graphics.h"
#include "kit/draw/graphics_state.h"

namespace kit {

namespace {

// The first item of a layout that writes a value (inside groups too).
const common::EditItem* FirstDataItem(const std::vector<common::EditItem>& items) {
  for (const common::EditItem& item : items) {
    if (item.IsData()) return &item;
    if (item.kind == common::EditItem::Kind::kGroup) {
      if (const common::EditItem* inner = FirstDataItem(item.group)) return inner;
    }
  }
  return nullptr;
}

// One real written through an edit item, as the record layer writes it.
std::string WriteCell(float v, const common::EditItem& item) {
  std::string out;
  using Kind = common::EditItem::Kind;
  switch (item.kind) {
    case Kind::kFixed:
      common::WriteFixed(out, v, item.width, item.decimals);
      break;
    case Kind::kExponent:
      common::WriteExponent(out, v, item.width, item.decimals);
      break;
    case Kind::kInteger:
      common::WriteInteger(out, static_cast<std::int32_t>(std::lround(v)), item.width,
                           item.min_digits);
      break;
    default:
      common::WriteGeneral(out, v, item.width, item.decimals);
      break;
  }
  return out;
}

struct TableGeometry {
  double x1, y2, column_width, row_height;
};

TableGeometry Geometry(const Graphics::State& s) {
  int cols = std::max(s.nsets, 1);
  int rows = std::max(s.nvalues, 1);
  return {s.plot.x1, s.plot.y2, s.plot.width() / cols, s.plot.height() / rows};
}

std::size_t CountOf(std::span<const std::string> texts, int n) {
  return n < 0 ? texts.size() : std::min(texts.size(), static_cast<std::size_t>(n));
}

std::string_view Entry(std::span<const std::string> texts, std::size_t i, int width) {
  std::string_view t = texts[i];
  if (width > 0 && t.size() > static_cast<std::size_t>(width)) t = t.substr(0, width);
  return Trim(t);
}

}  // namespace

void Graphics::ipgxtexttop(std::span<const std::string> texts, int n, int width) {
  State& s = *s_;
  std::size_t count = CountOf(texts, n);
  if (s.graph_type != 'T') {
    // Other graphs: one text above each x position.
    double y = s.plot.y2 + 0.7 * s.CharHeight();
    for (std::size_t i = 0; i < count; ++i)
      s.Emit(s.MakeText({s.MapX(s.ValueX(static_cast<int>(i) + 1)), y}, Entry(texts, i, width),
                        'C', 0));
    return;
  }
  TableGeometry g = Geometry(s);
  double band = kTableHeadBand * s.area.height();
  count = std::min(count, static_cast<std::size_t>(std::max(s.nsets, 0)));
  // A head wider than its column is made smaller, clear of the rules, and
  // the other heads of the row with it: one size for the row.
  std::vector<TextPrim> heads;
  double height = s.CharHeight();
  for (std::size_t c = 0; c < count; ++c) {
    double left = g.x1 + static_cast<double>(c) * g.column_width;
    TextPrim head = s.MakeText({left + g.column_width / 2, g.y2 + band / 2}, Entry(texts, c, width), 'C', 0);
    State::FitLength(head, kFitShare * kFitAspect * g.column_width);
    height = std::min(height, head.height);
    heads.push_back(head);
  }
  for (std::size_t c = 0; c < count; ++c) {
    double left = g.x1 + static_cast<double>(c) * g.column_width;
    RectPrim box;
    box.box = {left, g.y2, left + g.column_width, g.y2 + band};
    box.colour = s.colour;
    box.clip = s.AreaClip();
    s.Emit(box);
    heads[c].height = height;
    s.Emit(heads[c]);
  }
}

void Graphics::ipgytextleft(std::span<const std::string> texts, int n, int width) {
  State& s = *s_;
  TableGeometry g = Geometry(s);
  std::size_t count = CountOf(texts, n);
  if (s.graph_type == 'T') count = std::min(count, static_cast<std::size_t>(std::max(s.nvalues, 0)));
  double x = g.x1 - 0.5 * s.CharHeight() / kNominalAspect;
  for (std::size_t r = 0; r < count; ++r) {
    double y = g.y2 - (static_cast<double>(r) + 0.5) * g.row_height;
    s.Emit(s.MakeText({x, y}, Entry(texts, r, width), 'R', 0));
  }
}

namespace {

// Fills column `column` (1-based) with the cell texts, top row first: each
// cell ruled in the set's first colour, its text in the second.
void FillColumn(Graphics::State& s, int column, const std::vector<std::string>& cells) {
  TableGeometry g = Geometry(s);
  if (static_cast<std::size_t>(column) > s.styles.size()) s.styles.resize(column);
  const SetStyle& style = s.styles[column - 1];
  double left = g.x1 + (column - 1) * g.column_width;
  PageBox clip = s.DataClip();
  // The cells of a column share one size: the smallest any of them needs.
  double height = s.CharHeight();
  std::vector<TextPrim> texts;
  for (std::size_t r = 0; r < cells.size(); ++r) {
    double top = g.y2 - static_cast<double>(r) * g.row_height;
    TextPrim t = s.MakeText({left + g.column_width / 2, top - g.row_height / 2}, Trim(cells[r]),
                            'C', 0);
    Graphics::State::FitLength(t, kFitShare * kFitAspect * g.column_width);
    height = std::min(height, t.height);
    texts.push_back(t);
  }
  for (std::size_t r = 0; r < cells.size(); ++r) {
    double top = g.y2 - static_cast<double>(r) * g.row_height;
    RectPrim rule;
    rule.box = {left, top - g.row_height, left + g.column_width, top};
    rule.colour = s.Rgb(style.colour1);
    rule.clip = clip;
    s.Emit(rule);
    TextPrim& t = texts[r];
    t.height = height;
    t.colour = s.Rgb(style.colour2);
    t.clip = clip;
    s.Emit(t);
  }
}

bool NextColumn(Graphics::State& s, int& column) {
  if (s.graph_type != 'T') {
    s.Fail(GraphicsError::kNoGraph, "table column without a table graph");
    return false;
  }
  if (s.table_column >= s.nsets) {
    s.Fail(GraphicsError::kBadArgument, "more table columns than data sets");
    return false;
  }
  column = ++s.table_column;
  return true;
}

}  // namespace

void Graphics::ipgtablereal(std::span<const float> values, std::string_view format) {
  State& s = *s_;
  common::RecordFormat layout;
  try {
    layout = common::RecordFormat::Parse(format);
  } catch (const std::exception& e) {
    s.Fail(GraphicsError::kBadFormat, "table format \"" + std::string(format) + "\": " + e.what());
    return;
  }
  const common::EditItem* item = FirstDataItem(layout.items());
  if (!item) {
    s.Fail(GraphicsError::kBadFormat, "table format \"" + std::string(format) + "\" writes no value");
    return;
  }
  int column = 0;
  if (!NextColumn(s, column)) return;
  std::size_t rows = std::min(values.size(), static_cast<std::size_t>(s.nvalues));
  std::vector<std::string> cells;
  for (std::size_t r = 0; r < rows; ++r) cells.push_back(WriteCell(values[r], *item));
  FillColumn(s, column, cells);
}

void Graphics::ipgtableinteger(std::span<const std::int32_t> values) {
  State& s = *s_;
  int column = 0;
  if (!NextColumn(s, column)) return;
  std::size_t rows = std::min(values.size(), static_cast<std::size_t>(s.nvalues));
  std::vector<std::string> cells;
  for (std::size_t r = 0; r < rows; ++r) cells.push_back(std::to_string(values[r]));
  FillColumn(s, column, cells);
}

}  // namespace kit
