// The shell's dialogs and pictures, and the identifiers the code uses.
#pragma once

#include "kit/resources.h"

namespace shell {

/// Dialogs.
inline constexpr int kMainDialog = 101;       // main window
inline constexpr int kOptionsDialog = 102;    // directory options
inline constexpr int kScenarioDialog = 103;   // scenario manager
inline constexpr int kScenarioRowDialog = 104;  // row template of the manager's grid
inline constexpr int kImportCaptionDialog = 105;
inline constexpr int kImportDialog = 108;     // BLENK project and crop
inline constexpr int kDriveDialog = 109;
inline constexpr int kCropDialog = 110;

/// Fields shared by several dialogs.
inline constexpr int kOkButton = 1;
inline constexpr int kCancelButton = 2;

/// Dialog 101.
inline constexpr int kMainImportBlenk = 1016;
inline constexpr int kMainSelectDir = 1004;
inline constexpr int kMainImportVask = 1015;
inline constexpr int kMainInputGenerator = 1006;
inline constexpr int kMainSimulation = 1002;
inline constexpr int kMainGrapher = 1005;
inline constexpr int kMainZalp = 1008;
inline constexpr int kMainProjectDir = 1014;

/// Dialog 102.
inline constexpr int kOptCopy = 1004;
inline constexpr int kOptRestore = 1002;
inline constexpr int kOptChooseAgain = 1005;
inline constexpr int kOptBrowse = 1006;
inline constexpr int kOptGrapher = 1008;
inline constexpr int kOptSimulation = 1009;

/// Dialog 103.
inline constexpr int kScenarioGrid = 1017;
inline constexpr int kScenarioRowField = 1020;
inline constexpr int kScenarioRecall = 1004;
inline constexpr int kScenarioMaintain = 1002;

/// Dialog 108.
inline constexpr int kProjectList = 1027;      // drop-down list of kept project names
inline constexpr int kCropList = 1026;         // drop-down list of crop folders
inline constexpr int kProjectLocation = 1014;  // read-only text field
inline constexpr int kProjectCreated = 1015;   // read-only text field
inline constexpr int kProjectIndexField = 1020;
inline constexpr int kStep3Radio = 1029;
inline constexpr int kStep4Radio = 1030;

/// Pictures.
inline constexpr int kIconSimulation = 1002;
inline constexpr int kIconGrapher = 1005;
inline constexpr int kIconInputGenerator = 1006;
inline constexpr int kIconZalp = 1008;
inline constexpr int kBitmapMain = 1010;
inline constexpr int kBitmapBanner = 1011;
inline constexpr int kBitmapOptions = 1012;

/// All of the shell's resources: dialogs 101 to 105 and 108 to 110, and the pictures.
const kit::Resources& ShellResources();

}  // namespace shell
