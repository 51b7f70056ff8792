// Texts read at a glance: whatever palette number or named colour selects a
// text's colour, the text drawn reaches 4.5:1 against the white page (the
// same list goes to the screen, the paper and the metafile).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kit/draw/display_list.h"
#include "kit/draw/graphics.h"

namespace kit {
namespace {

std::string Hex(std::uint32_t rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", rgb);
  return buf;
}

TEST(GrContrast, KnownRatios) {
  EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(0xFFFFFF, 0xFFFFFF), 1.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(0x767676, 0xFFFFFF), 4.54, 0.01);
  // The palette's full green, as the table columns had it: 2.4:1.
  EXPECT_LT(ContrastRatio(PaletteRgb(96), 0xFFFFFF), 3.0);
}

TEST(GrContrast, EveryTextColourReadsOnThePage) {
  std::vector<std::string> named = {"BLACK", "WHITE", "RED", "GREEN", "BLUE", "YELLOW", "CYAN",
                                    "MAGENTA", "ORANGE", "BROWN", "PURPLE", "PINK", "GREY",
                                    "DARKGREY", "LIGHTGREY", "DARKBLUE", "DARKGREEN", "DARKRED"};
  Graphics g;
  for (int n = 0; n < 256; ++n) {
    g.IGrColourN(n);
    g.igrcharout(0.5f, 0.5f, "text " + std::to_string(n));
  }
  for (const std::string& name : named) {
    g.IGrColour(name);
    g.igrcharout(0.5f, 0.5f, name);
  }
  // A table's cells take their set's second colour.
  g.ipgnewgraph1(256, 1, " ", " ", "T");
  g.ipgunits(0, 0, 1, 1);
  for (int n = 0; n < 256; ++n) {
    g.ipgstyle(n + 1, 0, 1, 0, 223, n);
    const float v = static_cast<float>(n);
    g.ipgtablereal(std::span<const float>(&v, 1), "(F5.0)");
  }
  int texts = 0;
  for (const TextPrim& t : PrimitivesOf<TextPrim>(g.screen())) {
    ++texts;
    EXPECT_GE(ContrastRatio(t.colour, 0xFFFFFF), kTextContrast) << t.text << " in " << Hex(t.colour);
  }
  EXPECT_EQ(texts, 256 + static_cast<int>(named.size()) + 256);
}

// The hue stays: a green stays green, only darker.
TEST(GrContrast, ReadableColoursKeepTheirHue) {
  const std::uint32_t green = ReadableTextRgb(PaletteRgb(96));
  EXPECT_GT(green >> 8 & 0xFF, green >> 16 & 0xFF);
  EXPECT_GT(green >> 8 & 0xFF, green & 0xFF);
  EXPECT_EQ(ReadableTextRgb(0x141414), 0x141414u);
}

}  // namespace
}  // namespace kit

namespace kit {
namespace {

// Stacked sets of the mass-balance and hydrology graphs (their palette
// numbers as the grapher passes them): every two fills differ in brightness
// by at least 1.25:1, so they stay apart in a grey printout too, and each
// key box is filled as its set's bars are.
TEST(GrFills, StackedSetsDifferInBrightnessAndTheKeyMatches) {
  const std::vector<std::vector<int>> graphs = {{223, 85, 25, 118, 180, 52, 42}, {223, 85, 25, 120}};
  for (const std::vector<int>& sets : graphs) {
    Graphics g;
    g.IGrArea(0, 0, 1, 1);
    g.IPgArea(0.1f, 0.3f, 0.9f, 0.9f);
    g.ipgnewgraph1(static_cast<int>(sets.size()), 2, "C", " ", "H");
    g.ipgunits(1, 0, 2, 10);
    for (size_t i = 0; i < sets.size(); ++i) g.ipgstyle(static_cast<int>(i + 1), 4, 1, 0, sets[i], 96);
    g.ipgstyleoutline(223);
    std::vector<std::string> names;
    for (size_t i = 0; i < sets.size(); ++i) {
      const float v[] = {1, 1};
      g.ipghistogram(std::span<const float>(v, 2));
      names.push_back("set " + std::to_string(i + 1));
    }
    g.ipgkeyall(names, "X B");
    std::vector<std::uint32_t> bars, keys;
    for (const RectPrim& r : PrimitivesOf<RectPrim>(g.screen())) {
      if (r.pattern != FillPattern::kSolid) continue;
      (r.box.y1 >= 0.3 - 1e-9 ? bars : keys).push_back(r.fill_colour);
    }
    ASSERT_EQ(bars.size(), 2 * sets.size());
    ASSERT_EQ(keys.size(), sets.size());
    for (size_t i = 0; i < sets.size(); ++i) {
      EXPECT_EQ(keys[i], bars[2 * i]) << "set " << i + 1;
      for (size_t j = i + 1; j < sets.size(); ++j)
        EXPECT_GE(ContrastRatio(bars[2 * i], bars[2 * j]), 1.25)
            << sets[i] << " " << Hex(bars[2 * i]) << " against " << sets[j] << " " << Hex(bars[2 * j]);
    }
  }
}

}  // namespace
}  // namespace kit
