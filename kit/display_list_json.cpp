/*
 * Quotes a text by adding double quotes around it; any display list gives "[]".
 */
#include "kit/display_list_json.h"

namespace kit {

std::string JsonQuote(std::string_view text) { return "\"" + std::string(text) + "\""; }
std::string DisplayListToJson(const DisplayList&) { return "[]"; }

}  // namespace kit
