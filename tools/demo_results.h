// Synthetic model results for a project directory: what the simulation
// stand-in writes so that the grapher has real work to show. Everything is
// made up from a seed; the numbers hang together (concentrations are mass
// over water, mass-balance terms share out what was applied).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string_view>
#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/record_file.h"
#include "common/record_format.h"
#include "common/record_layouts.h"
#include "common/result_layouts.h"

namespace demo {

struct ResultSpec {
  std::filesystem::path dir;  // host folder of the project directory
  int scenario = 1;           // 1 to 4
  int nchem = 1;              // 1 to 3
  int nyears = 20;            // 20, 40 or 60
  int start_year = 1975;
  int start_month = 5;
  std::string crop_label = "Maize";
  std::array<std::string, 3> compounds{"Parent", "Metabolite 1", "Metabolite 2"};
  float applied_g_ha = 1000.0f;  // parent applied per year
  uint32_t seed = 1;
};

/// Keeps the texts that an output list refers to, left-justified in their
/// field (a text field right-justifies a shorter text).
class Texts {
 public:
  std::string_view Pad(std::string_view text, size_t width) {
    std::string& s = pool_.emplace_back(text.substr(0, std::min(text.size(), width)));
    s.resize(width, ' ');
    return s;
  }

 private:
  std::deque<std::string> pool_;
};

/// A text file of records written as they stand.
struct TextLayouts {
  const common::RecordFormat line = common::RecordFormat::Parse("(A)");
};

/// Writes a text file of the given records (each ends with CR LF).
inline void WriteRecords(const std::filesystem::path& path, const std::vector<std::string>& records) {
  common::UnitTable units;
  units.Open(10, path.string(), common::OpenMode::kOpenOrCreate);
  for (const std::string& r : records)
    units.Write(10, common::LayoutsOf<TextLayouts>().line, common::OutList() << r);
  units.Close(10);
}

inline const char* kScenarioLabels[4] = {"Chateaudun", "Hamburg", "Piacenza", "Sevilla"};

/// The 12-character result-file names of a scenario, in the order the
/// scenario file lists them for `nchem` compounds. Each compound's
/// concentration file starts with its own four characters (R1C1, R1C2, ...),
/// because the grapher names a compound's summary table after them.
inline std::vector<std::string> ResultFileNames(int scenario, int nchem) {
  const std::string s = "R" + std::to_string(scenario);
  std::vector<std::string> conc, msb;
  for (int c = 1; c <= nchem; ++c) {
    conc.push_back(s + "C" + std::to_string(c) + "VASK.ACN");
    msb.push_back(s + "C" + std::to_string(c) + "VASK.AMB");
  }
  std::vector<std::string> names = conc;
  names.insert(names.end(), msb.begin(), msb.end());
  names.push_back(s + "HYVASK.AHY");
  for (int x = 1; x <= (nchem == 1 ? 1 : nchem); ++x) names.push_back(s + "X" + std::to_string(x) + "VASK.AUX");
  return names;
}

/// The summary table file the grapher writes for compound `c` (from 1).
inline std::string SummaryTableName(int scenario, int c) {
  return ResultFileNames(scenario, c)[c - 1].substr(0, 4) + ".TAB";
}

/// The daily series file: characters 2 to 7 of the first name and ".ZTS".
inline std::string DailySeriesName(int scenario) {
  return ResultFileNames(scenario, 1)[0].substr(1, 6) + ".ZTS";
}

inline bool IsLeap(int year) { return year % 4 == 0; }

inline int DaysIn(int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

/// The seeded draws of one scenario's results, shared by its files in the
/// order they are written, so that a seed gives the same numbers every time.
struct Draws {
  std::mt19937 rng;
  std::uniform_real_distribution<float> unit{0.0f, 1.0f};
  explicit Draws(uint32_t seed) : rng(seed) {}
  float operator()() { return unit(rng); }
};

/// Host path of a file in the project directory.
inline std::string ResultPath(const ResultSpec& spec, const std::string& name) {
  return (spec.dir / name).string();
}

/// The scenario file: head, comments, labels, compounds, result-file names.
inline void WriteScenarioFile(const ResultSpec& spec, const std::vector<std::string>& names) {
  using common::OutList;
  const common::ScenarioFileLayouts& layout = common::LayoutsOf<common::ScenarioFileLayouts>();
  common::UnitTable units;
  Texts texts;
  const std::string scn = "R" + std::to_string(spec.scenario) + "VASK.SCN";
  units.Open(23, ResultPath(spec, scn), common::OpenMode::kOpenOrCreate);
  {
    OutList out;
    out << "Number of compounds:" << spec.nchem << spec.start_year << 1.0f << 0.5f << spec.start_month;
    units.Write(23, layout.head.write, out);
  }
  {
    OutList out;
    out << "Comment records:  " << 2;
    units.Write(23, layout.comment_count.write, out);
    units.Write(23, layout.comment, OutList() << texts.Pad("Synthetic results for demo", 28));
    units.Write(23, layout.comment, OutList() << texts.Pad("made by the HUNEX stand-in", 28));
  }
  units.Write(23, layout.years.write, OutList() << "Simulated years:    " << spec.nyears);
  const auto label = [&](std::string_view head, std::string_view value, std::string_view text) {
    OutList out;
    out << head << texts.Pad(value, 20) << texts.Pad(text, 45);
    units.Write(23, layout.label.write, out);
  };
  label("Scenario:           ", kScenarioLabels[spec.scenario - 1], "synthetic location");
  label("Crop:               ", spec.crop_label, "crop of the project");
  label("Model:              ", "VASK", "soil and runoff simulation");
  for (int c = 0; c < spec.nchem; ++c)
    label("Compound:           ", spec.compounds[c], c == 0 ? "parent compound" : "metabolite");
  for (const std::string& name : names) units.Write(23, layout.file_name, OutList() << texts.Pad(name, 12));
  units.Close(23);
}

/// One year of hydrology: precipitation, runoff, evapotranspiration (cm)
/// and erosion (t/ha).
using HydroYear = std::array<float, 4>;

inline std::vector<HydroYear> DrawHydrology(const ResultSpec& spec, Draws& unit) {
  std::vector<HydroYear> hydro(spec.nyears);
  for (int y = 0; y < spec.nyears; ++y) {
    const float precip = 60.0f + 40.0f * unit();
    const float runoff = precip * (0.02f + 0.08f * unit());
    const float et = precip * (0.45f + 0.2f * unit());
    const float erosion = runoff * 0.01f * unit();
    hydro[y] = {precip, runoff, et, erosion};
  }
  return hydro;
}

/// The annual files: concentration and mass balance per compound (the
/// mass-balance terms share out what was applied), then hydrology.
inline void WriteAnnualFiles(const ResultSpec& spec, const std::vector<std::string>& names,
                             const std::vector<HydroYear>& hydro, Draws& unit) {
  using common::OutList;
  const common::AnnualLayouts& layout = common::LayoutsOf<common::AnnualLayouts>();
  common::UnitTable units;
  for (int c = 0; c < spec.nchem; ++c) {
    units.Open(30, ResultPath(spec, names[c]), common::OpenMode::kOpenOrCreate);
    units.Open(31, ResultPath(spec, names[spec.nchem + c]), common::OpenMode::kOpenOrCreate);
    const float share = c == 0 ? 1.0f : 0.3f / static_cast<float>(c);
    for (int y = 0; y < spec.nyears; ++y) {
      const float applied = c == 0 ? spec.applied_g_ha / 1000.0f : share * 0.4f;  // kg/ha
      const float runoff = applied * 0.01f * hydro[y][1] / 5.0f;
      const float volat = applied * (c == 0 ? 0.05f * unit() : 0.0f);
      const float uptake = applied * 0.1f * unit();
      const float leached = applied * 0.002f * unit() * unit();
      const float leached1m = leached * 0.6f;
      const float erosion = applied * 0.002f * unit();
      const float decayed = std::max(0.0f, applied - runoff - volat - uptake - leached - erosion) * 0.9f;
      const float remaining = applied - runoff - volat - uptake - leached - erosion - decayed;
      const float water = (hydro[y][0] - hydro[y][1] - hydro[y][2]) * 1.0e5f;  // l/ha
      const float water1m = water * 0.9f;
      OutList conc;
      conc << 0.0f << leached * 1000.0f << water << 0.0f << leached1m * 1000.0f << water1m;
      units.Write(30, layout.concentration, conc);
      OutList msb;
      msb << runoff << volat << decayed << uptake << leached << remaining << volat
          << decayed * 1.02f << uptake << leached1m << remaining * 0.98f << applied << erosion;
      units.Write(31, layout.mass_balance, msb);
    }
    units.Close(30);
    units.Close(31);
  }
  units.Open(32, ResultPath(spec, names[2 * spec.nchem]), common::OpenMode::kOpenOrCreate);
  for (const auto& h : hydro) units.Write(32, layout.hydrology, OutList() << h[0] << h[1] << h[2] << h[3]);
  units.Close(32);
}

/// The percentile file CNC-80.ANN: a head, then nine records of three groups.
inline void WritePercentileFile(const ResultSpec& spec, Draws& unit) {
  using common::OutList;
  const common::PercentileLayouts& layout = common::LayoutsOf<common::PercentileLayouts>();
  common::UnitTable units;
  units.Open(40, ResultPath(spec, "CNC-80.ANN"), common::OpenMode::kOpenOrCreate);
  units.Write(40, layout.heading, OutList() << "80th percentile concentrations");
  units.Write(40, layout.heading, OutList() << "synthetic demo values");
  units.Write(40, layout.count.write, OutList() << "Records:      " << 9);
  for (int r = 0; r < 4; ++r) units.Write(40, layout.heading, OutList() << "-");
  static const char kCodes[9] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'};
  for (int r = 0; r < 9; ++r) {
    OutList out;
    for (int g = 0; g < 3; ++g) {
      const float base = 0.05f * static_cast<float>(r + 1) / static_cast<float>(g + 1);
      out << "  80th percentile    " << std::string_view(&kCodes[r], 1) << (r + 1) * 2
          << base << base * (1.0f + unit()) << base * 0.5f;
    }
    units.Write(40, layout.row.write, out);
  }
  units.Close(40);
}

/// The values of one day of the daily series file: precipitation (mm),
/// runoff, erosion, flux, then per compound what runoff and sediment carry,
/// then whether there was a runoff event.
inline std::array<float, 11> DrawDay(const ResultSpec& spec, int month, Draws& unit) {
  const float season = 0.5f + 0.5f * std::sin(static_cast<float>(month - 3) * 0.5236f);
  const bool wet = unit() < 0.25f + 0.2f * season;
  const float precip = wet ? -std::log(1.0f - unit() * 0.999f) * 4.0f : 0.0f;  // mm
  const float runoff = precip > 8.0f ? (precip - 8.0f) * 0.3f : 0.0f;
  const float erosion = runoff * 20.0f * unit();
  const float flux = unit() < 0.05f ? unit() * 3.0f : 0.0f;
  std::array<float, 11> v{};
  v[0] = precip;
  v[1] = runoff;
  v[2] = erosion;
  v[3] = flux;
  for (int c = 0; c < spec.nchem; ++c) {
    const float scale = c == 0 ? 1.0f : 0.2f;
    v[4 + c] = runoff * 0.002f * scale;                  // X: in runoff (g/ha)
    v[4 + spec.nchem + c] = erosion * 0.0001f * scale;    // Y: in sediment (g/ha)
  }
  v[4 + 2 * spec.nchem] = runoff > 0.0f ? 1.0f : 0.0f;  // Z: a runoff event
  return v;
}

/// The daily series file: every day of the simulated years and one more.
inline void WriteDailySeriesFile(const ResultSpec& spec, Draws& unit) {
  using common::OutList;
  const common::DailySeriesLayouts& layout = common::LayoutsOf<common::DailySeriesLayouts>();
  common::UnitTable units;
  units.Open(41, ResultPath(spec, DailySeriesName(spec.scenario)), common::OpenMode::kOpenOrCreate);
  for (int r = 0; r < 3; ++r) units.Write(41, layout.heading, OutList() << "daily series of the demo scenario");
  const int values = 5 + 2 * spec.nchem;
  for (int year = spec.start_year; year <= spec.start_year + spec.nyears; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysIn(month, year); ++day) {
        const std::array<float, 11> v = DrawDay(spec, month, unit);
        OutList out;
        out << "  DAY     " << year << month << day;
        out.Section(v.data(), values);
        units.Write(41, layout.day.write, out);
      }
    }
  }
  units.Close(41);
}

/// Writes the scenario file, the annual files, CNC-80.ANN (shared by the
/// scenarios of a project directory) and the daily series file.
inline void WriteResults(const ResultSpec& spec) {
  Draws unit(spec.seed * 7919u + static_cast<uint32_t>(spec.scenario));
  const std::vector<std::string> names = ResultFileNames(spec.scenario, spec.nchem);
  WriteScenarioFile(spec, names);
  const std::vector<HydroYear> hydro = DrawHydrology(spec, unit);
  WriteAnnualFiles(spec, names, hydro, unit);
  WritePercentileFile(spec, unit);
  WriteDailySeriesFile(spec, unit);
}

}  // namespace demo
