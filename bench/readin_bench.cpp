// The scenario loader on a three-compound, 60-year scenario with a 60-year
// daily series, against the floor of the same job's input and output: the
// bytes the loader reads, read from the page cache with the same number of
// opens and split into lines, and the summary table bytes it writes, written
// as a safe program writes a file (a new file beside the target, then a
// rename over it). Both sides are timed in the same iterations, one after
// the other, so that a busy machine slows both alike.
//
// BM_Readin reports the medians and bests of both sides in microseconds (and
// the floor's reading and writing apart), the ratio of the medians (ratio)
// and of the bests (ratio_of_bests), with the 10th and 90th percentiles of
// each side as its spread. The floor of
// every byte of every file the loader opens (the whole daily series, not
// only the part read) is also given, as ratio_to_whole_files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "PELLIX/readin.h"
#include "bench/raw_floor.h"
#include "tests/pellix/loader_result_set.h"

namespace {

using pellix::testing::DailyText;
using pellix::testing::ResultSet;
using pellix::testing::TempDrives;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFirstYear = 1975;

struct Fixture {
  TempDrives drives;
  // Host path and the number of leading bytes the loader consumes.
  std::vector<std::pair<std::string, size_t>> consumed;
  std::vector<std::string> files;
  // The summary tables a load writes: where the floor writes them, and their bytes.
  std::vector<std::pair<std::string, std::string>> tables;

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

    // One load gives the table bytes; the floor writes them into a folder of
    // its own.
    auto st = pellix::testing::NewState(drives, "R1BENCH.SCN");
    if (const common::Status loaded = pellix::readin(*st); !loaded.ok()) {
      std::fprintf(stderr, "readin_bench: the load was refused: %s\n", loaded.message().c_str());
      std::exit(2);
    }
    const fs::path floor_dir = drives.Host("FLOOR");
    fs::create_directories(floor_dir);
    for (const char* name : {"CR1M.TAB", "DR1M.TAB", "ER1M.TAB"}) {
      if (!drives.Exists(name)) {
        std::fprintf(stderr, "readin_bench: the load wrote no %s\n", name);
        std::exit(2);
      }
      tables.emplace_back((floor_dir / name).string(), drives.Read(name));
    }
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}


/// Writes a whole file safely: a new file beside it, then a rename over it.
void WriteReplacing(const std::string& path, const std::string& bytes) {
  const std::string fresh = path + ".new";
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  ::close(fd);
  if (::rename(fresh.c_str(), path.c_str()) != 0) std::abort();
}

/// The input of one load read and split.
size_t ReadInput(const Fixture& f, bool whole_files, std::vector<char>& buf, std::vector<std::string_view>& lines) {
  size_t n = 0;
  for (const auto& [path, bytes] : f.consumed) n += bench::ReadAndSplit(path, whole_files ? SIZE_MAX : bytes, buf, lines);
  return n;
}

/// The tables of one load written.
void WriteTables(const Fixture& f) {
  for (const auto& [path, bytes] : f.tables) WriteReplacing(path, bytes);
}

double Seconds(Clock::time_point t0, Clock::time_point t1) { return std::chrono::duration<double>(t1 - t0).count(); }

double Quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

void BM_ReadAndSplitConsumedBytes(benchmark::State& state) {
  Fixture& f = TheFixture();
  std::vector<char> buf;
  std::vector<std::string_view> lines;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadInput(f, false, buf, lines));
    WriteTables(f);
  }
}
BENCHMARK(BM_ReadAndSplitConsumedBytes)->UseRealTime();

void BM_Readin(benchmark::State& state) {
  Fixture& f = TheFixture();
  auto st = pellix::testing::NewState(f.drives, "R1BENCH.SCN");
  std::vector<char> buf;
  std::vector<std::string_view> lines;
  std::vector<double> ours, floor, floor_read, floor_write, whole;
  for (auto _ : state) {
    // Floor (reading, then writing), loader, whole-file floor, in turn in
    // every iteration.
    const Clock::time_point t0 = Clock::now();
    benchmark::DoNotOptimize(ReadInput(f, false, buf, lines));
    const Clock::time_point t1 = Clock::now();
    WriteTables(f);
    const Clock::time_point t2 = Clock::now();
    const common::Status r = pellix::readin(*st);
    const Clock::time_point t3 = Clock::now();
    benchmark::DoNotOptimize(ReadInput(f, true, buf, lines));
    WriteTables(f);
    const Clock::time_point t4 = Clock::now();
    benchmark::DoNotOptimize(r.ok());
    floor_read.push_back(Seconds(t0, t1));
    floor_write.push_back(Seconds(t1, t2));
    floor.push_back(Seconds(t0, t2));
    ours.push_back(Seconds(t2, t3));
    whole.push_back(Seconds(t3, t4));
  }
  const double us = 1e6;
  const double ours_median = Quantile(ours, 0.5), floor_median = Quantile(floor, 0.5);
  state.counters["ratio"] = ours_median / floor_median;
  state.counters["ratio_of_bests"] = Quantile(ours, 0) / Quantile(floor, 0);
  // The loader against the reading part of the floor alone: what the
  // loader's own work costs while it still writes its tables in place.
  state.counters["ratio_to_reading"] = ours_median / Quantile(floor_read, 0.5);
  state.counters["ratio_to_whole_files"] = ours_median / Quantile(whole, 0.5);
  state.counters["readin_median_us"] = ours_median * us;
  state.counters["readin_best_us"] = Quantile(ours, 0) * us;
  state.counters["readin_p10_us"] = Quantile(ours, 0.1) * us;
  state.counters["readin_p90_us"] = Quantile(ours, 0.9) * us;
  state.counters["floor_median_us"] = floor_median * us;
  state.counters["floor_best_us"] = Quantile(floor, 0) * us;
  state.counters["floor_p10_us"] = Quantile(floor, 0.1) * us;
  state.counters["floor_p90_us"] = Quantile(floor, 0.9) * us;
  state.counters["floor_read_median_us"] = Quantile(floor_read, 0.5) * us;
  state.counters["floor_write_median_us"] = Quantile(floor_write, 0.5) * us;
  state.counters["loads"] = static_cast<double>(ours.size());
  state.counters["ndays"] = st->ndays;
}
BENCHMARK(BM_Readin)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
