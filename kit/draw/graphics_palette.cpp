// The kit's palette: 256 numbered colours in eight families of 32 shades,
// and a few colours by name. GRAPHICS.md shows the layout.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "kit/draw/graphics.h"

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

double Channel(std::uint32_t v);

double Luminance(std::uint32_t rgb) {
  return 0.2126 * Channel(rgb >> 16 & 0xFF) + 0.7152 * Channel(rgb >> 8 & 0xFF) +
         0.0722 * Channel(rgb & 0xFF);
}

// Relative luminance of a filled area of each family at shade 20. The
// families step apart in brightness as well as in hue, so that stacked sets
// stay apart on a grey printout too: blue darkest, then grey, red, magenta,
// green, orange, cyan, yellow.
constexpr std::array<double, 8> kFillLuminance = {0.20, 0.42, 0.80, 0.30, 0.50, 0.055, 0.15, 0.23};

std::array<std::uint32_t, 256> BuildFillPalette() {
  std::array<std::uint32_t, 256> p{};
  for (int n = 0; n < 256; ++n) {
    int family = n / 32;
    int shade = n % 32;
    // Each shade step darkens by 3.5 percent of luminance; the lightest stay
    // clear of the white page.
    double target = std::min(0.85, kFillLuminance[family] * std::pow(1.035, 20 - shade));
    double hue = kFamilyHue[family];
    auto colour = [&](double l) { return hue < 0 ? HslToRgb(0, 0, l) : HslToRgb(hue, 0.75, l); };
    double lo = 0, hi = 1;
    for (int i = 0; i < 30; ++i) {
      double mid = (lo + hi) / 2;
      (Luminance(colour(mid)) < target ? lo : hi) = mid;
    }
    p[n] = colour((lo + hi) / 2);
  }
  return p;
}

double Channel(std::uint32_t v) {
  double c = v / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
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

std::uint32_t PaletteFillRgb(int n) {
  static const std::array<std::uint32_t, 256> palette = BuildFillPalette();
  return palette[static_cast<unsigned>(n) & 0xFFu];
}

double ContrastRatio(std::uint32_t a, std::uint32_t b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

std::uint32_t ReadableTextRgb(std::uint32_t rgb, std::uint32_t background) {
  // Darkened in steps with its hue kept until it reads at a glance (4.5:1
  // with a little to spare for rounding).
  std::uint32_t out = rgb;
  for (double f = 1.0; f > 0 && ContrastRatio(out, background) < kTextContrast + 0.1; f -= 0.02) {
    auto ch = [&](int shift) { return static_cast<std::uint32_t>(std::lround((rgb >> shift & 0xFF) * f)); };
    out = ch(16) << 16 | ch(8) << 8 | ch(0);
  }
  return out;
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
