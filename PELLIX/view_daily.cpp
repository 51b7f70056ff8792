/*
 * Builds and draws the daily bar pages. A page is one or two DailyGroups; each group holds a plot
 * style, a y range and y ticks shared by its small panels. Each panel shows 31 day positions,
 * taken from one month slot or from the first stored days. The Prepare functions read day records
 * from GrapherState and fix each panel's rectangle, titles and scale strings. DrawDailyView then
 * starts the device, opens a plot per group and draws every panel through DrawPanel. On the runoff
 * page, a second, inverted group is drawn over the first into the same rectangles.
 */
#include "PELLIX/view_daily.h"

#include <algorithm>
#include <vector>

#include "PELLIX/device.h"
#include "PELLIX/grapher_state.h"
#include "PELLIX/views.h"
#include "kit/draw/graphics.h"

namespace pellix {

namespace {

// Column x bounds and row y bounds of the panel grids: three columns by four rows for views 14 and
// 16, and four columns by three rows for view 15. The four-row bounds also place the panels of the
// event page.
constexpr std::array<float, 3> kCol3X1 = {0.1f, 0.315f, 0.53f};
constexpr std::array<float, 3> kCol3X2 = {0.31f, 0.525f, 0.74f};
constexpr std::array<float, 4> kRow4Y1 = {0.7f, 0.49f, 0.28f, 0.07f};
constexpr std::array<float, 4> kRow4Y2 = {0.885f, 0.675f, 0.465f, 0.255f};
constexpr std::array<float, 4> kCol4X1 = {0.07f, 0.285f, 0.5f, 0.715f};
constexpr std::array<float, 4> kCol4X2 = {0.28f, 0.49f, 0.71f, 0.925f};
constexpr std::array<float, 3> kRow3Y1 = {0.65f, 0.37f, 0.09f};
constexpr std::array<float, 3> kRow3Y2 = {0.89f, 0.61f, 0.33f};

/// Largest value of element e over the stored day records.
float LargestOfElement(const GrapherState& st, int e) {
  // At most 490 day records are scanned; a negative count scans none.
  const int n = std::clamp(st.ndays, 0, 490);
  std::vector<float> work;
  for (int i = 1; i <= n; ++i) work.push_back(st.dayrec(e, i));
  return RealMax(work);
}

/// Bars of a month-slot panel: days 1 to D of the slot, the rest 0.
std::array<float, 31> SlotBars(const GrapherState& st, int slot, int element, int days) {
  std::array<float, 31> bars{};
  // Bar d - 1 holds day d; bars from index days to 30 keep the 0 of the value-initialised array.
  for (int d = 1; d <= days; ++d) bars[static_cast<size_t>(d - 1)] = st.monday(slot, element, d);
  return bars;
}

/// The twelve panels of views 14 and 16: three columns, four rows.
std::vector<DailyPanel> ThreeByFour(const GrapherState& st, const std::array<int, 12>& slots,
                                    int element, const std::array<int, 12>& days) {
  std::vector<DailyPanel> panels;
  for (int p = 0; p < 12; ++p) {
    // Panels fill row by row: p = 7 gives row 2 and column 1, so the rectangle runs from 0.315,
    // 0.28 to 0.525, 0.465.
    const int row = p / 3, col = p % 3;
    DailyPanel d;
    d.slot = slots[static_cast<size_t>(p)];
    d.element = element;
    d.days = days[static_cast<size_t>(p)];
    d.rect = {kCol3X1[static_cast<size_t>(col)], kRow4Y1[static_cast<size_t>(row)],
              kCol3X2[static_cast<size_t>(col)], kRow4Y2[static_cast<size_t>(row)]};
    d.bars = SlotBars(st, d.slot, element, d.days);
    // Titles go only on the outer panels: the y title in the left column and the "Day" title in
    // the bottom row.
    if (col == 0) d.ylabel = "Precipitation (cm)";
    d.xlabel = row == 3;
    d.xscale = row == 3 ? "NT" : " T";
    d.yscale = col == 0 ? "NT" : "T";
    panels.push_back(d);
  }
  return panels;
}

DailyGroup Group(float m, float top, float y_from, float y_to, int colour) {
  DailyGroup g;
  g.m = m;
  g.top = top;
  g.y_from = y_from;
  g.y_to = y_to;
  g.yticks = DailyTicks(top);
  g.colour = colour;
  return g;
}

}  // namespace

DailyView PreparePgprcp(const GrapherState& st) {
  DailyView v;
  const float m = LargestOfElement(st, 3);
  const float top = PrecipitationScaleTop(m);
  // All twelve panels share this y range and the ticks from DailyTicks(T), so month panels can be
  // compared bar for bar.
  DailyGroup g = Group(m, top, 0, top + 5.0f, 32);
  // Panel p shows month slot slots[p] with days[p] bars; the two lists pair up position by
  // position.
  g.panels = ThreeByFour(st, {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}, 3,
                         {31, 28, 31, 31, 30, 31, 30, 31, 30, 31, 28, 31});
  v.groups.push_back(std::move(g));
  return v;
}

DailyView PreparePgsedl(const GrapherState& st) {
  DailyView v;
  const float m = LargestOfElement(st, 1);
  const float top = ScaleTopHeldBetween1000And5000(m);
  DailyGroup g = Group(m, top, 0, top + 100.0f, 32);
  g.panels = ThreeByFour(st, {1, 2, 3, 5, 6, 7, 9, 10, 11, 4, 8, 12}, 2,
                         {31, 28, 31, 31, 30, 31, 30, 31, 30, 30, 31, 31});
  v.groups.push_back(std::move(g));
  return v;
}

DailyView PreparePgrunf(const GrapherState& st) {
  DailyView v;
  // The stretch by 2.1 keeps the standing and the hanging bars apart.
  const float m1 = 2.1f * LargestOfElement(st, 1);
  const float t1 = StandingBarsScaleTop(m1);
  const float m3 = 2.1f * LargestOfElement(st, 3);
  const float t3 = HangingBarsScaleTop(m3);
  DailyGroup standing = Group(m1, t1, 0, t1, 32);
  // The hanging group's range runs from t3 down to 0, so its bars grow downward from the panel
  // top; its tick list is reversed to follow that order.
  DailyGroup hanging = Group(m3, t3, t3, 0, 132);
  hanging.hanging = true;
  std::reverse(hanging.yticks.begin(), hanging.yticks.end());
  // Panels fill four to a row, so p = 5 gives row 1 and column 1. Each month gets a standing panel
  // and a hanging panel with the same rectangle, one in each group.
  for (int p = 0; p < 12; ++p) {
    const int row = p / 4, col = p % 4;
    DailyPanel d;
    d.slot = p + 1;
    d.days = PanelDays(p + 1);
    d.rect = {kCol4X1[static_cast<size_t>(col)], kRow3Y1[static_cast<size_t>(row)],
              kCol4X2[static_cast<size_t>(col)], kRow3Y2[static_cast<size_t>(row)]};
    d.ylabel_pos = col == 0;
    DailyPanel s = d;
    s.element = 1;
    s.bars = SlotBars(st, s.slot, 1, s.days);
    s.xscale = " T";
    s.yscale = col == 0 ? "NT" : "T";
    standing.panels.push_back(s);
    DailyPanel h = d;
    h.element = 3;
    h.bars = SlotBars(st, h.slot, 3, h.days);
    h.xscale = row == 2 ? "NT" : " T";
    h.right_scale = true;
    // Standing runoff is numbered on the left of the first column, and hanging precipitation on
    // the right of the last column.
    h.yscale = col == 3 ? "NT" : "T";
    // Only the top-right hanging panel draws its axes in the hanging colour 132.
    if (row == 0 && col == 3) h.axis_colour = 132;
    hanging.panels.push_back(h);
  }
  v.groups.push_back(std::move(standing));
  v.groups.push_back(std::move(hanging));
  return v;
}

// The event page shows the first 31 stored days, one day per bar, in four
// series: precipitation and runoff in mm (the day values are in cm), erosion
// in kg (t times 1000) and the parent's flux in runoff and sediment in mg
// (g times 1000). All four share one scale, taken by the clamp rule from the
// largest day value of element 1.
DailyView PreparePgevnt(const GrapherState& st) {
  DailyView v;
  const float m = LargestOfElement(st, 1);
  const float top = ScaleTopHeldBetween1000And5000(m);
  DailyGroup g = Group(m, top, 0, top + 100.0f, 32);
  static const std::array<const char*, 4> kLabels = {"Precipitation (mm)", "Runoff (mm)",
                                                     "Erosion (kg)", "Flux (mg)"};
  // Only the first 31 stored days fit the bar positions; with fewer stored days, the later bars
  // stay 0.
  const int days = std::clamp(st.ndays, 0, 31);
  for (int p = 0; p < 4; ++p) {
    DailyPanel d;
    d.slot = 0;
    d.element = p + 1;
    d.days = days;
    d.rect = {0.15f, kRow4Y1[static_cast<size_t>(p)], 0.9f, kRow4Y2[static_cast<size_t>(p)]};
    for (int n = 1; n <= days; ++n) {
      float value = 0;
      switch (p) {
        case 0: value = 10.0f * st.dayrec(3, n); break;
        case 1: value = 10.0f * st.dayrec(1, n); break;
        case 2: value = 1000.0f * st.dayrec(2, n); break;
        default: value = 1000.0f * (st.dayrec(4, n) + st.dayrec(5, n)); break;
      }
      d.bars[static_cast<size_t>(n - 1)] = value;
    }
    d.ylabel = kLabels[static_cast<size_t>(p)];
    d.xlabel = p == 3;
    d.xscale = p == 3 ? "NT" : " T";
    d.yscale = "NT";
    g.panels.push_back(d);
  }
  v.groups.push_back(std::move(g));
  return v;
}

namespace {

void DrawPanel(kit::Graphics& gr, const DailyGroup& g, const DailyPanel& p, bool first) {
  static const std::array<float, 6> kDayTicks = {5, 10, 15, 20, 25, 30};
  // DrawDailyView has already opened a plot for a group's first panel; each further panel opens
  // its own.
  if (!first) gr.ipgnewplot1(1, 1, 31, 2, 1);
  gr.IPgArea(p.rect.x1, p.rect.y1, p.rect.x2, p.rect.y2);
  gr.ipgborder();
  gr.IGrCharSet("H");
  gr.igrcharfont(kit::kSansFont);
  gr.igrcharspacing("F");
  // A panel with a y title sets the title's position, size and colour 223; a panel flagged
  // ylabel_pos sets only the position.
  if (!p.ylabel.empty()) {
    gr.igrcharsize(1, 1);
    gr.IGrColourN(223);
    gr.ipgylabelpos(0.5f);
    gr.ipgylabelleft(p.ylabel, "C9");
  } else if (p.ylabel_pos) {
    gr.ipgylabelpos(0.5f);
  }
  if (p.xlabel) {
    gr.igrcharsize(0.8f, 0.8f);
    gr.ipgxlabel("Day", "C9");
  }
  gr.IGrColourN(p.axis_colour);
  gr.ipgaxes();

  gr.ipgxtickpos1(1, -1);
  gr.ipgxticklength(1);
  // Numbered x scales, those whose string contains 'N', use smaller characters.
  if (p.xscale.find('N') != std::string::npos) gr.igrcharsize(0.75f, 0.8f);
  // Day ticks fall at 5, 10, 15, 20, 25 and 30 of the 31 positions.
  gr.ipgxuserscalehist(kDayTicks);
  gr.ipgxscaleangle(0, 0);
  gr.ipgxscalepos(p.xlabel ? 0.3f : 0.38f);
  gr.ipgxscale(p.xscale);

  gr.ipgytickpos1(1, -1);
  gr.ipgyticklength(1);
  gr.ipgdecimalplaces(-1);
  gr.igrcharsize(0.75f, 0.8f);
  gr.ipgyuserscale(g.yticks);
  gr.ipgyscaleangle(0, 0);
  gr.ipgyscalepos(1.5f);
  // Hanging panels put their y scale on the right, so it stays apart from the standing group's
  // scale on the left.
  if (p.right_scale) {
    gr.ipgyscaleright(p.yscale);
  } else {
    gr.ipgyscaleleft(p.yscale);
  }
  gr.igrcharsize(1, 1);
  gr.ipghistogram(p.bars);
}

}  // namespace

void DrawDailyView(GrapherState& st, kit::Graphics& gr, const DailyView& v) {
  DeviceStart(st, gr, kSaveGraph);
  for (const DailyGroup& g : v.groups) {
    gr.ipgnewplot1(1, 1, 31, 2, 1);
    // A hanging group sets its units before the clip rectangle and style, and it does not clear
    // the page, so its panels are drawn over the standing group's panels.
    if (g.hanging) {
      gr.ipgunits(1, g.y_from, 31, g.y_to);
      gr.ipgcliprectangle("G");
      gr.ipgstyle(1, 4, 2, 0, g.colour, 64);
      gr.ipgstyleoutline(223);
    } else {
      gr.ipgcliprectangle("G");
      gr.ipgstyle(1, 4, 2, 0, g.colour, 64);
      gr.ipgstyleoutline(223);
      gr.ipgunits(1, g.y_from, 31, g.y_to);
      // Only a standing group clears this page area before drawing its panels.
      gr.IGrArea(0.025f, 0.0f, 0.975f, 0.99f);
      gr.igrareaclear();
    }
    bool first = true;
    for (const DailyPanel& p : g.panels) {
      DrawPanel(gr, g, p, first);
      first = false;
    }
  }
  DeviceFinish(st, gr);
}

void pgprcp(GrapherState& st) {
  st.intc.iview = ViewNumberOf(pgprcp);
  DrawDailyView(st, Gr(st), PreparePgprcp(st));
}
void pgrunf(GrapherState& st) {
  st.intc.iview = ViewNumberOf(pgrunf);
  DrawDailyView(st, Gr(st), PreparePgrunf(st));
}
void pgsedl(GrapherState& st) {
  st.intc.iview = ViewNumberOf(pgsedl);
  DrawDailyView(st, Gr(st), PreparePgsedl(st));
}
void pgevnt(GrapherState& st) {
  st.intc.iview = ViewNumberOf(pgevnt);
  DrawDailyView(st, Gr(st), PreparePgevnt(st));
}

}  // namespace pellix
