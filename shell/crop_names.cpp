/*
 * Lookups over the crop tables. Display names match exactly as 30-character blank-padded texts,
 * while folder names match after lower-casing both sides. Rows map to crop numbers, and crop
 * numbers map to the input generator's 21-character names. Rows and numbers out of range give 0 or
 * blanks instead of indexing the tables.
 */
#include "shell/crop_names.h"

#include <cctype>

#include "common/blank_padded.h"

namespace shell {

namespace {

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  // The unsigned char cast keeps std::tolower defined for bytes above 127.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

int CropNumberOfRow(int row) {
  if (row < 1 || row > kCropRows) return 0;
  return kCropNames[row - 1].crop_number;
}

int CropRowOfDisplayName(std::string_view name) {
  const std::string padded = common::BlankPadded(name, kCropNameLength);
  for (int row = 1; row <= kCropRows; ++row) {
    // The first row whose padded display name equals the padded input wins, so "Maize" gives row
    // 9.
    if (padded == common::BlankPadded(kCropNames[row - 1].display, kCropNameLength)) return row;
  }
  return 0;
}

int CropNumberOfDisplayName(std::string_view name) {
  // A name that matches no row gives row 0, which CropNumberOfRow turns into crop 0.
  return CropNumberOfRow(CropRowOfDisplayName(name));
}

std::string DruvCropName(int crop_number) {
  if (crop_number < 1 || crop_number > kCropNumbers) return std::string(kDruvCropNameLength, ' ');
  return common::BlankPadded(kDruvCropNames[crop_number - 1], kDruvCropNameLength);
}

std::string LowerCaseFolderName(int row) {
  if (row < 1 || row > kCropRows) return std::string(kCropNameLength, ' ');
  return common::BlankPadded(AsciiLower(kCropNames[row - 1].folder), kCropNameLength);
}

int CropRowOfFolder(std::string_view folder) {
  const std::string candidate = AsciiLower(folder);
  for (int row = 1; row <= kCropRows; ++row) {
    // The first equal row wins; trailing blanks do not count.
    if (common::CompareBlankPadded(candidate, LowerCaseFolderName(row)) == 0) return row;
  }
  return 0;
}

}  // namespace shell
