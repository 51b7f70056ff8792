#include "shell/import.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "common/blank_padded.h"
#include "common/blenk_layouts.h"
#include "common/install_layouts.h"
#include "common/record_file.h"
#include "common/record_format.h"
#include "shell/crop_names.h"
#include "shell/curdir.h"
#include "shell/intmet.h"
#include "shell/master_wqx.h"
#include "shell/project_select.h"
#include "shell/resources.h"
#include "shell/shell_state.h"
#include "shell/torven.h"

namespace shell {
namespace {

using common::Branch;
using common::InList;
using common::IoStatus;
using common::RecordFormat;

constexpr const char* kNotImported = "  The project was not imported.";

void Warn(ShellState& state, std::string_view title, std::string_view text) {
  state.kit.WMessageBox(kit::kOkOnly, kit::kExclamationIcon, kit::kFirstButton, text, title);
}

// Tells the user why the import does not go on.
void Warn(ShellState& state, const common::Status& status) {
  Warn(state, MessageTitle(status), status.message());
}

bool IsSelected(std::string_view scenario_name) {
  return common::TrimmedLength(scenario_name) > 0;
}

// A real as the message shows it: as short as it reads back, up to seven digits.
std::string Shown(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

// The refusal of a value: what has it, the value, and the range that can be imported.
common::Status Refused(std::string_view what, std::string_view value, std::string_view range) {
  return common::Status::Refused(std::string(what) + " " + std::string(value) + "; " +
                                 std::string(range) + " can be imported." + kNotImported);
}

// Values of VASK.VSK that the timing rules and MASTER.WQX cannot give a
// meaning to. A real must also be a number: "not a number" is outside every
// range here.
common::Status CheckVskValues(const VskFile& vsk) {
  // 1 parent only, 2 one metabolite, 3 and 4 two; the count of compounds in
  // MASTER.WQX follows from it.
  if (vsk.relationship < 1 || vsk.relationship > 4)
    return Refused("The project has the compound relationship", std::to_string(vsk.relationship),
                   "1 to 4");
  for (int a = 0; a < vsk.n; ++a) {
    const std::string application = "Application " + std::to_string(a + 1) + " of the project has the ";
    // Up to what the fields hold written without an exponent: 999.9999 in the
    // F7.4 rate, 999.99 in the F5.2 depth (MASTER.WQX writes both in full).
    const float rate = vsk.rate[static_cast<size_t>(a)];
    if (!(rate >= 0.0f && rate <= kMaxVskRate))
      return Refused(application + "rate", Shown(rate), "0 to 999.9999");
    const float depth = vsk.depth[static_cast<size_t>(a)];
    if (!(depth >= 0.0f && depth <= kMaxVskDepth))
      return Refused(application + "depth", Shown(depth), "0 to 999.99");
  }
  for (int s = 0; s < 4; ++s) {
    if (!IsSelected(vsk.scenario_names[static_cast<size_t>(s)])) continue;
    const std::string scenario = "Scenario R" + std::to_string(s + 1) + " of the project has the ";
    const auto& [first, last, interval] = vsk.windows[static_cast<size_t>(s)];
    // Day 0 is taken as day 1; day 366 is the last day of a leap year.
    if (first < 0 || first > kLastVskDay)
      return Refused(scenario + "first possible application day", std::to_string(first),
                     "0 to " + std::to_string(kLastVskDay));
    // A last day not after the first runs over the year's end (it is raised
    // by 365); one written as a day of the next year (up to 730) is taken
    // as it stands. Either way the window is at most a year long.
    const int32_t latest = std::min(first + 365, 2 * 365);
    if (last < 0 || last > latest)
      return Refused(scenario + "last possible application day", std::to_string(last),
                     "0 to " + std::to_string(latest));
    if (interval < 0 || interval > 365)
      return Refused(scenario + "minimum interval of", std::to_string(interval) + " days",
                     "0 to 365 days");
  }
  return common::Status::Ok();
}

// Whether a calculation step runs the timing rules: any other value of the
// radio group leaves them out, and field 1014 with them.
bool RunsTimingRules(int step) { return step == kStep3Calculation || step == kStep4Calculation; }

// The project directory of an import: the crop folder, or for the Step 4
// calculation its step4 sub-folder.
std::string ProjectDirectoryOf(std::string_view crop_folder, int step) {
  std::string dir(common::Trimmed(crop_folder));
  if (step == kStep4Calculation) dir += "\\step4";
  return dir;
}

// The project directory the import would make must fit in what CURDIR.INI
// and the caller keep of it: a directory cut there would name another
// folder, most often the Step 3 folder of the same crop, and the input
// generator would write its runs there.
common::Status CheckProjectDirectory(std::string_view crop_folder, int step) {
  const std::string dir = ProjectDirectoryOf(crop_folder, step);
  if (dir.size() <= kImportedDirLength) return common::Status::Ok();
  return common::Status::Refused(
      "The project directory " + dir + " has " + std::to_string(dir.size()) +
      " characters; CURDIR.INI and the shell keep at most " + std::to_string(kImportedDirLength) +
      "." + kNotImported);
}

// The schedule of twenty years: application a of every year takes line a of
// the import file; the drift is not the import's and stays as it was.
ImportValues ScheduleOf(const VskFile& vsk, const ImportValues& before) {
  ImportValues values;
  values.relationship = vsk.relationship;
  values.relationship_word = 1;
  values.scenario_names = vsk.scenario_names;
  values.drift = before.drift;
  for (int y = 0; y < 20; ++y)
    for (int a = 0; a < vsk.n; ++a) {
      const int c = y * vsk.n + a;
      values.rate[c] = vsk.rate[a];
      values.cam[c] = vsk.cam[a];
      values.depth[c] = vsk.depth[a];
      values.efficiency[c] = 100.0f;
    }
  return values;
}

// What the import file replaces in the chemical record as getchm left it.
void ApplyVskToChemical(const VskFile& vsk, ChemicalRecord& chemical) {
  chemical.relationship = vsk.relationship;
  chemical.application_count = vsk.n;
  // An unknown method text keeps the chemical record's code.
  if (const int32_t code = MethodCode(vsk.method); code != 0) chemical.method_code = code;
  chemical.switches[1] = (vsk.cam[0] == 2 || vsk.cam[0] == 3) ? 1 : 0;
}

// The scenario flags, n and the windows of the selected scenarios; the
// windows of the others stay as an earlier import left them.
void ApplyVskToTiming(const VskFile& vsk, TimingRecords& timing) {
  timing.i1prop = vsk.n;
  for (int s = 0; s < 4; ++s) {
    timing.i1scen[s] = IsSelected(vsk.scenario_names[s]) ? 1 : 0;
    if (!timing.i1scen[s]) continue;
    ApplicationWindow& window = timing.int01[s];
    window.first = vsk.windows[s][0];
    window.last = vsk.windows[s][1];
    window.interval = vsk.windows[s][2];
    if (window.last <= window.first) window.last += 365;  // a window over the year's end
  }
}

// CURDIR.INI after an import: the first 100 characters of the project
// directory and the version text. The installation provides the file.
void WriteImportedCurdir(ShellState& state, std::string_view project_dir) {
  common::OutList out;
  out << project_dir.substr(0, std::min(project_dir.size(), kImportedDirLength))
      << std::string_view(state.cdrv.version);
  state.units.Open(kCurdirUnit, CurdirPath(state), common::OpenMode::kMustExist);
  state.units.Write(kCurdirUnit, common::LayoutsOf<common::CurdirLayouts>().imported, out);
  state.units.Close(kCurdirUnit);
}

}  // namespace

int32_t MethodCode(std::string_view method) {
  const std::string text = common::BlankPadded(method, 14);
  for (size_t i = 0; i < kMethodTexts.size(); ++i)
    if (text == common::BlankPadded(kMethodTexts[i], 14)) return static_cast<int32_t>(i + 1);
  return 0;
}

common::Status ReadVsk(common::UnitTable& units, std::string_view path, VskFile& vsk) {
  const std::string shown(common::Trimmed(path));
  if (units.Open(kVskUnit, path, common::OpenMode::kMustExist, Branch::kError) != IoStatus::kOk)
    return common::Status::Failed("The project import file " + shown + " cannot be opened." +
                                  kNotImported);

  const common::VskLayouts& layout = common::LayoutsOf<common::VskLayouts>();
  bool ok = true;
  auto read = [&](const RecordFormat& format, const InList& in) {
    if (ok) ok = units.Read(kVskUnit, format, in, Branch::kEndError) == IoStatus::kOk;
  };
  read(layout.heading, InList());
  read(layout.project_name.read, InList() >> vsk.project_name);
  read(layout.lookup_name.read, InList() >> vsk.lookup_name);
  read(layout.relationship.read, InList() >> vsk.relationship);
  read(layout.crop.read, InList() >> vsk.crop);
  for (std::string& name : vsk.scenario_names) read(layout.scenario_name.read, InList() >> name);
  read(layout.heading, InList());
  read(layout.method.read, InList() >> vsk.method);
  read(layout.count.read, InList() >> vsk.n);
  if (ok && (vsk.n < 1 || vsk.n > kMaxVskApplications)) {
    units.Close(kVskUnit, common::CloseMode::kKeep, Branch::kError);
    return common::Status::Refused("The project has " + std::to_string(vsk.n) +
                                   " applications per year; 1 to 9 can be imported." +
                                   kNotImported);
  }
  for (int a = 0; ok && a < vsk.n; ++a) {
    float unused1 = 0, unused2 = 0;  // read, not used
    read(layout.application,
         InList() >> vsk.rate[a] >> vsk.cam[a] >> vsk.depth[a] >> unused1 >> unused2);
  }
  // Only the selected scenarios have a block, in the order R1 to R4.
  for (int s = 0; ok && s < 4; ++s) {
    if (!IsSelected(vsk.scenario_names[s])) continue;
    read(layout.heading, InList());
    read(layout.first_day.read, InList() >> vsk.windows[s][0]);
    read(layout.last_day.read, InList() >> vsk.windows[s][1]);
    read(layout.interval.read, InList() >> vsk.windows[s][2]);
  }
  units.Close(kVskUnit, common::CloseMode::kKeep, Branch::kError);
  if (!ok)
    return common::Status::Failed("The project import file " + shown +
                                  " is incomplete or unreadable." + kNotImported);
  return common::Status::Ok();
}

std::string_view MessageTitle(const common::Status& status) {
  return status.refused() ? "Warning" : "Error";
}

namespace {

// What an import reads and works out before it writes anything. All of it
// is kept in copies, so that a refusal leaves the program's records as they
// were.
struct ImportDraft {
  std::string base;         // the project's location and "\vask\"
  std::string crop_folder;  // the base and the crop's folder name
  VskFile vsk;
  ChemicalLookup lookup;
  ChemicalRecord chemical;
  int32_t crop_number = 0;
  ImportValues values;
  TimingRecords timing;
};

// A refusal or failure whose message does not yet say that the project was
// not imported.
common::Status NotImported(const common::Status& status) {
  std::string message = status.message() + kNotImported;
  return status.refused() ? common::Status::Refused(std::move(message)) : common::Status::Failed(std::move(message));
}

// The crop folder of the picked project and crop: the location, "\vask\"
// and the lower-case folder name. The project index can be typed into field
// 1020, so either index may name nothing in the lists.
common::Status LocateCropFolder(const ShellState& state, int crop_index, int step, ImportDraft& draft) {
  const ProjectLists& lists = state.import_records.char1;
  const int project = state.int01.project_index;
  if (project < 1 || project > lists.project_count ||
      static_cast<size_t>(project) > lists.projects.size())
    return common::Status::Refused("Project " + std::to_string(project) +
                                   " is not in the list of BLENK projects." + kNotImported);
  if (crop_index < 1 || crop_index > lists.crop_count ||
      static_cast<size_t>(crop_index) > lists.crop_folders.size())
    return common::Status::Refused("No crop available, please return to BLENK and create files.");
  draft.base = std::string(common::Trimmed(lists.projects[project - 1].location)) + "\\vask\\";
  draft.crop_folder = draft.base + std::string(common::Trimmed(lists.crop_folders[crop_index - 1]));
  return CheckProjectDirectory(draft.crop_folder, step);
}

// VASK.VSK of the crop folder, read and its values checked.
common::Status ReadImportFile(common::UnitTable& units, ImportDraft& draft) {
  const common::Status status = ReadVsk(units, draft.crop_folder + "\\VASK.VSK", draft.vsk);
  return status.ok() ? CheckVskValues(draft.vsk) : status;
}

// The chemical of VASK.VSK found in the chemical database and its record
// read.
common::Status LookUpChemical(ShellState& state, ImportDraft& draft) {
  const ImportRecords& records = state.import_records;
  draft.lookup = records.lookup;
  common::AssignBlankPadded(draft.lookup.name, draft.vsk.lookup_name);
  putchm(state.units, state.cdrv.drive, draft.lookup);
  if (draft.lookup.found != 1)
    return common::Status::Refused("The chemical " + std::string(common::Trimmed(draft.vsk.lookup_name)) +
                                   " is not in the chemical database." + kNotImported);
  getchm(state.units, state.cdrv.drive, draft.lookup, draft.chemical);
  draft.chemical.switches[3] = records.chemical.switches[3];  // s4 has no column; it stays
  return common::Status::Ok();
}

// The crop number of the crop's display name.
common::Status LookUpCrop(ImportDraft& draft) {
  draft.crop_number = CropNumberOfDisplayName(draft.vsk.crop);
  if (draft.crop_number == 0)
    return common::Status::Refused("The crop " + std::string(common::Trimmed(draft.vsk.crop)) +
                                   " is not a known crop." + kNotImported);
  return common::Status::Ok();
}

// The schedule, the chemical record and the timing records as the import
// file makes them.
void WorkOutSchedule(const ShellState& state, ImportDraft& draft) {
  draft.values = ScheduleOf(draft.vsk, state.imported);
  ApplyVskToChemical(draft.vsk, draft.chemical);
  draft.timing = state.timing;
  ApplyVskToTiming(draft.vsk, draft.timing);
}

// The step4 folder, made when it is missing. True when this import made it:
// the commit then holds it, and a refused import takes it back.
bool MakeStep4Folder(ShellState& state, const std::string& folder) {
  int size = 0;
  state.kit.iosfileinfo(folder, size);
  const bool made = size < 0;
  state.kit.IOsDirMake(folder);
  if (made) state.units.AddCommitFolder(folder);
  return made;
}

// Runs the timing rules over the met files, in the crop folder or in its new
// step4 folder, which writes JOV.TXT there. The debug lines are written only
// when the rules accept the project.
common::Status RunTimingRules(ShellState& state, ImportDraft& draft, const std::string& project_dir, int step) {
  if (!RunsTimingRules(step)) return common::Status::Ok();
  std::vector<std::pair<std::string, int32_t>> debug_lines;
  const DebugSink collect = [&debug_lines](std::string_view label, int32_t value) {
    debug_lines.emplace_back(std::string(label), value);
  };
  const common::Status status =
      intmet(state.units, state.cdrv.drive, project_dir, draft.crop_number, draft.timing, collect);
  if (!status.ok()) return NotImported(status);
  if (step == kStep4Calculation) state.kit.idebug(common::Trimmed(project_dir));
  for (const auto& [label, value] : debug_lines) state.kit.idebuginteger(label, value);
  return common::Status::Ok();
}

// The import is accepted: its values become the program's, the main window
// shows the new project directory, and the caller is handed the imported
// directory to adopt.
void AdoptImport(ShellState& state, ImportDraft& draft, const std::string& project_dir, int step) {
  ImportRecords& records = state.import_records;
  records.lookup = draft.lookup;
  records.chemical = draft.chemical;
  records.crop_number = draft.crop_number;
  state.timing = draft.timing;
  draft.values.base_dir = common::BlankPadded(draft.base, kProjectDirLength);
  state.imported = draft.values;
  state.cdrv.project_dir = project_dir;
  if (RunsTimingRules(step)) {
    state.kit.WDialogSelect(kMainDialog);
    PutProjectDir(state, project_dir);
  }
  state.imported.imported_dir = common::BlankPadded(project_dir, kImportedDirLength);
}

// Writes the import's files (JOV.TXT, CURDIR.INI, MASTER.WQX) as one commit:
// a refusal or a fatal end before the commit leaves all three, and the
// project folders, as they were.
common::Status CommitImport(ShellState& state, ImportDraft& draft, int step) {
  const std::string project_dir =
      common::BlankPadded(ProjectDirectoryOf(draft.crop_folder, step), kProjectDirLength);
  const std::string folder(common::Trimmed(project_dir));
  state.units.BeginCommit(CommitJournalPath(state), {InstallPath(state, ""), folder});
  const bool made = step == kStep4Calculation && MakeStep4Folder(state, folder);
  // What can fail is tried before the rules' work: CURDIR.INI (present and
  // writable) gets its new records, the first 100 characters of the project
  // directory, and the project folder must take MASTER.WQX.
  WriteImportedCurdir(state, project_dir);
  state.units.CheckReplaceable(kMasterUnit, MasterPath(project_dir));
  if (const common::Status status = RunTimingRules(state, draft, project_dir, step); !status.ok()) {
    state.units.AbortCommit();
    if (made) state.kit.IOsDirDelete(folder);
    return status;
  }
  AdoptImport(state, draft, project_dir, step);
  // MASTER.WQX goes into the project directory as it stands (not cut); then
  // the three files take their places together.
  WriteMaster(state.units, MasterPath(project_dir), ImportMasterData(state), MasterLayout::kImport);
  state.units.Commit();
  return common::Status::Ok();
}

}  // namespace

bool rdvsk(ShellState& state, int crop_index, int step) {
  ImportDraft draft;
  common::Status status = LocateCropFolder(state, crop_index, step, draft);
  if (status.ok()) status = ReadImportFile(state.units, draft);
  if (status.ok()) status = LookUpChemical(state, draft);
  if (status.ok()) status = LookUpCrop(draft);
  if (status.ok()) WorkOutSchedule(state, draft);
  if (status.ok()) status = CommitImport(state, draft, step);
  if (!status.ok()) Warn(state, status);
  return status.ok();
}

MasterData ImportMasterData(const ShellState& state) {
  const ImportRecords& records = state.import_records;
  const ImportValues& values = state.imported;
  const TimingRecords& timing = state.timing;
  MasterData data;
  state.kit.iostime(data.hour, data.minute, data.second);
  state.kit.iosdate(data.year, data.month, data.day);
  data.crop_name = DruvCropName(records.crop_number);
  data.crop_number = records.crop_number;
  for (int s = 0; s < 4; ++s) data.scenario_flags[s] = timing.i1scen[s];
  data.scenario_names = values.scenario_names;
  data.relationship = values.relationship;
  data.relationship_word = values.relationship_word;
  data.nchem = CompoundCount(values.relationship);
  data.chemical = records.chemical;
  data.n = timing.i1prop;
  data.method_code = records.chemical.method_code;
  for (int s = 0; s < 4; ++s)
    for (int c = 0; c < kMasterApplications; ++c) {
      data.julian_day[s][c] = timing.jd[s][c];
      data.app_year[s][c] = timing.ay[c][s];
    }
  data.cam = values.cam;
  data.depth = values.depth;
  data.rate = values.rate;
  data.drift = values.drift;
  data.efficiency = values.efficiency;
  // The selected year: the season-class-th of the scenario record's six years.
  for (int s = 0; s < 4; ++s) {
    const int32_t season = timing.season_class[s];
    data.selected_year[s] = (season >= 1 && season <= 6) ? timing.scen_years[s][season - 1] : 0;
    data.season_class[s] = season;
    data.season_word[s] = timing.season_word[s];
  }
  return data;
}

void OnImportOk(ShellState& state) {
  kit::Kit& kit = state.kit;
  kit.WDialogSelect(kProjectDialog);
  int project_index = state.int01.project_index;
  int crop_index = 0;
  int step = kStep3Calculation;
  kit.WDialogGetInteger(kProjectIndexField, project_index);
  kit.WDialogGetMenu(kCropList, crop_index);
  kit.WDialogGetRadioButton(kStep3Radio, step);
  state.int01.project_index = project_index;

  if (crop_index >= 1) {
    kit.WDialogHide();
    if (!rdvsk(state, crop_index, step)) {
      // The import is left; the main window goes on as before.
      kit.WDialogSelect(kMainDialog);
      return;
    }
    state.cdrv.project_dir = common::BlankPadded(state.imported.imported_dir, kProjectDirLength);
    kit.WDialogSelect(kMainDialog);
    const char* argument = step == kStep3Calculation ? " on3" : step == kStep4Calculation ? " on4" : nullptr;
    if (argument) kit.IOsCommand(InstallPath(state, "\\DRUV\\DRUV.exe") + argument);
    return;
  }

  Warn(state, "Warning", "No crop available, please return to BLENK and create files.");
  if (kit.winfodialog(kit::kExitButtonCommon) == kit::kCommonOk) ShutDown(state);
}

}  // namespace shell
