// How the record layouts of a file are declared: one struct per file, with a
// named `const RecordFormat` member per record, each parsed from its layout
// text, and one instance of it that every reader and writer of the file
// shares:
//
//   struct ScenmanLayouts {
//     const RecordFormat row = RecordFormat::Parse("(A20,A80,A20,A150,A20)");
//   };
//   units.Read(unit, common::LayoutsOf<ScenmanLayouts>().row, in);
//
// A file that more than one program reads or writes has its struct in a
// header of common/ that all of them include.
#pragma once

#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/record_format.h"

namespace common {

/// The one instance of a file's layouts, parsed on first use (the
/// initialisation of a function-local static is thread-safe).
template <class FileLayouts>
const FileLayouts& LayoutsOf() {
  static const FileLayouts layouts;
  return layouts;
}

/// A record whose first item is a label that the reader passes over and the
/// writer fills in: one layout text gives both forms, so they cannot drift
/// apart. The text is the writer's, its first item the label "Aw" (inside a
/// leading group too); the reader's form has "wX" in its place.
struct LabelledFormat {
  explicit LabelledFormat(std::string_view write_layout)
      : write(RecordFormat::Parse(write_layout)), read(RecordFormat::Parse(ReadForm(write_layout))) {}

  const RecordFormat write;
  const RecordFormat read;

 private:
  static std::string ReadForm(std::string_view layout) {
    // The label: an A after the opening parentheses and group counts, not
    // after a repeat count of its own ("2A5" is two values), with a width.
    const size_t at = layout.find_first_not_of("(0123456789");
    if (at == std::string_view::npos || layout[at] != 'A' || (at > 0 && layout[at - 1] != '('))
      throw std::invalid_argument("labelled record layout: the first item is not a label Aw");
    size_t end = at + 1;
    while (end < layout.size() && std::isdigit(static_cast<unsigned char>(layout[end]))) ++end;
    if (end == at + 1) throw std::invalid_argument("labelled record layout: the label has no width");
    std::string read(layout.substr(0, at));
    read += layout.substr(at + 1, end - at - 1);
    read += 'X';
    read += layout.substr(end);
    return read;
  }
};

}  // namespace common
