/*
 * Turns the buttons of the main dialog and the options dialog into actions on the shared
 * ShellState. Its project directory, a blank-padded text, is what these actions read and change. A
 * chosen folder that already holds a project leads to the options dialog. Otherwise it is adopted:
 * it is shown in the main window and written to CURDIR.INI. The options actions then copy,
 * restore, browse or start an outside program. Browse opens a viewer child, and CloseViewer must
 * later close it and show the options again.
 */
#include "shell/main_window.h"

#include "common/blank_padded.h"
#include "kit/text_util.h"
#include "shell/curdir.h"
#include "shell/project_select.h"
#include "shell/resources.h"
#include "shell/scenario_manager.h"
#include "shell/shell_state.h"
#include "shell/torven.h"

namespace shell {

namespace {

/// Width of a name returned by a folder listing.
constexpr size_t kListedNameLength = 25;
/// Capacities of the listings: the project test and the restore.
constexpr int kProjectTestCapacity = 5;
// A restore sees at most this many listed names, so any files beyond them stay in the folder.
constexpr int kRestoreCapacity = 100;

/// WEditFile flags: view only with reduced menus; font and size.
constexpr int kViewerFlags = 772;
constexpr int kViewerFont = 4;
constexpr int kViewerSize = 8;

constexpr std::string_view kSelectDirTitle = "Select/Create Project Directory";
constexpr std::string_view kCopyTitle = "Copy MASTER.WQX to New Project Directory";
constexpr int kSelectDirFlags = kit::kDirEditBox | kit::kDirCreate | kit::kDirChange;  // 76

// The stored directory is blank-padded, so it is trimmed before a path part is appended; otherwise
// the blanks would end up inside the path.
std::string ProjectDirTrimmed(const ShellState& state) {
  return std::string(common::Trimmed(state.cdrv.project_dir));
}

void Warning(ShellState& state, std::string_view text) {
  state.kit.WMessageBox(kit::kOkOnly, kit::kExclamationIcon, kit::kFirstButton, text, "Warning");
}

void ShowOptions(ShellState& state) {
  state.kit.WDialogSelect(kOptionsDialog);
  state.kit.WDialogShow(-1, -1, 0, kit::kSemiModeless);
}

/// The project directory is shown in the main window and published.
void AdoptProjectDir(ShellState& state) {
  state.kit.WDialogSelect(kMainDialog);
  PutProjectDir(state, state.cdrv.project_dir);
  RewriteCurdir(state);
}

/// The folder dialog; true on OK (the project directory is then the chosen folder).
bool ChooseFolder(ShellState& state, std::string_view title) {
  state.kit.WSelectDir(kSelectDirFlags, state.cdrv.project_dir, title);
  return state.kit.winfodialog(kit::kExitButtonCommon) == kit::kCommonOk;
}

/// A listed name that would reach beyond its own file: wildcards would
/// widen the delete, separators would leave the project directory.
bool UnsafeName(std::string_view name) {
  return name.find_first_of("*?\\/") != std::string_view::npos || name == "." || name == "..";
}

void InputGenerator(ShellState& state) {
  if (IsUnset(state.cdrv.project_dir)) {
    Warning(state, "Please select Project Directory");
    return;
  }
  // An existing project sends the user to the options instead of starting the input generator over
  // it.
  if (HoldsProject(state)) {
    ShowOptions(state);
  } else {
    StartProgram(state, kDruvCommand);
  }
}

void ImportBlenk(ShellState& state) {
  int size = 0;
  state.kit.iosfileinfo(InstallPath(state, "\\vask.prj"), size);
  // A size of -1 is taken as the file being absent.
  if (size == -1) {
    Warning(state, "No BLENK projects available.");
    return;
  }
  ptprj(state);
}

void SelectProjectDir(ShellState& state) {
  // An unset directory gets a default under the drive, padded to the stored width, so the folder
  // dialog opens there.
  if (IsUnset(state.cdrv.project_dir))
    state.cdrv.project_dir = common::BlankPadded(state.cdrv.drive + "\\BLENKPROJECTS", kProjectDirLength);
  if (!ChooseFolder(state, kSelectDirTitle)) return;
  int size = 0;
  state.kit.iosfileinfo(ProjectDirTrimmed(state) + "\\vask.prj", size);
  // No vask.prj in the chosen folder means it is adopted as it stands; one there means the options
  // dialog is offered.
  if (size == -1) {
    AdoptProjectDir(state);
  } else {
    ShowOptions(state);
  }
}

void Zalp(ShellState& state) {
  if (IsUnset(state.cdrv.project_dir)) {
    Warning(state, "Please select Project Directory");
    return;
  }
  StartProgram(state, kZalpCommand);
}

void CopyProject(ShellState& state) {
  // This is saved before the folder dialog changes project_dir, so the copy below still reads from
  // the old folder.
  state.loop.previous_project_dir = state.cdrv.project_dir;
  if (!ChooseFolder(state, kCopyTitle)) return;
  if (HoldsProject(state)) {
    // The new folder is current now; the window and CURDIR.INI still name the old one.
    ShowOptions(state);
    return;
  }
  // The window and CURDIR.INI name the new folder before the copy and the program start.
  AdoptProjectDir(state);
  state.kit.IOsCopyFile(std::string(common::Trimmed(state.loop.previous_project_dir)) + "\\master.wqx",
                        ProjectDirTrimmed(state) + "\\master.wqx");
  StartProgram(state, kDruvCommand);
}

void RestoreProject(ShellState& state) {
  const std::vector<std::string> names = ListProjectDir(state, "", kRestoreCapacity);
  PutProjectDir(state, state.cdrv.project_dir);
  RewriteCurdir(state);
  const std::string dir = ProjectDirTrimmed(state);
  for (const std::string& name : names) {
    std::string lower = name;
    kit::ilowercase(lower);
    // The name is lowered first, so "MASTER.WQX" also matches and is kept.
    if (RestoreKeeps(lower)) continue;
    const std::string_view trimmed = common::Trimmed(name);
    // An all-blank listed name trims to empty and is skipped rather than deleting the directory
    // path itself.
    if (trimmed.empty() || UnsafeName(trimmed)) continue;
    // The listed spelling is used: the kit matches names without regard to case.
    state.kit.IOsDeleteFile(dir + "\\" + std::string(trimmed));
  }
  StartProgram(state, kDruvCommand);
}

void ChooseAgain(ShellState& state) {
  if (!ChooseFolder(state, kSelectDirTitle)) return;
  if (HoldsProject(state)) {
    ShowOptions(state);
    return;
  }
  AdoptProjectDir(state);
}

void Browse(ShellState& state) {
  state.kit.WindowOpenChild(state.loop.viewer_window);
  state.kit.WEditFile(ProjectDirTrimmed(state) + "\\master.wqx", kit::kEditViewOnly, kViewerFlags, kViewerFont,
                      kViewerSize);
}

void StartFromOptions(ShellState& state, std::string_view filter, std::string_view missing,
                      std::string_view command) {
  // Only emptiness matters here, so a small listing is enough.
  if (ListProjectDir(state, filter, kProjectTestCapacity).empty()) {
    Warning(state, missing);
    return;
  }
  PutProjectDir(state, state.cdrv.project_dir);
  RewriteCurdir(state);
  StartProgram(state, command);
}

}  // namespace

void StartProgram(ShellState& state, std::string_view suffix) {
  state.kit.IOsCommand(InstallPath(state, suffix));
}

std::vector<std::string> ListProjectDir(ShellState& state, std::string_view filter, int capacity) {
  // Each slot starts as 25 blanks. `count` goes in as the capacity and comes back as the number
  // found. For example, with capacity 5 and two matches, count is 2 and the vector is cut to two
  // names. A negative count gives an empty list.
  std::vector<std::string> names(static_cast<size_t>(capacity), std::string(kListedNameLength, ' '));
  int count = capacity;
  state.kit.iosdirlist(ProjectDirTrimmed(state), filter, names, count);
  names.resize(static_cast<size_t>(count < 0 ? 0 : count));
  return names;
}

bool HoldsProject(ShellState& state) {
  return !ListProjectDir(state, "*.wqx", kProjectTestCapacity).empty();
}

bool RestoreKeeps(std::string_view lower_name) {
  for (std::string_view kept : {"master.wqx", "vask.vsk", "jov.txt"})
    if (common::CompareBlankPadded(lower_name, kept) == 0) return true;
  return false;
}

void MainWindowButton(ShellState& state, int button) {
  switch (button) {
    case kCancelButton:
      ShutDown(state);
      break;
    case kMainSimulation:
      StartProgram(state, kHunexCommand);
      break;
    case kMainGrapher:
      StartProgram(state, kGrapherCommand);
      break;
    case kMainInputGenerator:
      InputGenerator(state);
      break;
    case kMainImportBlenk:
      ImportBlenk(state);
      break;
    case kMainSelectDir:
      SelectProjectDir(state);
      break;
    case kMainZalp:
      Zalp(state);
      break;
    case kMainImportVask:
      putscn(state);
      break;
    default:
      break;
  }
}

void OptionsButton(ShellState& state, int button) {
  // The options dialog is hidden and the main dialog selected again before any action, so the
  // later PutProjectDir calls write to the main window.
  state.kit.WDialogSelect(kOptionsDialog);
  state.kit.WDialogHide();
  state.kit.WDialogSelect(kMainDialog);
  switch (button) {
    case kOptCopy:
      CopyProject(state);
      break;
    case kOptRestore:
      RestoreProject(state);
      break;
    case kOptChooseAgain:
      ChooseAgain(state);
      break;
    case kOptBrowse:
      Browse(state);
      break;
    case kOptGrapher:
      StartFromOptions(state, "*.scn", "No Scenario files are available.  Please run VASK", kGrapherCommand);
      break;
    case kOptSimulation:
      StartFromOptions(state, "*.run",
                       "No Execution Supervisor files are available.  Please run the input file generator",
                       kHunexCommand);
      break;
    default:
      break;
  }
}

void CloseViewer(ShellState& state) {
  state.kit.WindowCloseChild(state.loop.viewer_window);
  // The options dialog is shown again once the viewer is closed, so the user is back where Browse
  // started.
  ShowOptions(state);
}

}  // namespace shell
