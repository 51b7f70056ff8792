// Plain graphics: areas, texts, lines, rectangles, colours and clearing.
#include <gtest/gtest.h>

#include "kit/draw/graphics.h"
#include "tests/kit/gr_test_util.h"

namespace kit {
namespace {

using test::BoxNear;
using test::PointNear;

TEST(GrDrawing, TextPositionIsAFractionOfTheGraphicsArea) {
  Graphics g;
  g.IGrArea(0.025f, 0, 0.975f, 0.99f);
  g.igrcharout(0.5f, 0.055f, "V 1.0");
  auto texts = PrimitivesOf<TextPrim>(g.screen());
  ASSERT_EQ(texts.size(), 1u);
  // x: 0.025 + 0.5 * 0.95; y: 0 + 0.055 * 0.99.
  EXPECT_TRUE(PointNear(texts[0].at, {0.5, 0.05445}, 1e-6));
  EXPECT_TRUE(BoxNear(texts[0].clip, {0.025, 0, 0.975, 0.99}, 1e-6));
}

TEST(GrDrawing, TextSettingsReachThePrimitive) {
  Graphics g;
  g.IGrColourN(223);
  g.igrcharjustify("C");
  g.igrcharsize(1.2f, 1);
  g.igrcharrotate(90);
  g.igrcharspacing("F");
  g.igrcharout(0.5f, 0.5f, "Mass (g/ha)");
  TextPrim t = PrimitivesOf<TextPrim>(g.screen()).at(0);
  EXPECT_EQ(t.justify, 'C');
  EXPECT_DOUBLE_EQ(t.height, kStandardCharHeight * 1.0);
  EXPECT_NEAR(t.stretch, 1.2, 1e-6);  // width factor over height factor
  EXPECT_DOUBLE_EQ(t.rotation, 90);
  EXPECT_TRUE(t.fixed_pitch);
  EXPECT_EQ(t.family, "mono");
  EXPECT_EQ(t.colour, PaletteRgb(223));
}

TEST(GrDrawing, TrailingBlanksOfATextDrawNothing) {
  Graphics g;
  g.igrcharout(0.5f, 0.1f, "VASK 2.1  " + std::string(46, ' '));
  EXPECT_EQ(test::Texts(g.screen()), std::vector<std::string>{"VASK 2.1"});
}

TEST(GrDrawing, InitialJustificationIsCentred) {
  Graphics g;
  g.igrcharout(0.5f, 0.5f, "first");
  EXPECT_EQ(PrimitivesOf<TextPrim>(g.screen()).at(0).justify, 'C');
}

TEST(GrDrawing, CharacterSizeScalesTheStandardHeight) {
  struct Case {
    const char* name;
    float w, h;
    double height, stretch;
  } cases[] = {
      {"standard", 1, 1, kStandardCharHeight, 1},
      {"version line", 0.65f, 0.65f, 0.65 * kStandardCharHeight, 1},
      {"wide title", 1.2f, 1, kStandardCharHeight, 1.2},
      {"table values", 0.65f, 0.6f, 0.6 * kStandardCharHeight, 0.65 / 0.6},
  };
  for (const Case& c : cases) {
    Graphics g;
    g.igrcharsize(c.w, c.h);
    g.igrcharout(0, 0, "x");
    TextPrim t = PrimitivesOf<TextPrim>(g.screen()).at(0);
    EXPECT_NEAR(t.height, c.height, 1e-7) << c.name;
    EXPECT_NEAR(t.stretch, c.stretch, 1e-6) << c.name;
  }
}

TEST(GrDrawing, TextFontSizeFollowsTheCharacterBox) {
  Graphics g;
  g.IGrArea(0.1f, 0.075f, 0.9f, 0.925f);
  g.WGrTextFont(102, 1, 0.0163f, 0.05f);
  g.igrcharout(0.5f, 0.5f, "Seasonal");
  // 0.05 of an area 0.85 high would be 0.0425; the box is 0.0163 of an area
  // 0.8 wide, on a page 1.4 times as wide as high, for an average character
  // 0.56 of its height wide: 0.0163 * 0.8 * 1.4 / 0.56 = 0.0326 is smaller.
  EXPECT_NEAR(PrimitivesOf<TextPrim>(g.screen()).at(0).height, 0.0326, 1e-6);
  g.WGrTextFont(102, 1, 0.5f, 0.02f);  // a wide box: the height decides
  g.igrcharout(0.5f, 0.5f, "tall");
  EXPECT_NEAR(PrimitivesOf<TextPrim>(g.screen()).at(1).height, 0.017, 1e-6);
  g.igrcharsize(1, 1);
  g.igrcharout(0.5f, 0.5f, "again");
  EXPECT_NEAR(PrimitivesOf<TextPrim>(g.screen()).at(2).height, kStandardCharHeight, 1e-9);
}

TEST(GrDrawing, LinesRunFromTheCurrentPoint) {
  Graphics g;
  g.IGrArea(0, 0, 0.5f, 0.5f);
  g.igrmoveto(0.2f, 0.2f);
  g.igrlineto(0.2f, 0.8f);
  g.igrlineto(0.4f, 0.8f);
  auto lines = PrimitivesOf<LinePrim>(g.screen());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(PointNear(lines[0].from, {0.1, 0.1}));
  EXPECT_TRUE(PointNear(lines[0].to, {0.1, 0.4}));
  EXPECT_TRUE(PointNear(lines[1].from, {0.1, 0.4}));
  EXPECT_TRUE(PointNear(lines[1].to, {0.2, 0.4}));
}

TEST(GrDrawing, RectangleTakesTheFillPatternInForce) {
  Graphics g;
  g.IGrColourN(223);
  g.IGrRectangle(0.3f, 0.4f, 0.1f, 0.2f);  // corners in any order
  g.igrfillpattern(1, 1, 0);
  g.IGrRectangle(0.1f, 0.1f, 0.2f, 0.2f);
  g.igrfillpattern(0, 0, 0);
  g.IGrRectangle(0.1f, 0.1f, 0.2f, 0.2f);
  auto rects = PrimitivesOf<RectPrim>(g.screen());
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_TRUE(BoxNear(rects[0].box, {0.1, 0.2, 0.3, 0.4}));
  EXPECT_EQ(rects[0].pattern, FillPattern::kHollow);  // the initial style
  EXPECT_EQ(rects[1].pattern, FillPattern::kSolid);
  EXPECT_EQ(rects[1].fill_colour, PaletteRgb(223));
  EXPECT_EQ(rects[2].pattern, FillPattern::kHollow);
  EXPECT_TRUE(rects[2].outline);
}

TEST(GrDrawing, BorderFollowsTheAreaEdges) {
  Graphics g;
  g.IGrArea(0.1f, 0.075f, 0.9f, 0.925f);
  g.igrborder();
  auto rects = PrimitivesOf<RectPrim>(g.screen());
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_TRUE(BoxNear(rects[0].box, {0.1, 0.075, 0.9, 0.925}, 1e-6));
}

TEST(GrDrawing, ClearingAnAreaForgetsWhatLayWhollyInIt) {
  Graphics g;
  g.IGrArea(0, 0, 1, 1);
  g.igrcharout(0.5f, 0.98f, "outside the inner area");
  g.IGrArea(0.1f, 0.1f, 0.9f, 0.9f);
  g.igrcharout(0.5f, 0.5f, "old page");
  g.igrborder();
  g.igrareaclear();
  g.igrcharout(0.5f, 0.5f, "new page");
  // The first text's clip is the whole page, so it may show outside the
  // cleared area and stays; the old page's text and border are gone.
  EXPECT_EQ(test::Texts(g.screen()),
            (std::vector<std::string>{"outside the inner area", "new page"}));
  EXPECT_TRUE(PrimitivesOf<RectPrim>(g.screen()).empty());
  EXPECT_EQ(PrimitivesOf<ClearPrim>(g.screen()).size(), 1u);
}

TEST(GrDrawing, RedrawingAPageKeepsTheListTheSameSize) {
  Graphics g;
  auto draw = [&] {
    g.IGrArea(0.025f, 0, 0.975f, 0.99f);
    g.igrareaclear();
    g.igrcharout(0.5f, 0.055f, "version");
    g.IGrArea(0.1f, 0.075f, 0.9f, 0.925f);
    g.igrareaclear();
    g.igrborder();
  };
  draw();
  std::size_t once = g.screen().size();
  for (int i = 0; i < 5; ++i) draw();
  EXPECT_EQ(g.screen().size(), once);
}

TEST(GrDrawing, PaletteAndNamedColours) {
  // Every number names a colour; numbers wrap into 0 to 255.
  EXPECT_EQ(PaletteRgb(256 + 223), PaletteRgb(223));
  // The page colour 223 is dark enough for text on white.
  std::uint32_t c = PaletteRgb(223);
  EXPECT_LT(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF), 3 * 64u);
  // The data-set colours of one graph are told apart.
  EXPECT_NE(PaletteRgb(32), PaletteRgb(132));
  EXPECT_NE(PaletteRgb(96), PaletteRgb(128));
  EXPECT_EQ(NamedColourRgb("RED"), 0xFF0000);
  EXPECT_EQ(NamedColourRgb("red "), 0xFF0000);
  EXPECT_EQ(NamedColourRgb("CHARTREUSE"), -1);
}

TEST(GrDrawing, ColourByNameAndUnknownName) {
  Graphics g;
  g.IGrColour("RED");
  g.igrcharout(0, 0, "r");
  g.IGrColour("NOSUCH");  // keeps red, notes the error
  g.igrcharout(0, 0, "s");
  auto texts = PrimitivesOf<TextPrim>(g.screen());
  // Red texts are drawn in a red dark enough to read on the page.
  EXPECT_EQ(texts[0].colour, ReadableTextRgb(0xFF0000u));
  EXPECT_EQ(texts[1].colour, ReadableTextRgb(0xFF0000u));
  EXPECT_EQ(g.error(), GraphicsError::kBadArgument);
}

}  // namespace
}  // namespace kit
