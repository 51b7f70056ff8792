// Resource identifiers of the grapher: menu 30001 and the Select Chemical
// dialog 101.
#pragma once

#include "kit/resources.h"

namespace pellix {

// Menu 30001 and its pull-downs.
inline constexpr int kMainMenu = 30001;
inline constexpr int kScenarioMenu = 40033;
inline constexpr int kGraphsMenu = 40003;
inline constexpr int kTablesMenu = 40007;

// Menu commands.
inline constexpr int kExportCommand = 40001;
inline constexpr int kExitCommand = 40002;
inline constexpr int kSelectedYearTableCommand = 40006;
inline constexpr int kMassBalanceTableCommand = 40010;
inline constexpr int kChemicalCommand = 40011;
inline constexpr int kSeasonalGraphCommand = 40013;
inline constexpr int kHydrologyTableCommand = 40017;
inline constexpr int kMassBalanceGraphCommand = 40021;
inline constexpr int kHydrologyGraphCommand = 40023;
inline constexpr int kPrintCommand = 40024;
inline constexpr int kDosTablesCommand = 40026;
inline constexpr int kScenarioR1Command = 40034;  // R1..R4 are consecutive
inline constexpr int kScenarioR2Command = 40035;
inline constexpr int kScenarioR3Command = 40036;
inline constexpr int kScenarioR4Command = 40037;

// Dialog 101, Select Chemical.
inline constexpr int kSelectChemicalDialog = 101;
inline constexpr int kOkButton = 1;
inline constexpr int kCancelButton = 2;
inline constexpr int kViewGroupBox = 1006;
inline constexpr int kParentRadio = 1007;
inline constexpr int kMetabolite1Radio = 1008;
inline constexpr int kMetabolite2Radio = 1009;

/// The grapher's menu and dialog, as the kit loads them.
kit::Resources PellixResources();

}  // namespace pellix
