/*
 * Builds and draws the per-period mass-balance graphs and hydrology graphs. The mass-balance
 * graphs stack seven or six fate terms of the selected compound. The hydrology graphs show
 * leachate, ET and runoff below and precipitation above. PrepareMassBalance writes scaled msbval
 * terms into columns kept in st.views and adds them into stack totals. PrepareHydrology reads
 * hydval and a cncval water column of the parent. Each fills a plain graph struct, which its Draw
 * function replays onto kit::Graphics between DeviceStart and DeviceFinish.
 */
#include "PELLIX/view_period_graphs.h"

#include <array>

#include "PELLIX/device.h"
#include "PELLIX/grapher_state.h"
#include "PELLIX/views.h"
#include "common/blank_padded.h"
#include "kit/draw/graphics.h"

namespace pellix {

namespace {

constexpr TitleSet kMs1Titles = {"Annual Mass Balance at Bottom of Soil Core",
                                 "Biennial Average Mass Balance at Bottom of Soil Core",
                                 "Triennial Average Mass Balance at Bottom of Soil Core"};
constexpr TitleSet kMs2Titles = {"Annual Mass Balance at 1 Meter",
                                 "Biennial Average Mass Balance at 1 Meter",
                                 "Triennial Average Mass Balance at 1 Meter"};
constexpr TitleSet kHyd1Titles = {"Annual Hydrology Summary at 1 Meter",
                                  "Biennial Average Hydrology Summary at 1 Meter",
                                  "Triennial Average Hydrology Summary at 1 Meter"};
constexpr TitleSet kHyd2Titles = {"Annual Hydrology Summary at Bottom of Soil Core",
                                  "Biennial Average Hydrology Summary at Bottom of Soil Core",
                                  "Triennial Average Hydrology Summary at Bottom of Soil Core"};

/// Colours of the stacked sets 1 to 7 of both mass-balance graphs.
constexpr std::array<std::array<int, 2>, 7> kSetColours = {
    {{223, 96}, {85, 128}, {25, 160}, {118, 192}, {180, 224}, {52, 64}, {42, 44}}};

// Pairs a key text with the msbval term that fills its bars.
struct Term {
  const char* key;  // 11 characters; "Volitilized" as the key has always read
  int t;            // term of msbval
};

// N is the number of stacked sets; store holds N persistent 20-row columns, one per term, in the
// same order as terms.
template <size_t N>
MassBalanceGraph PrepareMassBalance(GrapherState& st, std::array<PeriodColumn, N>& store,
                                    const std::array<Term, N>& terms, const TitleSet& titles,
                                    const char* xtitle) {
  MassBalanceGraph g;
  const int c = st.intc.ichem;
  if (c >= 1 && c <= 3) {  // another index leaves the bars of the last drawing
    for (size_t i = 0; i < N; ++i)
      for (int k = 1; k <= 20; ++k)
        store[i][static_cast<size_t>(k - 1)] = 1000.0f * st.msbval(terms[i].t, k, c);
  }
  for (size_t i = 0; i < N; ++i)
    g.sets.push_back({terms[i].key, kSetColours[i][0], kSetColours[i][1], store[i]});
  // The stack height of a period is the sum of its sets; for example, terms 100, 50 and 20 stack
  // to 170. The largest stack then sets the y range.
  for (size_t k = 0; k < 20; ++k) {
    float sum = 0;
    for (size_t i = 0; i < N; ++i) sum += store[i][k];
    g.totals[k] = sum;
  }
  g.ymax = RealMax(g.totals);
  g.y_to = RangeTop(g.ymax);
  g.xpositions = PeriodTickPositions(st);
  g.xticks = TicksInRange(g.xpositions, kPeriodXFrom, kPeriodXTo);
  g.xtitle = xtitle;
  g.ytitle = "Mass (g/ha)";
  g.title = TitleByYears(titles, st.intc.nyears);
  g.subtitle = GraphSubtitle(st, c);
  return g;
}

HydrologyGraph PrepareHydrology(const GrapherState& st, int leach_value,
                                const TitleSet& titles) {
  HydrologyGraph g;
  // The three water sets take the same colour pairs as the first three mass-balance sets.
  BarSet leach{"Leachate", 223, 96, {}};
  BarSet et{"ET", 85, 128, {}};
  BarSet runoff{"Runoff", 25, 160, {}};
  g.precipitation = {"Precipitation", 120, 96, {}};
  for (int k = 1; k <= 20; ++k) {
    const size_t row = static_cast<size_t>(k - 1);
    const float water = st.cncval(leach_value, k, 1);  // l/ha of the parent's run
    g.precipitation.values[row] = 10.0f * st.hydval(1, k);
    runoff.values[row] = 10.0f * st.hydval(2, k);
    et.values[row] = 10.0f * st.hydval(3, k);
    // 0.00001 turns l/ha into a depth in cm, because 1 l spread over 10^4 m² is 10^-4 mm, or 10^-5
    // cm. The factor 10 shared by every term then gives the mm of the y titles.
    leach.values[row] = 10.0f * 0.00001f * water;
    // The total adds the same three terms as the stacked sets, so it equals leachate plus ET plus
    // runoff per period. Precipitation is left out and gets its own range, pmax and p_to.
    g.totals[row] = 10.0f * (st.hydval(2, k) + st.hydval(3, k) + 0.00001f * water);
  }
  // Only the three lower keys are blank-padded to 13 characters, since the precipitation set is
  // not part of the key list.
  for (BarSet* s : {&leach, &et, &runoff}) s->key = common::BlankPadded(s->key, 13);
  g.sets = {leach, et, runoff};
  g.ymax = RealMax(g.totals);
  g.y_to = RangeTop(g.ymax);
  g.pmax = RealMax(g.precipitation.values);
  g.p_to = RangeTop(g.pmax);
  g.xpositions = PeriodTickPositions(st);
  g.xticks = TicksInRange(g.xpositions, kPeriodXFrom, kPeriodXTo);
  g.title = TitleByYears(titles, st.intc.nyears);
  g.subtitle = GraphSubtitle(st, 1);  // the water does not depend on the compound
  return g;
}

// Collects the key texts in the same order as the sets are drawn.
std::vector<std::string> KeyNames(const std::vector<BarSet>& sets) {
  std::vector<std::string> names;
  for (const BarSet& s : sets) names.push_back(s.key);
  return names;
}

}  // namespace

MassBalanceGraph PreparePgms1(GrapherState& st) {
  // The array order fixes both the stacking order and the colour row of each term.
  return PrepareMassBalance<7>(st, st.views.pgms1,
                               {{{"Decayed    ", 3},
                                 {"Uptake     ", 4},
                                 {"Leached    ", 5},
                                 {"Remaining  ", 6},
                                 {"Runoff     ", 1},
                                 {"Erosion    ", 13},
                                 {"Volitilized", 2}}},
                               kMs1Titles, "Year");
}

MassBalanceGraph PreparePgms2(GrapherState& st) {
  // Six terms at 1 m with no erosion set; they use msbval terms 7 to 11 where the core uses 2 to
  // 6, and both share the runoff term 1.
  return PrepareMassBalance<6>(st, st.views.pgms2,
                               {{{"Decayed    ", 8},
                                 {"Uptake     ", 9},
                                 {"Leached    ", 10},
                                 {"Remaining  ", 11},
                                 {"Runoff     ", 1},
                                 {"Volitilized", 7}}},
                               kMs2Titles, "Period");
}

// Water column 6 of cncval gives the leachate at 1 m, and column 3 gives the leachate at the core
// bottom.
HydrologyGraph PreparePghyd1(const GrapherState& st) { return PrepareHydrology(st, 6, kHyd1Titles); }
HydrologyGraph PreparePghyd2(const GrapherState& st) { return PrepareHydrology(st, 3, kHyd2Titles); }

void DrawMassBalanceGraph(GrapherState& st, kit::Graphics& gr, const MassBalanceGraph& g) {
  DeviceStart(st, gr, kSaveGraph);                        // F3
  FrameGraphSetup(gr, g.sets);                            // F4
  FrameVersionLine(st, gr);                               // F5
  FrameFont(gr);                                          // F6
  FrameGraphArea(gr);                                     // F7
  gr.IPgArea(0.13f, 0.25f, 0.88f, 0.8f);                  // F8
  gr.ipgunits(kPeriodXFrom, 0, kPeriodXTo, g.y_to);       // F9
  FrameXScale(gr, g.xpositions, g.xtitle);                    // F10
  gr.ipgyscaleleft(" ");                                  // F11
  gr.ipgxscaletop("I");
  gr.ipgyscaleright("I");
  gr.ipgylabelpos(0.8f);
  gr.igrcharsize(1.2f, 1.0f);
  gr.ipgylabelleft(g.ytitle, "9C");
  FrameTitles(gr, g.title, 1.6f, g.subtitle);             // F12, F13
  gr.igrcharsize(1, 1);                                   // F14
  // One histogram call per set, in stacking order.
  for (const BarSet& s : g.sets) gr.ipghistogram(s.values);
  gr.ipgxkeypos(0.8f);
  gr.ipgkeyall(KeyNames(g.sets), "X B");
  gr.igrfillpattern(0, 0, 0);
  gr.ipgborder();
  DeviceFinish(st, gr);
}

void DrawHydrologyGraph(GrapherState& st, kit::Graphics& gr, const HydrologyGraph& g) {
  DeviceStart(st, gr, kSaveGraph);
  FrameGraphSetup(gr, g.sets);
  FrameVersionLine(st, gr);
  FrameFont(gr);
  FrameGraphArea(gr);

  // Lower panel: the water balance.
  gr.IPgArea(0.13f, 0.2f, 0.88f, 0.5f);
  gr.ipgunits(kPeriodXFrom, 0, kPeriodXTo, g.y_to);
  FrameXScale(gr, g.xpositions, "Period");
  gr.ipgxscaletop("I");
  gr.igrcharsize(0.75f, 0.75f);
  gr.ipgyscaleleft(" ");
  gr.ipgyscaleright("I");
  gr.ipgylabelpos(0.65f);
  gr.igrcharsize(1.2f, 1.0f);
  gr.ipgylabelleft("Water Balance (mm)", "9C");
  FrameTitles(gr, g.title, 1.6f, g.subtitle);
  gr.igrcharsize(1, 1);
  for (const BarSet& s : g.sets) gr.ipghistogram(s.values);
  gr.ipgborder();
  gr.ipgxkeypos(0.8f);
  gr.ipgkeyall(KeyNames(g.sets), "X B");

  // Upper panel: precipitation.
  gr.ipgnewgraph1(1, 20, "C", "    V F ", "H");
  gr.ipgstyle(1, 4, 1, 0, g.precipitation.colour1, g.precipitation.colour2);
  gr.ipgstyleoutline(223);
  // The upper area starts at 0.52, just above the 0.5 top of the lower panel.
  gr.IPgArea(0.13f, 0.52f, 0.88f, 0.82f);
  gr.ipgunits(1, 0, 20, g.p_to);
  gr.ipgaxes();
  gr.igrcharrotate(0);
  gr.igrcharspacing("P");
  gr.igrcharsize(1, 1);
  gr.ipgxscaletop("I");
  gr.igrcharsize(0.75f, 0.75f);
  gr.ipgyscaleleft(" ");
  gr.ipgyscaleright("I");
  gr.ipgylabelpos(0.65f);
  gr.igrcharsize(1.2f, 1.0f);
  gr.ipgylabelleft("Precipitation (mm)", "9C");
  gr.ipghistogram(g.precipitation.values);

  gr.igrfillpattern(0, 0, 0);
  gr.ipgborder();
  DeviceFinish(st, gr);
}

void pgms1(GrapherState& st) {
  // Each view function records its view number, then prepares from the current state and draws at
  // once.
  st.intc.iview = ViewNumberOf(pgms1);
  DrawMassBalanceGraph(st, Gr(st), PreparePgms1(st));
}
void pgms2(GrapherState& st) {
  st.intc.iview = ViewNumberOf(pgms2);
  DrawMassBalanceGraph(st, Gr(st), PreparePgms2(st));
}
void pghyd1(GrapherState& st) {
  st.intc.iview = ViewNumberOf(pghyd1);
  DrawHydrologyGraph(st, Gr(st), PreparePghyd1(st));
}
void pghyd2(GrapherState& st) {
  st.intc.iview = ViewNumberOf(pghyd2);
  DrawHydrologyGraph(st, Gr(st), PreparePghyd2(st));
}

}  // namespace pellix
