// Presentation graphics: starting graphs and plots, styles, units, the plot
// area and the mapping from plot units to the page.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "kit/draw/graphics.h"
#include "kit/draw/graphics_state.h"

namespace kit {

namespace {

char FirstLetter(std::string_view text) {
  for (char c : text)
    if (c != ' ') return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return 0;
}

// Lower end of a logarithmic axis whose own lower end has no logarithm:
// seven decades below the top.
constexpr double kLogFallbackDecades = 1.0e-7;

}  // namespace

// ---- Mapping ---------------------------------------------------------------

void Graphics::State::ResetGraph(int sets, int values) {
  nsets = std::max(sets, 0);
  nvalues = std::max(values, 0);
  next_set = 1;
  stack_top.assign(static_cast<std::size_t>(nvalues), std::nan(""));
  table_column = 0;
  // Scale, title and key settings belong to one graph; only the axis
  // scaling (linear or logarithmic) holds for the graphs that follow.
  bool xlog = x.log, ylog = y.log;
  x = AxisSettings{};
  y = AxisSettings{};
  x.log = xlog;
  y.log = ylog;
  decimals = -1;
  title_pos = -1;
  key_pos = -1;
}

void Graphics::State::FreshLineStyles() {
  // A line plot starts from the kit's own line look: a bar graph drawn
  // before it (another view) must not lend its fills to the lines.
  styles.assign(styles.size(), SetStyle{});
}

double Graphics::State::ValueX(int i) const {
  if (nvalues <= 1) return nvalues == 1 && BarGraph() ? (ux1 + ux2) / 2 : ux1;
  return ux1 + (i - 1) * (ux2 - ux1) / (nvalues - 1);
}

double Graphics::State::SlotWidth() const {
  if (nvalues <= 1) return ux2 - ux1;
  return (ux2 - ux1) / (nvalues - 1);
}

void Graphics::State::EffectiveX(double& lo, double& hi) const {
  lo = ux1;
  hi = ux2;
  if (BarGraph() && nvalues > 1) {
    // Bars stand in slots centred on their values, so the x range of a bar
    // graph reaches half a slot beyond the first and the last value.
    double half = SlotWidth() / 2;
    lo -= half;
    hi += half;
  }
  if (x.log) {
    double top = std::max(lo, hi);
    if (top <= 0) top = 1;
    if (lo <= 0) lo = top * kLogFallbackDecades;
    if (hi <= 0) hi = top * kLogFallbackDecades;
  }
}

void Graphics::State::EffectiveY(double& lo, double& hi) const {
  lo = uy1;
  hi = uy2;
  if (y.log) {
    double top = std::max(lo, hi);
    if (top <= 0) top = 1;
    if (lo <= 0) lo = top * kLogFallbackDecades;
    if (hi <= 0) hi = top * kLogFallbackDecades;
  }
}

namespace {

double Along(double u, double lo, double hi, bool log, double p1, double p2) {
  double t;
  if (log) {
    double lu = u > 0 ? std::log10(u) : std::log10(std::min(lo, hi)) - 1;
    t = (lu - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
  } else {
    t = (u - lo) / (hi - lo);
  }
  return p1 + t * (p2 - p1);
}

// Positions far off the page are held at a hundred pages away: still off
// the page for every renderer, and finite for the ones that round them.
double OnPageScale(double v) {
  if (std::isnan(v)) return v;
  return std::clamp(v, -100.0, 100.0);
}

}  // namespace

double Graphics::State::MapX(double ux) const {
  double lo, hi;
  EffectiveX(lo, hi);
  return OnPageScale(Along(ux, lo, hi, x.log, plot.x1, plot.x2));
}

double Graphics::State::MapY(double uy) const {
  double lo, hi;
  EffectiveY(lo, hi);
  return OnPageScale(Along(uy, lo, hi, y.log, plot.y1, plot.y2));
}

// ---- Operations --------------------------------------------------------------

void Graphics::ipgnewgraph1(int nsets, int nvalues, std::string_view layout,
                            std::string_view /*options*/, std::string_view type) {
  char t = FirstLetter(type);
  s_->graph_type = t == 'T' ? 'T' : t == 'L' ? 'L' : 'H';
  if (s_->graph_type == 'L') s_->FreshLineStyles();
  s_->stacked = FirstLetter(layout) == 'C';
  s_->ResetGraph(nsets, nvalues);
}

void Graphics::ipgnewplot1(int plot_type, int nsets, int nvalues, int /*style*/, int /*option*/) {
  // Plot type 1 draws bars; the other types draw lines through the values.
  s_->graph_type = plot_type == 1 ? 'H' : 'L';
  if (s_->graph_type == 'L') s_->FreshLineStyles();
  s_->stacked = false;
  s_->ResetGraph(nsets, nvalues);
}

void Graphics::ipgcliprectangle(std::string_view where) {
  char c = FirstLetter(where);
  s_->clip_mode = (c == 'P' || c == 'N') ? c : 'G';
}

void Graphics::ipgstyle(int set, int fill_style, int density, int angle, int colour1, int colour2) {
  if (set < 1 || set > 256) {
    s_->Fail(GraphicsError::kBadArgument, "data set " + std::to_string(set) + " out of range");
    return;
  }
  if (static_cast<std::size_t>(set) > s_->styles.size()) s_->styles.resize(set);
  SetStyle& st = s_->styles[set - 1];
  st.fill_style = fill_style;
  st.density = density;
  st.angle = angle;
  st.colour1 = colour1;
  st.colour2 = colour2;
}

void Graphics::ipgstyleoutline(int colour) { s_->outline_colour = colour; }

void Graphics::ipgmarker(int set, int marker) {
  if (set < 1 || set > 256) return;
  if (static_cast<std::size_t>(set) > s_->styles.size()) s_->styles.resize(set);
  s_->styles[set - 1].marker = marker;
}

void Graphics::ipgmarkerfrequency(int /*first*/, int every) { s_->marker_every = every; }

void Graphics::ipgunits(float x1, float y1, float x2, float y2) {
  // A pair of equal bounds would give an axis of no length: it becomes 0 to 1.
  if (x1 == x2) {
    x1 = 0;
    x2 = 1;
    s_->Fail(GraphicsError::kBadUnits, "equal x unit bounds replaced by 0 and 1");
  }
  if (y1 == y2) {
    y1 = 0;
    y2 = 1;
    s_->Fail(GraphicsError::kBadUnits, "equal y unit bounds replaced by 0 and 1");
  }
  s_->ux1 = x1;
  s_->uy1 = y1;
  s_->ux2 = x2;
  s_->uy2 = y2;
}

void Graphics::IPgArea(float x1, float y1, float x2, float y2) {
  PagePoint a = s_->AreaToPage(std::min(x1, x2), std::min(y1, y2));
  PagePoint b = s_->AreaToPage(std::max(x1, x2), std::max(y1, y2));
  s_->plot = {a.x, a.y, b.x, b.y};
}

void Graphics::ipgunitstogrunits(float ux, float uy, float& gx, float& gy) {
  const PageBox& a = s_->area;
  gx = static_cast<float>((s_->MapX(ux) - a.x1) / a.width());
  gy = static_cast<float>((s_->MapY(uy) - a.y1) / a.height());
}

void Graphics::ipgscaling(std::string_view x_scaling, std::string_view y_scaling) {
  s_->x.log = Trim(x_scaling).starts_with("LOG") || Trim(x_scaling).starts_with("log");
  s_->y.log = Trim(y_scaling).starts_with("LOG") || Trim(y_scaling).starts_with("log");
}

float Graphics::irealmax1(std::span<const float> values, int n) {
  n = std::min<int>(n, static_cast<int>(values.size()));
  if (n < 1) return 0;
  // A value that is not a number is passed over.
  float m = values[0];
  for (int i = 1; i < n; ++i)
    if (std::isnan(m) || values[i] > m) m = values[i];
  return m;
}

float Graphics::irealmax1(const float* values, int n) {
  if (!values || n < 1) return 0;
  return irealmax1(std::span<const float>(values, static_cast<std::size_t>(n)), n);
}

}  // namespace kit
