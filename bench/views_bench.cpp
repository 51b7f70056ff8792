// Every view of the grapher (1 to 18) redrawn on a three-compound, 60-year
// demo result set, against one frame at 60 Hz (16 ms):
//   BM_ViewToDisplayList/V   the view routine drawing its page into the
//                            display list (headless kit, screen device)
//   BM_ViewToRaster/V/W/H    the same, then the page painted into a W x H
//                            raster image (1280 x 960, 1920 x 1080 and
//                            3840 x 2160) as the window repaints: the image
//                            kept from one redraw to the next, cleared to
//                            white, the page painted over it
// Times are wall times. The counter "of_16ms" is the time of one redraw as a
// share of the frame.
//
// The result set is made by tools/mkdemo (--with-results --years 60) in a
// scratch folder, and the grapher starts on it as k5m does (start-up,
// first load, view 10), on the headless kit.
//
// `views_bench --draw-every-view-once` starts the grapher the same way, draws
// each view once to the display list and to a raster image, and ends: the
// run whose peak resident size scripts/bench reports.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "PELLIX/grapher_state.h"
#include "PELLIX/pellix.h"
#include "PELLIX/resources.h"
#include "kit/draw/graphics.h"
#include "kit/kit.h"
#include "kit/qt/paint_display_list.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 0.016;
constexpr int kViews = 18;

/// Runs tools/mkdemo of this build tree; false when it fails.
bool MakeDemo(const fs::path& dir) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  vask_test::ProgramRun run;
  run.argv = {(self.parent_path().parent_path() / "tools" / "mkdemo").string(), dir.string(), "--with-results",
              "--years", "60"};
  run.stdout_file = "/dev/null";
  return vask_test::RunProgram(run) == 0;
}

/// The grapher started on the demo result set.
class Grapher {
 public:
  Grapher() {
    if (!MakeDemo(dir_ / "demo")) {
      std::fprintf(stderr, "views_bench: tools/mkdemo failed\n");
      std::exit(2);
    }
    fs::create_directories(dir_ / "work");
    kit::KitOptions o;
    o.backend = "headless";
    o.drives = (dir_ / "demo").string();
    o.working_dir = (dir_ / "work").string();
    o.script = (dir_ / "script.txt").string();
    vask_test::WriteFile(o.script, "");
    kit_ = kit::CreateKit(resources_, o);
    units_ = std::make_unique<common::UnitTable>(kit_->RecordEnvironment());
    st_ = std::make_unique<pellix::GrapherState>(*kit_, *units_);
    if (!pellix::StartUp(*st_) || st_->intc.nchem != 3 || st_->intc.nyears != 60) {
      std::fprintf(stderr, "views_bench: the grapher did not load a 3-compound, 60-year scenario\n");
      std::exit(2);
    }
  }
  ~Grapher() {
    st_.reset();
    units_.reset();
    kit_.reset();
  }

  /// Redraws view `v` on the screen device.
  void Draw(int v) {
    st_->intc.idevice = 1;
    st_->intc.iview = v;
    pellix::prnexp(*st_);
  }
  const kit::DisplayList& Screen() { return kit_->gr().screen(); }

 private:
  vask_test::ScratchDir scratch_{"views-bench"};
  fs::path dir_ = scratch_.path();
  kit::Resources resources_ = pellix::PellixResources();
  std::unique_ptr<kit::Kit> kit_;
  std::unique_ptr<common::UnitTable> units_;
  std::unique_ptr<pellix::GrapherState> st_;
};

Grapher& TheGrapher() {
  static Grapher g;
  return g;
}

void SetBudget(benchmark::State& state) {
  state.counters["of_16ms"] = benchmark::Counter(
      kFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ViewToDisplayList(benchmark::State& state) {
  Grapher& g = TheGrapher();
  const int v = static_cast<int>(state.range(0));
  for (auto _ : state) {
    g.Draw(v);
    benchmark::DoNotOptimize(g.Screen().size());
  }
  state.counters["primitives"] = static_cast<double>(g.Screen().size());
  SetBudget(state);
}
BENCHMARK(BM_ViewToDisplayList)->DenseRange(1, kViews)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewToRaster(benchmark::State& state) {
  Grapher& g = TheGrapher();
  const int v = static_cast<int>(state.range(0));
  const QSize size(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  // The window paints into the backing store it keeps: white, then the page.
  QImage window(size, QImage::Format_RGB32);
  for (auto _ : state) {
    g.Draw(v);
    QPainter p(&window);
    p.fillRect(window.rect(), Qt::white);
    kit::qt::PaintDisplayList(p, g.Screen(), QRectF(window.rect()), true);
    p.end();
    benchmark::DoNotOptimize(window.constBits());
  }
  SetBudget(state);
}

void RasterSizes(benchmark::internal::Benchmark* b) {
  for (int v = 1; v <= kViews; ++v) {
    b->Args({v, 1280, 960});
    b->Args({v, 1920, 1080});
    b->Args({v, 3840, 2160});
  }
}
BENCHMARK(BM_ViewToRaster)->Apply(RasterSizes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  if (argc == 2 && std::strcmp(argv[1], "--draw-every-view-once") == 0) {
    Grapher& g = TheGrapher();
    size_t primitives = 0;
    for (int v = 1; v <= kViews; ++v) {
      g.Draw(v);
      primitives += g.Screen().size();
      QImage img = kit::qt::RenderDisplayList(g.Screen(), QSize(1280, 960));
      benchmark::DoNotOptimize(img.constBits());
    }
    std::printf("%d views drawn, %zu primitives\n", kViews, primitives);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
