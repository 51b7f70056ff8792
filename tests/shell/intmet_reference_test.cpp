// The day search checked a second way: a plain, step-by-step transcription of
// the timing rules (no cached wet sums, no early stops, every day of every
// pass judged afresh) run side by side with the search on random weather and
// random windows, including windows over the year's end, negative rain and
// wet sums that stop at exactly 1.0 cm. Both must choose the same days and
// years and report the same window start; windows that could never be filled
// must be refused by the search where the transcription would run for ever.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "shell/intmet.h"
#include "shell/met_file.h"

namespace {

using shell::MetPrecipitation;
using shell::TimingRecords;

constexpr int kNoEnd = -1;  // the transcription gave up: the search would not end

/// One scenario's search as the rules state it, on its own copies of the
/// application days and years.
struct Transcription {
  // inputs
  const MetPrecipitation* met = nullptr;
  int n = 1, first = 0, last = 0, interval = 0, emergence = 0, scenario = 0;
  // outputs (entries 1 to 500, index c - 1)
  std::array<int32_t, shell::kMaxApplications> jd{};
  std::array<int32_t, shell::kMaxApplications> ay{};
  int dae = 0;
  std::vector<std::pair<std::string, int>> debug;

  static int Leap(int year_of_met) { return (1974 + year_of_met) % 4 == 0 ? 1 : 0; }

  /// Returns 0, or kNoEnd when some year's cycles never complete it.
  int Run() {
    const int d_days = 10, b_days = 2;
    const float c_cm = 1.0f;
    float a_cm = 0.2f;
    const int w = last - first + 1;
    const float scenario_a = a_cm;
    int c = 0;
    for (int i = 1; i <= met->ny && i <= 20; ++i) {
      const int year = 74 + i;
      const int leap = year % 4 == 0 ? 1 : 0;
      // s(t): t = 0 is 1 January of year i; years i-1, i, i+1 end to end.
      const int len_before = 365 + Leap(i - 1);
      const int len_this = 365 + Leap(i);
      const int len_after = 365 + Leap(i + 1);
      std::vector<float> series;
      for (int part = 0; part < 3; ++part) {
        const int y = i - 1 + part;
        const int len = part == 0 ? len_before : part == 1 ? len_this : len_after;
        for (int d = 1; d <= len; ++d) {
          series.push_back(y >= 1 && y <= 20 ? met->P(y, d) : 0.0f);
        }
      }
      auto at = [&](int t) -> float& {
        static float outside;
        outside = 0.0f;
        const int index = t + len_before;
        if (index < 0 || index >= static_cast<int>(series.size())) return outside;
        return series[static_cast<size_t>(index)];
      };
      int k = 0;
      bool complete = false;
      while (!complete) {
        for (int pass = 0; pass <= 2 && !complete; ++pass) {
          int napp = 0;
          int wrap = 0;
          const int s0 =
              emergence - first > 21 ? first + leap : first + ((leap == 1 && first > 59) ? 1 : 0);
          dae = s0 - emergence;
          const int ld = s0 + w - 1;
          int start = s0;
          for (int a = 1; a <= n; ++a) {
            for (int d = start; d <= ld; ++d) {
              float sum = 0.0f;
              for (int j = 1; j <= d_days + k; ++j) {
                if (sum != c_cm) sum = sum + at(d + j);
              }
              float x = 0.0f, y = 0.0f;
              if (pass == 0) {
                x = at(d - 1) + at(d - b_days);
                y = at(d + b_days) + at(d + 1);
              } else if (pass == 1) {
                x = at(d - 1);
                y = at(d + 1);
              } else {
                x = at(d);
                y = at(d);
              }
              if (k >= w) {
                sum = c_cm * 1.001f;
                x = a_cm * 0.001f;
                y = a_cm * 0.001f;
                at(d) = a_cm * 0.001f;
              }
              if (c_cm < sum && at(d) < a_cm && x < a_cm && y < a_cm) {
                ++c;
                Record(c, d, year, wrap);
                ++napp;
                break;
              }
            }
            if (napp == n) break;
            if (c != 0) start = jd[static_cast<size_t>(c - 1)] + interval;
          }
          a_cm = scenario_a;
          if (napp != n) {
            c -= napp;
          } else {
            complete = true;
          }
        }
        if (complete) break;
        k += 5;
        if (k > w + 10) return kNoEnd;  // two cycles after every day is forced
      }
      a_cm = a_cm + 0.1f;
    }
    return 0;
  }

  void Record(int c, int d, int year, int& wrap) {
    int32_t& day = jd[static_cast<size_t>(c - 1)];
    day = d;
    if (d > 365) {
      wrap = 1;
      int app_year = year + 1;
      if (c > 1 && year + 1 < ay[static_cast<size_t>(c - 2)]) app_year = year + 2;
      ay[static_cast<size_t>(c - 1)] = app_year;
      day = d - 365;
      if (app_year % 4 == 0 && d - 365 > 59) day = day + 1;
      if (scenario == 3 && year == 83) debug.emplace_back("dys4", day);
    } else if (d == 0) {
      day = 1;
    } else {
      ay[static_cast<size_t>(c - 1)] = year + wrap;
    }
  }
};

/// Random weather of 20 complete years plus a part of year 21: mostly dry,
/// with showers from a small set of amounts so that exact sums of 1.0 cm,
/// values at the limits 0.2 and 0.3 cm and sums just above 1.0 cm occur.
MetPrecipitation RandomWeather(std::mt19937& rng, double wet_share, bool negatives) {
  static const float kAmounts[] = {0.05f, 0.1f, 0.12f, 0.19f, 0.2f, 0.25f, 0.3f,
                                   0.5f,  0.5f, 1.0f,  0.01f, 0.15f, 0.35f};
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::uniform_int_distribution<int> pick(0, sizeof kAmounts / sizeof kAmounts[0] - 1);
  MetPrecipitation met;
  for (int y = 1; y <= 21; ++y) {
    const int length = y == 21 ? 40 : 365 + ((1974 + y) % 4 == 0 ? 1 : 0);
    for (int d = 1; d <= length; ++d) {
      float rain = 0.0f;
      if (u(rng) < wet_share) rain = kAmounts[pick(rng)];
      if (negatives && u(rng) < 0.01) rain = -0.3f;
      shell::AddMetRecord(met, d == length && y < 21 ? 12 : 1, d == length && y < 21 ? 31 : 1,
                          rain);
    }
  }
  return met;
}

struct Case {
  int n, first, last, interval, emergence;
  double wet_share;
  bool negatives;
  int scenario;
};

Case RandomCase(std::mt19937& rng, int index) {
  std::uniform_int_distribution<int> n_of(1, 4);
  std::uniform_int_distribution<int> first_of(-2, 420);
  std::uniform_int_distribution<int> width_of(1, 70);
  std::uniform_int_distribution<int> interval_of(0, 25);
  std::uniform_int_distribution<int> emergence_of(-5, 450);
  static const double kShares[] = {0.02, 0.1, 0.3, 0.6};
  Case c;
  c.n = n_of(rng);
  c.first = first_of(rng);
  c.last = c.first + width_of(rng) - 1;
  c.interval = interval_of(rng);
  c.emergence = emergence_of(rng);
  if (index % 7 == 0) c.emergence = c.first + 21 + index % 3 - 1;  // 20, 21, 22 days on
  if (index % 11 == 0) c.first = 0;                                 // day 0 recorded as 1
  if (index % 13 == 0) c.first = 59 + index % 3;                    // 59, 60, 61
  c.wet_share = kShares[index % 4];
  c.negatives = index % 9 == 0;
  c.scenario = index % 4;
  return c;
}

/// Runs the search and the transcription on one case and compares them.
/// Returns 1 when both ran to the end, 0 when both gave up.
int Compare(const Case& cs, const MetPrecipitation& met, const std::string& what) {
  const auto s = static_cast<size_t>(cs.scenario);
  TimingRecords records;
  records.i1scen[s] = 1;
  records.i1prop = cs.n;
  records.int01[s] = {cs.first, cs.last, cs.interval};
  // Earlier values: application years a day 0 leaves alone.
  for (auto& per_app : records.ay) per_app[s] = 90;
  shell::TimingTables tables;
  // Emergence as day and month: every E from 1 to 365 has one; others are
  // given through day numbers in January.
  tables.emergence_day[s] = cs.emergence;
  tables.emergence_month[s] = 1;
  std::array<const MetPrecipitation*, shell::kTimingScenarios> met_of{};
  met_of[s] = &met;
  std::vector<std::pair<std::string, int>> lines;
  const shell::DebugSink sink = [&](std::string_view label, int32_t value) {
    lines.emplace_back(std::string(label), value);
  };
  const common::Status result = shell::RunTimingRules(tables, met_of, records, sink);

  Transcription plain;
  plain.met = &met;
  plain.n = cs.n;
  plain.first = cs.first;
  plain.last = cs.last;
  plain.interval = cs.interval;
  plain.emergence = cs.emergence;
  plain.scenario = cs.scenario;
  plain.ay.fill(90);
  const int outcome = plain.Run();

  EXPECT_EQ(result.ok(), outcome != kNoEnd) << what << ": " << result.message();
  if (!result.ok() || outcome == kNoEnd) return 0;
  for (size_t c = 0; c < shell::kMaxApplications; ++c) {
    EXPECT_EQ(records.jd[s][c], plain.jd[c]) << what << ", application " << c + 1;
    EXPECT_EQ(records.ay[c][s], plain.ay[c]) << what << ", application " << c + 1;
    if (records.jd[s][c] != plain.jd[c] || records.ay[c][s] != plain.ay[c]) break;
  }
  EXPECT_EQ(records.dae[s], plain.dae) << what;
  EXPECT_EQ(lines, plain.debug) << what;
  return 1;
}

std::string Describe(int index, const Case& cs) {
  return "case " + std::to_string(index) + ": n " + std::to_string(cs.n) + ", window " +
         std::to_string(cs.first) + ".." + std::to_string(cs.last) + ", MI " +
         std::to_string(cs.interval) + ", E " + std::to_string(cs.emergence);
}

TEST(TimingReference, SearchAgreesWithAPlainTranscription) {
  std::mt19937 rng(20240917);
  int compared = 0, refused = 0;
  for (int index = 0; index < 200; ++index) {
    const Case cs = RandomCase(rng, index);
    const MetPrecipitation met = RandomWeather(rng, cs.wet_share, cs.negatives);
    const int both = Compare(cs, met, Describe(index, cs));
    if (::testing::Test::HasFailure()) return;
    compared += both;
    refused += 1 - both;
  }
  // Both kinds of outcome must have been met for the comparison to mean much.
  EXPECT_GT(compared, 0);
  EXPECT_GT(refused, 0);
}

/// Weather of one complete year and a part of a second (two years searched,
/// the second a leap year), `rain(t)` on day t counted from 1 January 1975.
MetPrecipitation WeatherOf(float (*rain)(int t)) {
  MetPrecipitation met;
  int t = 0;
  for (int y = 1; y <= 2; ++y) {
    const int length = y == 2 ? 200 : 365;
    for (int d = 1; d <= length; ++d, ++t) {
      const bool last = d == length && y < 2;
      shell::AddMetRecord(met, last ? 12 : 1, last ? 31 : 1, rain(t));
    }
  }
  return met;
}

// The weathers that cost the search most: none at all (every cycle up to the
// forced one fails), drizzle whose wet sum needs almost the widest period,
// days that turn wet one per cycle, sums stuck at exactly 1.0 cm, and a
// negative day that stops the sums from growing.
float NoRain(int) { return 0.0f; }
float Drizzle(int) { return 0.0027f; }
float LightDrizzle(int) { return 0.002f; }
float ShowerEvery97Days(int t) { return t % 97 == 96 ? 1.5f : 0.0f; }
float ShowersGrowingApart(int t) {
  // Showers after 1, 3, 6, 10, ... days: a day turns wet at a period that
  // grows with its distance to the next shower.
  for (int k = 1, at = 0; at <= t; at += ++k)
    if (at == t) return 1.2f;
  return 0.0f;
}
float HalvesThatStickAtC(int t) { return t % 40 < 2 ? 0.5f : (t % 40 == 30 ? 0.7f : 0.0f); }
float DrizzleWithANegativeDay(int t) { return t % 150 == 7 ? -0.3f : 0.004f; }

TEST(TimingReference, SearchAgreesOnTheWidestWindowsAndTheCostliestWeather) {
  struct Weather {
    const char* name;
    float (*rain)(int);
  };
  const Weather weathers[] = {{"no rain", NoRain},
                              {"drizzle", Drizzle},
                              {"light drizzle", LightDrizzle},
                              {"a shower every 97 days", ShowerEvery97Days},
                              {"showers growing apart", ShowersGrowingApart},
                              {"halves that stick at C", HalvesThatStickAtC},
                              {"drizzle with a negative day", DrizzleWithANegativeDay}};
  // Windows a year long (1 to 1, over the year's end, from day 0, from day
  // 366, written in the next year), each with two or three applications.
  const Case windows[] = {{2, 1, 366, 40, 91, 0, false, 0},   {3, 300, 664, 60, 91, 0, false, 1},
                          {2, 0, 365, 150, 91, 0, false, 2},  {2, 366, 731, 100, 91, 0, false, 3},
                          {3, 100, 465, 0, 91, 0, false, 3},  {1, 59, 424, 0, 70, 0, false, 0}};
  int index = 0;
  for (const Weather& weather : weathers) {
    const MetPrecipitation met = WeatherOf(weather.rain);
    for (const Case& cs : windows) {
      Compare(cs, met, std::string(weather.name) + ", " + Describe(index++, cs));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
