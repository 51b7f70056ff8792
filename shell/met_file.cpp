#include "shell/met_file.h"

#include <fcntl.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "common/met_layout.h"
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
bool ReadWhole(const common::UnitTable& units, std::string_view path, FileBytes& bytes) {
  const std::string host = units.MapPath(path, false);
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

  const char* At() const { return p_; }
  void MoveTo(const char* p) { p_ = p; }

  bool Next(std::string_view& record) {
    if (p_ == end_) return false;
    const char* stop = LineEnd(p_, end_);
    record = std::string_view(p_, static_cast<size_t>(stop - p_));
    if (stop == end_) {
      p_ = end_;
    } else {
      p_ = stop + ((*stop == '\r' && stop + 1 < end_ && stop[1] == '\n') ? 2 : 1);
    }
    return true;
  }

 private:
  // The first CR or LF in [p, end), or end. The buffer has room behind end
  // (FileBytes keeps 64 KiB free), so sixteen bytes may be looked at at once.
  static const char* LineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; p < end; p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
      if (mask != 0) return std::min(end, p + __builtin_ctz(static_cast<unsigned>(mask)));
    }
    return end;
#else
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = lf ? lf : end;
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(stop - p)));
    return cr ? cr : stop;
#endif
  }

  const char* p_;
  const char* end_;
};

bool IsBlank(std::string_view record) { return record.find_first_not_of(' ') == std::string_view::npos; }

/// An I2 field: blanks and digits, as nearly every met file writes it, read
/// here (blanks count for nothing, as in the record layer); anything else by
/// the record layer's reader.
bool ReadI2(const char* f, int32_t& value) {
  const unsigned a = static_cast<unsigned char>(f[0]) - '0', b = static_cast<unsigned char>(f[1]) - '0';
  if (a < 10 && b < 10) {
    value = static_cast<int32_t>(a * 10 + b);
    return true;
  }
  if (f[0] == ' ' && (b < 10 || f[1] == ' ')) {
    value = b < 10 ? static_cast<int32_t>(b) : 0;
    return true;
  }
  return common::ReadInteger({f, 2}, value);
}

constexpr float kTenths[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};

/// An F10.0 field of the shape met files write ("      0.25": blanks, a sign,
/// digits with at most one point, up to the last column), converted as the
/// record layer converts it: a mantissa of at most 2^24 divided by a power
/// of ten, one correctly rounded operation. Anything else by the record
/// layer's reader. `value` is left alone by `check_only` reads.
bool ReadF10(const char* f, float& value, bool check_only) {
  const char* p = f;
  const char* const end = f + 10;
  while (p < end && *p == ' ') ++p;
  const char* const start = p;
  const bool neg = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  uint32_t m = 0;
  int digits = 0, frac = -1;
  for (; p < end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - '0';
    if (digit < 10) {
      if (++digits > 9) break;
      m = m * 10 + digit;
      if (frac >= 0) ++frac;
    } else if (*p == '.' && frac < 0) {
      frac = 0;
    } else {
      break;
    }
  }
  if (p != end || digits == 0 || m > (1u << 24)) {
    float v = 0.0f;
    if (start == end) {  // all blank: 0
      if (!check_only) value = 0.0f;
      return true;
    }
    if (!common::ReadReal({f, 10}, 0, v)) return false;
    if (!check_only) value = v;
    return true;
  }
  if (!check_only) {
    const float v = m == 0 ? 0.0f : static_cast<float>(m) / kTenths[frac > 0 ? frac : 0];
    value = neg ? -v : v;
  }
  return true;
}

/// Classes of the characters of a numeric field: bit 0 a digit, bit 1 the
/// point, bit 2 anything else but a blank.
constexpr std::array<uint8_t, 256> kFieldClass = [] {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<size_t>(c)] = 4;
  for (int c = '0'; c <= '9'; ++c) table[static_cast<size_t>(c)] = 1;
  table['.'] = 2;
  table[' '] = 0;
  return table;
}();

/// True for an F10.0 field that the record layer reads without fail and
/// whose value is not needed: digits and blanks with at most one point, or
/// blanks only. Fields with a sign or an exponent are left to ReadF10.
bool PlainlyReadable(const char* f) {
  unsigned digits = 0, points = 0, other = 0;
  for (int i = 0; i < 10; ++i) {
    const unsigned c = kFieldClass[static_cast<unsigned char>(f[i])];
    digits += c & 1;
    points += (c >> 1) & 1;
    other |= c & 4;
  }
  return other == 0 && points <= 1 && (digits > 0 || points == 0);
}

bool CheckF10(const char* f) {
  float unused = 0.0f;
  return PlainlyReadable(f) || ReadF10(f, unused, true);
}

#if defined(__SSE2__)
/// Masks of the digits, points, blanks and minus signs of 64 columns.
struct ColumnClasses {
  uint64_t digit = 0, point = 0, blank = 0, minus = 0;

  /// CR and LF among the 64 columns, before the shift.
  uint64_t line_ends = 0;

  /// The classes of the 64 columns from `f`, the first `shift` of them
  /// shifted out (7 from column 1 leaves the masks of columns 8 on).
  ColumnClasses(const char* f, int shift) {
    const __m128i v[4] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(f)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + 16)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + 32)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + 48))};
    // One mask of the 64 columns from a test of sixteen columns.
    const auto mask = [&v](auto test) {
      const auto part = [&](int i) {
        return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(test(v[i]))));
      };
      return part(0) | part(1) << 16 | part(2) << 32 | part(3) << 48;
    };
    digit = mask([](__m128i x) {
      return _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(x, _mm_set1_epi8('9' + 1)));
    });
    point = mask([](__m128i x) { return _mm_cmpeq_epi8(x, _mm_set1_epi8('.')); });
    blank = mask([](__m128i x) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(' ')); });
    minus = mask([](__m128i x) { return _mm_cmpeq_epi8(x, _mm_set1_epi8('-')); });
    line_ends = mask([](__m128i x) {
      return _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(x, _mm_set1_epi8('\n')));
    });
    digit >>= shift;
    point >>= shift;
    blank >>= shift;
    minus >>= shift;
  }

  /// Field `field` (10 columns from column 10 x field) holds digits, blanks,
  /// at most one point and a minus sign before all of them, and a digit
  /// unless it is blank: it is read without fail, whatever its value.
  bool Plain(int field) const {
    const uint64_t bits = uint64_t{0x3FF} << (10 * field);
    const uint64_t points = point & bits;
    // A minus sign only as the first column that is not blank, with a digit.
    const uint64_t nonblank = ~blank & bits;
    const uint64_t sign = minus & bits;
    const bool sign_first = sign == 0 || (sign == (nonblank & (~nonblank + 1)) && (digit & bits) != 0);
    return ((digit | point | blank | sign) & bits) == bits && sign_first && (points & (points - 1)) == 0 &&
           ((digit & bits) != 0 || points == 0);
  }

  /// The value of field 0 when it has the shape of ReadF10's own (blanks,
  /// a minus sign, digits with at most one point, to its last column).
  bool Value(const char* f, float& value) const {
    const uint64_t nonblank = ~blank & 0x3FF;
    if (nonblank == 0) {
      value = 0.0f;
      return true;
    }
    const int first = std::countr_zero(nonblank);
    if ((nonblank >> first) != (uint64_t{0x3FF} >> first)) return false;  // a blank inside
    const bool neg = (minus >> first) & 1;
    const int start = first + (neg ? 1 : 0);
    const uint64_t body = uint64_t{0x3FF} >> start << start;
    const uint64_t points = point & body;
    if (((digit | point) & body) != body || (points & (points - 1)) != 0 || (digit & body) == 0) return false;
    uint64_t m = 0;
    for (int i = start; i < 10; ++i)
      if ((digit >> i) & 1) m = m * 10 + static_cast<uint64_t>(f[i] - '0');
    if (m > (1u << 24)) return false;
    const int frac = points != 0 ? 9 - std::countr_zero(points) : 0;
    const float v = m == 0 ? 0.0f : static_cast<float>(m) / kTenths[frac];
    value = neg ? -v : v;
    return true;
  }
};
#endif

/// The five F10.0 fields (columns 8 to 57): the precipitation in `rain`, and
/// true when each field reads without fail.
#if defined(__SSE2__)
bool ReadRealFields(const char* f, const ColumnClasses& classes, float& rain) {
  if (!classes.Value(f, rain) && !ReadF10(f, rain, false)) return false;
  for (int field = 1; field < 5; ++field)
    if (!classes.Plain(field) && !CheckF10(f + 10 * field)) return false;
  return true;
}
#endif

bool ReadRealFields(const char* f, float& rain) {
#if defined(__SSE2__)
  return ReadRealFields(f, ColumnClasses(f, 0), rain);
#else
  return ReadF10(f, rain, false) && CheckF10(f + 10) && CheckF10(f + 20) && CheckF10(f + 30) && CheckF10(f + 40);
#endif
}

/// One data record read as 1X, 3I2, 5F10.0 as the record layer reads it,
/// short records padded with blanks. False when a field is one the record
/// layer refuses.
bool ParseData(std::string_view record, int32_t& month, int32_t& day, float& rain) {
  // A record of all 57 columns is read where it stands (the sixteen-column
  // looks may pass its end: the buffer has room behind the file, and what
  // lies there is not looked at); a shorter one is padded with blanks.
  char padded[kDataColumns + 16];  // the column looks reach 64 columns from column 8
  const char* c = record.data();
  if (record.size() < kDataColumns) {
    std::memcpy(padded, record.data(), record.size());
    std::memset(padded + record.size(), ' ', sizeof padded - record.size());
    c = padded;
  }
  int32_t year = 0;
  return ReadI2(c + 1, month) && ReadI2(c + 3, day) && ReadI2(c + 5, year) && ReadRealFields(c + 7, rain);
}

/// AddMetRecord, here so that the reading of a whole file has it inline.
MetReadResult AddRecord(MetPrecipitation& met, int32_t month, int32_t day, float precipitation) {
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
    MetReadResult result = AddRecord(met, month, day, rain);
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
  const char* const end = bytes.data.get() + bytes.size;
  while (have) {
    int32_t month = 0, day = 0;
    float rain = 0.0f;
    if (!ParseData(record, month, day, rain)) return false;
    result = places.Add(met, month, day, rain, month == 0 && day == 0 && IsBlank(record));
    if (result.status != MetStatus::kOk) break;
#if defined(__SSE2__)
    // The records that follow: one look at 64 columns finds the line end
    // and classifies the fields (the buffer has room behind the file). A
    // record shorter than the data columns, or longer than 63, takes the
    // ways above.
    const char* p = records.At();
    bool fused = true;
    while (fused && p < end) {
      const ColumnClasses classes(p, 7);
      const uint64_t ends = classes.line_ends;
      const size_t length = ends != 0 ? static_cast<size_t>(std::countr_zero(ends)) : 64;
      if (length < kDataColumns || (length == 64 && end - p > 64)) {
        fused = false;
        break;
      }
      const char* const stop = std::min(p + length, end);
      if (stop - p < static_cast<long>(kDataColumns)) {
        fused = false;
        break;
      }
      int32_t year = 0;
      if (!ReadI2(p + 1, month) || !ReadI2(p + 3, day) || !ReadI2(p + 5, year) ||
          !ReadRealFields(p + 7, classes, rain))
        return false;
      result = places.Add(met, month, day, rain, month == 0 && day == 0 && IsBlank({p, static_cast<size_t>(stop - p)}));
      p = stop == end ? end : stop + ((*stop == '\r' && stop + 1 < end && stop[1] == '\n') ? 2 : 1);
      if (result.status != MetStatus::kOk) return true;
    }
    records.MoveTo(p);
#endif
    have = records.Next(record);
  }
  return true;
}

/// The file through the record layer, statement by statement.
MetReadResult ReadThroughRecordLayer(common::UnitTable& units, int unit, std::string_view path,
                                     MetPrecipitation& met) {
  using common::Branch;
  using common::IoStatus;
  const common::MetLayouts& layout = common::LayoutsOf<common::MetLayouts>();

  // Opened as must-exist: a missing file must not be left behind empty.
  if (units.Open(unit, path, common::OpenMode::kMustExist, Branch::kError) != IoStatus::kOk) {
    return {MetStatus::kMissing, 0};
  }
  std::string first(1, ' ');
  common::InList first_in;
  first_in >> first;
  IoStatus st = units.Read(unit, layout.first, first_in, Branch::kEnd);
  int32_t first_data = 1;
  if (st == IoStatus::kOk) {
    if (first[0] == '*') {
      // The header: the read of 27 slashes passes over records 2 to 29.
      st = units.Read(unit, layout.header, common::InList{}, Branch::kEnd);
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
    if (units.Read(unit, layout.day, in, Branch::kEnd) != IoStatus::kOk) break;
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
  return AddRecord(met, month, day, precipitation);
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
  if (!ReadWhole(units, path, bytes) || !ReadFromBytes(bytes, met, result)) {
    met = MetPrecipitation{};
    result = ReadThroughRecordLayer(units, unit, path, met);
  }
  if (result.status == MetStatus::kOk && met.years.empty()) result.status = MetStatus::kNoData;
  return result;
}

}  // namespace shell
