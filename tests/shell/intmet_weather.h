// Weather built in memory for the timing-rule tests: dry years of the length
// the rules' numbering gives them, and single days of the day series set.
#pragma once

#include "shell/intmet.h"
#include "shell/met_file.h"

namespace shell_test {

/// Length of met year y as the rules count it (1974 + y divisible by 4: 366).
inline int MetYearLength(int y) { return (1974 + y) % 4 == 0 ? 366 : 365; }

/// `complete` dry years, each closed by 31 December: ny = complete + 1.
inline shell::MetPrecipitation DryYears(int complete) {
  shell::MetPrecipitation met;
  for (int y = 1; y <= complete; ++y) {
    const int length = MetYearLength(y);
    for (int d = 1; d <= length; ++d) {
      shell::AddMetRecord(met, d == length ? 12 : 1, d == length ? 31 : 1, 0.0f);
    }
  }
  return met;
}

/// Sets s(t) of the day series of year i (t = 0 is 1 January of met year i;
/// t past the year's end runs into the next year).
inline void SetDay(shell::MetPrecipitation& met, int i, int t, float cm) {
  int y = i;
  while (t >= MetYearLength(y)) t -= MetYearLength(y++);
  while (t < 0) t += MetYearLength(--y);
  if (met.years.size() < static_cast<size_t>(y)) met.years.resize(static_cast<size_t>(y));
  met.years[static_cast<size_t>(y - 1)][static_cast<size_t>(t)] = cm;
}

/// Sets s(t) = cm for t = from to to.
inline void SetDays(shell::MetPrecipitation& met, int i, int from, int to, float cm) {
  for (int t = from; t <= to; ++t) SetDay(met, i, t, cm);
}

/// Emergence date (day, month) in tables for scenario index s.
inline void SetEmergence(shell::TimingTables& tables, int s, int day, int month) {
  tables.emergence_day[static_cast<size_t>(s)] = day;
  tables.emergence_month[static_cast<size_t>(s)] = month;
}

}  // namespace shell_test
