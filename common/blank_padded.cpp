/*
 * Blank-padded text helpers: assigning cuts or pads the source to the target's current size,
 * BlankPadded makes a blank text of the wanted length and assigns into it, and comparison reads
 * bytes past a text's end as blanks.
 */
#include "common/blank_padded.h"

#include <algorithm>
#include <cctype>

namespace common {

void AssignBlankPadded(std::string& target, std::string_view source) {
  const size_t n = target.size();
  // With size 5, "abcdefg" is cut to "abcde", while "ab" stays short until the resize makes it "ab
  // ".
  target.assign(source.substr(0, n));
  target.resize(n, ' ');
}

std::string BlankPadded(std::string_view source, size_t length) {
  std::string text(length, ' ');
  AssignBlankPadded(text, source);
  return text;
}

int CompareBlankPadded(std::string_view a, std::string_view b) {
  const size_t n = a.size() > b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const int ca = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    const int cb = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    // "ab" and "ab  " compare as 0, since each missing byte reads as a blank.
    if (ca != cb) return ca - cb;
  }
  return 0;
}

int TrimmedLength(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return static_cast<int>(n);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace common
