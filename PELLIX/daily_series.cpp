#include "PELLIX/daily_series.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/blank_padded.h"
#include "common/record_format.h"
#include "common/result_layouts.h"
#include "common/record_items.h"

namespace pellix {

namespace {

using common::InList;

constexpr int kDailyUnit = 41;
constexpr int kMaxDays = 490;
constexpr int kMaxSlots = 16;
constexpr int kMaxSlotDays = 31;

/// One record of the daily series file.
struct Day {
  int year = 0, month = 0, day = 0;
  // W(1..4), X(1..nchem), Y(1..nchem), Z: 5 + 2 * nchem values.
  std::array<float, 11> v{};
};

/// The items of a day record, read into `d` by every ReadDay.
InList DayItems(int nchem, Day& d) {
  InList in;
  in >> d.year >> d.month >> d.day;
  in.Section(d.v.data(), 5 + 2 * nchem);
  return in;
}

void ReadDay(common::UnitTable& u, const InList& items) {
  u.Read(kDailyUnit, common::LayoutsOf<common::DailySeriesLayouts>().day.read, items);
}

/// Day elements 1..10 of a record: W(1..3), X/Y of each compound, Z.
/// Elements of absent compounds are flagged false and left alone.
void StoreDay(GrapherState& st, const Day& d, int n, int slot, int dslot) {
  const int nchem = st.intc.nchem;
  std::array<float, 10> e{};
  std::array<bool, 10> present{};
  for (int i = 0; i < 3; ++i) e[i] = d.v[i], present[i] = true;
  for (int c = 1; c <= nchem; ++c) {
    e[3 + 2 * (c - 1)] = d.v[3 + c];          // X(c)
    e[4 + 2 * (c - 1)] = d.v[3 + nchem + c];  // Y(c)
    present[3 + 2 * (c - 1)] = present[4 + 2 * (c - 1)] = true;
  }
  e[9] = d.v[4 + 2 * nchem];  // Z
  present[9] = true;
  for (int j = 1; j <= 10; ++j) {
    if (!present[j - 1]) continue;
    st.dayrec(j, n) = e[j - 1];
    if (j <= 9) st.monday(slot, j, dslot) = e[j - 1];
  }
}

}  // namespace

int DaysInMonth(int month, int year) {
  switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return year % 4 == 0 ? 29 : 28;
    default: return 31;
  }
}

std::string DailySeriesPath(const GrapherState& st) {
  std::string path(common::Trimmed(st.projdir));
  path += '\\';
  path += st.resfile(1).substr(1, 6);
  path += ".ZTS";
  return path;
}

void ReadDailySeries(GrapherState& st) {
  common::UnitTable& u = st.units;
  const int nchem = st.intc.nchem;
  u.Open(kDailyUnit, DailySeriesPath(st), common::OpenMode::kMustExist);
  std::string skipped(80, ' ');
  const common::RecordFormat& heading = common::LayoutsOf<common::DailySeriesLayouts>().heading;
  for (int i = 0; i < 3; ++i) u.Read(kDailyUnit, heading, InList() >> skipped);

  // Search: days before the start month are read and dropped.
  Day d;
  const InList day_items = DayItems(nchem, d);
  do {
    ReadDay(u, day_items);
  } while (d.year != st.startyear || d.month != st.startmonth);
  int n = 1, slot = 1, dslot = 1, month = d.month;
  StoreDay(st, d, n, slot, dslot);

  // Collection up to the last day of the start month a year later, and the
  // day after it. A January start collects a full year like any other month.
  const int stop_year = st.startyear + 1;
  const int stop_day = DaysInMonth(st.startmonth, stop_year);
  for (;;) {
    const bool was_stop = d.year == stop_year && d.month == st.startmonth && d.day == stop_day;
    if (n == kMaxDays) break;
    ReadDay(u, day_items);
    if (d.month != month) {
      ++slot;
      dslot = 1;
    } else {
      ++dslot;
    }
    month = d.month;
    // A file whose dates do not advance by calendar days could overrun the
    // month slots; the days collected so far are kept.
    if (slot > kMaxSlots || dslot > kMaxSlotDays) break;
    ++n;
    StoreDay(st, d, n, slot, dslot);
    if (was_stop) break;
  }
  st.ndays = n;
  u.Close(kDailyUnit);
  SetSeasonalWindow(st);
}

void SetSeasonalWindow(GrapherState& st) {
  const int leap = (st.startyear + 1) % 4 == 0 ? 1 : 0;
  const int end_days = DaysInMonth(st.startmonth, st.startyear + 1);
  // The window opens after the days of the start month (no cumulative-days
  // offset), which keeps it inside the stored year for every start month.
  st.winlen = 180 + leap;
  st.winstart = end_days + leap;
  if (st.winstart + st.winlen - 1 > st.ndays) {
    st.winstart = std::max(1, st.ndays - st.winlen + 1);
    st.winlen = std::min(st.winlen, st.ndays - st.winstart + 1);
  }
}

}  // namespace pellix
