/*
 * Builds and draws the per-period concentration bar graphs for the bottom of the soil core and for
 * 1 m depth, and the 80th-percentile comparison of up to three compounds on a logarithmic axis.
 * Each view has two steps. A Prepare function reads GrapherState into a plain graph struct. A Draw
 * function then replays that struct onto kit::Graphics between DeviceStart and DeviceFinish. The
 * concentration graphs keep their bars in st.views, and the percentile graph carries its axis foot
 * in st.views.pgann3_lower from one drawing to the next.
 */
#include "PELLIX/view_conc_graphs.h"

#include <algorithm>
#include <cmath>

#include "PELLIX/device.h"
#include "PELLIX/graph_frame.h"
#include "PELLIX/grapher_state.h"
#include "PELLIX/views.h"
#include "common/blank_padded.h"
#include "kit/draw/graphics.h"

namespace pellix {

namespace {

constexpr TitleSet kAnn1Titles = {"Annual Average Concentration Leached at Bottom of Soil Core",
                                  "Biennial Average Concentration Leached at Bottom of Soil Core",
                                  "Triennial Average Concentration Leached at Bottom of Soil Core"};
constexpr TitleSet kAnn2Titles = {"Annual Average Concentration Leached at 1 Meter",
                                  "Biennial Average Concentration Leached at 1 Meter",
                                  "Triennial Average Concentration Leached at 1 Meter"};
constexpr TitleSet kAnn3Titles = {"Comparison of 80th Percentile Annual Average Outflow",
                                  "Comparison of 80th Percentile Biennial Average Outflow",
                                  "Comparison of 80th Percentile Triennial Average Outflow"};

/// The logarithmic axis spans seven decades below its top.
constexpr float kDecades = 1.0E-7f;

/// The graph of the bottom of the soil core (`core`) or of 1 m depth.
ConcentrationGraph PrepareConcentration(GrapherState& st, bool core) {
  ConcentrationGraph g;
  // bars refers to a column stored in st.views, so when ichem lies outside 1 to 3 nothing is
  // rewritten and the graph shows the bars left by the previous drawing of this view.
  PeriodColumn& bars = core ? st.views.pgann1[0] : st.views.pgann2[0];
  const int c = st.intc.ichem;
  if (c >= 1 && c <= 3)
    for (int k = 1; k <= 20; ++k) bars[static_cast<size_t>(k - 1)] = st.cncval(core ? 1 : 4, k, c);
  g.bars = bars;
  g.ymax = RealMax(g.bars);
  g.y_to = RangeTop(g.ymax);
  g.xpositions = PeriodTickPositions(st);
  g.xticks = TicksInRange(g.xpositions, 1.0f, 20.0f);
  // Only the 1 m graph loads the frame font; the core graph sets just the character set "H" in
  // ConcentrationFrame.
  g.font_in_frame = !core;
  g.title_size = core ? 1.3f : 1.5f;
  g.title = TitleByYears(core ? kAnn1Titles : kAnn2Titles, st.intc.nyears);
  // The subtitle names the parent whichever compound the bars show.
  g.subtitle = ChemicalSubtitle(st);
  g.key = std::string(common::Trimmed(st.labels(1)));
  return g;
}

/// Frame steps shared by views 7, 8 and 12 after the device start.
void ConcentrationFrame(const GrapherState& st, kit::Graphics& gr, bool font) {
  FrameVersionLine(st, gr);
  if (font) {
    FrameFont(gr);
  } else {
    gr.IGrCharSet("H");
  }
  FrameGraphArea(gr);
  // The plot area stops at 0.25 from below, leaving room for the x scale and for the key box drawn
  // between 0.03 and 0.1.
  gr.IPgArea(0.13f, 0.25f, 0.88f, 0.8f);
}

/// The left y title "Concentration (ug/l)" and the text settings after it.
void ConcentrationYTitle(kit::Graphics& gr) {
  gr.ipgylabelpos(0.8f);
  gr.igrcharsize(1.2f, 1.0f);
  gr.ipgylabelleft("Concentration (ug/l)", "9C");
}

}  // namespace

ConcentrationGraph PreparePgann1(GrapherState& st) { return PrepareConcentration(st, true); }
ConcentrationGraph PreparePgann2(GrapherState& st) { return PrepareConcentration(st, false); }

void DrawConcentrationGraph(GrapherState& st, kit::Graphics& gr, const ConcentrationGraph& g) {
  DeviceStart(st, gr, kSaveGraph);
  ConcentrationFrame(st, gr, g.font_in_frame);
  // The x range 1 to 20 gives one bar per period row; the y range runs from 0 to the top rounded
  // by RangeTop.
  gr.ipgunits(1, 0, 20, g.y_to);
  gr.ipgnewgraph1(1, 20, " ", " ", "H");
  gr.ipgstyle(1, 4, 3, 0, 143, 143);
  gr.ipgstyle(2, 0, 4, 0, 191, 191);
  FrameXScale(gr, g.xpositions, "Period");
  gr.ipgyscaleleft(" ");
  gr.ipgxscaletop("I");
  gr.ipgyscaleright("I");
  ConcentrationYTitle(gr);
  FrameTitles(gr, g.title, g.title_size, g.subtitle);
  gr.igrcharsize(1, 1);
  // The key box spans the plot width, and the single key is placed at 0.065, the vertical middle
  // of the box.
  gr.IGrRectangle(0.13f, 0.03f, 0.89f, 0.1f);
  gr.ipgkeysingle(1, 0.415f, 0.065f, g.key);
  gr.ipghistogram(g.bars);
  gr.igrfillpattern(0, 0, 0);
  gr.ipgborder();
  DeviceFinish(st, gr);
}

PercentileGraph PreparePgann3(GrapherState& st) {
  PercentileGraph g;
  // At most nine percentile records are shown, and a negative count becomes 0.
  const int n = std::clamp(st.nrec80, 0, 9);
  g.nrec = n;
  // nsets is clamped to 0 to 3 and sets how many bar sets and key entries are built below.
  g.nsets = std::clamp(st.intc.nchem, 0, 3);
  auto largest = [&](int c) {
    std::vector<float> v;
    for (int i = 1; i <= n; ++i) v.push_back(st.val80(i, 3, c));
    return RealMax(v);
  };
  // All three compounds count, whatever the scenario holds.
  g.sum = largest(1) + largest(2) + largest(3);
  const float kept = st.views.pgann3_lower;
  // The top is S, unless ten times the foot kept from the previous drawing is larger. Example:
  // kept 0 and S 50 give top 50 and foot 5e-6. A later S of 1e-6 is below the kept 5e-6, so the
  // top becomes 5e-5 and the new foot 5e-12.
  g.ytop = kept > g.sum ? 10.0f * kept : g.sum;
  g.lower = g.ytop * kDecades;
  // Written back so that the next PreparePgann3 compares against this foot.
  st.views.pgann3_lower = g.lower;

  g.x_from = 1.0f;
  g.x_to = static_cast<float>(n);
  g.y_from = g.lower;
  g.y_to = g.ytop;
  // A top that is not a positive number has no logarithm: the axis then
  // shows the seven decades below 1 and the bars stand at its foot. Without
  // percentile records the frame is drawn with no groups.
  if (!(g.ytop > 0.0f) || !std::isfinite(g.ytop)) {
    // The test !(ytop > 0) also catches NaN, which fails every comparison.
    g.fallback = true;
    g.y_from = kDecades;
    g.y_to = 1.0f;
  }
  if (n < 1) {
    g.fallback = true;
    g.x_from = 0.0f;
    g.x_to = 1.0f;
  }
  for (int c = 1; c <= g.nsets; ++c) {
    std::vector<float> bars;
    for (int i = 1; i <= n; ++i) {
      const float v = st.val80(i, 3, c);
      // A logarithmic axis cannot place 0 or values under its foot, so they are raised to it; with
      // foot 5e-6, a value of 0 is drawn as 5e-6.
      bars.push_back(v < g.y_from ? g.y_from : v);
    }
    g.sets.push_back(std::move(bars));
  }
  for (int i = 1; i <= n; ++i) g.codes.push_back(st.code80(i));
  // Key x positions for one, two or three sets, picked by nsets - 1, so the keys are spread across
  // the key box.
  static const std::array<std::vector<float>, 3> kKeyX = {
      std::vector<float>{0.475f}, std::vector<float>{0.255f, 0.575f},
      std::vector<float>{0.155f, 0.4f, 0.645f}};
  // With nsets 0 no keys are built, and the index nsets - 1 is never formed.
  if (g.nsets >= 1) {
    const std::vector<float>& xs = kKeyX[static_cast<size_t>(g.nsets - 1)];
    for (int c = 1; c <= g.nsets; ++c)
      g.keys.push_back({c, xs[static_cast<size_t>(c - 1)], 0.065f,
                        std::string(common::Trimmed(st.labels(2 + c)))});
  }
  g.title = TitleByYears(kAnn3Titles, st.intc.nyears);
  g.subtitle = CropChemtextSubtitle(st);
  return g;
}

void DrawPercentileGraph(GrapherState& st, kit::Graphics& gr, const PercentileGraph& g) {
  DeviceStart(st, gr, kSaveGraph);
  ConcentrationFrame(st, gr, true);
  gr.ipgscaling("LIN", "LOG");
  gr.ipgunits(g.x_from, g.y_from, g.x_to, g.y_to);
  // nsets data sets of nrec bars each, giving one group of bars per percentile record.
  gr.ipgnewgraph1(g.nsets, g.nrec, " ", " ", "H");
  gr.ipgstyle(1, 4, 3, 0, 143, 143);
  gr.ipgstyle(2, 4, 3, 0, 191, 191);
  gr.ipgstyle(3, 4, 2, 0, 91, 91);
  gr.ipgaxes();
  gr.igrcharrotate(0);
  gr.igrcharsize(1, 1);
  gr.ipgxscalepos(0.14f);
  gr.ipgxlabelpos(0.34f);
  gr.ipgxlabel("Scenario", "C");
  gr.ipgyscaleleft(" ");
  gr.ipgxscaletop("I");
  gr.ipgyscaleright("I");
  ConcentrationYTitle(gr);
  FrameTitles(gr, g.title, 1.6f, g.subtitle);
  gr.igrcharsize(1, 1);
  // Group labels and bars are drawn only when records exist, so the fallback frame with x from 0
  // to 1 stays empty.
  if (g.nrec >= 1) gr.ipgxtext(g.codes, g.nrec, 4);
  gr.IGrRectangle(0.13f, 0.03f, 0.89f, 0.1f);
  for (const KeyEntry& k : g.keys) gr.ipgkeysingle(k.set, k.x, k.y, k.text);
  if (g.nrec >= 1)
    for (const std::vector<float>& bars : g.sets) gr.ipghistogram(bars);
  gr.igrfillpattern(0, 0, 0);
  gr.ipgborder();
  DeviceFinish(st, gr);
  // Linear scaling is set again after the page is finished, so later views drawn on this Graphics
  // are not logarithmic.
  gr.ipgscaling("LIN", "LIN");
}

void pgann1(GrapherState& st) {
  st.intc.iview = ViewNumberOf(pgann1);
  DrawConcentrationGraph(st, Gr(st), PreparePgann1(st));
}
void pgann2(GrapherState& st) {
  st.intc.iview = ViewNumberOf(pgann2);
  DrawConcentrationGraph(st, Gr(st), PreparePgann2(st));
}
void pgann3(GrapherState& st) {
  st.intc.iview = ViewNumberOf(pgann3);
  // The device and frame come before the scale in the drawing; the scale is
  // prepared first here because it only reads records.
  DrawPercentileGraph(st, Gr(st), PreparePgann3(st));
}

}  // namespace pellix
