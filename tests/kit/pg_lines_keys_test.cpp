// Line plots, straight joins in plot units, keys, texts under the x
// positions and the plot border.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/draw/graphics.h"
#include "tests/kit/gr_test_util.h"

namespace kit {
namespace {

using test::BoxNear;
using test::PointNear;
using test::Texts;

class PgLinesKeys : public ::testing::Test {
 protected:
  PgLinesKeys() {
    g.IGrArea(0, 0, 1, 1);
    g.IPgArea(0.2f, 0.2f, 0.8f, 0.8f);
  }
  Graphics g;
};

TEST_F(PgLinesKeys, LinePlotRunsThroughTheDaysOfTheRange) {
  // Days 100 to 102 on x from 100 to 102: point j at day 99 + j.
  g.ipgnewplot1(4, 1, 3, 0, 0);
  g.ipgunits(100, 0, 102, 10);
  g.ipgstyle(1, 1, 1, 0, 223, 223);
  const float load[] = {0, 5, 10};
  g.ipglineplot(load);
  auto lines = PrimitivesOf<PolylinePrim>(g.screen());
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].points.size(), 3u);
  EXPECT_TRUE(PointNear(lines[0].points[0], {0.2, 0.2}));
  EXPECT_TRUE(PointNear(lines[0].points[1], {0.5, 0.5}));
  EXPECT_TRUE(PointNear(lines[0].points[2], {0.8, 0.8}));
  EXPECT_EQ(lines[0].colour, PaletteRgb(223));
}

TEST_F(PgLinesKeys, MarkerFrequencyBeyondThePointsDrawsNoMarkers) {
  g.ipgnewplot1(4, 1, 3, 0, 0);
  g.ipgunits(1, 0, 3, 1);
  g.ipgmarkerfrequency(2000, 2000);
  const float v[] = {0, 1, 0};
  g.ipglineplot(v);
  EXPECT_TRUE(PrimitivesOf<LinePrim>(g.screen()).empty());
  g.ipgmarkerfrequency(1, 1);
  g.ipgnewplot1(4, 1, 3, 0, 0);
  g.ipglineplot(v);
  EXPECT_EQ(PrimitivesOf<LinePrim>(g.screen()).size(), 6u);  // a cross per point
}

TEST_F(PgLinesKeys, JoinDrawsInPlotUnitsInTheCurrentColour) {
  // A red day bar over the full height of a line plot.
  g.ipgnewplot1(4, 1, 181, 0, 0);
  g.ipgunits(100, 0, 280, 2.2f);
  g.IGrColour("RED");
  g.ipgjoin2(190, 0, 190, 2.2f);
  auto lines = PrimitivesOf<LinePrim>(g.screen());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(PointNear(lines[0].from, {0.2 + 0.6 * 90 / 180, 0.2}, 1e-6));
  EXPECT_TRUE(PointNear(lines[0].to, {0.2 + 0.6 * 90 / 180, 0.8}, 1e-6));
  EXPECT_EQ(lines[0].colour, 0xFF0000u);
}

TEST_F(PgLinesKeys, KeyOfAllSetsAcrossBelowThePlot) {
  g.ipgnewgraph1(3, 20, "C", "    V F ", "H");
  g.ipgstyle(1, 4, 1, 0, 223, 96);
  g.ipgstyle(2, 4, 1, 0, 85, 128);
  g.ipgstyle(3, 4, 1, 0, 25, 160);
  g.ipgxkeypos(0.5f);
  std::vector<std::string> names = {"Leachate     ", "ET           ", "Runoff       "};
  g.ipgkeyall(names, "X B");
  EXPECT_EQ(Texts(g.screen()), (std::vector<std::string>{"Leachate", "ET", "Runoff"}));
  auto boxes = PrimitivesOf<RectPrim>(g.screen());
  ASSERT_EQ(boxes.size(), 3u);
  // Three slots of 0.32 over the area's width less 0.02 each side, each
  // entry 0.05 of its slot in; half way down the 0.2 margin below the plot.
  EXPECT_NEAR(boxes[0].box.x1, 0.02 + 0.016, 1e-6);
  EXPECT_NEAR(boxes[1].box.x1, 0.34 + 0.016, 1e-6);
  EXPECT_NEAR((boxes[2].box.y1 + boxes[2].box.y2) / 2, 0.1, 1e-6);
  EXPECT_EQ(boxes[1].fill_colour, PaletteFillRgb(85));
  auto texts = PrimitivesOf<TextPrim>(g.screen());
  EXPECT_GT(texts[0].at.x, boxes[0].box.x2);
  EXPECT_EQ(texts[0].justify, 'L');
}

TEST_F(PgLinesKeys, KeyNamesTooLongForTheirSlotsShrinkAlike) {
  g.IGrArea(0.1f, 0.075f, 0.9f, 0.925f);
  g.ipgnewgraph1(7, 20, "C", "    V F ", "H");
  std::vector<std::string> names = {"Decayed    ", "Uptake     ", "Leached    ", "Remaining  ",
                                    "Runoff     ", "Erosion    ", "Volitilized"};
  g.ipgkeyall(names, "X B");
  auto texts = PrimitivesOf<TextPrim>(g.screen());
  ASSERT_EQ(texts.size(), 7u);
  EXPECT_LT(texts[0].height, kStandardCharHeight);
  for (const TextPrim& t : texts) EXPECT_DOUBLE_EQ(t.height, texts[0].height);
  // Each name ends before the next entry's box begins (0.96 / 7 apart).
  auto boxes = PrimitivesOf<RectPrim>(g.screen());
  for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
    // At 0.6 of the height per character, about what a sans face needs.
    double width = static_cast<double>(texts[i].text.size()) * 0.6 * texts[i].height / 1.4;
    EXPECT_LT(texts[i].at.x + width, boxes[i + 1].box.x1) << texts[i].text;
  }
}

TEST_F(PgLinesKeys, SingleKeyEntryAtAGraphicsPosition) {
  g.IGrArea(0.1f, 0.075f, 0.9f, 0.925f);
  g.ipgstyle(2, 4, 3, 0, 191, 191);
  g.ipgkeysingle(2, 0.4f, 0.065f, "Metabolite 1");
  auto boxes = PrimitivesOf<RectPrim>(g.screen());
  ASSERT_EQ(boxes.size(), 1u);
  // Left edge at x 0.1 + 0.4 * 0.8, centred on y 0.075 + 0.065 * 0.85.
  EXPECT_NEAR(boxes[0].box.x1, 0.42, 1e-6);
  EXPECT_NEAR((boxes[0].box.y1 + boxes[0].box.y2) / 2, 0.13025, 1e-6);
  EXPECT_EQ(boxes[0].fill_colour, PaletteFillRgb(191));
  EXPECT_EQ(Texts(g.screen()), std::vector<std::string>{"Metabolite 1"});
}

TEST_F(PgLinesKeys, TextsUnderTheXPositions) {
  g.ipgnewgraph1(2, 3, " ", " ", "H");
  g.ipgunits(1, 0, 3, 1);
  std::vector<std::string> codes = {"A   ", "B   ", "C   ", "D   "};
  g.ipgxtext(codes, 3, 4);
  auto texts = PrimitivesOf<TextPrim>(g.screen());
  ASSERT_EQ(texts.size(), 3u);  // only n of them
  EXPECT_EQ(texts[2].text, "C");
  EXPECT_NEAR(texts[0].at.x, 0.3, 1e-6);  // slot 1 of 3 over 0.6
  EXPECT_NEAR(texts[2].at.x, 0.7, 1e-6);
  EXPECT_LT(texts[0].at.y, 0.2);
}

TEST_F(PgLinesKeys, BorderAroundThePlotArea) {
  g.IGrColourN(223);
  g.ipgborder();
  auto rects = PrimitivesOf<RectPrim>(g.screen());
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_TRUE(BoxNear(rects[0].box, {0.2, 0.2, 0.8, 0.8}));
  EXPECT_EQ(rects[0].colour, PaletteRgb(223));
  EXPECT_EQ(rects[0].pattern, FillPattern::kHollow);
}

}  // namespace
}  // namespace kit
