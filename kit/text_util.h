// Text utilities of the kit, as pure functions on blank-padded texts.
#pragma once

#include <string>
#include <string_view>

namespace kit {

/// Length of the text without its trailing blanks (0 when all blank).
int iactuallength(std::string_view text);

/// Turns the letters A to Z of `text` into lower case, in place.
void ilowercase(std::string& text);

/// Writes `value` through an integer format "(Iw)" or "(Iw.m)" into `text`:
/// a non-empty `text` keeps its size (the field left-aligned, blanks after it,
/// cut when longer); an empty one receives the field exactly. A value that
/// does not fit gives w asterisks; a malformed format gives "*".
void IntegerToString(int value, std::string& text, std::string_view format);
/// The field alone.
std::string IntegerToString(int value, std::string_view format);

/// Justifies the text within its own length: "L" left, "R" right, "C" centred
/// (integer part of the spare blanks on the left, the rest on the right).
/// Leading and trailing blanks are the spare blanks; any other code leaves it.
void ijustifystring(std::string& text, std::string_view how);

}  // namespace kit
