/*
 * Builds and draws the seasonal loading graph. PrepareSeason reads a window of day records from
 * the state into a SeasonGraph: each day's load is records 5 and 4 added, and each day's mark is
 * record 10. DrawSeason then draws it between DeviceStart and DeviceFinish: red vertical bars on
 * marked days first, then titles, axes and the load line over them. season runs the two in order
 * and sets iview from the view table.
 */
#include "PELLIX/view_season.h"

#include <algorithm>
#include <cmath>

#include "PELLIX/device.h"
#include "PELLIX/grapher_state.h"
#include "PELLIX/view_common.h"
#include "PELLIX/views.h"
#include "kit/draw/graphics.h"
#include "kit/kit.h"

namespace pellix {

SeasonGraph PrepareSeason(const GrapherState& st) {
  SeasonGraph g;
  // The window is kept inside the 490 day records the program holds.
  g.first = std::clamp(st.winstart, 1, 490);
  // The length is cut so that the window ends at record 490 at most. With winstart 480 and winlen
  // 30, first is 480 and length is 11, covering days 480 to 490; a negative winlen gives 0.
  g.length = std::clamp(st.winlen, 0, 490 - g.first + 1);
  for (int j = 1; j <= g.length; ++j) {
    const int d = g.first + j - 1;
    g.load.push_back(st.dayrec(5, d) + st.dayrec(4, d));
    const float mark = st.dayrec(10, d);
    g.marks.push_back(mark);
    if (mark != 0.0f && !std::isnan(mark)) g.bar_days.push_back(d);
  }
  // The top of the plot is the largest load plus 10%, so a maximum load of 50 gives ymax 55.
  g.ymax = 1.1f * RealMax(g.load);
  // If every load is 0, the y range would have no height, so the axis runs to 1 instead; the bars
  // still reach only ymax.
  g.y_to = g.ymax == 0.0f ? 1.0f : g.ymax;
  return g;
}

void DrawSeason(GrapherState& st, kit::Graphics& gr, kit::Kit* debug, const SeasonGraph& g) {
  DeviceStart(st, gr, kSaveGraph);
  gr.ipgnewplot1(4, 1, g.length, 0, 0);
  gr.ipgcliprectangle("G");
  gr.ipgstyleoutline(223);
  const float x_from = static_cast<float>(g.first);
  const float x_to = static_cast<float>(g.first + g.length - 1);
  gr.ipgunits(x_from, 0, x_to, g.y_to);
  gr.IGrArea(0.1f, 0.075f, 0.9f, 0.925f);
  gr.igrareaclear();
  gr.IGrColourN(223);
  gr.igrborder();
  gr.IPgArea(0.2f, 0.15f, 0.94f, 0.88f);

  gr.IGrColour("RED");
  // Here j counts from 0, while PrepareSeason counted from 1, so marks[j] belongs to day first +
  // j.
  for (int j = 0; j < g.length; ++j) {
    const int d = g.first + j;
    const float mark = g.marks[static_cast<size_t>(j)];
    // Both debug lines are written for every day of the window, marked or not.
    if (debug != nullptr) {
      debug->idebuginteger("I", d);
      debug->idebugreal("DLY10", mark, "(E12.4)");
    }
    // Only a mark that is neither 0 nor NaN draws a bar, and each bar runs from 0 up to ymax.
    if (mark != 0.0f && !std::isnan(mark))
      gr.ipgjoin2(static_cast<float>(d), 0, static_cast<float>(d), g.ymax);
  }

  gr.IGrColourN(223);
  gr.ipgmarkerfrequency(2000, 2000);
  gr.WGrTextFont(kit::kSansFamily, 1, 0.0163f, 0.05f);
  gr.IGrColourN(223);
  gr.ipgtitlepos(0.5f);
  gr.ipgtitle("Seasonal VASK Loading to ZEBROL", "C");
  gr.ipgxlabelpos(0.7f);
  gr.ipgxlabel("Julian Day", "C");
  gr.ipgylabelpos(0.8f);
  gr.ipgylabelleft("Mass of pesticide in runoff and sediment (g/ha)", "C9");
  gr.IGrColourN(223);

  gr.ipgaxes();
  gr.ipgxtickpos1(1, -1);
  gr.ipgxticklength(1);
  gr.ipgdecimalplaces(0);
  gr.ipgxuserscale(nullptr, 0);
  gr.ipgxscaleangle(0, 0);
  gr.ipgxscalepos(0.18f);
  gr.ipgxscale("NT");
  gr.ipgytickpos1(1, -1);
  gr.ipgyticklength(1);
  gr.ipgdecimalplaces(-1);
  gr.ipgyuserscale(nullptr, 0);
  gr.ipgyscaleangle(0, 0);
  gr.ipgyscalepos(1);
  gr.ipgyscaleleft("NT");

  gr.ipglineplot(g.load);
  gr.ipgborder();
  DeviceFinish(st, gr);
}

void season(GrapherState& st) {
  SeasonGraph g = PrepareSeason(st);
  // iview is set to this view's number before drawing.
  st.intc.iview = ViewNumberOf(season);
  DrawSeason(st, Gr(st), &st.kit, g);
}

}  // namespace pellix
