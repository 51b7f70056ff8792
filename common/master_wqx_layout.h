// The shape of MASTER.WQX that its writer and both of its readers rely on:
// the shell writes the file and reads it back, the grapher reads only the
// scenario flags. It stands here, below both programs, so that neither
// spells the columns on its own.
#pragma once

#include <string>
#include <string_view>

namespace common::master_wqx {

/// Records before the first labelled line: the creation time, the project
/// title, the parent compound with the crop name, and a line of two blanks.
inline constexpr int kTitleRecords = 4;

/// Every later line starts with a label of 16 columns (a header such as
/// "CROP           :", or two blanks and a label of 14 columns) and a blank
/// column; its values begin in column 18.
inline constexpr std::string_view::size_type kLabelWidth = 16;
/// The edit items that write the label and the blank column.
inline constexpr std::string_view kLabelItems = "A16,1X";
/// The edit items by which a reader passes over them.
inline constexpr std::string_view kLabelSkip = "17X";

/// The scenario line: the flags of R1 to R4, one digit each, in columns 18
/// to 21 of record 6.
inline constexpr int kScenarioRecord = 6;
inline constexpr std::string_view kScenarioFlagItems = "4I1";

/// The layout that reads the four scenario flags from the start of the file.
inline std::string ScenarioFlagsLayout() {
  std::string layout;
  for (int record = 1; record < kScenarioRecord; ++record) layout += "/,";
  layout += kLabelSkip;
  layout += ",";
  layout += kScenarioFlagItems;
  return layout;
}

}  // namespace common::master_wqx
