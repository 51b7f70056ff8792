// The grapher's main program: start-up, the event loop, the view dispatcher,
// the scenario choice and the summary-table viewer.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "PELLIX/grapher_state.h"

namespace pellix {

/// Runs the grapher on st.kit and st.units: start-up, first load, event loop.
/// Every orderly end goes through the kit's Exit(0).
[[noreturn]] void PELLIX(GrapherState& st);

/// Start-up up to the event loop; false when the program is to end quietly
/// (project directory "Unset", or no scenario file).
bool StartUp(GrapherState& st);

/// Serves events until Exit or the close of the root window.
[[noreturn]] void EventLoop(GrapherState& st);

/// Handles one event; false when the program is to end.
bool HandleEvent(GrapherState& st, int type, const std::array<int, 16>& info);

/// Draws the view intc.iview on the device intc.idevice.
void prnexp(GrapherState& st);

/// putget's `k`: read the Select Chemical radio choice into iradio (the OK
/// button), or leave iradio as it is (Cancel).
inline constexpr int kGetChoice = 2;
inline constexpr int kLeaveChoice = 1;

/// Reads the Select Chemical radio choice into iradio (k = kGetChoice);
/// any other k does nothing.
void putget(GrapherState& st, int k);

/// Scenario menu: the last listed scenario file whose name begins with
/// `code` (exact, case-sensitive) becomes scnpath; then it is loaded and
/// the current view redrawn. When no listed file begins with `code` the
/// scenario has no results: the user is told, and the data loaded and the
/// view shown stay as they are.
void ChooseScenario(GrapherState& st, std::string_view code);

/// DOS-Tables: lets the user pick a summary table file and opens it in the
/// outside text viewer. A file that does not exist, and a viewer that cannot
/// be started, are reported in a message box.
void DosTables(GrapherState& st);

/// Print (kPrinterDevice) or Export (kMetafileDevice) of the current view. A page that
/// was not printed or written is reported in a message box naming the
/// printer or the file and the reason; the window keeps its view.
void RunJob(GrapherState& st, int device);

/// The project directory without trailing blanks, "\" and `name` without
/// trailing blanks: the whole path, never cut.
std::string ProjectPath(std::string_view projdir, std::string_view name);

/// Loads scnpath; a refused scenario is reported in a message box.
bool LoadScenario(GrapherState& st);

}  // namespace pellix
