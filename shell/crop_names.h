// The crops that BLENK can create: display name, folder name, the input
// generator's crop number and its crop name. Shared by the crop selection,
// the import and the MASTER.WQX writer.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace shell {

/// One row of the crop-name table.
struct CropName {
  std::string_view display;  // as BLENK writes it into VASK.VSK (30 characters padded)
  std::string_view folder;   // sub-folder of <location>\VASK (30 characters padded)
  int crop_number;           // record number in PLCROP.DAT
};

inline constexpr int kCropRows = 27;
inline constexpr int kCropNumbers = 25;
inline constexpr int kCropNameLength = 30;
inline constexpr int kDruvCropNameLength = 21;

/// The 27 rows in table order. The early and late rows of pome/stone fruit
/// share crop 13, those of vines share crop 25.
inline constexpr std::array<CropName, kCropRows> kCropNames{{
    {"Cereals, spring", "Cereals_spring", 1},
    {"Cereals, winter", "Cereals_winter", 2},
    {"Citrus", "Citrus", 3},
    {"Cotton", "Cotton", 4},
    {"Field beans", "Field_beans", 5},
    {"Grass/alfalfa", "Grass_Alfalfa", 6},
    {"Hops", "Hops", 7},
    {"Legumes", "Legumes", 8},
    {"Maize", "Maize", 9},
    {"Oil seed rape, spring", "Oil_seed_rape_spring", 10},
    {"Oil seed rape, winter", "Oil_seed_rape_winter", 11},
    {"Olives", "Olives", 12},
    {"Pome/stone fruit, early applns", "Pome_stone_fruit_early_applns", 13},
    {"Pome/stone fruit, late applns", "Pome_stone_fruit_late_applns", 13},
    {"Potatoes", "Potatoes", 14},
    {"Soybeans", "Soybeans", 15},
    {"Sugar beets", "Sugar_beets", 16},
    {"Sunflowers", "Sunflowers", 17},
    {"Tobacco", "Tobacco", 18},
    {"Vegetables, bulb", "Vegetables_bulb", 19},
    {"Vegetables, fruiting", "Vegetables_fruiting", 20},
    {"Vegetables, leafy 1st", "Vegetables_leafy_1st", 21},
    {"Vegetables, leafy 2nd", "Vegetables_leafy_2nd", 22},
    {"Vegetables, root 1st", "Vegetables_root_1st", 23},
    {"Vegetables, root 2nd", "Vegetables_root_2nd", 24},
    {"Vines, early applns", "Vines_early_applns", 25},
    {"Vines, late applns", "Vines_late_applns", 25},
}};

/// The input generator's crop names, entry n-1 for crop number n.
inline constexpr std::array<std::string_view, kCropNumbers> kDruvCropNames{{
    "Cereals, spring", "Cereals, winter", "Citrus", "Cotton", "Field beans",
    "Grass/Alfalfa", "Hops", "Legumes", "Maize", "Oil Seed Rape, spring",
    "Oil Seed Rape, winter", "Olives", "Pome/stone fruit", "Potatoes", "Soybeans",
    "Sugar beets", "Sunflowers", "Tobacco", "Vegetables, bulb", "Vegetables, fruiting",
    "Vegetables, leafy 1st", "Vegetables, leafy 2nd", "Vegetables, root 1st",
    "Vegetables, root 2nd", "Vines",
}};

/// Crop number of table row 1 to 27 (0 for any other row).
int CropNumberOfRow(int row);

/// Row (1 to 27) whose display name equals `name` as a 30-character text,
/// exactly (letter case counts); 0 when no row does.
int CropRowOfDisplayName(std::string_view name);

/// Crop number of a display name as the import reads it; 0 when it matches no row.
int CropNumberOfDisplayName(std::string_view name);

/// The 21-character input-generator crop name of crop number 1 to 25,
/// blank-padded; 21 blanks for any other number.
std::string DruvCropName(int crop_number);

/// Row (1 to 27) whose folder name, in lower case, equals `folder` in lower
/// case as a blank-padded text; 0 when none does.
int CropRowOfFolder(std::string_view folder);

/// The 30-character lower-case folder name of row 1 to 27.
std::string LowerCaseFolderName(int row);

}  // namespace shell
