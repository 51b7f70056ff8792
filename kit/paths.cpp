#include "kit/paths.h"

namespace kit {
std::string MapWindowsPath(std::string_view path, std::string_view, std::string_view) {
  return std::string(path);
}
std::string DriveFormOf(std::string_view host, std::string_view) { return std::string(host); }
bool WildcardMatch(std::string_view, std::string_view) { return true; }
bool NameLess(std::string_view a, std::string_view b) { return a < b; }
}  // namespace kit
