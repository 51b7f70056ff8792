#include "shell/torven.h"

#include <cfenv>

#include "common/blank_padded.h"
#include "common/install_layouts.h"
#include "common/record_file.h"
#include "shell/curdir.h"
#include "shell/import.h"
#include "shell/main_window.h"
#include "shell/project_select.h"
#include "shell/resources.h"
#include "shell/scenario_manager.h"
#include "shell/shell_state.h"

namespace shell {

namespace {

using common::Branch;
using common::InList;
using common::IoStatus;
using common::OpenMode;
using common::OutList;

/// Floating-point overflow and division by zero give Inf and NaN, never a trap.
void MaskFloatingPointExceptions() {
  std::fenv_t env;
  std::feholdexcept(&env);
}

void OpenRootWindow(ShellState& state) {
  kit::WindowSpec spec;
  spec.flags = kit::kWindowHidden;
  spec.x = 0;
  spec.y = 0;
  spec.title = " ";
  state.kit.WindowOpen(spec);
}

void LoadDialogs(ShellState& state) {
  for (int id : {kMainDialog, kOptionsDialog, kScenarioDialog, kImportCaptionDialog, kImportDialog, kCropDialog,
                 kDriveDialog})
    state.kit.WDialogLoad(id);
  state.kit.WDialogSelect(kMainDialog);
}

void ReadDrive(ShellState& state) {
  state.units.Open(kConfigUnit, "C:\\LUM\\noxt.ini", OpenMode::kMustExist);
  InList in;
  in >> state.cdrv.drive;
  state.units.Read(kConfigUnit, common::LayoutsOf<common::NoxtIniLayouts>().drive, in);
  // Every other path starts with the drive: a record that holds no drive
  // is NOXT.INI's fault, and the message names NOXT.INI.
  if (!common::IsDriveText(state.cdrv.drive)) state.units.RejectValue(kConfigUnit);
  state.units.Close(kConfigUnit);
}

/// The start project directory; STARTDIR.INI is created holding "Unset" when
/// it cannot be opened.
void ReadStartDir(ShellState& state) {
  const std::string path = InstallPath(state, "\\STARTDIR.INI");
  const IoStatus opened = state.units.Open(kConfigUnit, path, OpenMode::kMustExist, Branch::kError);
  if (opened == IoStatus::kOk) {
    InList in;
    in >> state.cdrv.project_dir;
    state.units.Read(kConfigUnit, common::LayoutsOf<common::StartdirLayouts>().directory, in);
    state.units.Close(kConfigUnit);
  }
  PutProjectDir(state, state.cdrv.project_dir);
  if (opened != IoStatus::kOk) {
    state.units.Open(kConfigUnit, path, OpenMode::kOpenOrCreate);
    state.cdrv.project_dir = common::BlankPadded(kUnset, kProjectDirLength);
    OutList out;
    out << state.cdrv.project_dir;
    state.units.Write(kConfigUnit, common::LayoutsOf<common::StartdirLayouts>().directory, out);
    state.units.Close(kConfigUnit);
    PutProjectDir(state, state.cdrv.project_dir);
  }
}

/// The version text becomes the caption. Without a readable versionnum.dat
/// the shell says so once and goes on with a blank version text.
void ReadVersion(ShellState& state) {
  const std::string path = InstallPath(state, "\\versionnum.dat");
  if (state.units.Open(kConfigUnit, path, OpenMode::kMustExist, Branch::kError) == IoStatus::kOk) {
    InList in;
    in >> state.version;
    state.units.Read(kConfigUnit, common::LayoutsOf<common::VersionnumLayouts>().version, in);
    state.units.Close(kConfigUnit);
  } else {
    state.version = std::string(kVersionLength, ' ');
    state.kit.WMessageBox(kit::kOkOnly, kit::kExclamationIcon, kit::kFirstButton,
                          "Error opening versionnum.dat file.  The version text is left blank", "Error");
  }
  state.cdrv.version = state.version;
  state.kit.WDialogTitle(state.version);
}

/// Publishes a known start directory. When CURDIR.INI cannot be created
/// either, the shell cannot tell the other programs anything: it says so once
/// and ends.
void PublishStartDir(ShellState& state) {
  if (IsUnset(state.cdrv.project_dir)) return;
  const std::string path = CurdirPath(state);
  if (state.units.Open(kCurdirUnit, path, OpenMode::kMustExist, Branch::kError) != IoStatus::kOk) {
    state.kit.WMessageBox(kit::kOkOnly, kit::kExclamationIcon, kit::kFirstButton,
                          "Error opening CURDIR.INI file.  File will be created", "Error");
    if (state.units.Open(kCurdirUnit, path, OpenMode::kOpenOrCreate, Branch::kError) != IoStatus::kOk) {
      state.kit.WMessageBox(kit::kOkOnly, kit::kExclamationIcon, kit::kFirstButton,
                            "CURDIR.INI file could not be created (" + path + ": " + state.units.last_reason() +
                                ").  NOXT will close",
                            "Error");
      state.kit.windowclose();
      state.kit.Exit(1);
    }
  }
  WriteCurdirRecords(state);
}

void SetFieldStates(ShellState& state) {
  state.kit.WDialogFieldState(kMainProjectDir, kit::kFieldReadOnly);
  state.kit.WDialogFieldState(kMainGrapher, kit::kFieldEnabled);
  // These three stay disabled for the life of the process.
  state.kit.WDialogFieldState(kMainSelectDir, kit::kFieldReadOnly);
  state.kit.WDialogFieldState(kMainZalp, kit::kFieldReadOnly);
  state.kit.WDialogFieldState(kMainImportVask, kit::kFieldReadOnly);
}

}  // namespace

void StartUp(ShellState& state) {
  MaskFloatingPointExceptions();
  state.kit.winitialise(" ");
  OpenRootWindow(state);
  LoadDialogs(state);
  ReadDrive(state);
  // A commit a killed run left half done is completed or undone before any
  // file it may touch is read; a journal that cannot be trusted is kept and
  // the user is told.
  if (const common::Status recovered = state.units.RecoverCommit(CommitJournalPath(state)); !recovered.ok())
    state.kit.WMessageBox(kit::kOkOnly, kit::kExclamationIcon, kit::kFirstButton, recovered.message(), "Error");
  ReadStartDir(state);
  ReadVersion(state);
  PublishStartDir(state);
  SetFieldStates(state);
  state.kit.WDialogShow(-1, -1, kMainSelectDir, kit::kModeless);
  state.kit.wmessageenable(kit::kFieldChanged, 1);
  state.int01.project_index = 1;
}

void Dispatch(ShellState& state, const kit::Event& event) {
  const int dialog = event.info[kit::kDialogWord];
  switch (event.type) {
    case kit::kPushButton: {
      const int button = event.info[kit::kCommandWord];
      if (dialog == kMainDialog) {
        MainWindowButton(state, button);
      } else if (dialog == kOptionsDialog) {
        OptionsButton(state, button);
      } else if (dialog == kScenarioDialog) {
        ScenarioButton(state, button);
      } else if (dialog == kImportDialog && button == kOkButton) {
        OnImportOk(state);
      }
      break;
    }
    case kit::kCloseRequest:
      CloseViewer(state);
      break;
    case kit::kFieldChanged:
      if (dialog == kImportDialog && event.info[kit::kFieldWord] == kProjectList) {
        ProjectListChanged(state, event.info[kit::kFieldWord]);
      } else if (dialog == kScenarioDialog) {
        ScenarioCellChanged(state, event.info[kit::kGridCellWord]);
      }
      break;
    default:
      break;
  }
}

void RunEventLoop(ShellState& state) {
  while (!state.loop.finished) Dispatch(state, state.kit.wmessage());
}

void ShutDown(ShellState& state) {
  state.units.Open(kCurdirUnit, CurdirPath(state), OpenMode::kMustExist);
  state.cdrv.project_dir = common::BlankPadded(kUnset, kProjectDirLength);
  OutList out;
  out << state.cdrv.project_dir;
  state.units.Write(kCurdirUnit, common::LayoutsOf<common::CurdirLayouts>().directory, out);
  state.units.Close(kCurdirUnit);
  state.kit.windowclose();
  state.loop.finished = true;
}

void torven(ShellState& state) {
  StartUp(state);
  RunEventLoop(state);
  state.kit.Exit(0);
}

}  // namespace shell
