// The timing rules of one import (four scenarios, twenty years of weather
// each), three ratios, each side timed in the same iterations (wall time):
//   met reading: the project's reader of the four met files against the raw
//     floor of the same files read whole and split into records (goal 3 x);
//   search: the rules' day search of the four scenarios, in memory, against
//     that reading (goal 1 x: the search costs no more than the reading);
//   worst case: the search over twenty years without rain in the widest
//     window that an import accepts (day 1 to day 1 of the next year, nine
//     applications), against the same search over ordinary weather (goal 5 x).
// Each benchmark reports the ratio of the medians ("ratio"), the ratio of
// the bests and the spread of the per-iteration ratios (10th to 90th
// percentile).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/raw_floor.h"
#include "common/record_file.h"
#include "kit/paths.h"
#include "shell/druv_tables.h"
#include "shell/intmet.h"
#include "shell/met_file.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

/// A drive folder with the input generator's tables, four met files of
/// twenty years of made-up weather and a project folder.
class BenchDrive {
 public:
  BenchDrive() {
    fs::create_directories(root_ / "C" / "BLENK" / "VASK" / "DRUV");
    fs::create_directories(root_ / "C" / "BLENK" / "VASK" / "MET");
    fs::create_directories(root_ / "C" / "proj");
    WriteTables();
    for (int s = 1; s <= 4; ++s) WriteMet(s);
  }
  /// The unit tables' environment: program paths map onto the drive.
  common::UnitEnvironment Environment() const {
    common::UnitEnvironment environment;
    const std::string drives = root_.string();
    environment.map_path = [drives](std::string_view path, bool) {
      return kit::MapWindowsPath(path, drives, drives);
    };
    return environment;
  }

  static std::string MetName(int s) { return "BENCH" + std::to_string(s) + ".MET"; }

 private:
  void WriteTables() const {
    std::string crop(shell::kCropRecordLength, ' ');
    const char* emergence[4] = {"1504", "0105", "2002", "1007"};
    for (int s = 0; s < 4; ++s) {
      const size_t b = static_cast<size_t>(54 + 70 * s);
      crop.replace(b + 18, 4, emergence[s]);
      crop.replace(b + 58, MetName(s + 1).size(), MetName(s + 1));
    }
    std::ofstream(root_ / "C" / "BLENK" / "VASK" / "DRUV" / "PLCROP.DAT", std::ios::binary) << crop;
    std::string scen;
    for (int s = 0; s < 4; ++s) {
      std::string record(shell::kScenarioRecordLength, ' ');
      char years[31];
      std::snprintf(years, sizeof years, "%5d%5d%5d%5d%5d%5d", 1978 + s, 1980, 1983 - s, 1985,
                    1986, 1987);
      record.replace(21, 30, years);
      scen += record;
    }
    std::ofstream(root_ / "C" / "BLENK" / "VASK" / "DRUV" / "SCEN.DAT", std::ios::binary) << scen;
  }

  /// Seasonal rain: wet days more likely in winter, amounts of an
  /// exponential spread; a header of 29 records on every other file.
  void WriteMet(int s) const {
    std::ofstream out(root_ / "C" / "BLENK" / "VASK" / "MET" / MetName(s), std::ios::binary);
    if (s % 2 == 0) {
      out << "* weather of bench location " << s << "\r\n";
      for (int r = 2; r <= 29; ++r) out << "* header record " << r << "\r\n";
    }
    static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    unsigned long seed = 12345u + static_cast<unsigned long>(s);
    auto uniform = [&seed] {
      seed = seed * 6364136223846793005ul + 1442695040888963407ul;
      return static_cast<double>((seed >> 11) & ((1ul << 53) - 1)) / static_cast<double>(1ul << 53);
    };
    for (int y = 1975; y <= 1994; ++y) {
      int day_of_year = 0;
      for (int m = 1; m <= 12; ++m) {
        const int length = kLengths[m - 1] + (m == 2 && y % 4 == 0 ? 1 : 0);
        for (int d = 1; d <= length; ++d, ++day_of_year) {
          const double season = std::cos(2.0 * M_PI * day_of_year / 365.0);
          const double wet_chance = 0.35 + 0.15 * season;
          const double rain = uniform() < wet_chance ? -0.45 * std::log(1.0 - uniform()) : 0.0;
          char line[80];
          std::snprintf(line, sizeof line, " %2d%2d%2d%10.2f%10.1f%10.1f%10.2f%10.1f\r\n", m, d,
                        y % 100, rain, 12.0 + 8.0 * season, 4.0 + 6.0 * season, 0.2, 180.0);
          out << line;
        }
      }
    }
  }

  vask_test::ScratchDir scratch_{"intmet-bench"};
  fs::path root_ = scratch_.path();
};

BenchDrive& Drive() {
  static BenchDrive drive;
  return drive;
}

shell::TimingRecords Import() {
  shell::TimingRecords records;
  records.i1scen = {1, 1, 1, 1};
  records.i1prop = 3;
  records.int01 = {{{100, 130, 7}, {300, 395, 14}, {60, 120, 10}, {200, 260, 10}}};
  return records;
}

/// The widest window an import accepts: day 1 to day 1 of the next year
/// (366 days), nine applications 40 days apart.
shell::TimingRecords WidestImport() {
  shell::TimingRecords records;
  records.i1scen = {1, 1, 1, 1};
  records.i1prop = 9;
  for (auto& window : records.int01) window = {1, 366, 40};
  return records;
}

std::string MetPath(int s) { return "C:\\BLENK\\VASK\\MET\\" + BenchDrive::MetName(s); }

void ReadFourMetFiles(common::UnitTable& units, std::array<shell::MetPrecipitation, 4>& met) {
  for (int s = 1; s <= 4; ++s) {
    shell::ReadMetFile(units, shell::kMetUnit, MetPath(s), met[static_cast<size_t>(s - 1)]);
    benchmark::DoNotOptimize(met[static_cast<size_t>(s - 1)].ny);
  }
}

/// The floor: each met file read whole with one open and split into records.
size_t ReadAndSplitRaw(const std::vector<std::string>& hosts, std::vector<char>& buf,
                       std::vector<std::string_view>& records) {
  size_t count = 0;
  for (const std::string& path : hosts) count += bench::ReadAndSplit(path, SIZE_MAX, buf, records);
  return count;
}

shell::TimingTables Tables() {
  shell::TimingTables tables;
  const int emergence[4][2] = {{15, 4}, {1, 5}, {20, 2}, {10, 7}};
  for (size_t s = 0; s < 4; ++s) {
    tables.emergence_day[s] = emergence[s][0];
    tables.emergence_month[s] = emergence[s][1];
    tables.years[s] = {1978, 1980, 1983, 1985, 1986, 1987};
  }
  return tables;
}

void Search(const shell::TimingTables& tables, const std::array<shell::MetPrecipitation, 4>& met,
            shell::TimingRecords records) {
  const common::Status result =
      shell::RunTimingRules(tables, {&met[0], &met[1], &met[2], &met[3]}, records, nullptr);
  if (!result.ok()) std::abort();
  benchmark::DoNotOptimize(records.jd[3][59]);
}

/// Twenty years without rain.
shell::MetPrecipitation NoRain() {
  shell::MetPrecipitation met;
  for (int y = 1; y <= 20; ++y) {
    const int length = (1974 + y) % 4 == 0 ? 366 : 365;
    for (int d = 1; d <= length; ++d) shell::AddMetRecord(met, d == length ? 12 : 1, d == length ? 31 : 1, 0.0f);
  }
  return met;
}

/// Per-iteration times of two sides; the counters of their comparison.
class SideBySide {
 public:
  void Add(double ours, double other) {
    ours_.push_back(ours);
    other_.push_back(other);
  }
  void Report(benchmark::State& state, const char* ours_name, const char* other_name, double goal) {
    std::vector<double> ratios;
    for (size_t i = 0; i < ours_.size(); ++i) ratios.push_back(ours_[i] / other_[i]);
    const double ours = Median(ours_), other = Median(other_);
    state.counters[std::string(ours_name) + "_ms"] = 1000.0 * ours;
    state.counters[std::string(other_name) + "_ms"] = 1000.0 * other;
    state.counters[std::string(ours_name) + "_best_ms"] = 1000.0 * Min(ours_);
    state.counters[std::string(other_name) + "_best_ms"] = 1000.0 * Min(other_);
    state.counters["ratio"] = ours / other;
    state.counters["ratio_of_bests"] = Min(ours_) / Min(other_);
    state.counters["ratio_p10"] = Percentile(ratios, 0.1);
    state.counters["ratio_p90"] = Percentile(ratios, 0.9);
    state.counters["goal"] = goal;
    state.counters["met"] = ours / other <= goal ? 1.0 : 0.0;
  }

 private:
  static double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
  static double Median(std::vector<double> v) { return Percentile(std::move(v), 0.5); }
  static double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
  }
  std::vector<double> ours_, other_;
};

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

/// The met reader against reading and splitting the same files raw.
void BM_MetReadingAgainstRawFloor(benchmark::State& state) {
  common::UnitTable units(Drive().Environment());
  std::vector<std::string> hosts;
  for (int s = 1; s <= 4; ++s) hosts.push_back(units.MapPath(MetPath(s), false));
  std::array<shell::MetPrecipitation, 4> met;
  std::vector<char> buf;
  std::vector<std::string_view> records;
  SideBySide sides;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(ReadAndSplitRaw(hosts, buf, records));
    const double raw = Since(t0);
    t0 = Clock::now();
    ReadFourMetFiles(units, met);
    sides.Add(Since(t0), raw);
  }
  sides.Report(state, "read", "raw", 3.0);
}
BENCHMARK(BM_MetReadingAgainstRawFloor)->Unit(benchmark::kMillisecond);

/// The day search of the four scenarios against reading their met files.
void BM_SearchAgainstReading(benchmark::State& state) {
  common::UnitTable units(Drive().Environment());
  const shell::TimingTables tables = Tables();
  std::array<shell::MetPrecipitation, 4> met;
  SideBySide sides;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ReadFourMetFiles(units, met);
    const double read = Since(t0);
    t0 = Clock::now();
    Search(tables, met, Import());
    sides.Add(Since(t0), read);
  }
  sides.Report(state, "search", "read", 1.0);
}
BENCHMARK(BM_SearchAgainstReading)->Unit(benchmark::kMillisecond);

/// The search in the widest window over `weather` (the same for the four
/// scenarios) against the search of the ordinary import over ordinary weather.
void AgainstOrdinary(benchmark::State& state, const shell::MetPrecipitation& weather, const char* name) {
  common::UnitTable units(Drive().Environment());
  const shell::TimingTables tables = Tables();
  std::array<shell::MetPrecipitation, 4> ordinary;
  ReadFourMetFiles(units, ordinary);
  const std::array<shell::MetPrecipitation, 4> costly = {weather, weather, weather, weather};
  SideBySide sides;
  for (auto _ : state) {
    auto t0 = Clock::now();
    Search(tables, ordinary, Import());
    const double usual = Since(t0);
    t0 = Clock::now();
    Search(tables, costly, WidestImport());
    sides.Add(Since(t0), usual);
  }
  sides.Report(state, name, "ordinary", 5.0);
}

/// The search without rain in the widest window against ordinary weather.
void BM_WorstCaseSearchAgainstOrdinary(benchmark::State& state) { AgainstOrdinary(state, NoRain(), "worst"); }
BENCHMARK(BM_WorstCaseSearchAgainstOrdinary)->Unit(benchmark::kMillisecond);

/// Weather that costs the search more than no rain, in the widest window:
/// drizzle of 0.0027 cm a day, whose wet sums need nearly the widest period
/// (range 0), and the same with a day of -0.3 cm every 150 days, which keeps
/// every sum below 1 cm and lets the sums fall (range 1). Beside the
/// ordinary search, with the same goal as the worst case.
void BM_DrizzleSearchAgainstOrdinary(benchmark::State& state) {
  shell::MetPrecipitation drizzle = NoRain();
  long day = 0;
  for (auto& year : drizzle.years)
    for (float& rain : year) rain = state.range(0) == 1 && day++ % 150 == 7 ? -0.3f : 0.0027f;
  AgainstOrdinary(state, drizzle, "drizzle");
}
BENCHMARK(BM_DrizzleSearchAgainstOrdinary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
