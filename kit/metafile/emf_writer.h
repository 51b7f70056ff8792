// Enhanced-metafile output of a display list (driver 11).
//
// The writer builds the whole file in memory, then writes it in one go, so a
// failed write never leaves half a page behind under the chosen name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/status.h"
#include "kit/display_list.h"

namespace kit {

/// Size of the metafile's frame (the page) in hundredths of a millimetre.
inline constexpr int kMetafileWidthHmm = 27700;   // A4 landscape, 277 mm
inline constexpr int kMetafileHeightHmm = 19000;  // 190 mm

/// The bytes of an enhanced metafile that draws `page` on a page of the
/// frame size above; texts become real text records.
std::vector<std::uint8_t> EncodeEnhancedMetafile(const DisplayList& page);

/// Writes the metafile of `page` to the host file `path`, whole or not at
/// all (os::ReplaceFile). A failure gives the reason in plain words.
common::Status WriteEnhancedMetafile(const std::string& path, const DisplayList& page);

}  // namespace kit
