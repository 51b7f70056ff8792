// Presentation graphics: axes, scales, tick settings and titles.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/draw/graphics.h"
#include "kit/draw/graphics_state.h"
#include "kit/draw/pg_scale.h"

namespace kit {

// ---- Pure scale helpers (pg_scale.h) ------------------------------------------

std::vector<double> LinearTicks(double lo, double hi, double min_step) {
  std::vector<double> ticks;
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return ticks;
  // The smallest step of 1, 2 or 5 times a power of ten that gives at most
  // eight intervals.
  double raw = std::max((hi - lo) / 8, min_step);
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * power;
    if (step >= raw * 0.999) break;
  }
  double first = std::ceil(lo / step - 1e-9) * step;
  for (double v = first; v <= hi + step * 1e-9; v += step) {
    double r = std::round(v / step) * step;  // no drift from repeated adding
    ticks.push_back(std::abs(r) < step * 1e-9 ? 0.0 : r);
    if (ticks.size() > 1000) break;
  }
  return ticks;
}

std::vector<double> DecadeTicks(double lo, double hi) {
  std::vector<double> ticks;
  if (lo > hi) std::swap(lo, hi);
  if (!(lo > 0) || !std::isfinite(hi)) return ticks;
  int k1 = static_cast<int>(std::ceil(std::log10(lo) - 1e-9));
  int k2 = static_cast<int>(std::floor(std::log10(hi) + 1e-9));
  for (int k = k1; k <= k2 && ticks.size() < 400; ++k) ticks.push_back(std::pow(10.0, k));
  return ticks;
}

int AutoDecimals(const std::vector<double>& ticks) {
  // The fewest places that write every tick exactly (to a thousandth of the
  // largest tick, so no noise of single-precision values shows) and tell
  // every tick apart. Ticks finer than the most places written give -1:
  // they are written in exponent form.
  double largest = 0;
  for (double t : ticks) largest = std::max(largest, std::abs(t));
  double tol = 1e-3 * largest;
  for (int d = 0; d <= kMaxScaleDecimals; ++d) {
    double scale = std::pow(10.0, d);
    bool exact = true;
    for (double t : ticks) {
      if (std::abs(std::round(t * scale) / scale - t) > tol) {
        exact = false;
        break;
      }
    }
    if (!exact) continue;
    // Ticks of one value (a scale without height) are one tick.
    std::vector<double> values(ticks);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    std::vector<std::string> written;
    for (double t : values) written.push_back(ScaleNumber(t, d));
    std::sort(written.begin(), written.end());
    if (std::adjacent_find(written.begin(), written.end()) == written.end()) return d;
  }
  return -1;
}

std::string ScaleNumber(double v, int decimals) {
  char buf[64];
  if (decimals < 0) {
    // Exponent form for ticks too fine for fixed places.
    std::snprintf(buf, sizeof buf, "%.3G", v);
    return v == 0 ? std::string("0") : std::string(buf);
  }
  std::snprintf(buf, sizeof buf, "%.*f", std::min(decimals, kMaxScaleDecimals), v);
  std::string s = buf;
  // "-0" and "-0.00" read as plain zero.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string DecadeNumber(double v) {
  int k = static_cast<int>(std::lround(std::log10(v)));
  if (k >= -3 && k <= 4) return ScaleNumber(v, k < 0 ? -k : 0);
  char buf[16];
  std::snprintf(buf, sizeof buf, "1E%+03d", k);
  return buf;
}

// ---- Scales ----------------------------------------------------------------------

namespace {

enum class Side { kBottom, kTop, kLeft, kRight };

struct ScaleLetters {
  bool numbers = false;
  bool ticks_out = false;
  bool ticks_in = false;
};

// A blank option text draws the standard scale: numbers and ticks.
ScaleLetters ReadScaleOptions(std::string_view options) {
  ScaleLetters l;
  if (Trim(options).empty()) {
    l.numbers = true;
    l.ticks_out = true;
    return l;
  }
  l.numbers = HasOption(options, 'N');
  l.ticks_out = HasOption(options, 'T');
  l.ticks_in = HasOption(options, 'I');
  return l;
}

// Default distances (fractions of the margin between plot and graphics area).
constexpr double kDefaultXScalePos = 0.1;
constexpr double kDefaultXLabelPos = 0.7;
constexpr double kDefaultYScalePos = 0.5;  // in half character heights
constexpr double kDefaultYLabelPos = 0.7;
constexpr double kDefaultTitlePos = 0.5;

}  // namespace

struct ScaleDrawer {
  Graphics::State& s;

  std::vector<double> Ticks(bool x_axis) const {
    const AxisSettings& a = x_axis ? s.x : s.y;
    double lo, hi;
    if (x_axis) {
      s.EffectiveX(lo, hi);
    } else {
      s.EffectiveY(lo, hi);
    }
    double mn = std::min(lo, hi), mx = std::max(lo, hi);
    std::vector<double> t;
    if (a.have_user_ticks) {
      // Program-given positions outside the drawn range are left out.
      double tol = (mx - mn) * 1e-6;
      for (double v : a.user_ticks)
        if (v >= mn - tol && v <= mx + tol && (!a.log || v > 0)) t.push_back(v);
    } else if (a.log) {
      t = DecadeTicks(mn, mx);
    } else if (x_axis && s.BarGraph() && s.nvalues > 1) {
      // The automatic ticks of a bar graph stand on values, not between them.
      double lo_v = std::min(s.ux1, s.ux2), hi_v = std::max(s.ux1, s.ux2);
      t = LinearTicks(lo_v, hi_v, std::abs(s.SlotWidth()));
    } else {
      t = LinearTicks(mn, mx);
    }
    return t;
  }

  std::string Number(double v, const std::vector<double>& all, bool log_axis,
                     bool user_ticks) const {
    if (log_axis && !user_ticks && s.decimals < 0) return DecadeNumber(v);
    int d = s.decimals >= 0 ? s.decimals : AutoDecimals(all);
    return ScaleNumber(v, d);
  }

  void Draw(Side side, std::string_view options) {
    ScaleLetters l = ReadScaleOptions(options);
    bool x_axis = side == Side::kBottom || side == Side::kTop;
    const AxisSettings& a = x_axis ? s.x : s.y;
    std::vector<double> ticks = Ticks(x_axis);
    const PageBox& p = s.plot;
    const PageBox& g = s.area;
    double tick = kStandardTick * a.tick_length;
    PageBox clip = s.AreaClip();
    for (double v : ticks) {
      if (x_axis) {
        double px = s.MapX(v);
        double edge = side == Side::kBottom ? p.y1 : p.y2;
        double out = side == Side::kBottom ? -tick : tick;
        if (l.ticks_out) s.Emit(LinePrim{{px, edge}, {px, edge + out}, s.colour, clip});
        if (l.ticks_in) s.Emit(LinePrim{{px, edge}, {px, edge - out}, s.colour, clip});
      } else {
        double py = s.MapY(v);
        double edge = side == Side::kLeft ? p.x1 : p.x2;
        double out = (side == Side::kLeft ? -tick : tick) / kNominalAspect;
        if (l.ticks_out) s.Emit(LinePrim{{edge, py}, {edge + out, py}, s.colour, clip});
        if (l.ticks_in) s.Emit(LinePrim{{edge, py}, {edge - out, py}, s.colour, clip});
      }
    }
    if (!l.numbers) return;
    double ch = s.CharHeight();
    double tick_out = l.ticks_out ? tick : 0;
    for (double v : ticks) {
      std::string text = Number(v, ticks, a.log, a.have_user_ticks);
      if (x_axis) {
        double pos = a.scale_pos >= 0 ? a.scale_pos : kDefaultXScalePos;
        double margin = side == Side::kBottom ? p.y1 - g.y1 : g.y2 - p.y2;
        double off = std::max(pos * margin, tick_out + 0.7 * ch);
        double y = side == Side::kBottom ? p.y1 - off : p.y2 + off;
        s.Emit(s.MakeText({s.MapX(v), y}, text, 'C', a.number_angle));
      } else {
        double pos = a.scale_pos >= 0 ? a.scale_pos : kDefaultYScalePos;
        double gap = (tick_out + pos * 0.5 * ch) / kNominalAspect;
        bool left = side == Side::kLeft;
        double x = left ? p.x1 - gap : p.x2 + gap;
        s.Emit(s.MakeText({x, s.MapY(v)}, text, left ? 'R' : 'L', a.number_angle));
      }
    }
  }
};

void Graphics::ipgaxes() {
  State& s = *s_;
  double xlo, xhi, ylo, yhi;
  s.EffectiveX(xlo, xhi);
  s.EffectiveY(ylo, yhi);
  // Each axis goes through the other's zero when the range holds it, else
  // along the plot area's edge (the lower or left one).
  double ay = s.plot.y1;
  if (!s.y.log && std::min(ylo, yhi) <= 0 && std::max(ylo, yhi) >= 0) ay = s.MapY(0);
  double ax = s.plot.x1;
  if (!s.x.log && std::min(xlo, xhi) <= 0 && std::max(xlo, xhi) >= 0) ax = s.MapX(0);
  s.Emit(LinePrim{{s.plot.x1, ay}, {s.plot.x2, ay}, s.colour, s.AreaClip()});
  s.Emit(LinePrim{{ax, s.plot.y1}, {ax, s.plot.y2}, s.colour, s.AreaClip()});
}

void Graphics::ipgxscale(std::string_view options) { ScaleDrawer{*s_}.Draw(Side::kBottom, options); }
void Graphics::ipgxscaletop(std::string_view options) { ScaleDrawer{*s_}.Draw(Side::kTop, options); }
void Graphics::ipgyscaleleft(std::string_view options) { ScaleDrawer{*s_}.Draw(Side::kLeft, options); }
void Graphics::ipgyscaleright(std::string_view options) {
  ScaleDrawer{*s_}.Draw(Side::kRight, options);
}

void Graphics::ipgxscalepos(float pos) { s_->x.scale_pos = pos; }
void Graphics::ipgyscalepos(float pos) { s_->y.scale_pos = pos; }
void Graphics::ipgxscaleangle(float number_angle, float /*placement_angle*/) {
  s_->x.number_angle = number_angle;
}
void Graphics::ipgyscaleangle(float number_angle, float /*placement_angle*/) {
  s_->y.number_angle = number_angle;
}

namespace {
void SetUserTicks(AxisSettings& a, std::span<const float> v) {
  a.user_ticks.assign(v.begin(), v.end());
  a.have_user_ticks = !v.empty();
}
std::span<const float> SpanOf(const float* v, int n) {
  if (!v || n < 1) return {};
  return {v, static_cast<std::size_t>(n)};
}
}  // namespace

void Graphics::ipgxuserscale(std::span<const float> positions) { SetUserTicks(s_->x, positions); }
void Graphics::ipgxuserscale(const float* positions, int n) { ipgxuserscale(SpanOf(positions, n)); }

void Graphics::ipgxuserscalehist(std::span<const float> positions) {
  // Bar positions are value numbers 1, 2, ...; they become plot units here.
  std::vector<float> units;
  for (float p : positions) {
    double i = p;
    double u = s_->nvalues > 1 ? s_->ux1 + (i - 1) * s_->SlotWidth() : i;
    units.push_back(static_cast<float>(u));
  }
  SetUserTicks(s_->x, units);
}
void Graphics::ipgxuserscalehist(const float* positions, int n) {
  ipgxuserscalehist(SpanOf(positions, n));
}

void Graphics::ipgyuserscale(std::span<const float> values) { SetUserTicks(s_->y, values); }
void Graphics::ipgyuserscale(const float* values, int n) { ipgyuserscale(SpanOf(values, n)); }

void Graphics::ipgxtickpos1(int inside, int outside) {
  s_->x.tick_inside = inside;
  s_->x.tick_outside = outside;
}
void Graphics::ipgytickpos1(int inside, int outside) {
  s_->y.tick_inside = inside;
  s_->y.tick_outside = outside;
}
void Graphics::ipgxticklength(float factor) { s_->x.tick_length = std::max(0.0f, factor); }
void Graphics::ipgyticklength(float factor) { s_->y.tick_length = std::max(0.0f, factor); }
void Graphics::ipgdecimalplaces(int places) { s_->decimals = places < 0 ? -1 : std::min(places, 10); }

// ---- Titles ------------------------------------------------------------------------

namespace {
char TitleJustify(std::string_view options) {
  if (HasOption(options, 'L')) return 'L';
  if (HasOption(options, 'R')) return 'R';
  return 'C';
}

// Room along x, in page widths, for a text justified `j` at x within
// [left, right]: a centred text takes twice the distance to the nearer edge.
double RoomAcross(char j, double x, double left, double right) {
  if (j == 'L') return right - x;
  if (j == 'R') return x - left;
  return 2 * std::min(x - left, right - x);
}

// Keeps a title that reads across inside the graphics area: no longer than
// the room beside its anchor, its cell no taller than the room above and
// below the anchor.
void FitAcross(TextPrim& t, const PageBox& area) {
  Graphics::State::FitLength(t, kFitShare * kFitAspect * RoomAcross(t.justify, t.at.x, area.x1, area.x2));
  double tall = 2 * std::min(t.at.y - area.y1, area.y2 - t.at.y);
  if (tall > 0 && t.height > tall) t.height = tall;
}
}  // namespace

void Graphics::ipgxlabel(std::string_view text, std::string_view options) {
  State& s = *s_;
  const PageBox& p = s.plot;
  double pos = s.x.label_pos >= 0 ? s.x.label_pos : kDefaultXLabelPos;
  double y = p.y1 - pos * (p.y1 - s.area.y1);
  char j = TitleJustify(options);
  double x = j == 'L' ? p.x1 : j == 'R' ? p.x2 : (p.x1 + p.x2) / 2;
  // An x title always reads across; the turn letter only concerns y titles.
  // A title longer than its room in the graphics area is made smaller.
  TextPrim t = s.MakeText({x, y}, text, j, 0);
  FitAcross(t, s.area);
  s.Emit(t);
}

void Graphics::ipgxlabelpos(float pos) { s_->x.label_pos = pos; }

void Graphics::ipgylabelleft(std::string_view text, std::string_view options) {
  State& s = *s_;
  const PageBox& p = s.plot;
  double pos = s.y.label_pos >= 0 ? s.y.label_pos : kDefaultYLabelPos;
  double x = p.x1 - pos * (p.x1 - s.area.x1);
  bool turned = HasOption(options, '9');
  char j = TitleJustify(options);
  // Turned through 90 degrees the text runs upwards, so "left" is its foot.
  double y = j == 'L' ? p.y1 : j == 'R' ? p.y2 : (p.y1 + p.y2) / 2;
  if (!turned) y = (p.y1 + p.y2) / 2;
  // A turned title longer than the plot area is high is made smaller (with
  // air at its ends, so the titles of panels one above the other stay
  // apart), and its cell keeps inside the graphics area's left edge.
  TextPrim t = s.MakeText({x, y}, text, turned ? j : 'C', turned ? 90 : 0);
  if (turned) {
    State::FitLength(t, kFitShare * p.height());
    double wide = 2 * (x - s.area.x1) * kFitAspect;
    if (wide > 0 && t.height > wide) t.height = wide;
  } else {
    FitAcross(t, s.area);
  }
  s.Emit(t);
}

void Graphics::ipgylabelpos(float pos) { s_->y.label_pos = pos; }

void Graphics::ipgtitle(std::string_view text, std::string_view options) {
  State& s = *s_;
  const PageBox& p = s.plot;
  double pos = s.title_pos >= 0 ? s.title_pos : kDefaultTitlePos;
  double y = p.y2 + pos * (s.area.y2 - p.y2);
  char j = TitleJustify(options);
  double x = j == 'L' ? p.x1 : j == 'R' ? p.x2 : (p.x1 + p.x2) / 2;
  // A title longer than its room in the graphics area is made smaller.
  TextPrim t = s.MakeText({x, y}, text, j, 0);
  FitAcross(t, s.area);
  s.Emit(t);
}

void Graphics::ipgtitlepos(float pos) { s_->title_pos = pos; }

}  // namespace kit
