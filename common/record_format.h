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

namespace detail {
/// One step of a layout with its groups expanded (what the transfer loop walks).
struct Op {
  EditItem::Kind kind = EditItem::Kind::kSkip;
  int repeat = 1;       // data items and "/": how many times in a row
  int width = 0;        // w, n of nX; -1 for A without a width
  int decimals = 0;
  int min_digits = -1;
  uint32_t literal_offset = 0;  // literal text inside RecordFormat's pool
  uint32_t literal_length = 0;
};
}  // namespace detail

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

  /// The items with groups expanded, in the order they are processed.
  const std::vector<detail::Op>& ops() const { return ops_; }
  /// Index in ops() where processing resumes when items remain at the final
  /// parenthesis: the start of the last top-level group, or 0.
  size_t reversion() const { return reversion_; }
  /// Whether the part from reversion() onwards holds a data item (if not,
  /// a statement ends at the final parenthesis instead of looping).
  bool reversion_has_data() const { return reversion_has_data_; }
  std::string_view literal(const detail::Op& op) const {
    return std::string_view(literals_).substr(op.literal_offset, op.literal_length);
  }

 private:
  std::vector<EditItem> items_;
  std::string spec_;
  std::vector<detail::Op> ops_;
  std::string literals_;
  size_t reversion_ = 0;
  bool reversion_has_data_ = false;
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

namespace detail {
/// The exponent form of already rounded digits: value = 0.digits x 10^exp,
/// in w columns. False (nothing written) when it does not fit.
bool WriteExponentForm(std::string& out, bool negative, std::string_view digits, int exp, int w);
}  // namespace detail

}  // namespace common
