// JSON text of a display list, for the headless log and for test dumps.
#pragma once

#include <string>

#include "kit/display_list.h"

namespace kit {

/// One JSON array (no line breaks) with one object per primitive, e.g.
/// [{"k":"text","x":0.5,"y":0.93,"text":"Title","h":0.04,"j":"C",...}].
/// Coordinates are written with 4 decimals, colours as "#rrggbb".
std::string DisplayListToJson(const DisplayList& list);

/// Quotes a text as a JSON string, escaping quotes, backslashes and controls.
std::string JsonQuote(std::string_view text);

}  // namespace kit
