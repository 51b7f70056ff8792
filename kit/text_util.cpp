/*
 * Pure helpers on blank-padded texts: length without trailing blanks, ASCII lower-casing, integer
 * formatting through an "Iw" or "Iw.m" descriptor, and left, right or centre justification within
 * the text's own length. IntegerToString parses the format with ParseIntegerFormat and builds the
 * field. Its in-place overload then fits that field to the caller's text size.
 */
#include "kit/text_util.h"

#include <cstdlib>

#include "common/blank_padded.h"

namespace kit {

namespace {

// Parses "(Iw)" or "(Iw.m)" (parentheses optional); false when malformed.
bool ParseIntegerFormat(std::string_view format, int& w, int& m) {
  // Blanks are stripped first, then at most one pair of enclosing parentheses.
  std::string_view f = format;
  while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
  while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
  if (f.size() >= 2 && f.front() == '(' && f.back() == ')') f = f.substr(1, f.size() - 2);
  if (f.empty() || (f[0] != 'I' && f[0] != 'i')) return false;
  f.remove_prefix(1);
  auto number = [&f](int& out) {
    if (f.empty() || f[0] < '0' || f[0] > '9') return false;
    out = 0;
    while (!f.empty() && f[0] >= '0' && f[0] <= '9') {
      out = out * 10 + (f[0] - '0');
      // A width or digit count above 1000 is rejected, which also stops the running value from
      // growing without bound.
      if (out > 1000) return false;
      f.remove_prefix(1);
    }
    return true;
  };
  // A width of zero is malformed, but a minimum of zero ("I5.0") is allowed.
  if (!number(w) || w == 0) return false;
  // -1 means no minimum digit count was given.
  m = -1;
  if (!f.empty() && f[0] == '.') {
    f.remove_prefix(1);
    if (!number(m)) return false;
  }
  // Any character left over, as in "I5x", makes the format malformed.
  return f.empty();
}

}  // namespace

int iactuallength(std::string_view text) { return common::TrimmedLength(text); }

void ilowercase(std::string& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

std::string IntegerToString(int value, std::string_view format) {
  int w = 0, m = -1;
  if (!ParseIntegerFormat(format, w, m)) return "*";
  // Widened to long long so that negating the smallest int cannot overflow.
  long long v = value;
  std::string digits = std::to_string(v < 0 ? -v : v);
  // Example: value 7 with "(I5.3)" pads "7" to "007", and the field becomes "  007".
  if (m >= 0 && static_cast<int>(digits.size()) < m)
    digits.insert(0, static_cast<size_t>(m) - digits.size(), '0');
  if (m == 0 && v == 0) digits.clear();  // I.0 writes zero as blanks
  if (v < 0) digits.insert(0, 1, '-');
  // Example: -1234 with "(I3)" gives "-1234", five characters over a width of 3, so the result is
  // "***".
  if (static_cast<int>(digits.size()) > w) return std::string(static_cast<size_t>(w), '*');
  return std::string(static_cast<size_t>(w) - digits.size(), ' ') + digits;
}

void IntegerToString(int value, std::string& text, std::string_view format) {
  std::string field = IntegerToString(value, format);
  if (text.empty()) {
    text = field;
    return;
  }
  const size_t size = text.size();
  // Blanks are appended when the text is longer, and the field is cut when it is shorter; field "
  // 42" into a 3-character text gives "   ".
  field.resize(size, ' ');
  text = field;
}

void ijustifystring(std::string& text, std::string_view how) {
  if (how.empty()) return;
  const char code = how[0];
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return;  // all blank: nothing to move
  size_t last = text.find_last_not_of(' ');
  std::string core = text.substr(first, last - first + 1);
  size_t spare = text.size() - core.size();
  size_t left = 0;
  switch (code) {
    case 'L': case 'l': left = 0; break;
    case 'R': case 'r': left = spare; break;
    // Example: " ab  " has core "ab" and 3 spare blanks, so 1 goes on the left and 2 on the right,
    // giving " ab  ".
    case 'C': case 'c': left = spare / 2; break;
    default: return;
  }
  text = std::string(left, ' ') + core + std::string(spare - left, ' ');
}

}  // namespace kit
