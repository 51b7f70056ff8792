// Application-date timing rules: for every selected scenario and each of
// twenty weather years, the days of the year's applications are chosen in the
// crop's window so that they are dry around themselves and followed by a wet
// period; the rules are loosened step by step until the year is complete.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace common {
class UnitTable;
}

namespace shell {

struct MetPrecipitation;

inline constexpr int kTimingScenarios = 4;    // R1, R2, R3, R4
inline constexpr int kTimingYears = 20;       // weather years searched
inline constexpr int kMaxAppsPerYear = 25;    // n at most
inline constexpr int kMaxApplications = 500;  // per scenario: 20 years x 25
inline constexpr int kMetUnit = 20;           // unit of the met file while it is read

/// Receives one debug line, a label and an integer (the kit's idebuginteger).
/// An empty sink drops the lines.
using DebugSink = std::function<void(std::string_view label, int32_t value)>;

/// One scenario's rule parameters as set at the start of a run (mti1 holds
/// D, B, MI, W and a spare word; mtr1a to mtr1d hold C and A).
struct RuleParameters {
  int32_t d = 10;     // D: days of the wet period before any widening
  int32_t b = 2;      // B: distance of the outer neighbours in the first pass
  int32_t mi = 0;     // MI: minimum interval between two applications of a year
  int32_t w = 0;      // W: maximum application window in days, Lst - F + 1
  int32_t spare = 0;  // always 0
  float c = 1.0f;     // C: cm of rain the wet period must exceed
  float a = 0.2f;     // A: cm of rain the day and its neighbours must stay below

  bool operator==(const RuleParameters&) const = default;
};

/// Application window of one scenario, as the import reads it.
struct ApplicationWindow {
  int32_t first = 0;     // F(s): first possible application day (Julian)
  int32_t last = 0;      // Lst(s): last possible day, already raised by 365 when not after F
  int32_t interval = 0;  // MI(s): minimum interval between applications (days)

  bool operator==(const ApplicationWindow&) const = default;
};

/// The records the timing rules read and leave. Scenario Rs is index s-1;
/// application c (counted from 1, c = (year - 1) x n + a) is index c-1.
/// Entries of unselected scenarios are left as they were.
struct TimingRecords {
  // --- set by the import before intmet runs
  std::array<int32_t, kTimingScenarios> i1scen{};  // 1 = scenario selected
  int32_t i1prop = 0;                               // n, applications per year
  std::array<ApplicationWindow, kTimingScenarios> int01{};

  // --- left by intmet
  /// JD(s, c): Julian day of application c (the application days of i1chem).
  std::array<std::array<int32_t, kMaxApplications>, kTimingScenarios> jd{};
  /// AY(c, s): two-digit application year of application c (int32), the four
  /// scenarios interleaved per application.
  std::array<std::array<int32_t, kTimingScenarios>, kMaxApplications> ay{};
  /// Season class 1 to 3 of each scenario and the word written after it (int31).
  std::array<int32_t, kTimingScenarios> season_class{};
  std::array<int32_t, kTimingScenarios> season_word{};
  /// SCEN(k, s): the six selected calendar years of scenario record s; entry
  /// k-1 belongs to season class k.
  std::array<std::array<int32_t, 6>, kTimingScenarios> scen_years{};
  /// sel(s): index 1 to 20 of the year whose applications JOV.TXT shows.
  std::array<int32_t, kTimingScenarios> sel{1, 1, 1, 1};
  /// E(s): crop emergence day (0 for an unselected scenario).
  std::array<int32_t, kTimingScenarios> emergence{};
  /// DAE(s): first day of the window minus E(s), from the last pass searched.
  std::array<int32_t, kTimingScenarios> dae{};
  /// The rule parameter sets of the run (mti1, mtr1a to mtr1d).
  std::array<RuleParameters, kTimingScenarios> rules{};

  /// The precipitation store shared by the met files, P(y, d) in cm as
  /// rain_store[y-1][d-1]: each file overwrites the days it gives and leaves
  /// the rest as earlier files (of this run or of an earlier import) left them.
  std::vector<std::array<float, 366>> rain_store;

  bool operator==(const TimingRecords&) const = default;
};

/// What the timing rules take from the input generator's tables.
struct TimingTables {
  std::array<int32_t, kTimingScenarios> emergence_day{};    // of the crop record, per scenario
  std::array<int32_t, kTimingScenarios> emergence_month{};  // 1 to 12
  /// Met file name of each scenario (11 characters, blank-padded).
  std::array<std::string, kTimingScenarios> met_file{std::string(11, ' '), std::string(11, ' '),
                                                     std::string(11, ' '), std::string(11, ' ')};
  /// The six selected years of scenario records 1 to 4.
  std::array<std::array<int32_t, 6>, kTimingScenarios> years{};
};

/// intmet: reads the crop record of `crop_number` and the scenario records,
/// checks the input, reads the met files of the selected scenarios, chooses
/// the application days of every selected scenario and year, sets the season
/// classes and selected years, and writes JOV.TXT into `project_dir`.
/// `drive` is the installation drive ("C:"). Not ok when the rules refuse
/// the project before the search starts (a refusal, with the message for the
/// user): `records` is then untouched, no file is created and no JOV.TXT is
/// written.
common::Status intmet(common::UnitTable& units, std::string_view drive,
                      std::string_view project_dir, int32_t crop_number, TimingRecords& records,
                      const DebugSink& debug);

/// The rules once the tables and met files are read, without any file:
/// checks the input, sets the rule parameters and emergence days, searches
/// every selected scenario over its met data (`met[s]`, used only when Rs is
/// selected; years beyond what it holds read as 0) and sets the season classes
/// and selected years. Not ok when the rules refuse the input (a refusal,
/// with the message for the user); `records` is then untouched.
common::Status RunTimingRules(const TimingTables& tables,
                              const std::array<const MetPrecipitation*, kTimingScenarios>& met,
                              TimingRecords& records, const DebugSink& debug);

/// Reads what the rules need from PLCROP.DAT and SCEN.DAT of `drive`.
void ReadTimingTables(common::UnitTable& units, std::string_view drive, int32_t crop_number,
                      TimingTables& tables);

/// "<drive>\BLENK\VASK\MET\<name without trailing blanks>".
std::string MetFilePath(std::string_view drive, std::string_view met_file);

/// E(s): days before `month` in a 365-day year plus `day`.
int32_t EmergenceDay(int32_t day, int32_t month);

/// Season class (1 to 3) and next-year flag of a first possible day F.
struct SeasonClass {
  int32_t season_class = 3;
  int32_t next_year = 1;
};
SeasonClass SeasonOf(int32_t first_day);

}  // namespace shell
