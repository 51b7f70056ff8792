// The busiest page of the grapher: twelve daily panels of 31 bars, each with
// its axes and scales, standing bars and a second group of hanging bars.
// Measured in wall time: building the display list, painting it into a
// raster image, encoding it as an enhanced metafile, and the whole redraw.
// The counter "of_16ms" is the time per iteration as a share of one frame at
// 60 Hz (a plain ratio; the library prints it with a time suffix because it
// is an inverted rate).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <vector>

#include "kit/draw/graphics.h"
#include "kit/draw/emf_writer.h"
#include "kit/qt/paint_display_list.h"

namespace {

constexpr double kFrame = 0.016;

void DrawPanels(kit::Graphics& g, bool hanging) {
  const float xs[4][2] = {{0.07f, 0.28f}, {0.285f, 0.49f}, {0.5f, 0.71f}, {0.715f, 0.925f}};
  const float ys[3][2] = {{0.65f, 0.89f}, {0.37f, 0.61f}, {0.09f, 0.33f}};
  const float day_ticks[] = {5, 10, 15, 20, 25, 30};
  float top = hanging ? 25.0f : 30.0f;
  float yticks[6];
  for (int k = 0; k < 6; ++k) yticks[k] = hanging ? top - static_cast<float>(k) * top / 5 : static_cast<float>(k) * top / 5;
  std::vector<float> bars(31);
  for (int p = 0; p < 12; ++p) {
    int row = p / 4, col = p % 4;
    for (int d = 0; d < 31; ++d) bars[d] = static_cast<float>((p * 7 + d * 3) % 13) * (hanging ? 0.8f : 1.1f);
    g.ipgnewplot1(1, 1, 31, 2, 1);
    if (hanging) {
      g.ipgunits(1, top, 31, 0);
    } else {
      g.ipgunits(1, 0, 31, top);
    }
    g.ipgcliprectangle("G");
    g.ipgstyle(1, 4, 2, 0, hanging ? 132 : 32, 64);
    g.ipgstyleoutline(223);
    g.IPgArea(xs[col][0], ys[row][0], xs[col][1], ys[row][1]);
    g.ipgborder();
    g.IGrCharSet("H");
    g.igrcharfont(1);
    g.igrcharspacing("F");
    g.IGrColourN(223);
    g.ipgaxes();
    g.ipgxtickpos1(1, -1);
    g.ipgxticklength(1);
    g.igrcharsize(0.75f, 0.8f);
    g.ipgxuserscalehist(day_ticks, 6);
    g.ipgxscaleangle(0, 0);
    g.ipgxscalepos(0.38f);
    g.ipgxscale(row == 2 && hanging ? "NT" : " T");
    g.ipgytickpos1(1, -1);
    g.ipgyticklength(1);
    g.ipgdecimalplaces(-1);
    g.ipgyuserscale(yticks, 6);
    g.ipgyscaleangle(0, 0);
    g.ipgyscalepos(1.5f);
    if (hanging) {
      g.ipgyscaleright(col == 3 ? "NT" : "T");
    } else {
      g.ipgyscaleleft(col == 0 ? "NT" : "T");
    }
    g.igrcharsize(1, 1);
    g.ipghistogram(bars);
  }
}

void BuildPage(kit::Graphics& g) {
  g.IGrArea(0.025f, 0, 0.975f, 0.99f);
  g.igrareaclear();
  DrawPanels(g, false);
  DrawPanels(g, true);
}

void SetBudget(benchmark::State& state) {
  state.counters["of_16ms"] = benchmark::Counter(
      kFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BuildDisplayList(benchmark::State& state) {
  kit::Graphics g;
  for (auto _ : state) {
    BuildPage(g);
    benchmark::DoNotOptimize(g.screen().size());
  }
  state.counters["primitives"] = static_cast<double>(g.screen().size());
  SetBudget(state);
}
BENCHMARK(BM_BuildDisplayList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintRaster(benchmark::State& state) {
  kit::Graphics g;
  BuildPage(g);
  QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    QImage img = kit::qt::RenderDisplayList(g.screen(), size);
    benchmark::DoNotOptimize(img.constBits());
  }
  SetBudget(state);
}
BENCHMARK(BM_PaintRaster)
    ->Args({1280, 960})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_EncodeMetafile(benchmark::State& state) {
  kit::Graphics g;
  BuildPage(g);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> b = kit::EncodeEnhancedMetafile(g.screen());
    bytes = b.size();
    benchmark::DoNotOptimize(b.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  SetBudget(state);
}
BENCHMARK(BM_EncodeMetafile)->Unit(benchmark::kMillisecond)->UseRealTime();

// A redraw as the window sees it: the view draws again, the window paints.
void BM_RedrawOnScreen(benchmark::State& state) {
  kit::Graphics g;
  for (auto _ : state) {
    BuildPage(g);
    QImage img = kit::qt::RenderDisplayList(g.screen(), QSize(1280, 960));
    benchmark::DoNotOptimize(img.constBits());
  }
  SetBudget(state);
}
BENCHMARK(BM_RedrawOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
