// Approximate advances of characters as shares of the character height, for
// layout decisions made without a font at hand (fitting titles and keys,
// the spacing array of metafile text records). The values follow a common
// sans face; a fixed face advances 0.6 for every character.
#pragma once

#include <string_view>

namespace kit {

/// Advance of one character as a share of the character height.
inline double CharAdvance(unsigned char c, bool fixed) {
  if (fixed) return 0.6;
  if (c == ' ') return 0.32;
  if (c == '.' || c == ',' || c == ':' || c == ';' || c == '!' || c == '|' || c == 'i' ||
      c == 'j' || c == 'l' || c == '\'' || c == 'I')
    return 0.28;
  if (c == 'f' || c == 't' || c == 'r' || c == '(' || c == ')' || c == '/' || c == '-') return 0.4;
  if (c == 'm' || c == 'w' || c == 'M' || c == 'W') return 0.95;
  if (c >= 'A' && c <= 'Z') return 0.72;
  return 0.62;
}

/// Advance of a text as a share of the character height.
inline double TextAdvance(std::string_view text, bool fixed) {
  double w = 0;
  for (char c : text) w += CharAdvance(static_cast<unsigned char>(c), fixed);
  return w;
}

}  // namespace kit
