#include "shell/met_file.h"

#include "common/record_file.h"

namespace shell {

MetReadResult AddMetRecord(MetPrecipitation& met, int32_t month, int32_t day, float precipitation) {
  if (met.ny > kMetMaxYears) return {MetStatus::kTooManyYears, met.ny};
  const auto y = static_cast<size_t>(met.ny);
  if (met.years.size() < y) {
    met.years.resize(y, std::array<float, kMetMaxDays>{});
    met.days.resize(y, 0);
  }
  int32_t& count = met.days[y - 1];
  if (count >= kMetMaxDays) return {MetStatus::kTooManyDays, met.ny};
  met.years[y - 1][static_cast<size_t>(count)] = precipitation;
  ++count;
  if (month == 12 && day == 31) ++met.ny;
  return {};
}

MetReadResult ReadMetFile(common::UnitTable& units, int unit, std::string_view path,
                          MetPrecipitation& met) {
  using common::Branch;
  using common::IoStatus;
  static const common::RecordFormat kFirst = common::RecordFormat::Parse("(A1)");
  static const common::RecordFormat kHeader = common::RecordFormat::Parse("(27(/))");
  static const common::RecordFormat kData = common::RecordFormat::Parse("(1X,3I2,5F10.0)");

  met = MetPrecipitation{};
  // Opened as must-exist: a missing file must not be left behind empty.
  if (units.Open(unit, path, common::OpenMode::kMustExist, Branch::kError) != IoStatus::kOk) {
    return {MetStatus::kMissing, 0};
  }
  std::string first(1, ' ');
  common::InList first_in;
  first_in >> first;
  IoStatus st = units.Read(unit, kFirst, first_in, Branch::kEnd);
  if (st == IoStatus::kOk) {
    if (first[0] == '*') {
      // The header: the read of 27 slashes passes over records 2 to 29.
      st = units.Read(unit, kHeader, common::InList{}, Branch::kEnd);
    } else {
      units.Rewind(unit);
    }
  }
  MetReadResult result;
  while (st == IoStatus::kOk) {
    int32_t month = 0, day = 0, year = 0;
    float values[5] = {0, 0, 0, 0, 0};
    common::InList in;
    in >> month >> day >> year;
    in.Section(values, 5);
    if (units.Read(unit, kData, in, Branch::kEnd) != IoStatus::kOk) break;
    result = AddMetRecord(met, month, day, values[0]);
    if (result.status != MetStatus::kOk) break;
  }
  units.Close(unit);
  if (result.status == MetStatus::kOk && met.years.empty()) result.status = MetStatus::kNoData;
  return result;
}

}  // namespace shell
