// Fixed-column record layouts: edit-item lists parsed once, and the pure
// rules by which each item writes and reads one value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

/// One edit item of a record layout.
struct EditItem {
  enum class Kind {
    kInteger,   // Iw, Iw.m
    kFixed,     // Fw.d
    kExponent,  // Ew.d
    kGeneral,   // Gw.d
    kText,      // Aw
    kSkip,      // nX
    kSlash,     // /
    kLiteral,   // "text"
    kGroup,     // k( ... )
  };
  Kind kind = Kind::kSkip;
  int repeat = 1;    // repeat count (k of kIw or of k(...))
  int width = 0;     // w, or n of nX
  int decimals = 0;  // d of Fw.d / Ew.d / Gw.d
  int min_digits = -1;  // m of Iw.m, -1 when absent
  std::string literal;  // text of a literal item
  std::vector<EditItem> group;  // items of a group

  bool IsData() const {
    return kind == Kind::kInteger || kind == Kind::kFixed || kind == Kind::kExponent ||
           kind == Kind::kGeneral || kind == Kind::kText;
  }
};

/// A parsed record layout, e.g. "(A2)", "(5(/),17X,9I1)" or "10X,I4,1X,11E14.4".
/// The outer parentheses are optional. The empty layout "" or "()" is allowed.
class RecordFormat {
 public:
  RecordFormat() = default;

  /// Parses an edit-item list; throws std::invalid_argument with a short
  /// message on a malformed list.
  static RecordFormat Parse(std::string_view spec);

  const std::vector<EditItem>& items() const { return items_; }
  const std::string& spec() const { return spec_; }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<EditItem> items_;
  std::string spec_;
};

// Pure output rules: each appends exactly `w` characters to `out`.
void WriteInteger(std::string& out, int32_t value, int w, int m = -1);
void WriteFixed(std::string& out, float value, int w, int d);
void WriteExponent(std::string& out, float value, int w, int d);
void WriteGeneral(std::string& out, float value, int w, int d);
/// A text longer than w gives its leftmost w characters; a shorter one is
/// right-justified with leading blanks.
void WriteText(std::string& out, std::string_view text, int w);

// Pure input rules on the field text (a field shorter than w is a record that
// ends inside the field and reads as if padded with blanks). They return false
// on an invalid character and leave the target unchanged then.
bool ReadInteger(std::string_view field, int32_t& value);
/// Fw.d, Ew.d and Gw.d read alike; `d` gives the implied decimals.
bool ReadReal(std::string_view field, int d, float& value);
/// Aw into a text whose length is text.size() (the text keeps its length).
void ReadText(std::string_view field, int w, std::string& text);

}  // namespace common
