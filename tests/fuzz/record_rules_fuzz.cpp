// The record layer's input and output rules on arbitrary text: a layout from
// the first line of the input, records from the rest.
//
// Checks beyond "no crash": every writer appends exactly w characters, and an
// integer written through a layout and read back through it keeps its value
// whenever the read succeeds.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "common/record_file.h"
#include "common/record_format.h"
#include "common/record_items.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using common::EditItem;
using common::InList;
using common::OutList;
using common::RecordFormat;

constexpr size_t kMaxTargets = 512;
constexpr size_t kMaxLayout = 256;
constexpr double kMaxExtent = 200000;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

/// Storage for the targets of one read, in the order of the layout's data items.
struct Targets {
  std::vector<std::variant<int32_t, float, std::string>> values;
  InList in;

  void Add(const common::detail::Op& op, int serial) {
    using Kind = EditItem::Kind;
    if (op.kind == Kind::kInteger) {
      values.emplace_back(int32_t{-7});
    } else if (op.kind == Kind::kText) {
      // Targets both shorter and longer than the field.
      const int w = op.width > 0 ? op.width : 8;
      const int len = serial % 2 ? w + 3 : std::max(1, w / 2);
      values.emplace_back(std::string(static_cast<size_t>(std::min(len, 400)), '#'));
    } else {
      values.emplace_back(-7.5f);
    }
  }

  void Bind() {
    in.Clear();
    for (auto& v : values) {
      std::visit([this](auto& x) { in >> x; }, v);
    }
  }
};

bool IsDataOp(const common::detail::Op& op) {
  return op.kind == EditItem::Kind::kInteger || op.kind == EditItem::Kind::kFixed ||
         op.kind == EditItem::Kind::kExponent || op.kind == EditItem::Kind::kGeneral ||
         op.kind == EditItem::Kind::kText;
}

/// One pass over the layout's data items, and a second over its reversion part.
void AddTargets(const RecordFormat& format, Targets& t) {
  const auto& ops = format.ops();
  int serial = 0;
  auto pass = [&](size_t from) {
    for (size_t i = from; i < ops.size() && t.values.size() < kMaxTargets; ++i) {
      if (!IsDataOp(ops[i])) continue;
      for (int r = 0; r < ops[i].repeat && t.values.size() < kMaxTargets; ++r) t.Add(ops[i], serial++);
    }
  };
  pass(0);
  if (format.reversion_has_data()) pass(format.reversion());
}

/// Columns and record ends one pass over the layout produces.
double Extent(const RecordFormat& format) {
  double total = 0;
  for (const auto& op : format.ops()) {
    switch (op.kind) {
      case EditItem::Kind::kSlash: total += op.repeat; break;
      case EditItem::Kind::kSkip: total += op.width; break;
      case EditItem::Kind::kLiteral: total += op.literal_length; break;
      default: total += static_cast<double>(op.repeat) * std::max(op.width, 8); break;
    }
  }
  return total;
}

std::vector<std::string> SplitRecords(std::string_view text) {
  std::vector<std::string> records;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    records.emplace_back(text.substr(start, end - start));
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return records;
}

common::RecordSource SourceOf(const std::vector<std::string>& records, size_t& next) {
  return [&records, &next](std::string& record) {
    if (next >= records.size()) return false;
    record = records[next++];
    return true;
  };
}

/// The pure field rules on slices of the input, and the writers on the
/// values those slices give.
void FieldRules(std::string_view text) {
  if (text.size() < 3) return;
  const int w = 1 + static_cast<unsigned char>(text[0]) % 40;
  const int d = static_cast<unsigned char>(text[1]) % 12;
  const std::string_view field = text.substr(2, static_cast<size_t>(w));

  int32_t i = 0;
  common::ReadInteger(field, i);
  float f = 0;
  common::ReadReal(field, d, f);
  std::string t(static_cast<size_t>(1 + static_cast<unsigned char>(text[1]) % 30), ' ');
  common::ReadText(field, w, t);
  Check(t.size() == static_cast<size_t>(1 + static_cast<unsigned char>(text[1]) % 30),
        "ReadText keeps the text's length");

  // Any bit pattern as a real (NaN, infinities, subnormals included).
  float bits = f;
  if (text.size() >= 6) std::memcpy(&bits, text.data() + 2, sizeof bits);
  for (float value : {f, bits}) {
    std::string out;
    common::WriteInteger(out, i, w, d % 3 == 0 ? -1 : d);
    Check(out.size() == static_cast<size_t>(w), "WriteInteger width");
    out.clear();
    common::WriteFixed(out, value, w, d);
    Check(out.size() == static_cast<size_t>(w), "WriteFixed width");
    out.clear();
    common::WriteExponent(out, value, w, std::max(1, d));
    Check(out.size() == static_cast<size_t>(w), "WriteExponent width");
    out.clear();
    common::WriteGeneral(out, value, w, std::max(1, d));
    Check(out.size() == static_cast<size_t>(w), "WriteGeneral width");
    out.clear();
    common::WriteText(out, field, w);
    Check(out.size() == static_cast<size_t>(w), "WriteText width");
  }
}

void Layouts(std::string_view text) {
  const size_t eol = text.find('\n');
  std::string_view layout = text.substr(0, eol);
  if (layout.size() > kMaxLayout) return;
  const std::string_view rest = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);

  RecordFormat format;
  try {
    format = RecordFormat::Parse(layout);
  } catch (const std::invalid_argument&) {
    return;  // a malformed layout is refused with a message
  }

  // A layout may rightly describe millions of columns or records (one
  // "35000/" inside a group repeated 136 times ends 4.76 million records);
  // writing through such a layout is slow, not wrong, so it is left out.
  if (Extent(format) > kMaxExtent) return;

  Targets first;
  AddTargets(format, first);
  first.Bind();
  const std::vector<std::string> records = SplitRecords(rest);
  size_t next = 0;
  const common::IoStatus read = common::ParseRecords(format, first.in, SourceOf(records, next));
  (void)read;

  // Write what was read, then read it back.
  OutList out;
  for (const auto& v : first.values) {
    std::visit([&out](const auto& x) { out << x; }, v);
  }
  std::vector<std::string> written;
  try {
    written = common::FormatRecords(format, out);
  } catch (const std::invalid_argument&) {
    return;
  }
  Targets second;
  AddTargets(format, second);
  second.Bind();
  size_t again = 0;
  if (common::ParseRecords(format, second.in, SourceOf(written, again)) == common::IoStatus::kOk) {
    for (size_t k = 0; k < first.values.size(); ++k) {
      if (const auto* a = std::get_if<int32_t>(&first.values[k])) {
        Check(*a == std::get<int32_t>(second.values[k]), "an integer read back keeps its value");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = vask_fuzz::AsText(data, size);
  FieldRules(text);
  Layouts(text);
  return 0;
}
