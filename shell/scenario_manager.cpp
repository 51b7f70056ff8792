#include "shell/scenario_manager.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/blank_padded.h"
#include "common/record_file.h"
#include "common/record_layouts.h"
#include "shell/curdir.h"
#include "shell/resources.h"
#include "shell/shell_state.h"

namespace shell {

namespace {

using common::InList;
using common::OpenMode;
using common::OutList;
using common::RecordFormat;

/// The scenario files: SCENNUM.DAT holds the count of rows of SCENMAN.DAT;
/// SCENTMP.DAT takes the rows that are kept while one is deleted.
struct ScenmanLayouts {
  const RecordFormat count = RecordFormat::Parse("(I3)");
  /// Chemical, location, type, annotation and creation time.
  const RecordFormat row = RecordFormat::Parse("(A20,A80,A20,A150,A20)");
  /// A row copied whole.
  const RecordFormat whole_row = RecordFormat::Parse("(A290)");
};

std::string ScenNumPath(const ShellState& s) { return InstallPath(s, "\\SCENNUM.DAT"); }
std::string ScenManPath(const ShellState& s) { return InstallPath(s, "\\SCENMAN.DAT"); }
std::string ScenTmpPath(const ShellState& s) { return InstallPath(s, "\\SCENTMP.DAT"); }

int ReadCount(ShellState& state) {
  int32_t count = 0;
  state.units.Open(kScenNumUnit, ScenNumPath(state), OpenMode::kMustExist);
  InList in;
  in >> count;
  state.units.Read(kScenNumUnit, common::LayoutsOf<ScenmanLayouts>().count, in);
  state.units.Close(kScenNumUnit);
  return count;
}

void ReadRow(ShellState& state, int unit, int n, ScenarioRow& row) {
  InList in;
  in >> row.chemical >> row.location >> row.type >> row.annotation >> row.created;
  state.units.ReadRecord(unit, n, common::LayoutsOf<ScenmanLayouts>().row, in);
}

void WriteRow(ShellState& state, int unit, int n, const ScenarioRow& row) {
  OutList out;
  out << row.chemical << row.location << row.type << row.annotation << row.created;
  state.units.WriteRecord(unit, n, common::LayoutsOf<ScenmanLayouts>().row, out);
}

/// A location whose files a "Delete" row may remove: a folder below a drive
/// ("X:\..."), spelled without wildcards and without "." or ".." steps, that
/// exists, and that is not the installation folder holding the register.
bool DeletableFolder(ShellState& state, std::string_view location) {
  if (location.size() < 4 || !common::IsDriveText(location.substr(0, 2)) || location[2] != '\\') return false;
  if (location.find_first_of("*?/") != std::string_view::npos) return false;
  size_t start = 3;
  while (start <= location.size()) {
    size_t end = location.find('\\', start);
    if (end == std::string_view::npos) end = location.size();
    const std::string_view part = location.substr(start, end - start);
    if (part == "." || part == "..") return false;
    if (part.empty() && end != location.size()) return false;
    start = end + 1;
  }
  std::string folder(location);
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  if (common::EqualIgnoringCase(folder, InstallPath(state, ""))) return false;
  std::vector<std::string> entries(2);
  int count = 2;
  state.kit.iosdirentrytype("D");
  state.kit.IOsDirInfo(folder, "*.*", entries, count);
  state.kit.iosdirentrytype("F");
  return count > 0;
}

void DeleteRowFolder(ShellState& state, const ScenarioRow& row) {
  const std::string_view location = common::Trimmed(row.location);
  if (!DeletableFolder(state, location)) return;
  state.kit.IOsDeleteFile(std::string(location) + "\\*.*");
  state.kit.IOsDirDelete(location);
}

/// What the user chose in the grid: the Status choice and the annotation of
/// each row, and the selected row.
struct GridChoices {
  std::vector<int> choices = std::vector<int>(kMaxScenarios, kChoiceStatus);
  int rows = kMaxScenarios;  // rows of the grid, at most 200
  std::vector<std::string> annotations = std::vector<std::string>(kMaxScenarios, std::string(150, ' '));
  int annotated = 0;  // rows whose annotation the grid gave
  int selected = 1;
};

GridChoices ReadGridChoices(ShellState& state) {
  GridChoices grid;
  state.kit.WGridGetMenu(kScenarioGrid, 2, grid.choices, grid.rows);
  grid.annotated = grid.rows;
  state.kit.WGridGetString(kScenarioGrid, 6, grid.annotations, grid.annotated);
  state.kit.WDialogGetInteger(kScenarioRowField, grid.selected);
  state.scenman.selected_row = grid.selected;
  grid.rows = std::clamp(grid.rows, 0, kMaxScenarios);
  return grid;
}

/// SCENMAN.DAT to read and a fresh SCENTMP.DAT for the new register: a
/// SCENTMP.DAT that a killed run left is never taken for the new register.
void OpenRegisterFiles(ShellState& state) {
  state.units.OpenDirect(kScenManUnit, ScenManPath(state), OpenMode::kOpenOrCreate, kScenRecordLength);
  state.kit.IOsDeleteFile(ScenTmpPath(state));
  state.units.OpenDirect(kScenTmpUnit, ScenTmpPath(state), OpenMode::kOpenOrCreate, kScenRecordLength);
}

/// The location of the selected row, read before any row is removed; blank
/// when that row cannot be read.
std::string RecalledDirectory(ShellState& state, int selected) {
  std::string recalled(100, ' ');
  ScenarioRow selected_record;
  InList in;
  in >> selected_record.chemical >> selected_record.location;
  if (selected >= 1 && state.units.ReadRecord(kScenManUnit, selected, common::LayoutsOf<ScenmanLayouts>().row, in,
                                              common::Branch::kError) == common::IoStatus::kOk)
    common::AssignBlankPadded(recalled, common::Trimmed(selected_record.location));
  return recalled;
}

/// Copies the rows of the grid not marked "Delete" into SCENTMP.DAT, each
/// with its annotation as edited, and the rows beyond the grid's 200 as they
/// are. Returns the count of rows kept; the deleted rows go to `deleted`.
int CopyKeptRows(ShellState& state, const GridChoices& grid, std::vector<ScenarioRow>& deleted) {
  int kept = 0;
  for (int i = 1; i <= grid.rows; ++i) {
    ScenarioRow row;
    ReadRow(state, kScenManUnit, i, row);
    if (grid.choices[static_cast<size_t>(i - 1)] == kChoiceDelete) {
      deleted.push_back(row);
      continue;
    }
    ++kept;
    if (i <= grid.annotated) common::AssignBlankPadded(row.annotation, grid.annotations[static_cast<size_t>(i - 1)]);
    WriteRow(state, kScenTmpUnit, kept, row);
  }
  const ScenmanLayouts& layout = common::LayoutsOf<ScenmanLayouts>();
  const int count = ReadCount(state);
  for (int i = kMaxScenarios + 1; i <= count && grid.rows == kMaxScenarios; ++i) {
    std::string record(kScenRecordLength, ' ');
    InList whole;
    whole >> record;
    state.units.ReadRecord(kScenManUnit, i, layout.whole_row, whole);
    OutList out;
    out << record;
    state.units.WriteRecord(kScenTmpUnit, ++kept, layout.whole_row, out);
  }
  return kept;
}

/// SCENTMP.DAT copied over SCENMAN.DAT and the count of its rows written to
/// SCENNUM.DAT: the register and its count are replaced together or not at
/// all.
void CommitRegister(ShellState& state, int kept) {
  state.units.BeginCommit(CommitJournalPath(state), {InstallPath(state, "")});
  state.units.CopyFile(kScenManUnit, ScenTmpPath(state), ScenManPath(state));
  state.units.Open(kScenNumUnit, ScenNumPath(state), OpenMode::kMustExist);
  OutList out;
  out << static_cast<int32_t>(kept);
  state.units.Write(kScenNumUnit, common::LayoutsOf<ScenmanLayouts>().count, out);
  state.units.Close(kScenNumUnit);
  state.units.Commit();
}

}  // namespace

void putscn(ShellState& state) {
  const int count = ReadCount(state);
  if (count <= 0) {
    state.kit.WMessageBox(kit::kOkOnly, kit::kExclamationIcon, kit::kFirstButton,
                          "No Stored Projects selected/created.  Please choose Create Project Option", "Warning");
    return;
  }
  // The grid holds 200 rows; further rows of the register are kept as they are.
  const int shown = std::min(count, kMaxScenarios);
  std::vector<ScenarioRow>& rows = state.scenman.rows;
  rows.assign(static_cast<size_t>(shown), ScenarioRow{});
  state.units.OpenDirect(kScenManUnit, ScenManPath(state), OpenMode::kOpenOrCreate, kScenRecordLength);
  for (int n = 1; n <= shown; ++n) ReadRow(state, kScenManUnit, n, rows[static_cast<size_t>(n - 1)]);
  state.kit.WDialogSelect(kScenarioDialog);
  state.kit.WDialogShow(-1, -1, 0, kit::kSemiModeless);
  state.units.Close(kScenManUnit);
  // A row selected in an earlier, longer register may no longer exist.
  state.scenman.selected_row = 1;
  state.kit.WDialogPutInteger(kScenarioRowField, 1);
  state.kit.WGridRows(kScenarioGrid, shown);
  auto column = [&](std::string ScenarioRow::*member) {
    std::vector<std::string> texts;
    for (const ScenarioRow& row : rows) texts.push_back(row.*member);
    return texts;
  };
  // Every row starts at "Status": a choice left from an earlier maintenance
  // belonged to the row that stood there then.
  state.kit.WGridPutString(kScenarioGrid, 2, std::vector<std::string>(static_cast<size_t>(shown), "Status"), shown);
  state.kit.WGridPutString(kScenarioGrid, 1, column(&ScenarioRow::chemical), shown);
  state.kit.WGridPutString(kScenarioGrid, 3, column(&ScenarioRow::location), shown);
  state.kit.WGridPutString(kScenarioGrid, 4, column(&ScenarioRow::type), shown);
  state.kit.WGridPutString(kScenarioGrid, 5, column(&ScenarioRow::created), shown);
  state.kit.WGridPutString(kScenarioGrid, 6, column(&ScenarioRow::annotation), shown);
}

void mntscn(ShellState& state) {
  const GridChoices grid = ReadGridChoices(state);
  OpenRegisterFiles(state);
  state.scenman.recalled_dir = RecalledDirectory(state, grid.selected);
  std::vector<ScenarioRow> deleted;
  const int kept = CopyKeptRows(state, grid, deleted);
  state.units.Close(kScenManUnit);
  state.units.Close(kScenTmpUnit);
  CommitRegister(state, kept);
  // Only with the new register in place do the deleted rows' folders go.
  for (const ScenarioRow& row : deleted) DeleteRowFolder(state, row);
  state.kit.IOsDeleteFile(ScenTmpPath(state));
}

void RecallScenario(ShellState& state) {
  // Without a readable selected row there is nothing to recall.
  if (common::TrimmedLength(state.scenman.recalled_dir) == 0) return;
  state.kit.WDialogSelect(kMainDialog);
  PutProjectDir(state, state.scenman.recalled_dir);
  state.cdrv.project_dir = common::BlankPadded(state.scenman.recalled_dir, kProjectDirLength);
  RewriteCurdir(state);
}

void ScenarioButton(ShellState& state, int button) {
  if (button != kScenarioRecall && button != kScenarioMaintain && button != kCancelButton) return;
  state.kit.WDialogSelect(kScenarioDialog);
  if (button != kCancelButton) mntscn(state);
  state.kit.WDialogSelect(kScenarioDialog);
  state.kit.WDialogHide();
  state.kit.WDialogSelect(kMainDialog);
  if (button == kScenarioRecall) RecallScenario(state);
}

void ScenarioCellChanged(ShellState& state, int packed_cell) {
  int column = 0;
  int row = 0;
  state.kit.wgridpos(packed_cell, column, row);
  state.kit.WDialogSelect(kScenarioDialog);
  state.kit.WDialogPutInteger(kScenarioRowField, row);
  state.scenman.selected_row = row;
}

int MonthNumber(std::string_view month) {
  static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string_view three = month.substr(0, std::min<size_t>(3, month.size()));
  for (size_t i = 0; i < kMonths.size(); ++i)
    if (three == kMonths[i]) return static_cast<int>(i) + 1;
  return 0;
}

void ddate(std::string_view month1, int year1, std::string_view month2, int year2, std::string& month,
           int& year) {
  bool first = false;
  if (year1 != year2) {
    first = year1 > year2;
  } else {
    first = MonthNumber(month1) > MonthNumber(month2);
  }
  const std::string_view chosen = first ? month1 : month2;
  month = std::string(chosen.substr(0, std::min<size_t>(3, chosen.size())));
  if (month.size() < 3) month.resize(3, ' ');
  year = first ? year1 : year2;
}

}  // namespace shell
