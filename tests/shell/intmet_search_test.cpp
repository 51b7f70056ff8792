// The day search of the timing rules on small synthetic weather. Notation of
// the comments: s(t) is the day series of the year searched (t = 0 is
// 1 January, so candidate day d is judged by s(d), the rain of the day after
// Julian day d); the wet sum of d is s(d+1) + ... + s(d+10+k); A = 0.2 cm,
// raised to 0.3 cm for the first pass of years after the first; C = 1.0 cm.
// Dry weather never gives a wet sum, so a dry year is decided by the forced
// acceptance once the widening k reaches W: the first window day, then each
// next day the minimum interval allows.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "shell/intmet.h"
#include "shell/met_file.h"
#include "tests/shell/intmet_weather.h"

namespace {

using shell::MetPrecipitation;
using shell::TimingRecords;
using shell::TimingTables;
using shell_test::DryYears;
using shell_test::SetDay;
using shell_test::SetDays;

constexpr int kAny = -99999;  // an application year the row does not check

struct Expect {
  int c;   // application number (year - 1) x n + a
  int jd;  // Julian day
  int ay;  // application year, or kAny
};

struct SearchRow {
  const char* name;
  int n;
  int first, last, interval;      // F, Lst (raised past 365 when over the year's end), MI
  int emergence_day, emergence_month;
  int pattern_year;               // year of the series that `weather` shapes
  void (*weather)(MetPrecipitation& met, int year);
  std::vector<Expect> expect;
  int complete_years = 20;        // of the met data
  int ny = 0;                     // when not 0, the year count given instead
  void (*prefill)(TimingRecords& records) = nullptr;
};

void PrintTo(const SearchRow& row, std::ostream* os) { *os << row.name; }

void Dry(MetPrecipitation&, int) {}

// Rain of 0.5 on s(100), then 1.5 on s(110).
void DayAfterRain(MetPrecipitation& met, int i) {
  SetDay(met, i, 100, 0.5f);
  SetDay(met, i, 110, 1.5f);
}
void RainAt148(MetPrecipitation& met, int i) { SetDay(met, i, 148, 1.5f); }
void RainAt170(MetPrecipitation& met, int i) { SetDay(met, i, 170, 1.5f); }
void RainAt171(MetPrecipitation& met, int i) { SetDay(met, i, 171, 1.5f); }
// 0.5 on s(101), s(102), s(103), and 1.5 on s(125).
void StuckAtC(MetPrecipitation& met, int i) {
  SetDays(met, i, 101, 103, 0.5f);
  SetDay(met, i, 125, 1.5f);
}
// 0.5 on s(50..54), 0.12 on s(55..140).
void LightRain(MetPrecipitation& met, int i) {
  SetDays(met, i, 50, 54, 0.5f);
  SetDays(met, i, 55, 140, 0.12f);
}
// 0.5 on s(50..54), 0.25 on s(55..140).
void SteadyRain(MetPrecipitation& met, int i) {
  SetDays(met, i, 50, 54, 0.5f);
  SetDays(met, i, 55, 140, 0.25f);
}
// 0.25 on s(75), 0.04 on s(76), 0.5 on s(80), 1.5 on s(90).
void WetAfterWidening(MetPrecipitation& met, int i) {
  SetDay(met, i, 75, 0.25f);
  SetDay(met, i, 76, 0.04f);
  SetDay(met, i, 80, 0.5f);
  SetDay(met, i, 90, 1.5f);
}
// 1.5 on s(50), s(305) and s(372); 0.5 on s(340..365).
void WetAcrossYearEnd(MetPrecipitation& met, int i) {
  SetDay(met, i, 50, 1.5f);
  SetDay(met, i, 305, 1.5f);
  SetDays(met, i, 340, 365, 0.5f);
  SetDay(met, i, 372, 1.5f);
}

// 0.3 on the last day of year i-1 (s(-1) of year i), 1.5 on s(5) of year i.
void RainBeforeNewYear(MetPrecipitation& met, int i) {
  SetDay(met, i, -1, 0.3f);
  SetDay(met, i, 5, 1.5f);
}
// 1.5 on s(368) of year i: day 3 of the year after a 365-day year.
void RainAt368(MetPrecipitation& met, int i) { SetDay(met, i, 368, 1.5f); }

// 0.25 on s(98), 1.5 on s(105) and s(118), 0.1 on the other days 108..130.
void ShowerAfterFirstDay(MetPrecipitation& met, int i) {
  SetDay(met, i, 98, 0.25f);
  SetDay(met, i, 105, 1.5f);
  SetDays(met, i, 108, 130, 0.1f);
  SetDay(met, i, 118, 1.5f);
}

void StaleFirstYear(TimingRecords& r) { r.ay[0][0] = 90; }
void Sentinels(TimingRecords& r) {
  for (int c = 1; c <= shell::kMaxApplications; ++c) {
    r.jd[0][static_cast<size_t>(c - 1)] = -7;
    r.ay[static_cast<size_t>(c - 1)][0] = -7;
  }
}

const std::vector<SearchRow>& SearchRows() {
  static const std::vector<SearchRow> rows = {
      // d=100: s(100)=0.5. d=101, 102: X = s(d-1) + s(d-2) holds 0.5. d=103:
      // X = Y = 0, s(103) = 0, wet sum s(104..113) = 1.5 > C.
      {"candidate judged by the next day's rain", 1, 100, 130, 10, 20, 4, 1, DayAfterRain,
       {{1, 103, 75}}},
      // W = 31, window 100..130. The wet sum of d reaches s(148) when
      // d + 10 + k >= 148: k = 0 and 5 reach no window day, k = 10 reaches
      // d = 128 (with steps of 1 k = 8 would give 130).
      {"wet period widened by 5 days a cycle", 1, 100, 130, 10, 20, 4, 1, RainAt148,
       {{1, 128, 75}}},
      // s(170) needs d >= 160 - k: k = 30 (below W = 31) takes d = 130.
      {"widening 30 still judges the weather", 1, 100, 130, 10, 20, 4, 1, RainAt170,
       {{1, 130, 75}}},
      // s(171) needs d >= 131 at k = 30: nothing; k = 35 is not below W = 31,
      // so the first window day is forced in pass 0, then 110 and 120.
      {"forced acceptance at widening 35 with W 31", 3, 100, 130, 10, 20, 4, 1, RainAt171,
       {{1, 100, 75}, {2, 110, 75}, {3, 120, 75}}},
      // Window 98..128. d = 98: wet sum 0 + 0 + 0.5 + 0.5 = 1.0 exactly, the
      // third 0.5 is left out, so 1.0 is not above C. Days 99..105 have rain
      // on themselves or a neighbour; 106..114 see no rain ahead; d = 115
      // reaches s(125) = 1.5. Adding every addend would accept 98.
      {"wet sum stuck at exactly 1.0 cm", 1, 98, 128, 10, 20, 4, 1, StuckAtC, {{1, 115, 75}}},
      // Window 50..80, E = 60. Pass 0: X = s(d-1) + s(d-2) = 0.24 is not
      // below 0.2 anywhere. Pass 1: d = 56 has X = s(55) = 0.12, s(56) and
      // Y below 0.2, wet sum 10 x 0.12 > C. (With 0.3 pass 0 would take 57.)
      {"year 1 compares every pass with 0.2 cm", 1, 50, 80, 10, 1, 3, 1, LightRain,
       {{1, 56, 75}}},
      // Same weather in year 2: pass 0 compares with 0.3, so d = 57 with
      // X = Y = 0.24 is taken at once.
      {"year 2 first pass compares with 0.3 cm", 1, 50, 80, 10, 1, 3, 2, LightRain,
       {{2, 57, 76}}},
      // Year 3: pass 0 (0.3) sees X = 0.5 everywhere; passes 1 and 2 (0.2)
      // see s(d) >= 0.25. Nothing until the forced day 50. (With 0.3 in pass 1
      // d = 56 would be taken.)
      {"year 3 later passes compare with 0.2 cm", 1, 50, 80, 10, 1, 3, 3, SteadyRain,
       {{3, 50, 77}}},
      // Year 4: k = 0 finds no wet day (s(90) is out of reach, the rest sums to
      // 0.79). k = 5, pass 0 with 0.2: d = 75 has s(75) = 0.25, 76 and 77
      // have X of 0.25 and 0.29, 78..80 see s(80) = 0.5. Pass 1: d = 77 with
      // X = s(76) = 0.04. (With 0.3 still in force pass 0 would take 75.)
      {"year 4 second cycle compares with 0.2 cm", 1, 50, 80, 10, 1, 3, 4, WetAfterWidening,
       {{4, 77, 78}}},
      // Window starts in 1975 and in leap 1976 (dry: the first window day).
      // E - F = 21 is not above 21: F + 1 in the leap year only when F > 59.
      {"leap start F 100 with E - F 21", 1, 100, 100, 0, 1, 5, 1, Dry, {{1, 100, 75}, {2, 101, 76}}},
      {"leap start F 50 with E - F 21", 1, 50, 50, 0, 12, 3, 1, Dry, {{1, 50, 75}, {2, 50, 76}}},
      {"leap start F 59 with E - F 10", 1, 59, 59, 0, 10, 3, 1, Dry, {{1, 59, 75}, {2, 59, 76}}},
      {"leap start F 60 with E - F 10", 1, 60, 60, 0, 11, 3, 1, Dry, {{1, 60, 75}, {2, 61, 76}}},
      // E - F = 30: F + 1 in the leap year whatever F is.
      {"leap start F 50 with E - F 30", 1, 50, 50, 0, 21, 3, 1, Dry, {{1, 50, 75}, {2, 51, 76}}},
      {"leap start F 100 with E - F 30", 1, 100, 100, 0, 10, 5, 1, Dry,
       {{1, 100, 75}, {2, 101, 76}}},
      // n = 2, window 100..130, MI 10. Pass 0: d = 100 has X = s(99) + s(98)
      // = 0.25; d = 101 is dry around and s(105) is in its wet period, so the
      // first application is 101. The second search starts at 111, where X =
      // s(d-1) + s(d-2) is at least 0.1 + 0.1 = 0.2 on every day: the pass
      // fails and 101 is dropped. Pass 1 takes 100 (X = s(99) = 0) and then
      // 110 (0.1 around, s(118) ahead).
      {"a failed pass drops what it found", 2, 100, 130, 10, 10, 4, 1, ShowerAfterFirstDay,
       {{1, 100, 75}, {2, 110, 75}}},
      // Window 0..5, E 10. Year 1 is dry: forced day 0, kept as day 1. Year 2
      // (1976, first pass with A = 0.3): d = 0 has X = s(-1) + s(-2) = 0.3,
      // the last day of 1975, and d = 1 has X = s(0) + s(-1) = 0.3, both not
      // below 0.3; d = 2 is dry around and s(5) = 1.5 lies in its wet period.
      {"neighbours reach back into the previous year", 1, 0, 5, 0, 10, 1, 2, RainBeforeNewYear,
       {{1, 1, kAny}, {2, 2, 76}}},
      // Window 355..365 of 1975: the wet period of d covers s(d+1..d+10);
      // s(368) is day 3 of 1976 and first lies in it for d = 358.
      {"wet period reaches into the next year", 1, 355, 365, 0, 10, 4, 1, RainAt368,
       {{1, 358, 75}}},
      // The same in year 20 (1994) of a 25-year file: s(368) is day 3 of
      // met year 21, which the series holds as 0, so nothing is wet; W = 11,
      // and at k = 15 the first window day is forced.
      {"no weather after the twentieth year", 1, 355, 365, 0, 10, 4, 20, RainAt368,
       {{19, 355, 93}, {20, 355, 94}}, 25},
      // Day 370 of 1975: 370 - 365 = 5 in 1976 (5 is not above 59).
      {"day 370 wraps to day 5 of the next year", 1, 370, 380, 0, 10, 4, 1, Dry, {{1, 5, 76}}},
      // Day 430 of 1975: 1976 is a leap year and 65 > 59, so 66; the next
      // search starts at 66 + 10, and that day counts in 1976 as well.
      {"day 430 wraps to day 66 of leap 1976", 2, 430, 440, 10, 10, 4, 1, Dry,
       {{1, 66, 76}, {2, 76, 76}}},
      // F = 0, W = 400: forced day 0 is recorded as day 1 and leaves AY(1) at
      // the 90 it held; the next day 1 + 370 = 371 wraps, and as 76 is below
      // AY(1) = 90 it counts in 77: day 6.
      {"day 0 keeps its year, a later wrap goes two years on", 2, 0, 399, 370, 15, 1, 1, Dry,
       {{1, 1, 90}, {2, 6, 77}}, 20, 0, StaleFirstYear},
      // n = 3, window 300..369, MI = 40: the earliest days 300, 340, 380 do
      // not fit, yet the weather fills it: 300 (wet s(305)), 340..367 fail
      // (rain 0.5 on themselves or a neighbour), 368 reaches s(372) and wraps
      // to day 3 of 1976; the next search starts at 3 + 40 and takes 43
      // (wet s(50)), which counts in 1976 after the wrap. One year searched.
      {"a wrapped day moves the next search back", 3, 300, 369, 40, 7, 10, 1, WetAcrossYearEnd,
       {{1, 300, 75}, {2, 3, 76}, {3, 43, 76}}, 1, 1},
      // Five complete years: ny = 6, years 1..6 searched, year 6 (1980, leap)
      // over an empty store; entry 7 keeps what it held.
      {"five complete years search six", 1, 100, 100, 0, 20, 4, 1, Dry,
       {{5, 100, 79}, {6, 101, 80}, {7, -7, -7}}, 5, 0, Sentinels},
      {"twenty complete years search twenty", 1, 100, 100, 0, 20, 4, 1, Dry,
       {{20, 100, 94}, {21, -7, -7}}, 20, 0, Sentinels},
      {"twenty-five complete years search twenty", 1, 100, 100, 0, 20, 4, 1, Dry,
       {{20, 100, 94}, {21, -7, -7}}, 25, 0, Sentinels},
  };
  return rows;
}

class SearchTest : public testing::TestWithParam<SearchRow> {};

TEST_P(SearchTest, ChoosesTheDays) {
  const SearchRow& row = GetParam();
  MetPrecipitation met = DryYears(row.complete_years);
  row.weather(met, row.pattern_year);
  if (row.ny != 0) met.ny = row.ny;

  TimingRecords records;
  if (row.prefill) row.prefill(records);
  records.i1scen = {1, 0, 0, 0};
  records.i1prop = row.n;
  records.int01[0] = {row.first, row.last, row.interval};
  TimingTables tables;
  shell_test::SetEmergence(tables, 0, row.emergence_day, row.emergence_month);

  const common::Status result = shell::RunTimingRules(tables, {&met, nullptr, nullptr, nullptr},
                                                           records, nullptr);
  ASSERT_TRUE(result.ok()) << result.message();
  for (const Expect& e : row.expect) {
    const auto c = static_cast<size_t>(e.c - 1);
    EXPECT_EQ(records.jd[0][c], e.jd) << "application " << e.c;
    if (e.ay != kAny) {
      EXPECT_EQ(records.ay[c][0], e.ay) << "application " << e.c;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, SearchTest, testing::ValuesIn(SearchRows()),
                         [](const testing::TestParamInfo<SearchRow>& case_info) {
                           std::string name;
                           for (const char ch : std::string(case_info.param.name)) {
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           }
                           return name;
                         });

TEST(SeasonClass, FollowsTheFirstPossibleDay) {
  struct Row {
    int first, season_class, next_year;
  };
  for (const Row& r : std::vector<Row>{{59, 3, 1},
                                       {60, 1, 0},
                                       {151, 1, 0},
                                       {152, 2, 0},
                                       {273, 2, 0},
                                       {274, 3, 0},
                                       {365, 3, 0},
                                       {366, 3, 1},
                                       {0, 3, 1},
                                       {400, 3, 1}}) {
    const shell::SeasonClass s = shell::SeasonOf(r.first);
    EXPECT_EQ(s.season_class, r.season_class) << "F = " << r.first;
    EXPECT_EQ(s.next_year, r.next_year) << "F = " << r.first;
  }
}

TEST(EmergenceDay, CountsTheDaysBeforeTheMonth) {
  EXPECT_EQ(shell::EmergenceDay(1, 1), 1);
  EXPECT_EQ(shell::EmergenceDay(15, 4), 105);  // 90 + 15
  EXPECT_EQ(shell::EmergenceDay(31, 12), 365);
  EXPECT_EQ(shell::EmergenceDay(29, 2), 60);  // a 365-day year: the same as 1 March
}

// A run over dry weather with R1 and R3 selected and R2, R4 not.
struct TwoScenarioRun {
  MetPrecipitation met = DryYears(20);
  TimingRecords records;
  TimingTables tables;

  TwoScenarioRun() {
    records.i1scen = {1, 0, 1, 0};
    records.i1prop = 2;
    records.int01[0] = {59, 100, 10};   // W 42, class 3 with the next-year flag
    records.int01[1] = {200, 230, 4};   // not selected
    records.int01[2] = {60, 90, 10};    // W 31, class 1
    tables.years[0] = {1978, 1980, 1985, 1990, 1991, 1992};
    tables.years[1] = {1981, 1982, 1983, 1984, 1985, 1986};
    tables.years[2] = {1978, 1979, 1980, 1981, 1982, 1983};
    shell_test::SetEmergence(tables, 0, 25, 3);  // E 84: E - F = 25
    shell_test::SetEmergence(tables, 1, 1, 8);
    shell_test::SetEmergence(tables, 2, 11, 3);  // E 70: E - F = 10
  }
  common::Status Run() {
    return shell::RunTimingRules(tables, {&met, nullptr, &met, nullptr}, records, nullptr);
  }
};

TEST(TimingRun, SetsRuleParametersOfEveryScenario) {
  TwoScenarioRun run;
  run.records.rules[1].a = 9.0f;
  run.records.rules[3].d = 99;
  ASSERT_TRUE(run.Run().ok());
  // Stored sets as the run starts them; the raised A of the search stays in
  // its working copy. W = Lst - F + 1 also for the unselected scenarios
  // (0 - 0 + 1 = 1 for R4 in a fresh run).
  const int32_t w[4] = {42, 31, 31, 1};
  const int32_t mi[4] = {10, 4, 10, 0};
  for (size_t s = 0; s < 4; ++s) {
    const shell::RuleParameters& p = run.records.rules[s];
    EXPECT_EQ(p.d, 10);
    EXPECT_EQ(p.b, 2);
    EXPECT_EQ(p.spare, 0);
    EXPECT_EQ(p.c, 1.0f);
    EXPECT_EQ(p.a, 0.2f);
    EXPECT_EQ(p.w, w[s]) << "R" << s + 1;
    EXPECT_EQ(p.mi, mi[s]) << "R" << s + 1;
  }
}

TEST(TimingRun, SetsSeasonClassesSelectedYearsAndEmergence) {
  TwoScenarioRun run;
  run.records.emergence[1] = 77;
  run.records.dae[1] = 55;
  ASSERT_TRUE(run.Run().ok());
  // R1: F 59 gives class 3 and the next-year flag: 1985 - 1974 + 1 = 12.
  // R2: not selected, class 2 from F 200, selected year 1. R3: F 60, class 1:
  // 1978 - 1974 = 4. R4: F 0, class 3.
  EXPECT_EQ(run.records.season_class, (std::array<int32_t, 4>{3, 2, 1, 3}));
  EXPECT_EQ(run.records.season_word, (std::array<int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(run.records.sel, (std::array<int32_t, 4>{12, 1, 4, 1}));
  EXPECT_EQ(run.records.scen_years[1], run.tables.years[1]);
  // E: 59 + 25 = 84 and 59 + 11 = 70; unselected 0. DAE of the last year
  // searched (1994, no leap): R1 starts on F + 0 = 59 (E - F > 21), 59 - 84;
  // R3 on 60, 60 - 70.
  EXPECT_EQ(run.records.emergence, (std::array<int32_t, 4>{84, 0, 70, 0}));
  EXPECT_EQ(run.records.dae, (std::array<int32_t, 4>{-25, 0, -10, 0}));
}

TEST(TimingRun, LeavesUnselectedScenariosAndLaterEntries) {
  TwoScenarioRun run;
  run.records.jd[1].fill(123);
  run.records.jd[3].fill(321);
  for (auto& per_app : run.records.ay) per_app[1] = 88;
  run.records.jd[0][40] = 555;  // application 41: beyond 20 years of 2
  ASSERT_TRUE(run.Run().ok());
  EXPECT_EQ(run.records.jd[1][0], 123);
  EXPECT_EQ(run.records.jd[1][499], 123);
  EXPECT_EQ(run.records.jd[3][17], 321);
  EXPECT_EQ(run.records.ay[17][1], 88);
  EXPECT_EQ(run.records.jd[0][40], 555);
  // R3 dry: 60 and 70 in 1975; 1976 is a leap year and F > 59: 61 and 71.
  EXPECT_EQ(run.records.jd[2][0], 60);
  EXPECT_EQ(run.records.jd[2][1], 70);
  EXPECT_EQ(run.records.jd[2][2], 61);
  EXPECT_EQ(run.records.jd[2][3], 71);
  EXPECT_EQ(run.records.ay[39][2], 94);
}

TEST(TimingRun, EachScenarioStartsWithTheStoredA) {
  // R1 and R2 on the same weather (LightRain in year 1, window 50..80, E 60).
  // R1 ends its twenty years with A raised to 0.3 in its working copy; R2
  // loads its own set again, so its year 1 compares with 0.2 in every pass:
  // day 56 in pass 1, not 57 in pass 0 as with 0.3.
  MetPrecipitation met = DryYears(20);
  LightRain(met, 1);
  TimingRecords records;
  records.i1scen = {1, 1, 0, 0};
  records.i1prop = 1;
  records.int01[0] = {50, 80, 10};
  records.int01[1] = {50, 80, 10};
  TimingTables tables;
  shell_test::SetEmergence(tables, 0, 1, 3);
  shell_test::SetEmergence(tables, 1, 1, 3);
  ASSERT_TRUE(shell::RunTimingRules(tables, {&met, &met, nullptr, nullptr}, records, nullptr).ok());
  EXPECT_EQ(records.jd[0][0], 56);
  EXPECT_EQ(records.jd[1][0], 56);
}

TEST(TimingRun, WritesDys4ForAWrapOfR4In1983) {
  // R4 alone, window 370..380 of dry years: every year wraps, the debug line
  // comes only for 1983, whose day 370 is day 5 of 1984 (5 is not above 59).
  MetPrecipitation met = DryYears(20);
  TimingRecords records;
  records.i1scen = {0, 0, 0, 1};
  records.i1prop = 1;
  records.int01[3] = {370, 380, 0};
  TimingTables tables;
  shell_test::SetEmergence(tables, 3, 10, 4);
  std::vector<std::pair<std::string, int>> lines;
  const shell::DebugSink sink = [&](std::string_view label, int32_t value) {
    lines.emplace_back(std::string(label), value);
  };
  ASSERT_TRUE(shell::RunTimingRules(tables, {nullptr, nullptr, nullptr, &met}, records, sink).ok());
  EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{{"dys4", 5}}));
  EXPECT_EQ(records.jd[3][8], 5);
  EXPECT_EQ(records.ay[8][3], 84);
}

// --- refusals -------------------------------------------------------------------

struct RefusalRow {
  const char* name;
  int n;
  int first, last, interval;
  int emergence_month;
  const char* message;
};

TEST(TimingRefusal, RefusesBeforeTheSearchAndChangesNothing) {
  const std::vector<RefusalRow> rows = {
      {"no applications", 0, 100, 130, 10, 4,
       "The project gives 0 applications per year; the application dates can only be chosen "
       "for 1 to 25."},
      {"26 applications", 26, 100, 130, 1, 4,
       "The project gives 26 applications per year; the application dates can only be chosen "
       "for 1 to 25."},
      // W = 99 - 100 + 1 = 0: no day at all.
      {"empty window", 1, 100, 99, 10, 4,
       "Scenario R1: the application window from day 100 to day 99 cannot hold 1 application "
       "at least 10 days apart; the application dates cannot be chosen."},
      // 100, 110, 120: the third is past 110 and no day past 365 can bring
      // the next start back.
      {"window too short", 3, 100, 110, 10, 4,
       "Scenario R1: the application window from day 100 to day 110 cannot hold 3 applications "
       "at least 10 days apart; the application dates cannot be chosen."},
      // Over the year's end: 300, 340, 380 do not fit in 300..369 and dry
      // weather never gives the wrapped day that would move the start back.
      {"wrapped window that never fills", 3, 300, 369, 40, 4,
       "Scenario R1: the application window from day 300 to day 369 cannot hold 3 applications "
       "at least 40 days apart; the application dates cannot be chosen."},
      {"emergence month 13", 1, 100, 130, 10, 13,
       "The crop table gives scenario R1 no valid emergence date (day 20, month 13)."},
      {"emergence month 0", 1, 100, 130, 10, 0,
       "The crop table gives scenario R1 no valid emergence date (day 20, month 0)."},
  };
  const MetPrecipitation met = DryYears(20);
  for (const RefusalRow& row : rows) {
    TimingRecords records;
    records.i1scen = {1, 0, 0, 0};
    records.i1prop = row.n;
    records.int01[0] = {row.first, row.last, row.interval};
    records.jd[0][0] = 42;
    records.rules[0].a = 7.0f;
    const TimingRecords before = records;
    TimingTables tables;
    shell_test::SetEmergence(tables, 0, 20, row.emergence_month);
    const common::Status result =
        shell::RunTimingRules(tables, {&met, nullptr, nullptr, nullptr}, records, nullptr);
    EXPECT_FALSE(result.ok()) << row.name;
    EXPECT_EQ(result.message(), row.message) << row.name;
    EXPECT_TRUE(records == before) << row.name;
  }
}

TEST(TimingRefusal, AcceptsAWindowThatJustHoldsTheApplications) {
  // 100, 110, 120 in 100..120; in leap years 101, 111, 121 in 101..121.
  const MetPrecipitation met = DryYears(20);
  TimingRecords records;
  records.i1scen = {1, 0, 0, 0};
  records.i1prop = 3;
  records.int01[0] = {100, 120, 10};
  TimingTables tables;
  shell_test::SetEmergence(tables, 0, 20, 4);
  ASSERT_TRUE(shell::RunTimingRules(tables, {&met, nullptr, nullptr, nullptr}, records, nullptr).ok());
  EXPECT_EQ(records.jd[0][2], 120);
  EXPECT_EQ(records.jd[0][5], 121);
}

}  // namespace
