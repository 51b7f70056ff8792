// Resource identifiers of the grapher: menu 30001 and the Select Chemical
// dialog 101.
#pragma once

#include "kit/resources.h"

namespace pellix {

// Menu 30001 and its pull-downs.
inline constexpr int IDR_MENU1 = 30001;
inline constexpr int ID_SCENARIO_MENU = 40033;
inline constexpr int ID_GRAPHS_MENU = 40003;
inline constexpr int ID_TABLES_MENU = 40007;

// Menu commands.
inline constexpr int ID_EXPORT = 40001;
inline constexpr int ID_EXIT = 40002;
inline constexpr int ID_TABLES_SELECTED_YEAR = 40006;
inline constexpr int ID_TABLES_MASS_BALANCE = 40010;
inline constexpr int ID_CHEMICAL = 40011;
inline constexpr int ID_GRAPHS_SEASONAL = 40013;
inline constexpr int ID_TABLES_HYDROLOGY = 40017;
inline constexpr int ID_GRAPHS_MASS_BALANCE = 40021;
inline constexpr int ID_GRAPHS_HYDROLOGY = 40023;
inline constexpr int ID_PRINT = 40024;
inline constexpr int ID_DOS_TABLES = 40026;
inline constexpr int ID_SCENARIO_R1 = 40034;  // R1..R4 are consecutive
inline constexpr int ID_SCENARIO_R2 = 40035;
inline constexpr int ID_SCENARIO_R3 = 40036;
inline constexpr int ID_SCENARIO_R4 = 40037;

// Dialog 101, Select Chemical.
inline constexpr int IDD_SELECT_CHEMICAL = 101;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_VIEW_GROUP = 1006;
inline constexpr int IDC_PARENT = 1007;
inline constexpr int IDC_METABOLITE1 = 1008;
inline constexpr int IDC_METABOLITE2 = 1009;

/// The grapher's menu and dialog, as the kit loads them.
kit::Resources PellixResources();

}  // namespace pellix
