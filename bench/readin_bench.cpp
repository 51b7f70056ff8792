// The scenario loader on a three-compound, 60-year scenario with a 60-year
// daily series, against the floor of reading the same bytes from the page
// cache and splitting them into lines.
//
// Two floors are measured: the bytes the loader consumes (every annual file,
// CNC-80.ANN, the scenario file and the daily series up to the record after
// the stop day), and every byte of every file it opens (the whole daily
// series). BM_Readin reports its time as a ratio to each.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "PELLIX/readin.h"
#include "tests/pellix/loader_result_set.h"

namespace {

using pellix::testing::DailyText;
using pellix::testing::ResultSet;
using pellix::testing::TempDrives;

constexpr int kFirstYear = 1975;

struct Fixture {
  TempDrives drives;
  // Host path and the number of leading bytes the loader consumes.
  std::vector<std::pair<std::string, size_t>> consumed;
  std::vector<std::string> files;

  Fixture() {
    ResultSet rs;
    rs.nchem = 3;
    rs.nyears = 60;
    rs.startyear = kFirstYear;
    rs.startmonth = 5;
    for (int c = 1; c <= 3; ++c) {
      for (int y = 1; y <= 60; ++y) {
        for (int v = 1; v <= 6; ++v) rs.conc[c][y][v] = 1000.0 * c + y + 0.125 * v;
        for (int t = 1; t <= 13; ++t) rs.msb[c][y][t] = 0.001 * (c + y + t);
      }
    }
    for (int y = 1; y <= 60; ++y) {
      for (int i = 1; i <= 4; ++i) rs.hyd[y][i] = 10.0 * i + y;
    }
    rs.with_second_half = false;
    rs.WriteTo(drives, "R1BENCH.SCN");
    drives.Write("CNC-80.ANN", pellix::testing::PercentileText(9, 9));
    const std::string daily = DailyText(kFirstYear, kFirstYear + 59);
    drives.Write("R1MAIZ.ZTS", daily);

    for (const char* name :
         {"R1BENCH.SCN", "CR1MAIZE.CNC", "DR1MAIZE.CNC", "ER1MAIZE.CNC", "CR1MAIZE.MSB",
          "DR1MAIZE.MSB", "ER1MAIZE.MSB", "R1MAIZE.HYD", "CNC-80.ANN"}) {
      const std::string host = drives.Host(name).string();
      files.push_back(host);
      consumed.emplace_back(host, drives.Read(name).size());
    }
    // The loader stops after 1 June of the year after the start (May start).
    const std::string stop = "DAY       " + std::to_string(kFirstYear + 1) + "/ 6/ 1";
    const size_t at = daily.find(stop);
    consumed.emplace_back(drives.Host("R1MAIZ.ZTS").string(), daily.find('\n', at) + 1);
    files.push_back(drives.Host("R1MAIZ.ZTS").string());
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

/// Reads `limit` bytes of a file (all when SIZE_MAX) and splits them into lines.
size_t ReadAndSplit(const std::string& path, size_t limit, std::vector<char>& buf,
                    std::vector<std::string_view>& lines) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  size_t total = 0;
  for (;;) {
    if (buf.size() < total + (1 << 16)) buf.resize(total + (1 << 16));
    const size_t want = std::min(buf.size() - total, limit - total);
    if (want == 0) break;
    const ssize_t n = ::read(fd, buf.data() + total, want);
    if (n <= 0) break;
    total += static_cast<size_t>(n);
  }
  ::close(fd);
  lines.clear();
  const char* p = buf.data();
  const char* end = p + total;
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = nl ? nl : end;
    lines.emplace_back(p, static_cast<size_t>(stop - p - (stop > p && stop[-1] == '\r')));
    p = stop + 1;
  }
  return lines.size();
}

double Floor(bool whole_files) {
  Fixture& f = TheFixture();
  std::vector<char> buf;
  std::vector<std::string_view> lines;
  double best = 1e30;
  for (int run = 0; run < 200; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    size_t n = 0;
    for (const auto& [path, bytes] : f.consumed) {
      n += ReadAndSplit(path, whole_files ? SIZE_MAX : bytes, buf, lines);
    }
    benchmark::DoNotOptimize(n);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

void BM_ReadAndSplitConsumedBytes(benchmark::State& state) {
  Fixture& f = TheFixture();
  std::vector<char> buf;
  std::vector<std::string_view> lines;
  for (auto _ : state) {
    size_t n = 0;
    for (const auto& [path, bytes] : f.consumed) n += ReadAndSplit(path, bytes, buf, lines);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ReadAndSplitConsumedBytes);

void BM_ReadAndSplitWholeFiles(benchmark::State& state) {
  Fixture& f = TheFixture();
  std::vector<char> buf;
  std::vector<std::string_view> lines;
  for (auto _ : state) {
    size_t n = 0;
    for (const std::string& path : f.files) n += ReadAndSplit(path, SIZE_MAX, buf, lines);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ReadAndSplitWholeFiles);

void BM_Readin(benchmark::State& state) {
  TheFixture();
  auto st = pellix::testing::NewState("R1BENCH.SCN");
  const double floor_consumed = Floor(false);
  const double floor_whole = Floor(true);
  double best = 1e30;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const pellix::LoadResult r = pellix::readin(*st);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    benchmark::DoNotOptimize(r.loaded);
  }
  // Best-of-run times on both sides, so that noise does not favour either.
  state.counters["ratio_to_consumed_bytes_floor"] = best / floor_consumed;
  state.counters["ratio_to_whole_files_floor"] = best / floor_whole;
  state.counters["ndays"] = st->ndays;
}
BENCHMARK(BM_Readin);

}  // namespace

BENCHMARK_MAIN();
