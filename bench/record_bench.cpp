// Formatted record writing and reading through the record-file layer, with
// the layouts of the annual result files (6E12.4, 13E12.4) and the daily
// series record. Reports records per second of wall time (items_per_second),
// as the peer program measures its own.
//
//   record_bench [--benchmark_...]      its files go to a scratch folder
//                                       under $TEST_TMPDIR, else the build's
//                                       (tests/support's ScratchRoot)
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/record_file.h"
#include "common/record_format.h"
#include "common/record_items.h"
#include "common/result_layouts.h"
#include "tests/support/test_support.h"

namespace {

using common::InList;
using common::OpenMode;
using common::OutList;
using common::RecordFormat;
using common::UnitTable;

// The layouts as the grapher reads the files.
struct Layout {
  const char* name;
  const RecordFormat& format;
  bool daily;  // year, month and day before the reals
  int reals;
};

const Layout kLayouts[] = {
    {"6E12.4", common::LayoutsOf<common::AnnualLayouts>().concentration, false, 6},
    {"13E12.4", common::LayoutsOf<common::AnnualLayouts>().mass_balance, false, 13},
    {"daily", common::LayoutsOf<common::DailySeriesLayouts>().day.read, true, 11},
};

// The values the peer program writes: a spread of magnitudes, a zero and
// negative values, varied from record to record.
struct Values {
  float seed[13];
  Values() {
    for (int j = 1; j <= 13; ++j) {
      seed[j - 1] = std::pow(10.0f, static_cast<float>((j * 7) % 11 - 5)) * (1.0f + 0.37f * static_cast<float>(j));
      if (j % 4 == 0) seed[j - 1] = -seed[j - 1];
    }
    seed[4] = 0.0f;
  }
  void Fill(long i, float* v, int n) const {
    const float f = 1.0f + 0.001f * static_cast<float>(i % 997);
    for (int j = 0; j < n; ++j) v[j] = seed[j] * f;
  }
};

// The file of a layout, in a scratch folder of the process's own.
std::string TempPath(const char* name) {
  static const vask_test::ScratchDir dir("record_bench");
  return (dir / name).string();
}

void Compose(const Layout& layout, const Values& values, long i, OutList& out) {
  float v[13];
  values.Fill(i, v, layout.reals);
  out.Clear();
  if (layout.daily) {
    out << static_cast<int32_t>(1901 + (i / 365) % 60) << static_cast<int32_t>(1 + (i / 31) % 12)
        << static_cast<int32_t>(1 + i % 28);
  }
  out.Section(v, layout.reals);
}

void WriteRecords(benchmark::State& state, const Layout& layout) {
  const RecordFormat& format = layout.format;
  const Values values;
  const std::string path = TempPath(layout.name);
  UnitTable units;
  OutList out;
  long i = 0;
  units.Open(10, path, OpenMode::kOpenOrCreate);
  for (auto _ : state) {
    Compose(layout, values, ++i, out);
    units.Write(10, format, out);
  }
  units.Close(10, common::CloseMode::kDelete);
  state.SetItemsProcessed(state.iterations());
}

void ReadRecords(benchmark::State& state, const Layout& layout) {
  const RecordFormat& format = layout.format;
  const Values values;
  const std::string path = TempPath(layout.name);
  UnitTable units;
  units.Open(10, path, OpenMode::kOpenOrCreate);
  OutList out;
  for (long i = 1; i <= 200000; ++i) {
    Compose(layout, values, i, out);
    units.Write(10, format, out);
  }
  units.Rewind(10);
  int32_t year = 0, month = 0, day = 0;
  float v[13];
  InList in;
  if (layout.daily) in >> year >> month >> day;
  in.Section(v, layout.reals);
  double sink = 0;
  for (auto _ : state) {
    if (units.Read(10, format, in, common::Branch::kEnd) == common::IoStatus::kEndOfFile) {
      units.Rewind(10);
      units.Read(10, format, in);
    }
    sink += v[0];
  }
  benchmark::DoNotOptimize(sink);
  units.Close(10, common::CloseMode::kDelete);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  for (const Layout& layout : kLayouts) {
    benchmark::RegisterBenchmark((std::string("write_") + layout.name).c_str(),
                                 [&layout](benchmark::State& s) { WriteRecords(s, layout); })
        ->UseRealTime();
    benchmark::RegisterBenchmark((std::string("read_") + layout.name).c_str(),
                                 [&layout](benchmark::State& s) { ReadRecords(s, layout); })
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
