// Presentation graphics: data sets as bars and lines, straight joins, keys,
// the plot border and texts under the x positions.
#include <algorithm>
#include <cmath>
#include <string>

#include "kit/draw/graphics.h"
#include "kit/draw/graphics_state.h"

namespace kit {

namespace {

constexpr double kDefaultKeyPos = 0.8;
constexpr double kDefaultXTextPos = 0.1;

const SetStyle& StyleOf(Graphics::State& s, int set) {
  if (set < 1) set = 1;
  if (static_cast<std::size_t>(set) > s.styles.size()) s.styles.resize(set);
  return s.styles[set - 1];
}

// The text of element i (0-based) cut to `width` characters when width > 0.
std::string_view Entry(std::span<const std::string> texts, std::size_t i, int width) {
  std::string_view t = texts[i];
  if (width > 0 && t.size() > static_cast<std::size_t>(width)) t = t.substr(0, width);
  return t;
}

std::size_t CountOf(std::span<const std::string> texts, int n) {
  return n < 0 ? texts.size() : std::min(texts.size(), static_cast<std::size_t>(n));
}

}  // namespace

void Graphics::ipghistogram(std::span<const float> values) {
  State& s = *s_;
  if (s.graph_type == 'T') {
    s.Fail(GraphicsError::kNoGraph, "bars drawn on a table graph");
    return;
  }
  int set = s.next_set++;
  const SetStyle style = StyleOf(s, set);
  int n = std::min<int>(s.nvalues, static_cast<int>(values.size()));
  double ylo, yhi;
  s.EffectiveY(ylo, yhi);
  // Bars rise from zero, or from the foot of a logarithmic axis, or from the
  // end of the range nearest to zero when the range does not hold it.
  double base = s.y.log ? std::min(ylo, yhi) : std::clamp(0.0, std::min(ylo, yhi), std::max(ylo, yhi));
  double slot = s.SlotWidth();
  bool grouped = !s.stacked && s.nsets > 1;
  double width = kBarShare * slot / (grouped ? s.nsets : 1);
  PageBox clip = s.DataClip();
  for (int i = 1; i <= n; ++i) {
    double v = values[i - 1];
    if (std::isnan(v)) continue;
    double centre = s.ValueX(i);
    double left = grouped ? centre - kBarShare * slot / 2 + (set - 1) * width : centre - width / 2;
    double bottom = base;
    double top = v;
    if (s.stacked) {
      // Each set is piled on the sets drawn before it for the same value;
      // the first one stands on the axis like a single bar.
      double& pile = s.stack_top[i - 1];
      if (!std::isnan(pile)) {
        bottom = pile;
        top = pile + v;
      }
      pile = top;
    }
    if (s.y.log) top = std::max(top, base);
    double x1 = s.MapX(left), x2 = s.MapX(left + width);
    double y1 = s.MapY(bottom), y2 = s.MapY(top);
    if (y1 == y2) continue;  // no height, nothing to see
    PageBox box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    s.Emit(s.MakeBar(box, style, clip));
  }
}

void Graphics::ipglineplot(std::span<const float> values) {
  State& s = *s_;
  int set = s.next_set++;
  const SetStyle style = StyleOf(s, set);
  int n = std::min<int>(s.nvalues, static_cast<int>(values.size()));
  PolylinePrim line;
  line.colour = s.Rgb(style.colour1);
  line.clip = s.DataClip();
  for (int i = 1; i <= n; ++i) {
    if (std::isnan(values[i - 1])) continue;
    line.points.push_back({s.MapX(s.ValueX(i)), s.MapY(values[i - 1])});
  }
  if (line.points.size() >= 2) s.Emit(line);
  // Markers every n-th point; a frequency beyond the number of points draws none.
  if (s.marker_every > 0 && s.marker_every <= static_cast<int>(line.points.size())) {
    double h = 0.4 * s.CharHeight();
    double w = h / kNominalAspect;
    for (std::size_t k = 0; k < line.points.size(); k += s.marker_every) {
      PagePoint p = line.points[k];
      s.Emit(LinePrim{{p.x - w, p.y - h}, {p.x + w, p.y + h}, line.colour, line.clip});
      s.Emit(LinePrim{{p.x - w, p.y + h}, {p.x + w, p.y - h}, line.colour, line.clip});
    }
  }
}

void Graphics::ipgjoin2(float x1, float y1, float x2, float y2) {
  State& s = *s_;
  if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) return;
  s.Emit(LinePrim{{s.MapX(x1), s.MapY(y1)}, {s.MapX(x2), s.MapY(y2)}, s.colour, s.DataClip()});
}

namespace {

// One key entry: a small box in the set's bar look, its left edge at x, and
// the text after it; y is the middle of the entry. `scale` shrinks the text.
void KeyEntry(Graphics::State& s, int set, double x, double y, std::string_view text,
              double scale = 1) {
  double h = 0.8 * s.CharHeight();
  double w = h / kNominalAspect;
  PageBox box{x, y - h / 2, x + w, y + h / 2};
  s.Emit(s.MakeBar(box, StyleOf(s, set), s.AreaClip()));
  TextPrim t = s.MakeText({x + w + 0.4 * h / kNominalAspect, y}, Trim(text), 'L', 0);
  t.height *= scale;
  s.Emit(t);
}

}  // namespace

void Graphics::ipgkeyall(std::span<const std::string> names, std::string_view options) {
  State& s = *s_;
  if (names.empty()) return;
  const PageBox& p = s.plot;
  const PageBox& a = s.area;
  double pos = s.key_pos >= 0 ? s.key_pos : kDefaultKeyPos;
  std::size_t n = names.size();
  if (HasOption(options, 'X') || !HasOption(options, 'R')) {
    // Across: one slot per entry over the graphics area's width, below the
    // plot ("B", the default) or above it ("T"). Names too long for their
    // slot make every name of the key smaller alike.
    double y = HasOption(options, 'T') ? p.y2 + pos * (a.y2 - p.y2) : p.y1 - pos * (p.y1 - a.y1);
    double left = a.x1 + 0.02 * a.width();
    double slot = 0.96 * a.width() / static_cast<double>(n);
    double h = 0.8 * s.CharHeight();
    // A name ends at 0.85 of its slot, so clear space stands before the next
    // entry's box; judged on the narrowest window (page-height units).
    double room = (0.8 * slot - 1.4 * h / kNominalAspect) * kFitAspect;
    double scale = 1;
    for (const std::string& name : names) {
      TextPrim t = s.MakeText({0, 0}, Trim(name), 'L', 0);
      double natural = t.height;
      State::FitLength(t, room);
      scale = std::min(scale, t.height / natural);
    }
    for (std::size_t i = 0; i < n; ++i)
      KeyEntry(s, static_cast<int>(i) + 1, left + static_cast<double>(i) * slot + 0.05 * slot, y, names[i], scale);
    return;
  }
  // Down the right-hand margin, first entry at the top.
  double x = p.x2 + pos * (a.x2 - p.x2) * 0.25;
  double step = 1.5 * s.CharHeight();
  for (std::size_t i = 0; i < n; ++i)
    KeyEntry(s, static_cast<int>(i) + 1, x, p.y2 - (static_cast<double>(i) + 0.5) * step, names[i]);
}

void Graphics::ipgkeysingle(int set, float x, float y, std::string_view text) {
  State& s = *s_;
  PagePoint at = s.AreaToPage(x, y);
  KeyEntry(s, set, at.x, at.y, text);
}

void Graphics::ipgxkeypos(float pos) { s_->key_pos = pos; }

void Graphics::ipgborder() {
  State& s = *s_;
  RectPrim r;
  r.box = s.plot;
  r.colour = s.colour;
  r.clip = s.AreaClip();
  s.Emit(r);
}

void Graphics::ipgxtext(std::span<const std::string> texts, int n, int width) {
  State& s = *s_;
  const PageBox& p = s.plot;
  double pos = s.x.scale_pos >= 0 ? s.x.scale_pos : kDefaultXTextPos;
  double y = p.y1 - std::max(pos * (p.y1 - s.area.y1), 0.7 * s.CharHeight());
  std::size_t count = CountOf(texts, n);
  for (std::size_t i = 0; i < count; ++i) {
    double x = s.MapX(s.ValueX(static_cast<int>(i) + 1));
    s.Emit(s.MakeText({x, y}, Trim(Entry(texts, i, width)), 'C', 0));
  }
}

}  // namespace kit
