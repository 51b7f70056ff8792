// Enhanced-metafile output of a display list (driver 11): the bytes of the
// whole file, built in memory (kit/emf_file.h writes them).
#pragma once

#include <cstdint>
#include <vector>

#include "kit/draw/display_list.h"

namespace kit {

/// Size of the metafile's frame (the page) in hundredths of a millimetre.
inline constexpr int kMetafileWidthHmm = 27700;   // A4 landscape, 277 mm
inline constexpr int kMetafileHeightHmm = 19000;  // 190 mm

/// The bytes of an enhanced metafile that draws `page` on a page of the
/// frame size above; texts become real text records.
std::vector<std::uint8_t> EncodeEnhancedMetafile(const DisplayList& page);

}  // namespace kit
