// Blank-padded texts: a text variable has a fixed length (its size()) and the
// positions after its content hold blanks.
#pragma once

#include <string>
#include <string_view>

namespace common {

/// Copies source into target, cutting or padding with blanks to target.size().
void AssignBlankPadded(std::string& target, std::string_view source);

/// A new blank-padded text of `length` characters holding `source`.
std::string BlankPadded(std::string_view source, size_t length);

/// Byte-wise comparison with the shorter text padded by blanks; the result is
/// the difference of the first differing bytes as unsigned values, or 0.
int CompareBlankPadded(std::string_view a, std::string_view b);

/// Length without trailing blanks (leading blanks count); 0 when all blank.
int TrimmedLength(std::string_view text);

/// The text without its trailing blanks.
inline std::string_view Trimmed(std::string_view text) {
  return text.substr(0, static_cast<size_t>(TrimmedLength(text)));
}

/// True when the texts are equal but for the letter case of ASCII letters,
/// as the file names of the programs compare.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace common
