// Start and finish of the output device of a view: the screen, the default
// printer (no dialog) or a metafile named in the save dialog.
#pragma once

#include <string>
#include <string_view>

#include "kit/kit.h"

namespace kit {
class Graphics;
}

namespace pellix {

struct GrapherState;

/// Save-dialog titles of the table views and of the graph views.
inline constexpr std::string_view kSaveTable = "Save a Table";
inline constexpr std::string_view kSaveGraph = "Save a Graph";
/// Filter of the metafile save dialog.
inline constexpr std::string_view kMetafileFilter = "Windows Metafile |*.WMF|";
/// Save form of the file dialog that adds the filter's extension.
inline constexpr int kMetafileDialogOptions = kit::kSaveDialog | kit::kAppendExtension;

/// Room of a path handed back by a file dialog: every path the system can
/// open fits, so the name chosen is never cut.
inline constexpr size_t kPathRoom = 4096;

/// The name the save dialog starts from: the project directory without its
/// trailing blanks and "\", blank-padded to kPathRoom; so the dialog opens
/// in the project folder with no name, and the chosen name comes back whole.
std::string MetafileStartName(std::string_view projdir);

/// Starts the job that idevice names: kPrinterDevice the default printer,
/// kMetafileDevice a metafile after the save dialog titled `save_title`. Otherwise (the screen, or the
/// dialog cancelled) the view starts on a blank window, as a job's page
/// starts blank, so nothing of the view before stays.
void DeviceStart(GrapherState& st, kit::Graphics& gr, std::string_view save_title);
/// Finishes the printer or metafile job (a finish without a job does nothing).
void DeviceFinish(const GrapherState& st, kit::Graphics& gr);
/// The drawing side of the grapher's kit.
kit::Graphics& Gr(GrapherState& st);

}  // namespace pellix
