// The kit's palette: 256 numbered colours in eight families of 32 shades,
// and a few colours by name. GRAPHICS.md shows the layout.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "kit/graphics.h"

namespace kit {

namespace {

// Hue in degrees of each family of 32; a negative hue is the grey family.
constexpr std::array<double, 8> kFamilyHue = {0, 30, 60, 120, 180, 225, -1, 300};

std::uint32_t HslToRgb(double h, double s, double l) {
  auto channel = [&](double n) {
    double k = std::fmod(n + h / 30.0, 12.0);
    double a = s * std::min(l, 1 - l);
    double v = l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  return channel(0) << 16 | channel(8) << 8 | channel(4);
}

std::array<std::uint32_t, 256> BuildPalette() {
  std::array<std::uint32_t, 256> p{};
  for (int n = 0; n < 256; ++n) {
    int family = n / 32;
    int shade = n % 32;
    // Shade 0 is the full colour, still dark enough to read on white; the
    // shades darken towards 31.
    double lightness = 0.42 - 0.34 * shade / 31.0;
    double hue = kFamilyHue[family];
    p[n] = hue < 0 ? HslToRgb(0, 0, lightness) : HslToRgb(hue, 0.8, lightness);
  }
  return p;
}

struct Named {
  const char* name;
  std::uint32_t rgb;
};
constexpr Named kNamed[] = {
    {"BLACK", 0x000000},  {"WHITE", 0xFFFFFF},   {"RED", 0xFF0000},    {"GREEN", 0x00A000},
    {"BLUE", 0x0000FF},   {"YELLOW", 0xFFFF00},  {"CYAN", 0x00FFFF},   {"MAGENTA", 0xFF00FF},
    {"ORANGE", 0xFF8000}, {"BROWN", 0x8B4513},   {"PURPLE", 0x800080}, {"PINK", 0xFFC0CB},
    {"GREY", 0x808080},   {"GRAY", 0x808080},    {"DARKGREY", 0x404040},
    {"LIGHTGREY", 0xC0C0C0}, {"DARKBLUE", 0x000080}, {"DARKGREEN", 0x006400},
    {"DARKRED", 0x800000},
};

}  // namespace

std::uint32_t PaletteRgb(int n) {
  static const std::array<std::uint32_t, 256> palette = BuildPalette();
  return palette[static_cast<unsigned>(n) & 0xFFu];
}

std::int64_t NamedColourRgb(std::string_view name) {
  std::string upper;
  for (char c : name)
    if (c != ' ') upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Named& n : kNamed)
    if (upper == n.name) return n.rgb;
  return -1;
}

}  // namespace kit
