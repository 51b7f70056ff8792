// Start and finish of the output device of a view: the screen, the default
// printer (no dialog) or a metafile named in the save dialog.
#pragma once

#include <string>
#include <string_view>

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
inline constexpr int kMetafileDialogOptions = 33;

/// The name the save dialog starts from: the project directory without its
/// trailing blanks (at most 99 characters), "\" when there is room, blanks
/// to 99 characters; so the dialog opens in the project folder with no name.
std::string MetafileStartName(std::string_view projdir);

/// Starts the job that idevice names: 2 the default printer, 3 a metafile
/// after the save dialog titled `save_title` (cancelled: the screen).
void DeviceStart(GrapherState& st, kit::Graphics& gr, std::string_view save_title);
/// Finishes the printer or metafile job (a finish without a job does nothing).
void DeviceFinish(const GrapherState& st, kit::Graphics& gr);
/// The drawing side of the grapher's kit.
kit::Graphics& Gr(GrapherState& st);

}  // namespace pellix
