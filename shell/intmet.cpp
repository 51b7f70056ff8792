#include "shell/intmet.h"

#include <algorithm>
#include <bit>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "common/blank_padded.h"
#include "common/record_file.h"
#include "shell/druv_tables.h"
#include "shell/jov.h"
#include "shell/met_file.h"

namespace shell {
namespace {

/// Days before each month in a 365-day year.
constexpr int32_t kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

/// Met year y stands for calendar year 1974 + y; leap years by that numbering.
int LeapOfMetYear(int y) { return (1974 + y) % 4 == 0 ? 1 : 0; }

std::string ScenarioName(int s) { return "R" + std::to_string(s + 1); }

/// The daily precipitation of met years i - 1, i and i + 1 end to end, indexed
/// so that t = 0 is 1 January of year i. Days outside the three years read 0.
class DaySeries {
 public:
  void Build(const MetPrecipitation& met, int i) {
    const int lengths[3] = {365 + LeapOfMetYear(i - 1), 365 + LeapOfMetYear(i),
                            365 + LeapOfMetYear(i + 1)};
    offset_ = lengths[0];
    values_.assign(static_cast<size_t>(lengths[0] + lengths[1] + lengths[2]), 0.0f);
    size_t at = 0;
    for (int part = 0; part < 3; ++part) {
      const int y = i - 1 + part;
      // Met year 0 and the years after the twentieth hold no weather here.
      if (y >= 1 && y <= kTimingYears) {
        for (int d = 1; d <= lengths[part]; ++d) values_[at + static_cast<size_t>(d - 1)] = met.P(y, d);
      }
      at += static_cast<size_t>(lengths[part]);
    }
    non_negative_ = std::all_of(values_.begin(), values_.end(), [](float v) { return v >= 0.0f; });
    // The place of the next day with rain from each day on: adding a day of
    // no rain leaves a sum as it is, so sums step from rain to rain.
    next_rain_.resize(values_.size() + 1);
    long next = size();
    next_rain_[values_.size()] = next;
    for (long j = size() - 1; j >= 0; --j) {
      if (values_[static_cast<size_t>(j)] != 0.0f) next = j;
      next_rain_[static_cast<size_t>(j)] = next;
    }
    // Running totals in double precision, for a bound on where a wet sum can
    // first exceed C.
    finite_ = std::all_of(values_.begin(), values_.end(), [](float v) { return std::isfinite(v); });
    rain_.resize(values_.size() + 1);
    rain_[0] = 0.0;
    if (non_negative_) {
      for (size_t j = 0; j < values_.size(); ++j) rain_[j + 1] = rain_[j] + static_cast<double>(values_[j]);
    } else {
      // The sums can fall: the highest a period's exact sum reaches comes
      // from the running total's highest point, kept for ranges of 2^l days.
      magnitude_.resize(values_.size() + 1);
      magnitude_[0] = 0.0;
      for (size_t j = 0; j < values_.size(); ++j) {
        const double v = values_[j];
        rain_[j + 1] = rain_[j] + v;
        magnitude_[j + 1] = magnitude_[j] + std::abs(v);
      }
      peaks_.assign(1, rain_);
      for (size_t width = 1; 2 * width <= rain_.size(); width *= 2) {
        const std::vector<double>& below = peaks_.back();
        std::vector<double> level(rain_.size() - 2 * width + 1);
        for (size_t j = 0; j < level.size(); ++j) level[j] = std::max(below[j], below[j + width]);
        peaks_.push_back(std::move(level));
      }
    }
    // The totals are exact to far better than the bound needs while the
    // days' magnitudes add up to no more than 4096 cm; beyond (no weather
    // comes near) the sums are formed without a bound.
    bounded_ = finite_ && (non_negative_ ? rain_ : magnitude_).back() <= 4096.0;
    modified_ = false;
  }

  /// The highest exact sum of the days from t + 1 to any day up to u, and
  /// the sum of their magnitudes (begin() <= t < u < end()), in double
  /// precision; only meaningful when every value is finite.
  double Peak(long t, long u) const {
    if (non_negative_) return Span(rain_, t, u);
    const auto from = static_cast<size_t>(t + offset_ + 2), to = static_cast<size_t>(u + offset_ + 2);
    const auto level = static_cast<size_t>(std::bit_width(to - from) - 1);
    const double top = std::max(peaks_[level][from], peaks_[level][to - (size_t{1} << level)]);
    return top - rain_[static_cast<size_t>(t + offset_ + 1)];
  }
  double Magnitude(long t, long u) const { return Span(non_negative_ ? rain_ : magnitude_, t, u); }
  /// True when Peak and Magnitude may be used for a bound.
  bool bounded() const { return bounded_; }

  float operator()(long t) const {
    const long index = t + offset_;
    return index >= 0 && index < size() ? values_[static_cast<size_t>(index)] : 0.0f;
  }
  void Set(long t, float value) {
    const long index = t + offset_;
    if (index >= 0 && index < size()) values_[static_cast<size_t>(index)] = value;
    if (!(value >= 0.0f)) non_negative_ = false;
    modified_ = true;
  }
  /// First t' >= t (t within the series) with rain, or end().
  long NextRain(long t) const { return next_rain_[static_cast<size_t>(t + offset_)] - offset_; }
  /// First t after the three years.
  long end() const { return size() - offset_; }
  long begin() const { return -offset_; }
  bool non_negative() const { return non_negative_; }
  /// True once a forced day has overwritten a value: the places of rain no
  /// longer hold (no wet sum is formed after that in the same year).
  bool modified() const { return modified_; }

 private:
  long size() const { return static_cast<long>(values_.size()); }
  std::vector<float> values_;
  std::vector<long> next_rain_;
  double Span(const std::vector<double>& totals, long t, long u) const {
    return totals[static_cast<size_t>(u + offset_ + 1)] - totals[static_cast<size_t>(t + offset_ + 1)];
  }
  std::vector<double> rain_, magnitude_;  // [j]: of the first j days
  std::vector<std::vector<double>> peaks_;  // [l][j]: highest of rain_[j .. j + 2^l - 1]
  long offset_ = 0;
  bool finite_ = true;
  bool bounded_ = true;
  bool non_negative_ = true;
  bool modified_ = false;
};

/// Wet sums of candidate days within one year. The wet period of a day only
/// grows during a year, and the sum is built addend by addend in a fixed
/// order, so a longer period continues the shorter one's sum exactly; days
/// without rain are stepped over, as adding them changes nothing.
///
/// The periods a year's cycles use are D, D + 5, D + 10, ... up to the one
/// before the forced cycle (`periods` of them). With rain never below 0 a
/// day that is wet stays wet for every longer period; otherwise (a negative
/// or not-a-number day) the sums can fall again, and each day's answer is
/// worked out for all the periods at once.
class WetSums {
 public:
  static constexpr long kNever = std::numeric_limits<long>::max();

  /// Starts a year; the searches will look at days `from` to `to` with the
  /// periods d_days + 5 j, j = 0 to periods - 1.
  void Reset(const DaySeries& series, float c, long from, long to, long d_days, long periods) {
    series_ = &series;
    c_ = c;
    d_days_ = d_days;
    periods_ = periods;
    entries_.assign(static_cast<size_t>(series.end() - series.begin()), Entry{});
    if (!series.bounded()) return;
    // The bound of every such day in one sweep: the last day of the shortest
    // period that may exceed C never moves back from one day to the next (a
    // later day has less rain to the same end and a shorter period).
    from = std::max(from, series.begin());
    to = std::min(to, series.end() - 1);
    if (!series.non_negative()) {
      // Sums that can fall: the bound of each day by halving.
      for (long d = from; d <= to; ++d) {
        long lo = 1, hi = series.end() - 1 - d;
        long& earliest = entries_[static_cast<size_t>(d - series.begin())].earliest;
        if (hi < 1 || !MayExceed(d, hi)) {
          earliest = kNever;
          continue;
        }
        while (lo < hi) {
          const long mid = lo + (hi - lo) / 2;
          if (MayExceed(d, mid)) hi = mid; else lo = mid + 1;
        }
        earliest = lo;
      }
      return;
    }
    long end = from + 1;  // the period's last day
    for (long d = from; d <= to; ++d) {
      end = std::max(end, d + 1);
      while (end < series.end() && !MayExceed(d, end - d)) ++end;
      entries_[static_cast<size_t>(d - series.begin())].earliest = end < series.end() ? end - d : kNever;
    }
  }

  /// True when the sum of s(d + 1) ... s(d + k_days), each addend left out
  /// while the sum equals C exactly, exceeds C.
  bool Exceeds(long d, long k_days) {
    Entry* e = Find(d);
    if (e == nullptr) return c_ < Sum(d, 0, 0.0f, k_days);
    if (k_days < Earliest(*e)) return false;
    if (Monotone()) {
      if (e->over_at <= k_days) return true;
      Extend(d, *e, k_days);
      return e->over_at <= k_days;
    }
    if (const long j = Period(k_days); j >= 0) return Answer(Answers(d, *e), j);
    if (e->done > k_days) *e = Entry{};  // never happens: periods only grow
    if (e->done < k_days) {
      e->sum = Sum(d, e->done, e->sum, k_days);
      e->done = k_days;
    }
    return c_ < e->sum;
  }

  /// The next of the year's periods after `k_days` for which the answer of
  /// Exceeds(d, period) differs from that for `k_days`, or kNever when none
  /// does. May be smaller than that period (a cycle there asks again), never
  /// larger; 0 when nothing is known.
  long NextChange(long d, long k_days) {
    if (d >= series_->end()) return kNever;  // no rain after d: never wet
    Entry* e = Find(d);
    if (e == nullptr || series_->modified()) return 0;
    const long last = d_days_ + 5 * (periods_ - 1);
    // Before the bound the day is dry and the sum is not formed: the bound
    // stands for the period (a cycle there forms it and asks again).
    const long earliest = Earliest(*e);
    if (earliest > last) return kNever;
    if (Monotone()) {
      if (e->over_at <= k_days) return kNever;  // wet, and stays wet
      if (e->done < earliest && e->over_at == kNever) return earliest;
      if (e->over_at == kNever) Extend(d, *e, last);
      return e->over_at <= last ? e->over_at : kNever;
    }
    const long j = Period(k_days);
    if (j < 0) return 0;
    if (k_days < earliest) return earliest;
    const std::array<uint64_t, 2>& answers = Answers(d, *e);
    for (long i = j + 1; i < periods_; ++i)
      if (Answer(answers, i) != Answer(answers, j)) return d_days_ + 5 * i;
    return kNever;
  }

  /// True when the periods' sums only grow with the period.
  bool Monotone() const { return series_->non_negative() && !series_->modified(); }

 private:
  struct Entry {
    long done = 0;        // days of the period summed so far
    float sum = 0.0f;
    long over_at = kNever;  // the period at which the sum first exceeded C
    long earliest = -1;     // no shorter period can exceed C; -1: not known
    bool answered = false;  // its answers hold Exceeds for each of the year's periods
  };
  static constexpr long kMostPeriods = 128;  // answers held per day

  /// A period below which the sum of d cannot exceed C: the sum of K days in
  /// single precision differs from the exact one by at most K 2^-24 times
  /// the sum of the days' magnitudes, so it stays below C while the highest
  /// exact sum of those days plus K 2^-22 times their magnitudes is below C.
  /// Known for every day that the searches look at when all rain is finite
  /// and not vast (1, no bound, otherwise).
  static long Earliest(const Entry& e) { return e.earliest >= 0 ? e.earliest : 1; }

  bool MayExceed(long d, long k) const {
    return series_->Peak(d, d + k) + static_cast<double>(k) * 0x1p-22 * series_->Magnitude(d, d + k) >=
           static_cast<double>(c_);
  }

  /// j of a period d_days + 5 j of the year, or -1 (also when the year has
  /// more periods than a day's answers hold: the sums are then formed one
  /// period after the other).
  long Period(long k_days) const {
    const long j = (k_days - d_days_) / 5;
    return k_days >= d_days_ && (k_days - d_days_) % 5 == 0 && j < periods_ && periods_ <= kMostPeriods ? j : -1;
  }

  static bool Answer(const std::array<uint64_t, 2>& answers, long j) {
    return (answers[static_cast<size_t>(j / 64)] >> (j % 64)) & 1;
  }

  /// Exceeds for every period of the year, in one walk along the period.
  const std::array<uint64_t, 2>& Answers(long d, Entry& e) {
    if (answers_.size() != entries_.size()) answers_.assign(entries_.size(), {});
    std::array<uint64_t, 2>& answers = answers_[static_cast<size_t>(&e - entries_.data())];
    if (e.answered) return answers;
    answers = {};
    float sum = 0.0f;
    long done = 0;
    for (long j = 0; j < periods_; ++j) {
      const long k_days = d_days_ + 5 * j;
      sum = Sum(d, done, sum, k_days);
      done = k_days;
      if (c_ < sum) answers[static_cast<size_t>(j / 64)] |= uint64_t{1} << (j % 64);
    }
    e.answered = true;
    return answers;
  }

  Entry* Find(long d) {
    const long index = d - series_->begin();
    if (index < 0 || index >= static_cast<long>(entries_.size())) return nullptr;
    return &entries_[static_cast<size_t>(index)];
  }

  // Walks the period of d on from e.done days to `to` days, or until the sum
  // exceeds C or is stuck at C exactly.
  void Extend(long d, Entry& e, long to) {
    if (e.done >= to) return;
    const long last = std::min(d + to, series_->end() - 1);
    long t = d + e.done + 1;
    float sum = e.sum;
    while (sum != c_) {
      if (t > last) break;
      t = series_->NextRain(t);
      if (t > last) break;
      sum += (*series_)(t);
      if (c_ < sum) {
        e.over_at = t - d;
        break;
      }
      ++t;
    }
    e.sum = sum;
    // A sum at C exactly stays there: the period can grow without end.
    e.done = sum == c_ || e.over_at != kNever ? kNever : to;
  }

  float Sum(long d, long from, float sum, long to) const {
    const long last = std::min(d + to, series_->end() - 1);
    long t = d + from + 1;
    // Before the series every day reads 0 and leaves the sum as it is.
    if (t < series_->begin()) t = series_->begin();
    while (t <= last && sum != c_) {  // a sum at exactly C stays there
      t = series_->NextRain(t);
      if (t > last) break;
      sum += (*series_)(t);
      ++t;
    }
    return sum;
  }

  const DaySeries* series_ = nullptr;
  float c_ = 1.0f;
  long d_days_ = 10;
  long periods_ = 0;
  std::vector<Entry> entries_;
  std::vector<std::array<uint64_t, 2>> answers_;  // of entries_, when the sums can fall
};

/// First day of the window in a year with the given leap flag.
int32_t WindowStart(int32_t first, int32_t emergence, int leap) {
  if (emergence - first > 21) return first + leap;
  return first + ((leap == 1 && first > 59) ? 1 : 0);
}

/// Whether n applications fit the window when each is taken at the earliest
/// day allowed, for a window that does not reach past day 365.
bool EarliestDaysFit(int32_t start, int32_t last, int32_t n, int32_t interval) {
  for (int32_t a = 1; a <= n; ++a) {
    if (start > last) return false;
    const int32_t recorded = start == 0 ? 1 : start;
    start = recorded + interval;
  }
  return true;
}

std::string WindowRefusal(int s, const ApplicationWindow& window, int32_t n) {
  return "Scenario " + ScenarioName(s) + ": the application window from day " +
         std::to_string(window.first) + " to day " + std::to_string(window.last) +
         " cannot hold " + std::to_string(n) + " application" + (n == 1 ? "" : "s") +
         " at least " + std::to_string(window.interval) +
         " days apart; the application dates cannot be chosen.";
}

/// The search of one selected scenario s over its met data.
class ScenarioSearch {
 public:
  ScenarioSearch(int s, const MetPrecipitation& met, TimingRecords& rec, const DebugSink& debug)
      : s_(s), met_(met), rec_(rec), debug_(debug) {}

  /// False when the search would never end.
  bool Run() {
    work_ = rec_.rules[static_cast<size_t>(s_)];
    scenario_a_ = work_.a;
    c_ = 0;
    const int years = std::min(met_.ny, kTimingYears);
    for (int i = 1; i <= years; ++i) {
      year_ = 74 + i;
      leap_ = year_ % 4 == 0 ? 1 : 0;
      series_.Build(met_, i);
      // The first widening not below W: its cycle takes the days whatever
      // the weather.
      const long forced = (std::max<long>(work_.w, 0) + 4) / 5 * 5;
      {
        // Days a search can look at: from the window's first day, or from
        // day 1 on when an earlier application moves the start back, to its
        // last day.
        const int32_t s0 = WindowStart(rec_.int01[static_cast<size_t>(s_)].first,
                                       rec_.emergence[static_cast<size_t>(s_)], leap_);
        wet_.Reset(series_, work_.c, std::min<long>(s0, 0), static_cast<long>(s0) + work_.w - 1, work_.d,
                   forced / 5);
      }
      k_ = 0;
      bool complete = false;
      while (!complete) {
        cycle_ = Cycle{};
        cycle_.raised_a = work_.a != scenario_a_;
        for (pass_ = 0; pass_ < 3 && !complete; ++pass_) complete = Pass();
        if (complete) break;
        // Once the widening has reached W every day is taken: a cycle that
        // still fails will fail the same way for ever.
        if (k_ >= work_.w) return false;
        k_ = NextWidening(forced);
      }
      work_.a = work_.a + 0.1f;  // in force for the next year's first pass
    }
    return true;
  }

 private:
  /// What one cycle of three passes saw, to know how many of the cycles
  /// after it would only do the same again.
  struct Cycle {
    bool raised_a = false;   // pass 0 compared with the raised A
    bool replayable = true;  // no day 0 and no debug line recorded
    bool accepted = false;   // some pass took a day
    long next_wet = WetSums::kNever;  // smallest period that changes the answer for a day it judged
  };

  /// The widening of the next cycle that can differ from the one that just
  /// failed. The cycles until the wet test of one of the days this one
  /// judged dry around changes look at the same days and take the same ones,
  /// so they fail alike and write the same values again (day 0, whose year
  /// is left as it was, and the debug lines excepted). They are left out.
  long NextWidening(long forced) const {
    const long next = k_ + 5;
    // A cycle that took no day looked at every day of its searches; with the
    // raised A it only judged more of them dry than the next cycles will.
    if (!cycle_.replayable || (cycle_.raised_a && cycle_.accepted) || next >= forced) return next;
    if (cycle_.next_wet == WetSums::kNever) return forced;
    const long needed = cycle_.next_wet - work_.d;  // the widening that makes it wet
    if (needed <= next) return next;
    return std::min(forced, next + (needed - next + 4) / 5 * 5);
  }

  bool Pass() {
    const int32_t n = rec_.i1prop;
    const int32_t first = rec_.int01[static_cast<size_t>(s_)].first;
    const int32_t emergence = rec_.emergence[static_cast<size_t>(s_)];
    int napp = 0;
    wrap_ = 0;
    const int32_t s0 = WindowStart(first, emergence, leap_);
    rec_.dae[static_cast<size_t>(s_)] = s0 - emergence;
    const long last = static_cast<long>(s0) + work_.w - 1;
    long start = s0;
    for (int32_t a = 1; a <= n; ++a) {
      bool found = false;
      for (long d = start; d <= last; ++d) {
        if (Accepted(d)) {
          cycle_.accepted = true;
          ++c_;
          Record(d);
          ++napp;
          found = true;
          break;
        }
      }
      if (napp == n) break;
      const long next = c_ != 0 ? static_cast<long>(Jd(c_)) + work_.mi : start;
      // A search that found nothing and starts the next one where it started
      // itself: every later search of the pass is the same search.
      if (!found && next == start) break;
      start = next;
    }
    work_.a = scenario_a_;
    if (napp != n) {
      c_ -= napp;  // the pass failed; its entries are overwritten later
      return false;
    }
    return true;
  }

  bool Accepted(long d) {
    const float a = work_.a;
    if (k_ >= work_.w) {
      // Forced acceptance: the day is taken whatever the weather.
      series_.Set(d, a * 0.001f);
      const float sum = work_.c * 1.001f;
      const float xy = a * 0.001f;
      return work_.c < sum && series_(d) < a && xy < a;
    }
    float x = 0.0f, y = 0.0f;
    switch (pass_) {
      case 0:
        x = series_(d - 1) + series_(d - work_.b);
        y = series_(d + work_.b) + series_(d + 1);
        break;
      case 1:
        x = series_(d - 1);
        y = series_(d + 1);
        break;
      default:
        x = y = series_(d);
        break;
    }
    // The dry tests are cheap; the wet sum is only formed when they hold.
    if (!(series_(d) < a && x < a && y < a)) return false;
    const long period = static_cast<long>(work_.d) + k_;
    const bool wet = wet_.Exceeds(d, period);
    cycle_.next_wet = std::min(cycle_.next_wet, wet_.NextChange(d, period));
    return wet;
  }

  int32_t& Jd(int c) { return rec_.jd[static_cast<size_t>(s_)][static_cast<size_t>(c - 1)]; }
  int32_t& Ay(int c) { return rec_.ay[static_cast<size_t>(c - 1)][static_cast<size_t>(s_)]; }

  void Record(long d) {
    Jd(c_) = static_cast<int32_t>(d);
    if (d > 365) {
      wrap_ = 1;
      int32_t ay = year_ + 1;
      if (c_ > 1 && year_ + 1 < Ay(c_ - 1)) ay = year_ + 2;
      Ay(c_) = ay;
      Jd(c_) = static_cast<int32_t>(d - 365) + ((ay % 4 == 0 && d - 365 > 59) ? 1 : 0);
      if (s_ == 3 && year_ == 83 && debug_) {
        debug_("dys4", Jd(c_));
        cycle_.replayable = false;
      }
    } else if (d == 0) {
      Jd(c_) = 1;  // the year is left as it was
      cycle_.replayable = false;
    } else {
      Ay(c_) = year_ + wrap_;  // after a wrapped day the pass counts in the next year
    }
  }

  const int s_;
  const MetPrecipitation& met_;
  TimingRecords& rec_;
  const DebugSink& debug_;
  RuleParameters work_;
  float scenario_a_ = 0.2f;
  int c_ = 0;
  int year_ = 75;
  int leap_ = 0;
  int wrap_ = 0;
  int pass_ = 0;
  long k_ = 0;
  Cycle cycle_;
  DaySeries series_;
  WetSums wet_;
};

/// Checks what can be refused before any weather is looked at.
common::Status CheckCounts(const TimingRecords& rec) {
  const int32_t n = rec.i1prop;
  if (n < 1 || n > kMaxAppsPerYear) {
    return common::Status::Refused(
        "The project gives " + std::to_string(n) +
        " applications per year; the application dates can only be chosen for 1 to " +
        std::to_string(kMaxAppsPerYear) + ".");
  }
  return common::Status::Ok();
}

/// A window too short for n applications at the minimum interval makes the
/// search run for ever. Without a day past 365 the earliest days decide it.
common::Status CheckWindows(const TimingRecords& rec,
                            const std::array<int, kTimingScenarios>& years_of) {
  const int32_t n = rec.i1prop;
  for (int s = 0; s < kTimingScenarios; ++s) {
    if (rec.i1scen[static_cast<size_t>(s)] != 1) continue;
    const ApplicationWindow& window = rec.int01[static_cast<size_t>(s)];
    const RuleParameters& rules = rec.rules[static_cast<size_t>(s)];
    if (rules.w < 1) return common::Status::Refused(WindowRefusal(s, window, n));
    for (int i = 1; i <= years_of[static_cast<size_t>(s)]; ++i) {
      const int leap = (74 + i) % 4 == 0 ? 1 : 0;
      const int32_t s0 = WindowStart(window.first, rec.emergence[static_cast<size_t>(s)], leap);
      const int32_t last = s0 + rules.w - 1;
      if (last <= 365 && !EarliestDaysFit(s0, last, n, rules.mi)) {
        return common::Status::Refused(WindowRefusal(s, window, n));
      }
    }
  }
  return common::Status::Ok();
}

std::string MetRefusal(int s, std::string_view path, const MetReadResult& read,
                       const MetPrecipitation& met) {
  const std::string head = "Met file " + std::string(path) + " of scenario " + ScenarioName(s);
  const std::string_view name = path.substr(path.find_last_of('\\') + 1);
  auto record = [&](int32_t n) { return "record " + std::to_string(n) + " of " + std::string(name); };
  switch (read.status) {
    case MetStatus::kMissing:
      return head + " does not exist.";
    case MetStatus::kNoData:
      return head + " holds no weather records.";
    case MetStatus::kTooManyYears:
      return head + " holds more than " + std::to_string(kMetMaxYears) + " years: " +
             record(read.record) + " begins year " + std::to_string(kMetMaxYears + 1) + ".";
    case MetStatus::kTooManyDays:
      // A blank record has no date: it is a day that never closes its year,
      // which is why the year grew too long.
      if (read.blank_record != 0) return head + " cannot be used: " + record(read.blank_record) + " is blank.";
      return head + " cannot be used: " + record(read.record) + " is day " +
             std::to_string(kMetMaxDays + 1) + " of year " + std::to_string(read.year) +
             "; a year ends with its record of 31 December.";
    case MetStatus::kOk:
      break;
  }
  return head + " holds " + std::to_string(met.complete_years()) +
         " complete years; the timing rules need " + std::to_string(kTimingYears) + ".";
}

void ReadTables(common::UnitTable& units, std::string_view drive, int32_t crop_number,
                CropRecord& crop, std::array<std::array<int32_t, kSelectedYears>, kScenarios>& years) {
  OpenCropTable(units, kCropTableUnit, drive);
  ReadCropRecord(units, kCropTableUnit, crop_number, EmergenceRead::kIntegers, crop);
  units.Close(kCropTableUnit);
  OpenScenarioTable(units, kScenarioTableUnit, drive);
  for (int s = 1; s <= kScenarios; ++s) {
    ReadScenarioYears(units, kScenarioTableUnit, s, years[static_cast<size_t>(s - 1)]);
  }
  units.Close(kScenarioTableUnit);
}

void TablesFrom(const CropRecord& crop,
                const std::array<std::array<int32_t, kSelectedYears>, kScenarios>& years,
                TimingTables& tables) {
  for (size_t s = 0; s < kTimingScenarios; ++s) {
    tables.emergence_day[s] = crop.scenarios[s].emergence_day;
    tables.emergence_month[s] = crop.scenarios[s].emergence_month;
    tables.met_file[s] = crop.scenarios[s].met_file;
    tables.years[s] = years[s];
  }
}

common::Status RunFromTables(common::UnitTable& units, std::string_view drive,
                             std::string_view project_dir, const TimingTables& tables,
                             TimingRecords& records, const DebugSink& debug) {
  // The met files are read one after the other into the shared store: each
  // overwrites the days it gives, the others keep what was there before.
  std::array<MetPrecipitation, kTimingScenarios> met;
  std::array<const MetPrecipitation*, kTimingScenarios> met_of{};
  std::vector<std::array<float, kMetMaxDays>> store = records.rain_store;
  for (int s = 0; s < kTimingScenarios; ++s) {
    if (records.i1scen[static_cast<size_t>(s)] != 1) continue;
    const std::string path = MetFilePath(drive, tables.met_file[static_cast<size_t>(s)]);
    MetPrecipitation file;
    const MetReadResult read = ReadMetFile(units, kMetUnit, path, file);
    if (read.status != MetStatus::kOk || file.complete_years() < kTimingYears) {
      return common::Status::Refused(MetRefusal(s, path, read, file));
    }
    if (store.size() < file.years.size()) store.resize(file.years.size(), {});
    for (size_t y = 0; y < file.years.size(); ++y)
      for (size_t d = 0; d < static_cast<size_t>(file.days[y]); ++d) store[y][d] = file.years[y][d];
    MetPrecipitation& m = met[static_cast<size_t>(s)];
    m.years = store;
    m.days = file.days;
    m.ny = file.ny;
    met_of[static_cast<size_t>(s)] = &m;
  }
  common::Status status = RunTimingRules(tables, met_of, records, debug);
  if (!status.ok()) return status;
  records.rain_store = std::move(store);
  WriteJovTxt(units, project_dir, records, debug);
  return status;
}

}  // namespace

int32_t EmergenceDay(int32_t day, int32_t month) {
  if (month < 1 || month > 12) return day;
  return kDaysBefore[month - 1] + day;
}

SeasonClass SeasonOf(int32_t first_day) {
  if (first_day >= 60 && first_day <= 151) return {1, 0};
  if (first_day >= 152 && first_day <= 273) return {2, 0};
  if (first_day >= 274 && first_day <= 365) return {3, 0};
  return {3, 1};
}

std::string MetFilePath(std::string_view drive, std::string_view met_file) {
  return std::string(drive) + "\\BLENK\\VASK\\MET\\" + std::string(common::Trimmed(met_file));
}

common::Status RunTimingRules(const TimingTables& tables,
                              const std::array<const MetPrecipitation*, kTimingScenarios>& met,
                              TimingRecords& records, const DebugSink& debug) {
  if (common::Status status = CheckCounts(records); !status.ok()) return status;
  // Work on a copy: a refusal leaves the records as they were.
  auto rec = std::make_unique<TimingRecords>(records);
  const int32_t n = rec->i1prop;
  std::array<int, kTimingScenarios> years_of{};
  for (int s = 0; s < kTimingScenarios; ++s) {
    const auto si = static_cast<size_t>(s);
    RuleParameters& rules = rec->rules[si];
    rules = RuleParameters{};
    rules.mi = rec->int01[si].interval;
    rules.w = rec->int01[si].last - rec->int01[si].first + 1;
    rec->emergence[si] = 0;
    rec->dae[si] = 0;
    if (rec->i1scen[si] != 1) continue;
    const int32_t month = tables.emergence_month[si];
    if (month < 1 || month > 12) {
      return common::Status::Refused(
          "The crop table gives scenario " + ScenarioName(s) + " no valid emergence date (day " +
          std::to_string(tables.emergence_day[si]) + ", month " + std::to_string(month) + ").");
    }
    rec->emergence[si] = EmergenceDay(tables.emergence_day[si], month);
    if (met[si] == nullptr) {
      return common::Status::Refused("Scenario " + ScenarioName(s) + " has no weather data.");
    }
    years_of[si] = std::min(met[si]->ny, kTimingYears);
  }
  if (common::Status status = CheckWindows(*rec, years_of); !status.ok()) return status;

  for (int s = 0; s < kTimingScenarios; ++s) {
    if (rec->i1scen[static_cast<size_t>(s)] != 1) continue;
    ScenarioSearch search(s, *met[static_cast<size_t>(s)], *rec, debug);
    if (!search.Run())
      return common::Status::Refused(WindowRefusal(s, rec->int01[static_cast<size_t>(s)], n));
  }

  for (size_t s = 0; s < kTimingScenarios; ++s) {
    const SeasonClass season = SeasonOf(rec->int01[s].first);
    rec->season_class[s] = season.season_class;
    rec->season_word[s] = 0;
    rec->scen_years[s] = tables.years[s];
    rec->sel[s] = rec->i1scen[s] == 1
                      ? tables.years[s][static_cast<size_t>(season.season_class - 1)] - 1974 +
                            season.next_year
                      : 1;
  }
  records = *rec;
  return common::Status::Ok();
}

void ReadTimingTables(common::UnitTable& units, std::string_view drive, int32_t crop_number,
                      TimingTables& tables) {
  CropRecord crop;
  std::array<std::array<int32_t, kSelectedYears>, kScenarios> years{};
  ReadTables(units, drive, crop_number, crop, years);
  TablesFrom(crop, years, tables);
}

common::Status intmet(common::UnitTable& units, std::string_view drive,
                      std::string_view project_dir, int32_t crop_number, TimingRecords& records,
                      const DebugSink& debug) {
  if (common::Status status = CheckCounts(records); !status.ok()) return status;
  TimingTables tables;
  ReadTimingTables(units, drive, crop_number, tables);
  return RunFromTables(units, drive, project_dir, tables, records, debug);
}

}  // namespace shell
