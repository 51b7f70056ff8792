// recfmt: tries one edit item from a terminal or a script.
//
// Reads request lines on standard input and writes one result line for each:
//   W (F5.2) 0.125          writes the value, prints |characters written|
//   W (A5) "text"           writes the text between the first and last quote
//   R (F4.1) "  12"         reads the field text between the first and last
//                           quote; prints the float's bits as 8 hex digits
//                           (NaN for any NaN), an integer in decimal, or ERR
//   R (A5) "abcdefgh" 3     reads into a text of length 3, prints |value|
// Fields are separated by blanks or tabs. Blank lines and lines starting with
// '#' are echoed unchanged. A request that cannot be carried out prints ERR.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/record_file.h"
#include "common/record_format.h"
#include "common/record_items.h"

namespace {

using common::EditItem;

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  return s.substr(i);
}

std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  size_t n = s.size();
  while (n > 0 && IsSpace(s[n - 1])) --n;
  return s.substr(0, n);
}

// Takes the layout at the front of `s`: "(...)" up to its matching
// parenthesis (quotes respected), or a word.
std::optional<std::string_view> TakeFormat(std::string_view& s) {
  s = TrimLeft(s);
  if (s.empty()) return std::nullopt;
  size_t end = 0;
  if (s[0] == '(') {
    int depth = 0;
    char quote = 0;
    for (; end < s.size(); ++end) {
      const char c = s[end];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        ++end;
        break;
      }
    }
    if (depth != 0) return std::nullopt;
  } else {
    while (end < s.size() && !IsSpace(s[end])) ++end;
  }
  std::string_view f = s.substr(0, end);
  s = s.substr(end);
  return f;
}

// The text between the first and the last double quote; `after` gets the rest.
std::optional<std::string_view> Quoted(std::string_view s, std::string_view& after) {
  const size_t first = s.find('"');
  const size_t last = s.rfind('"');
  if (first == std::string_view::npos || last == first) return std::nullopt;
  after = s.substr(last + 1);
  return s.substr(first + 1, last - first - 1);
}

std::optional<int32_t> ParseIntegerLiteral(std::string_view s) {
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i == s.size()) return std::nullopt;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
    if (v > 2147483648LL) return std::nullopt;
  }
  if (neg) v = -v;
  if (v > 2147483647LL) return std::nullopt;
  return static_cast<int32_t>(v);
}

// A decimal literal ([sign] digits [. digits] [e [sign] digits]) rounded to
// the nearest float, or Inf, -Inf, NaN, -NaN.
std::optional<float> ParseRealLiteral(std::string_view s) {
  size_t i = 0;
  const bool neg = !s.empty() && s[0] == '-';
  std::string word;
  for (size_t j = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0; j < s.size(); ++j)
    word += static_cast<char>(s[j] >= 'A' && s[j] <= 'Z' ? s[j] - 'A' + 'a' : s[j]);
  if (word == "inf" || word == "infinity") return neg ? -HUGE_VALF : HUGE_VALF;
  if (word == "nan") return neg ? -std::nanf("") : std::nanf("");
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  int digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    int exp_digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp_digits;
    if (exp_digits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  const std::string text(s);
  return std::strtof(text.c_str(), nullptr);
}

// The first data item of the layout, or nullptr.
const common::detail::Op* FirstData(const common::RecordFormat& format) {
  for (const auto& op : format.ops())
    if (op.kind <= EditItem::Kind::kText && op.repeat > 0) return &op;
  return nullptr;
}

std::string Write(const common::RecordFormat& format, std::string_view rest) {
  const common::detail::Op* op = FirstData(format);
  common::OutList out;
  std::string text;
  rest = Trim(rest);
  if (op && op->kind == EditItem::Kind::kText) {
    std::string_view after;
    auto q = Quoted(rest, after);
    if (!q || !Trim(after).empty()) return "ERR";
    text = std::string(*q);
    out << text;
  } else if (op && op->kind == EditItem::Kind::kInteger) {
    auto v = ParseIntegerLiteral(rest);
    if (!v) return "ERR";
    out << *v;
  } else if (op) {
    auto v = ParseRealLiteral(rest);
    if (!v) return "ERR";
    out << *v;
  } else if (!rest.empty()) {
    return "ERR";
  }
  std::string line = "|";
  const auto records = common::FormatRecords(format, out);
  for (size_t i = 0; i < records.size(); ++i) {
    line += records[i];
    line += '|';
  }
  if (records.empty()) line += '|';
  return line;
}

std::string Read(const common::RecordFormat& format, std::string_view rest) {
  const common::detail::Op* op = FirstData(format);
  if (!op) return "ERR";
  std::string_view after;
  auto q = Quoted(rest, after);
  if (!q) return "ERR";
  const std::string record(*q);
  bool given = false;
  auto next = [&](std::string& r) {
    if (given) return false;
    r = record;
    given = true;
    return true;
  };
  after = Trim(after);
  common::InList in;
  if (op->kind == EditItem::Kind::kText) {
    int length = op->width;
    if (!after.empty()) {
      auto n = ParseIntegerLiteral(after);
      if (!n || *n < 0 || *n > 1000000) return "ERR";
      length = *n;
    }
    if (length < 0) return "ERR";
    std::string text(static_cast<size_t>(length), ' ');
    in >> text;
    if (common::ParseRecords(format, in, next) != common::IoStatus::kOk) return "ERR";
    return "|" + text + "|";
  }
  if (!after.empty()) return "ERR";
  if (op->kind == EditItem::Kind::kInteger) {
    int32_t v = 0;
    in >> v;
    if (common::ParseRecords(format, in, next) != common::IoStatus::kOk) return "ERR";
    return std::to_string(v);
  }
  float v = 0.0f;
  in >> v;
  if (common::ParseRecords(format, in, next) != common::IoStatus::kOk) return "ERR";
  if (std::isnan(v)) return "NaN";
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", bits);
  return hex;
}

std::string Answer(std::string_view line) {
  std::string_view s = TrimLeft(line);
  if (s.empty()) return "ERR";
  const char verb = s[0];
  if ((verb != 'W' && verb != 'R') || (s.size() > 1 && !IsSpace(s[1]) && s[1] != '(')) return "ERR";
  s = s.substr(1);
  auto spec = TakeFormat(s);
  if (!spec) return "ERR";
  try {
    const common::RecordFormat format = common::RecordFormat::Parse(*spec);
    return verb == 'W' ? Write(format, s) : Read(format, s);
  } catch (const std::exception&) {
    return "ERR";
  }
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::string_view body = line;
    if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
    if (Trim(body).empty() || body[0] == '#') {
      std::cout << line << '\n';
    } else {
      std::cout << Answer(body) << '\n';
    }
    std::cout.flush();
  }
  return 0;
}
