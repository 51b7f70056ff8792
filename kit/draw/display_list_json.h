// JSON text of a display list, for the headless log and for test dumps.
#pragma once

#include <string>

#include "kit/draw/display_list.h"

namespace kit {

/// One JSON array (no line breaks) with one object per primitive, e.g.
/// [{"k":"text","at":[0.5,0.93],"text":"Title","h":0.04,"j":"C",...}]; kinds
/// "clear", "line", "polyline", "rect" and "text".
/// Coordinates are written with at most 4 decimals, colours as "#rrggbb",
/// the clip only when it is not the whole page, bytes above 127 as \u00xx.
std::string DisplayListToJson(const DisplayList& list);

/// Quotes a text as a JSON string, escaping quotes, backslashes and controls.
std::string JsonQuote(std::string_view text);

}  // namespace kit
