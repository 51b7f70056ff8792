// The shape of MASTER.WQX that its writer and both of its readers rely on:
// the shell writes the file and reads it back, the grapher reads only the
// scenario flags. It stands here, below both programs, so that neither
// spells the columns on its own.
#pragma once

#include <string>
#include <string_view>

#include "common/record_layouts.h"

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

namespace common {

/// The records of MASTER.WQX outside its labelled lines, which the shell
/// describes line by line in its table of them.
struct MasterWqxLayouts {
  // The title records as the shell writes them; it passes over each with `title`.
  const RecordFormat created = RecordFormat::Parse(
      "(\"Project File Created: \",I4,\"-\",I2,\"-\",I2,\",  \",I2,\":\",I2,\":\",I2)");
  const RecordFormat title = RecordFormat::Parse("(A80)");  // the project title
  /// The parent compound, then the crop name right-justified in 50 columns.
  const RecordFormat parent = RecordFormat::Parse("(\"Parent Compound: \",A20,4X,A50)");
  const RecordFormat blank = RecordFormat::Parse("(\"  \")");  // two blanks
  /// The header line of a block of labelled lines, written and read.
  const RecordFormat header = RecordFormat::Parse("(A16)");
  const RecordFormat header_read =
      RecordFormat::Parse("(" + std::string(master_wqx::kLabelSkip) + ",A20)");
  /// The grapher reads only the scenario flags.
  const RecordFormat scenario_flags = RecordFormat::Parse(master_wqx::ScenarioFlagsLayout());
  // The simulation stand-in reads the crop name, the scenario flags, the
  // count of compounds and their names, each read going on from where the
  // one before it stopped.
  const RecordFormat stand_in_crop = RecordFormat::Parse("(2(/),62X,A21)");  // of record 3
  const RecordFormat stand_in_scenario_flags = RecordFormat::Parse("(/,/,17X,4I1)");
  const RecordFormat stand_in_compound_count = RecordFormat::Parse("(/,17X,I1)");
  const RecordFormat stand_in_compound_names = RecordFormat::Parse("(17X,3A20)");  // record 9
};

}  // namespace common
