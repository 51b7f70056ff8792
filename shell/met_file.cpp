#include "shell/met_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "common/record_file.h"
#include "common/record_format.h"

namespace shell {
namespace {

constexpr int32_t kHeaderRecords = 29;  // a "*" in column 1: records 1 to 29
constexpr size_t kDataColumns = 57;     // 1X, 3I2, 5F10.0

/// The bytes of a whole file, kept from one read to the next so that the
/// four files of an import reuse one buffer.
struct FileBytes {
  std::unique_ptr<char[]> data;
  size_t capacity = 0;
  size_t size = 0;
};

/// Reads the file that `path` names, through the record layer's mapping of
/// names, whole into `bytes`. False when it cannot be opened or read; the
/// record layer then takes the file and says what is wrong.
bool ReadWhole(std::string_view path, FileBytes& bytes) {
  const std::string host = common::MapPath(path, false);
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes.size = 0;
  bool ok = true;
  for (;;) {
    if (bytes.capacity - bytes.size < (size_t{1} << 16)) {
      const size_t capacity = std::max(bytes.capacity * 2, size_t{1} << 20);
      auto grown = std::make_unique_for_overwrite<char[]>(capacity);
      if (bytes.size > 0) std::memcpy(grown.get(), bytes.data.get(), bytes.size);
      bytes.data = std::move(grown);
      bytes.capacity = capacity;
    }
    const ssize_t n = ::read(fd, bytes.data.get() + bytes.size, bytes.capacity - bytes.size);
    if (n == 0) break;
    if (n < 0) {
      ok = false;  // a folder, or a device error
      break;
    }
    bytes.size += static_cast<size_t>(n);
  }
  ::close(fd);
  return ok;
}

/// The records of a text as the record layer splits them: CR, LF or CR LF
/// end a record; a last record without a line end counts when it is not empty.
class Records {
 public:
  Records(const char* begin, const char* end) : p_(begin), end_(end) {}

  bool Next(std::string_view& record) {
    if (p_ == end_) return false;
    const char* lf = static_cast<const char*>(std::memchr(p_, '\n', static_cast<size_t>(end_ - p_)));
    const char* stop = lf ? lf : end_;
    const char* cr = static_cast<const char*>(std::memchr(p_, '\r', static_cast<size_t>(stop - p_)));
    if (cr) stop = cr;
    record = std::string_view(p_, static_cast<size_t>(stop - p_));
    if (stop == end_) {
      p_ = end_;
    } else {
      p_ = stop + ((*stop == '\r' && stop + 1 < end_ && stop[1] == '\n') ? 2 : 1);
    }
    return true;
  }

 private:
  const char* p_;
  const char* end_;
};

bool IsBlank(std::string_view record) { return record.find_first_not_of(' ') == std::string_view::npos; }

/// One data record read as 1X, 3I2, 5F10.0 with the record layer's own field
/// readers, short records padded with blanks. False when a field is one the
/// record layer refuses.
bool ParseData(std::string_view record, int32_t& month, int32_t& day, float& rain) {
  char c[kDataColumns];
  const size_t n = std::min(record.size(), kDataColumns);
  std::memcpy(c, record.data(), n);
  std::memset(c + n, ' ', kDataColumns - n);
  int32_t year = 0;
  float unused = 0.0f;
  return common::ReadInteger({c + 1, 2}, month) && common::ReadInteger({c + 3, 2}, day) &&
         common::ReadInteger({c + 5, 2}, year) && common::ReadReal({c + 7, 10}, 0, rain) &&
         common::ReadReal({c + 17, 10}, 0, unused) && common::ReadReal({c + 27, 10}, 0, unused) &&
         common::ReadReal({c + 37, 10}, 0, unused) && common::ReadReal({c + 47, 10}, 0, unused);
}

/// Keeps the place of each record and the first blank record of the year
/// being filled, for a refusal that says where the file went wrong.
class RecordPlaces {
 public:
  explicit RecordPlaces(int32_t first_data) : record_(first_data - 1) {}

  /// Adds one data record (its text when known) to the store.
  MetReadResult Add(MetPrecipitation& met, int32_t month, int32_t day, float rain, bool blank) {
    ++record_;
    if (blank && first_blank_ == 0) first_blank_ = record_;
    const int32_t year = met.ny;
    MetReadResult result = AddMetRecord(met, month, day, rain);
    if (result.status != MetStatus::kOk) {
      result.record = record_;
      if (result.status == MetStatus::kTooManyDays) result.blank_record = first_blank_;
    } else if (met.ny != year) {
      first_blank_ = 0;
    }
    return result;
  }

 private:
  int32_t record_;
  int32_t first_blank_ = 0;
};

/// The whole file from memory. False when the record layer must read it:
/// no records, a header without data after it, or a field it would refuse
/// (the record layer then ends the program at that record, as without this
/// reading).
bool ReadFromBytes(const FileBytes& bytes, MetPrecipitation& met, MetReadResult& result) {
  Records records(bytes.data.get(), bytes.data.get() + bytes.size);
  std::string_view record;
  if (!records.Next(record)) return false;
  int32_t first_data = 1;
  bool have = true;  // `record` holds the first data record
  if (!record.empty() && record[0] == '*') {
    for (int32_t r = 2; r <= kHeaderRecords; ++r)
      if (!records.Next(record)) return false;
    have = records.Next(record);
    if (!have) return false;
    first_data = kHeaderRecords + 1;
  }
  RecordPlaces places(first_data);
  result = MetReadResult{};
  for (; have; have = records.Next(record)) {
    int32_t month = 0, day = 0;
    float rain = 0.0f;
    if (!ParseData(record, month, day, rain)) return false;
    result = places.Add(met, month, day, rain, month == 0 && day == 0 && IsBlank(record));
    if (result.status != MetStatus::kOk) break;
  }
  return true;
}

/// The file through the record layer, statement by statement.
MetReadResult ReadThroughRecordLayer(common::UnitTable& units, int unit, std::string_view path,
                                     MetPrecipitation& met) {
  using common::Branch;
  using common::IoStatus;
  static const common::RecordFormat kFirst = common::RecordFormat::Parse("(A1)");
  static const common::RecordFormat kHeader = common::RecordFormat::Parse("(27(/))");
  static const common::RecordFormat kData = common::RecordFormat::Parse("(1X,3I2,5F10.0)");

  // Opened as must-exist: a missing file must not be left behind empty.
  if (units.Open(unit, path, common::OpenMode::kMustExist, Branch::kError) != IoStatus::kOk) {
    return {MetStatus::kMissing, 0};
  }
  std::string first(1, ' ');
  common::InList first_in;
  first_in >> first;
  IoStatus st = units.Read(unit, kFirst, first_in, Branch::kEnd);
  int32_t first_data = 1;
  if (st == IoStatus::kOk) {
    if (first[0] == '*') {
      // The header: the read of 27 slashes passes over records 2 to 29.
      st = units.Read(unit, kHeader, common::InList{}, Branch::kEnd);
      first_data = kHeaderRecords + 1;
    } else {
      units.Rewind(unit);
    }
  }
  RecordPlaces places(first_data);
  MetReadResult result;
  while (st == IoStatus::kOk) {
    int32_t month = 0, day = 0, year = 0;
    float values[5] = {0, 0, 0, 0, 0};
    common::InList in;
    in >> month >> day >> year;
    in.Section(values, 5);
    if (units.Read(unit, kData, in, Branch::kEnd) != IoStatus::kOk) break;
    // The text of the record is not at hand here; a record without a date
    // and without any value is taken for a blank one.
    const bool blank = month == 0 && day == 0 && year == 0 &&
                       std::all_of(values, values + 5, [](float v) { return v == 0.0f; });
    result = places.Add(met, month, day, values[0], blank);
    if (result.status != MetStatus::kOk) break;
  }
  units.Close(unit);
  return result;
}

}  // namespace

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
  // A met file is read whole and split here, with the record layer's own
  // field readers: through the layer's statements it took twelve times as
  // long as reading and splitting the bytes. Files that this reading does not
  // take as they are go through the layer, which gives the same values and
  // ends the program at a record it cannot read.
  thread_local FileBytes bytes;
  // The unit ends unconnected, as after the layer's open and close.
  if (units.IsConnected(unit)) units.Close(unit);
  met = MetPrecipitation{};
  MetReadResult result;
  if (!ReadWhole(path, bytes) || !ReadFromBytes(bytes, met, result)) {
    met = MetPrecipitation{};
    result = ReadThroughRecordLayer(units, unit, path, met);
  }
  if (result.status == MetStatus::kOk && met.years.empty()) result.status = MetStatus::kNoData;
  return result;
}

}  // namespace shell
