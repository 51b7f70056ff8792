#include "common/record_format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace common {

namespace {

// Widths, decimals and counts above these are taken as a typing error rather
// than a layout: they would only serve to exhaust memory.
constexpr int kMaxWidth = 100000;
constexpr int kMaxCount = 100000;
constexpr size_t kMaxOps = 1000000;

using Kind = EditItem::Kind;

// Parses an edit-item list. Grammar (blanks outside literals are ignored,
// letters may be lower case, commas between items may be left out):
//   list := [item {[","] item}]
//   item := [k] ("I" w ["." m] | ("F"|"E"|"G") w "." d | "A" [w] | "(" list ")" | "/")
//         | [n] "X" | '"' text '"' | "'" text "'"
class Parser {
 public:
  explicit Parser(std::string_view spec) : s_(spec) {}

  std::vector<EditItem> ParseAll() {
    std::vector<EditItem> items = ParseList();
    SkipBlanks();
    if (pos_ < s_.size()) Fail("unexpected character");
    return items;
  }

 private:
  [[noreturn]] void Fail(const char* what) {
    throw std::invalid_argument(std::string("record format: ") + what + " at column " +
                                std::to_string(pos_ + 1) + " of \"" + std::string(s_) + "\"");
  }

  void SkipBlanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
  }

  int Peek() {
    SkipBlanks();
    return pos_ < s_.size() ? static_cast<unsigned char>(s_[pos_]) : -1;
  }

  static bool IsDigit(int c) { return c >= '0' && c <= '9'; }

  // Digits, with blanks between them allowed; -1 when there are none.
  int Number(int limit) {
    if (!IsDigit(Peek())) return -1;
    long v = 0;
    while (IsDigit(Peek())) {
      v = v * 10 + (s_[pos_] - '0');
      if (v > limit) Fail("number too large");
      ++pos_;
    }
    return static_cast<int>(v);
  }

  std::vector<EditItem> ParseList() {
    std::vector<EditItem> items;
    for (;;) {
      int c = Peek();
      if (c == -1 || c == ')') break;
      if (c == ',') {
        ++pos_;
        continue;
      }
      items.push_back(ParseItem());
    }
    return items;
  }

  // item := [k] (data item | "(" list ")" | "/") | [n] "X" | literal
  EditItem ParseItem() {
    const int count = Number(kMaxCount);
    const int c = Peek();
    if (c == -1) Fail("count without an item");
    ++pos_;
    const int repeat = count < 0 ? 1 : count;
    switch (c) {
      case '(':
        return ParseGroup(repeat);
      case '/': {
        EditItem item;
        item.kind = Kind::kSlash;
        item.repeat = repeat;
        return item;
      }
      case 'X':
      case 'x': {
        EditItem item;
        item.kind = Kind::kSkip;
        item.width = repeat;  // the count is the width of the skip
        return item;
      }
      case '"':
      case '\'':
        if (count >= 0) Fail("count before a literal");
        return ParseLiteral(static_cast<char>(c));
      case 'I':
      case 'i':
        return ParseInteger(repeat);
      case 'F':
      case 'f':
        return ParseReal(Kind::kFixed, repeat);
      case 'E':
      case 'e':
        return ParseReal(Kind::kExponent, repeat);
      case 'G':
      case 'g':
        return ParseReal(Kind::kGeneral, repeat);
      case 'A':
      case 'a':
        return ParseText(repeat);
      default:
        --pos_;
        Fail("unknown edit item");
    }
  }

  // The rest of "(" list ")", after the parenthesis.
  EditItem ParseGroup(int repeat) {
    EditItem item;
    item.kind = Kind::kGroup;
    item.repeat = repeat;
    item.group = ParseList();
    if (Peek() != ')') Fail("missing closing parenthesis");
    ++pos_;
    return item;
  }

  // The rest of a literal after its opening quote: up to the same quote,
  // where a doubled quote stands for one.
  EditItem ParseLiteral(char quote) {
    EditItem item;
    item.kind = Kind::kLiteral;
    for (;;) {
      if (pos_ >= s_.size()) Fail("unterminated literal");
      const char ch = s_[pos_++];
      if (ch == quote) {
        if (pos_ < s_.size() && s_[pos_] == quote) {
          item.literal += quote;
          ++pos_;
          continue;
        }
        break;
      }
      item.literal += ch;
    }
    return item;
  }

  // The rest of Iw or Iw.m after the letter.
  EditItem ParseInteger(int repeat) {
    EditItem item;
    item.kind = Kind::kInteger;
    item.repeat = repeat;
    item.width = Width();
    if (Peek() == '.') {
      ++pos_;
      item.min_digits = Number(kMaxWidth);
      if (item.min_digits < 0) Fail("missing digit count");
    }
    return item;
  }

  // The rest of Fw.d, Ew.d or Gw.d after the letter.
  EditItem ParseReal(Kind kind, int repeat) {
    EditItem item;
    item.kind = kind;
    item.repeat = repeat;
    item.width = Width();
    if (Peek() != '.') Fail("missing decimals");
    ++pos_;
    item.decimals = Number(kMaxWidth);
    if (item.decimals < 0) Fail("missing decimals");
    // Ew.0 stands in layouts that are only read (a read needs no digit
    // count); writing through it is refused when the value is written.
    if (kind == Kind::kGeneral && item.decimals < 1) Fail("no significant digits");
    return item;
  }

  // The rest of A or Aw after the letter.
  EditItem ParseText(int repeat) {
    EditItem item;
    item.kind = Kind::kText;
    item.repeat = repeat;
    item.width = Number(kMaxWidth);  // -1: the width of the text itself
    if (item.width == 0) Fail("zero width");
    return item;
  }

  int Width() {
    const int w = Number(kMaxWidth);
    if (w < 0) Fail("missing width");
    if (w == 0) Fail("zero width");
    return w;
  }

  std::string_view s_;
  size_t pos_ = 0;
};

void Flatten(const std::vector<EditItem>& items, std::vector<detail::Op>& ops, std::string& pool) {
  for (const EditItem& item : items) {
    if (item.kind == Kind::kGroup) {
      for (int r = 0; r < item.repeat; ++r) {
        const size_t before = ops.size();
        Flatten(item.group, ops, pool);
        // A group that yields no step (empty, or only zero counts) repeats
        // nothing: stop at once instead of looping over its counts.
        if (ops.size() == before) break;
        if (ops.size() > kMaxOps) throw std::invalid_argument("record format: too many items");
      }
      continue;
    }
    detail::Op op;
    op.kind = item.kind;
    op.repeat = item.repeat;
    op.width = item.width;
    op.decimals = item.decimals;
    op.min_digits = item.min_digits;
    if (item.kind == Kind::kLiteral) {
      op.literal_offset = static_cast<uint32_t>(pool.size());
      op.literal_length = static_cast<uint32_t>(item.literal.size());
      pool += item.literal;
    }
    if (item.repeat == 0) continue;
    ops.push_back(op);
  }
}

}  // namespace

RecordFormat RecordFormat::Parse(std::string_view spec) {
  RecordFormat f;
  f.spec_ = std::string(spec);
  std::vector<EditItem> items = Parser(spec).ParseAll();
  // "(...)" around the whole list is the layout's own parenthesis, not a group.
  size_t first = spec.find_first_not_of(" \t");
  if (items.size() == 1 && items[0].kind == Kind::kGroup && items[0].repeat == 1 &&
      first != std::string_view::npos && spec[first] == '(') {
    std::vector<EditItem> inner = std::move(items[0].group);
    items = std::move(inner);
  }
  f.items_ = std::move(items);
  size_t reversion = 0;
  for (const EditItem& item : f.items_) {
    if (item.kind == Kind::kGroup) reversion = f.ops_.size();
    std::vector<EditItem> one{item};
    Flatten(one, f.ops_, f.literals_);
  }
  f.reversion_ = reversion;
  for (size_t i = reversion; i < f.ops_.size(); ++i)
    if (f.ops_[i].kind <= Kind::kText) f.reversion_has_data_ = true;
  return f;
}

// ---------------------------------------------------------------------------
// Output rules. Each writer appends exactly w characters: it makes room for
// the field (blanks) and fills it from the right end.

namespace {

void Stars(std::string& out, int w) { out.append(static_cast<size_t>(w), '*'); }

// "Inf"/"NaN" at the left of the field, "-" first when the sign bit is set.
void WriteSpecial(std::string& out, float value, int w) {
  const bool neg = std::signbit(value);
  const char* word = std::isnan(value) ? "NaN" : "Inf";
  const int len = 3 + (neg ? 1 : 0);
  if (len > w) return Stars(out, w);
  if (neg) out += '-';
  out.append(word, 3);
  out.append(static_cast<size_t>(w - len), ' ');
}

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kPow10U[] = {1ULL,          10ULL,          100ULL,          1000ULL,
                                10000ULL,      100000ULL,      1000000ULL,      10000000ULL,
                                100000000ULL,  1000000000ULL,  10000000000ULL};

// a x 10^p rounded to an integer, ties to even, when a double estimate
// decides it: a and the power of ten are exact doubles, so the one rounding
// of the product or quotient is off by at most 2^-53 relative, far less than
// the distance to a tie that the check below demands. False when undecided
// (exact ties among them); the caller then takes the slow exact way.
bool ScaledRound(double a, int p, uint64_t& q) {
  double r;
  if (p >= 0) {
    if (p > 22) return false;
    r = a * kPow10[p];
  } else {
    if (p < -22) return false;
    r = a / kPow10[-p];
  }
  if (!(r < 1e9)) return false;
  const double fl = static_cast<double>(static_cast<uint64_t>(r));  // r >= 0: floor
  const double frac = r - fl;
  if (std::fabs(frac - 0.5) < 1e-6) return false;
  q = static_cast<uint64_t>(fl) + (frac > 0.5 ? 1 : 0);
  return true;
}

// Writes the n lowest decimal digits of q (with leading zeros) ending at `end`.
void PutDigits(char* end, uint64_t q, int n) {
  for (int i = 0; i < n; ++i) {
    *--end = static_cast<char>('0' + q % 10);
    q /= 10;
  }
}

// Exact decimal digits of |value| rounded (ties to even) to d decimals, as
// "III.FFF" (no point when d is 0).
struct FixedDigits {
  char small[96];
  std::string big;
  const char* text = nullptr;
  size_t int_len = 0;  // digits before the point
  size_t len = 0;      // all digits and the point

  FixedDigits(float value, int d) {
    const double a = std::fabs(static_cast<double>(value));
    uint64_t q;
    if (d <= 9 && ScaledRound(a, d, q)) {
      // q < 1e9: at most 9 digits, at least d + 1 so that "0" leads a fraction.
      int nd = 1;
      while (nd < 10 && q >= kPow10U[nd]) ++nd;
      if (nd < d + 1) nd = d + 1;
      int_len = static_cast<size_t>(nd - d);
      char* p = small;
      PutDigits(p + int_len, q / kPow10U[d], static_cast<int>(int_len));
      len = int_len;
      if (d > 0) {
        p[int_len] = '.';
        PutDigits(p + int_len + 1 + d, q % kPow10U[d], d);
        len += 1 + static_cast<size_t>(d);
      }
      text = p;
      return;
    }
    char* first = small;
    char* last = small + sizeof small;
    if (d > 40) {
      big.resize(static_cast<size_t>(d) + 64);
      first = big.data();
      last = first + big.size();
    }
    auto r = std::to_chars(first, last, a, std::chars_format::fixed, d);
    text = first;
    len = static_cast<size_t>(r.ptr - first);
    int_len = d > 0 ? len - static_cast<size_t>(d) - 1 : len;
  }
  bool IsZero() const {
    for (size_t i = 0; i < len; ++i)
      if (text[i] != '0' && text[i] != '.') return false;
    return true;
  }
};

// The fixed form of rounded digits in w columns: the integer digits ("0"
// alone when the value is below 1) and the decimals. False (and nothing
// written) when it does not fit.
bool PutFixedForm(std::string& out, bool neg, std::string_view int_digits, std::string_view decimals, int w) {
  const bool int_zero = int_digits.size() == 1 && int_digits[0] == '0';
  const int int_len = int_zero ? 0 : static_cast<int>(int_digits.size());
  const int d = static_cast<int>(decimals.size());
  const int need = (neg ? 1 : 0) + int_len + 1 + d;
  if (need > w) return false;
  const bool lead_zero = int_zero && need < w;
  const size_t start = out.size();
  out.resize(start + static_cast<size_t>(w), ' ');
  char* end = out.data() + out.size();
  // From the right: decimals, point, integer digits, sign.
  if (d > 0) {
    end -= d;
    std::memcpy(end, decimals.data(), static_cast<size_t>(d));
  }
  *--end = '.';
  if (int_len > 0) {
    end -= int_len;
    std::memcpy(end, int_digits.data(), static_cast<size_t>(int_len));
  } else if (lead_zero) {
    *--end = '0';
  }
  if (neg) *--end = '-';
  return true;
}

// Writes Fw.d; false (and nothing written) when it does not fit.
bool TryFixed(std::string& out, float value, int w, int d) {
  FixedDigits f(value, d);
  const bool neg = std::signbit(value) && !f.IsZero();
  return PutFixedForm(out, neg, std::string_view(f.text, f.int_len),
                      std::string_view(f.text + f.int_len + (d > 0 ? 1 : 0), static_cast<size_t>(d)), w);
}

// |value| rounded to d significant digits: value = 0.digits x 10^exp. Zero
// gives d zeros and exp 0.
struct SignificantDigits {
  char small[96];
  std::string big;
  char* digits = small;  // d digits
  int exp = 0;
  bool zero = false;

  SignificantDigits(float value, int d) {
    if (d > static_cast<int>(sizeof small) - 8) {
      big.resize(static_cast<size_t>(d) + 32);
      digits = big.data();
    }
    if (value == 0.0f) {
      zero = true;
      std::memset(digits, '0', static_cast<size_t>(d));
      return;
    }
    const double a = std::fabs(static_cast<double>(value));
    if (d <= 9 && Fast(a, d)) return;
    // The exact way: "D.DDDe+XX" (or "De+XX" for one digit).
    std::string buf(static_cast<size_t>(d) + 32, '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::scientific, d - 1);
    const char* e = d > 1 ? buf.data() + d + 1 : buf.data() + 1;
    digits[0] = buf[0];
    if (d > 1) std::memcpy(digits + 1, buf.data() + 2, static_cast<size_t>(d - 1));
    int x = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, x);
    exp = x + 1;
  }

  bool Fast(double a, int d) {
    // a = f x 2^e2 with f in [0.5, 1): a float's magnitude is always a
    // normal double, so e2 comes straight from the exponent bits.
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int e2 = static_cast<int>((bits >> 52) & 0x7ff) - 1022;
    // floor((e2 - 1) x log10(2)) in integers, exact for |e2| < 1100; a ~ 10^(k-1).
    int k = ((e2 - 1) * 78913 >> 18) + 1;
    for (int tries = 0; tries < 4; ++tries) {
      const int p = d - k;
      double r;
      if (p >= 0) {
        if (p > 22) return false;
        r = a * kPow10[p];
      } else {
        if (p < -22) return false;
        r = a / kPow10[-p];
      }
      if (r >= kPow10[d]) {
        ++k;
        continue;
      }
      if (r < kPow10[d - 1]) {
        --k;
        continue;
      }
      uint64_t q;
      if (!ScaledRound(a, p, q)) return false;
      exp = k;
      if (q == kPow10U[d]) {  // rounded up to the next power of ten
        q = kPow10U[d - 1];
        ++exp;
      }
      PutDigits(digits + d, q, d);
      return true;
    }
    return false;
  }
};

bool TryExponent(std::string& out, float value, int w, int d) {
  SignificantDigits s(value, d);
  return detail::WriteExponentForm(out, std::signbit(value) && !s.zero,
                                   std::string_view(s.digits, static_cast<size_t>(d)), s.exp, w);
}

}  // namespace

bool detail::WriteExponentForm(std::string& out, bool negative, std::string_view digits, int exp,
                               int w) {
  const int d = static_cast<int>(digits.size());
  const int ae = exp < 0 ? -exp : exp;
  if (ae > 999) return false;
  const int need = (negative ? 1 : 0) + 1 + d + 4;
  if (need > w) return false;
  const bool lead_zero = need < w;
  const size_t start = out.size();
  out.resize(start + static_cast<size_t>(w), ' ');
  char* end = out.data() + out.size();
  // E+dd; from 100 on the letter gives way to the third digit.
  end -= 4;
  if (ae <= 99) {
    end[0] = 'E';
    end[1] = exp < 0 ? '-' : '+';
    end[2] = static_cast<char>('0' + ae / 10);
    end[3] = static_cast<char>('0' + ae % 10);
  } else {
    end[0] = exp < 0 ? '-' : '+';
    end[1] = static_cast<char>('0' + ae / 100);
    end[2] = static_cast<char>('0' + ae / 10 % 10);
    end[3] = static_cast<char>('0' + ae % 10);
  }
  end -= d;
  std::memcpy(end, digits.data(), static_cast<size_t>(d));
  *--end = '.';
  if (lead_zero) *--end = '0';
  if (negative) *--end = '-';
  return true;
}

void WriteInteger(std::string& out, int32_t value, int w, int m) {
  char digits[16];
  int64_t a = value < 0 ? -static_cast<int64_t>(value) : value;
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + a % 10);
    a /= 10;
  } while (a != 0);
  const int shown = m > n ? m : n;
  const int need = (value < 0 ? 1 : 0) + shown;
  if (need > w) return Stars(out, w);
  const size_t start = out.size();
  out.resize(start + static_cast<size_t>(w), ' ');
  char* end = out.data() + out.size();
  for (int i = 0; i < n; ++i) *--end = digits[i];
  for (int i = n; i < shown; ++i) *--end = '0';
  if (value < 0) *--end = '-';
}

void WriteFixed(std::string& out, float value, int w, int d) {
  if (!std::isfinite(value)) return WriteSpecial(out, value, w);
  if (!TryFixed(out, value, w, d)) Stars(out, w);
}

void WriteExponent(std::string& out, float value, int w, int d) {
  if (!std::isfinite(value)) return WriteSpecial(out, value, w);
  if (!TryExponent(out, value, w, d)) Stars(out, w);
}

void WriteGeneral(std::string& out, float value, int w, int d) {
  if (!std::isfinite(value)) return WriteSpecial(out, value, w);
  if (value == 0.0f) {
    if (w > 4 && TryFixed(out, value, w - 4, d - 1)) {
      out.append(4, ' ');
      return;
    }
    return Stars(out, w);
  }
  SignificantDigits s(value, d);
  const int k = s.exp;
  const std::string_view digits(s.digits, static_cast<size_t>(d));
  if (k < 0 || k > d) {
    if (!detail::WriteExponentForm(out, std::signbit(value), digits, k, w)) Stars(out, w);
    return;
  }
  // The fixed form with d - k decimals rounds at the same digit as the d
  // significant ones: their digits serve it as they are, rounded once.
  const std::string_view int_digits = k > 0 ? digits.substr(0, static_cast<size_t>(k)) : std::string_view("0");
  if (w > 4 && PutFixedForm(out, std::signbit(value), int_digits, digits.substr(static_cast<size_t>(k)), w - 4)) {
    out.append(4, ' ');
    return;
  }
  Stars(out, w);
}

void WriteText(std::string& out, std::string_view text, int w) {
  if (w < 0) {
    out.append(text);
    return;
  }
  const size_t uw = static_cast<size_t>(w);
  if (text.size() >= uw) {
    out.append(text.substr(0, uw));
  } else {
    out.append(uw - text.size(), ' ');
    out.append(text);
  }
}

// ---------------------------------------------------------------------------
// Input rules. Blanks anywhere in a numeric field are skipped.

bool ReadInteger(std::string_view field, int32_t& value) {
  bool neg = false;
  bool any = false;  // a sign or a digit seen
  int digits = 0;
  int64_t acc = 0;
  for (char c : field) {
    if (c == ' ') continue;
    if (c >= '0' && c <= '9') {
      acc = acc * 10 + (c - '0');
      if (acc > 2147483648LL) return false;
      ++digits;
      any = true;
    } else if ((c == '+' || c == '-') && !any) {
      neg = c == '-';
      any = true;
    } else {
      return false;
    }
  }
  if (!any) {
    value = 0;
    return true;
  }
  if (digits == 0) return false;
  if (neg) acc = -acc;
  if (acc > 2147483647LL) return false;
  value = static_cast<int32_t>(acc);
  return true;
}

namespace {

bool EqualsNoCase(std::string_view a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

bool IsExponentLetter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
}

// "Inf", "Infinity" or "NaN" (any case) after the sign, blanks removed.
bool ReadSpecial(std::string_view rest, bool neg, float& value) {
  char buf[16];
  size_t n = 0;
  for (char c : rest) {
    if (c == ' ') continue;
    if (n == sizeof buf) return false;
    buf[n++] = c;
  }
  std::string_view word(buf, n);
  if (EqualsNoCase(word, "inf") || EqualsNoCase(word, "infinity")) {
    value = neg ? -HUGE_VALF : HUGE_VALF;
    return true;
  }
  if (EqualsNoCase(word, "nan")) {
    value = neg ? -std::nanf("") : std::nanf("");
    return true;
  }
  return false;
}

// Converts "digits" x 10^exp10 to the nearest float (ties to even).
float DecimalToFloat(const char* digits, size_t n, long exp10) {
  // The digits, "e" and the exponent, in a buffer of n + 24 characters at least.
  char small[160];
  std::string big;
  char* scratch = small;
  size_t scratch_size = sizeof small;
  if (n + 24 > scratch_size) {
    big.resize(n + 24);
    scratch = big.data();
    scratch_size = big.size();
  }
  std::memcpy(scratch, digits, n);
  char* p = scratch + n;
  *p++ = 'e';
  auto r = std::to_chars(p, scratch + scratch_size, exp10);
  p = r.ptr;
  float v = 0.0f;
  auto res = std::from_chars(scratch, p, v, std::chars_format::scientific);
  if (res.ec == std::errc::result_out_of_range) {
    *p = '\0';
    v = std::strtof(scratch, nullptr);  // infinity or a tiny value, rounded
  }
  return v;
}

// Four characters that are all digits, as their number (false otherwise):
// one test and two multiplications instead of four steps of a loop.
inline bool FourDigits(const char* p, uint64_t& value) {
  if constexpr (std::endian::native != std::endian::little) return false;
  uint32_t x;
  std::memcpy(&x, p, sizeof x);  // p[0] in the lowest byte
  // Each byte 0x30 to 0x39: high nibble 3, and still 3 after adding 6.
  if (((x & 0xF0F0F0F0u) | (((x + 0x06060606u) & 0xF0F0F0F0u) >> 4)) != 0x33333333u) return false;
  x -= 0x30303030u;
  x = (x * 10 + (x >> 8)) & 0x00FF00FFu;  // bytes 0 and 2: the two-digit pairs
  value = (x & 0xFFu) * 100 + (x >> 16);
  return true;
}

// Digits from p on into m; returns the first character that is not a digit.
inline const char* ScanDigits(const char* p, const char* end, uint64_t& m) {
  for (uint64_t four; end - p >= 4 && FourDigits(p, four); p += 4) m = m * 10000 + four;
  for (unsigned digit; p < end && (digit = static_cast<unsigned char>(*p) - '0') < 10; ++p) m = m * 10 + digit;
  return p;
}

constexpr float kPow10f[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// The shape nearly every field of a result file has, "  -0.1234E+03": leading
// blanks, a sign, at most 19 digits with at most one point, and an exponent
// of letter, sign and digits up to the end, with a mantissa and power of ten
// that one IEEE operation rounds correctly. Gives the same value as the
// general reader below; false when the field has any other shape (blanks
// inside, Inf or NaN, long mantissas, far exponents, errors), which the
// general reader then takes.
inline bool ReadPlainReal(std::string_view field, int d, float& value) {
  const char* p = field.data();
  const char* const end = p + field.size();
  while (p < end && *p == ' ') ++p;
  if (p == end) return false;
  const bool neg = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  // Digits before the point, then the point and the digits after it.
  uint64_t m = 0;
  const char* const first = p;
  p = ScanDigits(p, end, m);
  long mantissa = p - first;
  long frac = 0;
  const bool point = p < end && *p == '.';
  if (point) {
    const char* const after = ++p;
    p = ScanDigits(p, end, m);
    frac = p - after;
    mantissa += frac;
  }
  if (mantissa == 0 || mantissa > 19) return false;
  long exp = 0;
  if (p < end) {
    // A letter and an optional sign, or a sign alone, then the digits.
    if (IsExponentLetter(*p)) ++p;
    else if (*p != '+' && *p != '-') return false;
    bool exp_neg = false;
    if (p < end && (*p == '+' || *p == '-')) exp_neg = *p++ == '-';
    if (p == end || end - p > 6) return false;
    for (; p < end; ++p) {
      const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
      if (digit >= 10) return false;
      exp = exp * 10 + digit;
    }
    if (exp_neg) exp = -exp;
  }
  float v = 0.0f;
  if (m != 0) {
    const long exp10 = exp - (point ? frac : d);
    if (m > (1u << 24) || exp10 < -10 || exp10 > 10) return false;
    const float fm = static_cast<float>(m);
    v = exp10 >= 0 ? fm * kPow10f[exp10] : fm / kPow10f[-exp10];
  }
  value = neg ? -v : v;
  return true;
}

// The form an E item writes with d decimals, "   -0.1234E+03": blanks, an
// optional minus, an optional digit, the point, d digits and a signed
// two-digit exponent, read at its fixed places from the end of the field.
// The same arithmetic as ReadPlainReal, so the same value; false for any
// other shape (then ReadPlainReal decides).
inline bool ReadWrittenExponentForm(std::string_view field, int d, float& value) {
  const char* const begin = field.data();
  if (d < 1 || d > 7 || field.size() < static_cast<size_t>(d) + 5) return false;
  const char* const e = begin + field.size() - 4;
  if (e[0] != 'E' || (e[1] != '+' && e[1] != '-')) return false;
  const unsigned x1 = static_cast<unsigned char>(e[2]) - static_cast<unsigned>('0');
  const unsigned x2 = static_cast<unsigned char>(e[3]) - static_cast<unsigned>('0');
  if (x1 >= 10 || x2 >= 10) return false;
  const long exp10 = (e[1] == '-' ? -1 : 1) * static_cast<long>(x1 * 10 + x2) - d;
  if (exp10 < -10 || exp10 > 10) return false;
  const char* const digits = e - d;
  if (digits[-1] != '.') return false;
  uint64_t m = 0;
  const char* p = digits;
  if (d >= 4 && FourDigits(p, m)) p += 4;
  for (; p < e; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
    if (digit >= 10) return false;
    m = m * 10 + digit;
  }
  const char* lead = digits - 1;
  if (lead > begin) {
    const unsigned digit = static_cast<unsigned char>(lead[-1]) - static_cast<unsigned>('0');
    if (digit < 10) {
      m += digit * kPow10U[d];
      if (m > (1u << 24)) return false;
      --lead;
    }
  }
  const bool neg = lead > begin && lead[-1] == '-';
  if (neg) --lead;
  for (const char* q = begin; q < lead; ++q)
    if (*q != ' ') return false;
  float v = 0.0f;
  if (m != 0) {
    const float fm = static_cast<float>(m);
    v = exp10 >= 0 ? fm * kPow10f[exp10] : fm / kPow10f[-exp10];
  }
  value = neg ? -v : v;
  return true;
}

// The first place from i on that is not a blank.
size_t PastBlanks(std::string_view field, size_t i) {
  while (i < field.size() && field[i] == ' ') ++i;
  return i;
}

// The first letter of "Inf", "Infinity" or "NaN".
bool IsSpecialStart(char c) { return c == 'I' || c == 'i' || c == 'N' || c == 'n'; }

// Room for the significant digits of a field: on the stack unless the field
// is long.
class DigitRoom {
 public:
  explicit DigitRoom(size_t field_size) {
    if (field_size + 1 > sizeof small_) {
      big_.resize(field_size + 1);
      data_ = big_.data();
    }
  }
  char* data() { return data_; }

 private:
  char small_[128];
  std::string big_;
  char* data_ = small_;
};

// The mantissa of a field as the general reader takes it.
struct Mantissa {
  size_t end = 0;     // where it stops in the field
  size_t nd = 0;      // significant digits kept (leading zeros dropped)
  uint64_t m = 0;     // the first 19 of them as a number
  int length = 0;     // digits of the mantissa, zeros included
  long frac = 0;      // digits after the point
  bool point = false;
};

// Digits with at most one point from field[i] on, blanks skipped; the
// significant digits go to `digits`. Counted in locals: a store of a digit
// could otherwise alias every count.
Mantissa ScanMantissa(std::string_view field, size_t i, char* digits) {
  size_t nd = 0;
  uint64_t m = 0;
  int length = 0;
  long frac = 0;
  bool point = false;
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (c == ' ') continue;
    if (c >= '0' && c <= '9') {
      ++length;
      if (point) ++frac;
      if (nd > 0 || c != '0') {
        digits[nd++] = c;
        if (nd <= 19) m = m * 10 + static_cast<uint64_t>(c - '0');
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  return Mantissa{i, nd, m, length, frac, point};
}

// The mantissa's digits times 10^exp10 as the nearest float. A float-exact
// mantissa and power of ten: one IEEE operation rounds correctly. Anything
// else takes the exact conversion.
float Scaled(const Mantissa& mantissa, const char* digits, long exp10) {
  if (mantissa.nd <= 19 && mantissa.m <= (1u << 24) && exp10 >= -10 && exp10 <= 10) {
    const float fm = static_cast<float>(mantissa.m);
    return exp10 >= 0 ? fm * kPow10f[exp10] : fm / kPow10f[-exp10];
  }
  return DecimalToFloat(digits, mantissa.nd, exp10);
}

// The exponent from field[i] on, after the mantissa: a letter with an
// optional sign, or a sign alone, then digits, blanks skipped. False when
// the rest of the field is anything else.
bool ReadExponentPart(std::string_view field, size_t i, long& exp) {
  char c = field[i];
  if (IsExponentLetter(c)) {
    i = PastBlanks(field, i + 1);
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) c = field[i++];
  } else if (c == '+' || c == '-') {
    ++i;
  } else {
    return false;
  }
  int exp_digits = 0;
  exp = 0;
  for (; i < field.size(); ++i) {
    const char e = field[i];
    if (e == ' ') continue;
    if (e < '0' || e > '9') return false;
    ++exp_digits;
    if (exp < 1000000) exp = exp * 10 + (e - '0');
  }
  if (exp_digits == 0) return false;
  if (c == '-') exp = -exp;
  return true;
}

// Every field ReadPlainReal leaves: kept out of line so that the plain way
// stays short.
[[gnu::noinline]] bool ReadAnyReal(std::string_view field, int d, float& value) {
  // Grammar after the blanks are removed:
  //   [sign] (digits ["." digits] | "." digits) [(E|D|Q [sign] | sign) digits]
  //   [sign] ("Inf" | "Infinity" | "NaN")
  size_t i = PastBlanks(field, 0);
  if (i == field.size()) {
    value = 0.0f;
    return true;
  }
  bool neg = false;
  if (field[i] == '+' || field[i] == '-') {
    neg = field[i] == '-';
    i = PastBlanks(field, i + 1);
  }
  if (i < field.size() && IsSpecialStart(field[i])) return ReadSpecial(field.substr(i), neg, value);
  DigitRoom digits(field.size());
  const Mantissa mantissa = ScanMantissa(field, i, digits.data());
  if (mantissa.length == 0) return false;
  long exp = 0;
  if (mantissa.end < field.size() && !ReadExponentPart(field, mantissa.end, exp)) return false;
  const float v =
      mantissa.nd > 0 ? Scaled(mantissa, digits.data(), exp - (mantissa.point ? mantissa.frac : d)) : 0.0f;
  value = neg ? -v : v;
  return true;
}

}  // namespace

bool ReadReal(std::string_view field, int d, float& value) {
  return ReadWrittenExponentForm(field, d, value) || ReadPlainReal(field, d, value) ||
         ReadAnyReal(field, d, value);
}

void ReadText(std::string_view field, int w, std::string& text) {
  const size_t len = text.size();
  if (w < 0) w = static_cast<int>(len);
  const size_t uw = static_cast<size_t>(w);
  if (field.size() > uw) field = field.substr(0, uw);
  // The field as w characters: its text followed by blanks.
  if (uw >= len) {
    // Rightmost len characters of the padded field.
    const size_t start = uw - len;
    for (size_t j = 0; j < len; ++j) {
      const size_t at = start + j;
      text[j] = at < field.size() ? field[at] : ' ';
    }
  } else {
    for (size_t j = 0; j < len; ++j) text[j] = j < field.size() ? field[j] : ' ';
  }
}

}  // namespace common
