// The timing rules of one import (four scenarios, twenty years of weather
// each, tables read, days searched, JOV.TXT written) against reading the four
// met files alone. Goal: the rules take less than twice the reading, that is
// the search adds less than the reading does ("ratio" below 2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/record_file.h"
#include "kit/paths.h"
#include "shell/druv_tables.h"
#include "shell/intmet.h"
#include "shell/met_file.h"

namespace {

namespace fs = std::filesystem;

/// A drive folder with the input generator's tables, four met files of
/// twenty years of made-up weather and a project folder.
class BenchDrive {
 public:
  BenchDrive() {
    std::string pattern = (fs::temp_directory_path() / "intmet-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    fs::create_directories(root_ / "C" / "BLENK" / "VASK" / "DRUV");
    fs::create_directories(root_ / "C" / "BLENK" / "VASK" / "MET");
    fs::create_directories(root_ / "C" / "proj");
    const std::string drives = root_.string();
    common::SetPathMapper([drives](std::string_view path, bool) {
      return kit::MapWindowsPath(path, drives, drives);
    });
    WriteTables();
    for (int s = 1; s <= 4; ++s) WriteMet(s);
  }
  ~BenchDrive() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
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

  fs::path root_;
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

void ReadFourMetFiles(common::UnitTable& units) {
  for (int s = 1; s <= 4; ++s) {
    shell::MetPrecipitation met;
    shell::ReadMetFile(units, shell::kMetUnit, "C:\\BLENK\\VASK\\MET\\" + BenchDrive::MetName(s), met);
    benchmark::DoNotOptimize(met.ny);
  }
}

void RunRules(common::UnitTable& units) {
  shell::TimingRecords records = Import();
  const shell::TimingResult result = shell::intmet(units, "C:", "C:\\proj", 1, records, nullptr);
  if (!result.ok) std::abort();
  benchmark::DoNotOptimize(records.jd[3][59]);
}

void BM_ReadFourMetFiles(benchmark::State& state) {
  Drive();
  common::UnitTable units;
  for (auto _ : state) ReadFourMetFiles(units);
}
BENCHMARK(BM_ReadFourMetFiles)->Unit(benchmark::kMillisecond);

void BM_TimingRulesOfOneImport(benchmark::State& state) {
  Drive();
  common::UnitTable units;
  for (auto _ : state) RunRules(units);
}
BENCHMARK(BM_TimingRulesOfOneImport)->Unit(benchmark::kMillisecond);

/// Both side by side in each iteration; "ratio" is rules / reading.
void BM_TimingRulesAgainstReading(benchmark::State& state) {
  Drive();
  common::UnitTable units;
  using Clock = std::chrono::steady_clock;
  double read_s = 0.0, rules_s = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ReadFourMetFiles(units);
    const auto t1 = Clock::now();
    RunRules(units);
    const auto t2 = Clock::now();
    read_s += std::chrono::duration<double>(t1 - t0).count();
    rules_s += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["read_ms"] = 1000.0 * read_s / n;
  state.counters["rules_ms"] = 1000.0 * rules_s / n;
  state.counters["ratio"] = rules_s / read_s;
  state.counters["goal"] = 2.0;
  state.counters["met"] = rules_s / read_s < 2.0 ? 1.0 : 0.0;
}
BENCHMARK(BM_TimingRulesAgainstReading)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
