// The scenario manager (dialog 103): a register of stored scenarios in the
// installation folder, its maintenance and the recall of a stored folder.
#pragma once

#include <string>
#include <string_view>

namespace shell {

struct ShellState;

/// Units of the register files.
inline constexpr int kScenNumUnit = 22;
inline constexpr int kScenManUnit = 23;
inline constexpr int kScenTmpUnit = 24;

/// Record length of SCENMAN.DAT and SCENTMP.DAT.
inline constexpr int kScenRecordLength = 290;

/// Choices of the Status column.
inline constexpr int kChoiceStatus = 1;
inline constexpr int kChoiceKeep = 2;
inline constexpr int kChoiceDelete = 3;

/// putscn: loads the register into the grid and shows dialog 103, or says
/// that the register is empty.
void putscn(ShellState& state);

/// mntscn: rewrites the register without the rows marked "Delete", with the
/// annotations as edited, and removes the folders of the deleted rows. Leaves
/// the location of the selected row (as it was before) in the recalled directory.
void mntscn(ShellState& state);

/// The recalled directory becomes the project directory and is published.
void RecallScenario(ShellState& state);

/// Push button `button` of dialog 103.
void ScenarioButton(ShellState& state, int button);

/// Field-changed event of dialog 103: field 1020 follows the grid's current row.
void ScenarioCellChanged(ShellState& state, int packed_cell);

/// Month number of a three-letter month text ("Jan" 1 ... "Dec" 12, exact
/// case); 0 for any other text.
int MonthNumber(std::string_view month);

/// ddate: the later of two dates given as month text and year; on a tie the
/// second. A month text that is none of the twelve counts as month 0.
void ddate(std::string_view month1, int year1, std::string_view month2, int year2, std::string& month,
           int& year);

}  // namespace shell
