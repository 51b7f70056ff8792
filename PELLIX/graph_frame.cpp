/*
 * These are the steps that draw the frame shared by the period graphs, each issuing kit graphics
 * calls in a fixed sequence. The header numbers them F4 to F13 in the order a graph calls them.
 * The x tick positions come from peryear and can be filtered to a closed range.
 */
#include "PELLIX/graph_frame.h"

#include "PELLIX/grapher_state.h"
#include "kit/draw/graphics.h"

namespace pellix {

std::vector<float> PeriodTickPositions(const GrapherState& st) {
  std::vector<float> out;
  // Only rows 1 to 20 of peryear are read, even when 40 or 60 rows are held.
  for (int k = 1; k <= 20; ++k) out.push_back(static_cast<float>(st.peryear(k)));
  return out;
}

std::vector<float> TicksInRange(const std::vector<float>& positions, float from, float to) {
  std::vector<float> out;
  for (float p : positions)
    if (p >= from && p <= to) out.push_back(p);
  return out;
}

// An all-zero column has largest 0 and gets the range top 1, so the y range never collapses.
float RangeTop(float largest) { return largest == 0.0f ? 1.0f : largest; }

void FrameGraphSetup(kit::Graphics& gr, const std::vector<BarSet>& sets) {
  gr.ipgnewgraph1(static_cast<int>(sets.size()), 20, "C", "    V F ", "H");
  gr.ipgcliprectangle("G");
  for (size_t i = 0; i < sets.size(); ++i) {
    // The kit numbers data sets from 1, so set i takes style and marker i + 1.
    const int s = static_cast<int>(i + 1);
    gr.ipgstyle(s, 4, 1, 0, sets[i].colour1, sets[i].colour2);
    gr.ipgmarker(s, s);
  }
  gr.ipgstyleoutline(223);
}

void FrameVersionLine(const GrapherState& st, kit::Graphics& gr) {
  gr.ipgunits(0, 0, 1, 1);
  gr.IGrArea(0.025f, 0.0f, 0.975f, 0.99f);
  gr.igrareaclear();
  gr.igrcharsize(0.65f, 0.65f);
  gr.igrcharout(0.5f, 0.055f, st.version);
}

void FrameFont(kit::Graphics& gr) {
  gr.IGrCharSet("H");
  gr.igrcharfont(kit::kSansFont);
  gr.igrcharspacing("P");
}

void FrameGraphArea(kit::Graphics& gr) {
  gr.IGrArea(0.1f, 0.075f, 0.9f, 0.925f);
  gr.igrareaclear();
  gr.IGrColourN(223);
  gr.igrborder();
}

void FrameXScale(kit::Graphics& gr, const std::vector<float>& positions, std::string_view xtitle) {
  gr.ipgaxes();
  gr.igrcharrotate(0);
  gr.igrcharspacing("P");
  gr.igrcharsize(1, 1);
  gr.ipgxscalepos(0.14f);
  // The bottom scale is drawn before the program's positions are set.
  gr.ipgxscale(" ");
  gr.ipgxuserscale(positions);
  gr.ipgxlabelpos(0.34f);
  gr.ipgxlabel(xtitle, "C");
}

void FrameTitles(kit::Graphics& gr, const std::optional<std::string>& title, float size,
                 std::string_view subtitle) {
  gr.igrcharrotate(0);
  gr.igrcharjustify("C");
  gr.igrcharsize(size, size);
  // Without a title nothing is written at the title height, but the subtitle is still drawn.
  if (title) gr.igrcharout(0.515f, 0.93f, *title);
  gr.igrcharsize(1.2f, 1.2f);
  gr.IGrColourN(159);
  gr.igrcharjustify("C");
  gr.igrcharout(0.515f, 0.86f, subtitle);
  gr.IGrColourN(223);
}

}  // namespace pellix
