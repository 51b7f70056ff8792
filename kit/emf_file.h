// A page written as an enhanced-metafile file (driver 11): the writer builds
// the whole file in memory, then puts it in place in one go, so a failed
// write never leaves half a page behind under the chosen name.
#pragma once

#include <string>

#include "common/status.h"
#include "kit/draw/display_list.h"

namespace kit {

/// Writes the metafile of `page` to the host file `path`, whole or not at
/// all (os::ReplaceFile). A failure gives the reason in plain words.
common::Status WriteEnhancedMetafile(const std::string& path, const DisplayList& page);

}  // namespace kit
