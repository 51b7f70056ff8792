// Met files: daily weather of one location in <drive>\BLENK\VASK\MET, of
// which the timing rules use the precipitation.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace common {
class UnitTable;
}

namespace shell {

inline constexpr int kMetMaxYears = 66;  // years the precipitation store holds
inline constexpr int kMetMaxDays = 366;  // records one year may hold

/// Daily precipitation of one met file in cm: P(y, d), y the met year counted
/// from 1, d the record's place within its year counted from 1. A record of
/// 31 December closes its year. A file is read into an empty store here; the
/// timing rules then lay it over the store that earlier files left.
struct MetPrecipitation {
  std::vector<std::array<float, kMetMaxDays>> years;  // years[y-1][d-1]
  std::vector<int32_t> days;                           // records read into each year
  /// ny: the year number when the data end, the number of complete years plus one.
  int32_t ny = 1;

  /// P(y, d); 0 outside what the file gave.
  float P(int y, int d) const {
    if (y < 1 || y > static_cast<int>(years.size()) || d < 1 || d > kMetMaxDays) return 0.0f;
    return years[static_cast<size_t>(y - 1)][static_cast<size_t>(d - 1)];
  }
  int32_t complete_years() const { return ny - 1; }
};

enum class MetStatus {
  kOk,
  kMissing,       // the file does not exist or cannot be opened
  kNoData,        // no data record (empty, or a header only)
  kTooManyYears,  // a record beyond year 66
  kTooManyDays,   // a year of more than 366 records
};

struct MetReadResult {
  MetStatus status = MetStatus::kOk;
  int32_t year = 0;  // the year that overflowed (kTooManyDays)
  /// Record of the file (counted from 1, header records included) that did
  /// not fit: the first of year 67, or day 367 of `year`. 0 when not known.
  int32_t record = 0;
  /// The first blank record of the year that overflowed, 0 when it has none:
  /// blank records hold no date, so they never close a year.
  int32_t blank_record = 0;
};

/// Adds the next data record (month, day, precipitation in cm) to the store.
/// Refuses a record that would not fit (year 67, or day 367 of a year).
MetReadResult AddMetRecord(MetPrecipitation& met, int32_t month, int32_t day, float precipitation);

/// Reads the met file at `path` on `unit` into `met` (emptied first): record 1
/// read with A1; a "*" there means 28 more header records and data from record
/// 30, otherwise the data start at record 1; each data record 1X, 3I2, 5F10.0
/// (month, day, year, precipitation, four further values). A missing file is
/// reported, not created. A record that cannot be read ends the program
/// through the record layer, as any unreadable record does.
MetReadResult ReadMetFile(common::UnitTable& units, int unit, std::string_view path,
                          MetPrecipitation& met);

}  // namespace shell
