// Bar graphs: stacked, single, side by side, hanging and on log axes.
//
// Layout rule: n values stand in n slots of one value step each, the slot of
// value i centred on its x (x from + (i - 1) steps), so the drawn x range
// reaches half a step beyond the first and last value; a bar fills 0.8 of
// its slot (side by side: the group fills 0.8, each bar its share).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kit/draw/graphics.h"
#include "tests/kit/gr_test_util.h"

namespace kit {
namespace {

using test::BoxNear;

// Whole page as graphics area and plot area (0.1, 0.2) to (0.9, 0.8).
class PgHistogram : public ::testing::Test {
 protected:
  PgHistogram() {
    g.IGrArea(0, 0, 1, 1);
    g.IPgArea(0.1f, 0.2f, 0.9f, 0.8f);
  }
  std::vector<RectPrim> Bars() { return PrimitivesOf<RectPrim>(g.screen()); }
  Graphics g;
};

TEST_F(PgHistogram, StackedSetsPileFromTheAxisSetOneAtTheFoot) {
  g.ipgnewgraph1(2, 4, "C", "    V F ", "H");
  g.ipgstyle(1, 4, 1, 0, 96, 223);
  g.ipgstyle(2, 4, 1, 0, 128, 223);
  g.ipgstyleoutline(223);
  g.ipgunits(1, 0, 4, 10);
  const float set1[] = {1, 2, 0, 4};
  const float set2[] = {3, 1, 5, 2};
  g.ipghistogram(set1);
  g.ipghistogram(set2);
  // x: 4 slots over 0.8 -> 0.2 each; bar i from 0.1 + 0.2(i-1) + 0.02, 0.16 wide.
  // y: 0 to 10 over 0.6 -> 0.06 per unit from 0.2.
  auto bars = Bars();
  ASSERT_EQ(bars.size(), 7u);  // set 1's zero value draws no bar
  EXPECT_TRUE(BoxNear(bars[0].box, {0.12, 0.2, 0.28, 0.26}));
  EXPECT_TRUE(BoxNear(bars[1].box, {0.32, 0.2, 0.48, 0.32}));
  EXPECT_TRUE(BoxNear(bars[2].box, {0.72, 0.2, 0.88, 0.44}));
  EXPECT_TRUE(BoxNear(bars[3].box, {0.12, 0.26, 0.28, 0.44}));  // on top of 1
  EXPECT_TRUE(BoxNear(bars[4].box, {0.32, 0.32, 0.48, 0.38}));  // on top of 2
  EXPECT_TRUE(BoxNear(bars[5].box, {0.52, 0.2, 0.68, 0.5}));    // nothing below
  EXPECT_TRUE(BoxNear(bars[6].box, {0.72, 0.44, 0.88, 0.56}));  // on top of 4
  EXPECT_EQ(bars[0].fill_colour, PaletteFillRgb(96));
  EXPECT_EQ(bars[3].fill_colour, PaletteFillRgb(128));
  EXPECT_EQ(bars[0].pattern, FillPattern::kSolid);
  EXPECT_TRUE(bars[0].outline);
  EXPECT_EQ(bars[0].colour, PaletteRgb(223));
}

TEST_F(PgHistogram, PeriodBarsOnTheirOwnXRange) {
  // Twenty values on x from 75 to 94: bar k stands at x = 74 + k.
  g.ipgnewgraph1(1, 20, "C", "    V F ", "H");
  g.ipgunits(75, 0, 94, 20);
  std::vector<float> v(20, 10);
  g.ipghistogram(v);
  auto bars = Bars();
  ASSERT_EQ(bars.size(), 20u);
  // 20 slots over 0.8 -> 0.04 each; bar 1 from 0.1 + 0.004, 0.032 wide.
  EXPECT_TRUE(BoxNear(bars[0].box, {0.104, 0.2, 0.136, 0.5}));
  EXPECT_TRUE(BoxNear(bars[19].box, {0.864, 0.2, 0.896, 0.5}));
}

TEST_F(PgHistogram, SetsOfAPlainGraphStandSideBySide) {
  g.ipgnewgraph1(2, 2, " ", " ", "H");
  g.ipgunits(1, 0, 2, 10);
  const float a[] = {5, 10};
  const float b[] = {10, 5};
  g.ipghistogram(a);
  g.ipghistogram(b);
  // 2 slots of 0.4; group 0.32 wide centred, each bar 0.16.
  auto bars = Bars();
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_TRUE(BoxNear(bars[0].box, {0.14, 0.2, 0.30, 0.5}));
  EXPECT_TRUE(BoxNear(bars[1].box, {0.54, 0.2, 0.70, 0.8}));
  EXPECT_TRUE(BoxNear(bars[2].box, {0.30, 0.2, 0.46, 0.8}));
  EXPECT_TRUE(BoxNear(bars[3].box, {0.70, 0.2, 0.86, 0.5}));
}

TEST_F(PgHistogram, ReversedYUnitsHangTheBarsFromTheTop) {
  // Units y from T = 20 at the bottom to 0 at the top, 31 day bars.
  g.IPgArea(0.1f, 0.1f, 0.5f, 0.5f);
  g.ipgnewplot1(1, 1, 31, 2, 1);
  g.ipgunits(1, 20, 31, 0);
  std::vector<float> v(31, 0);
  v[0] = 5;
  v[30] = 20;
  g.ipghistogram(v);
  auto bars = Bars();
  ASSERT_EQ(bars.size(), 2u);
  // 31 slots over 0.4; y: unit u at 0.5 - 0.4 u / 20.
  double slot = 0.4 / 31;
  EXPECT_TRUE(BoxNear(bars[0].box, {0.1 + 0.1 * slot, 0.4, 0.1 + 0.9 * slot, 0.5}));
  EXPECT_TRUE(BoxNear(bars[1].box, {0.5 - 0.9 * slot, 0.1, 0.5 - 0.1 * slot, 0.5}));
}

TEST_F(PgHistogram, StandingAndHangingGroupsShareThePanel) {
  g.IPgArea(0.1f, 0.1f, 0.5f, 0.5f);
  g.ipgnewplot1(1, 1, 31, 2, 1);
  g.ipgunits(1, 0, 31, 30);
  std::vector<float> standing(31, 15);
  g.ipghistogram(standing);
  g.ipgnewplot1(1, 1, 31, 2, 1);
  g.ipgunits(1, 25, 31, 0);
  std::vector<float> hanging(31, 10);
  g.ipghistogram(hanging);
  auto bars = Bars();
  ASSERT_EQ(bars.size(), 62u);
  // Standing 15 of 30: half the panel from the bottom. Hanging 10 of 25:
  // 0.4 of the panel from the top. They do not meet.
  EXPECT_NEAR(bars[0].box.y1, 0.1, 1e-6);
  EXPECT_NEAR(bars[0].box.y2, 0.3, 1e-6);
  EXPECT_NEAR(bars[31].box.y2, 0.5, 1e-6);
  EXPECT_NEAR(bars[31].box.y1, 0.34, 1e-6);
}

TEST_F(PgHistogram, LogAxisBarsRiseFromTheFoot) {
  g.ipgscaling("LIN", "LOG");
  g.ipgnewgraph1(1, 3, " ", " ", "H");
  g.ipgunits(1, 1e-6f, 3, 10);
  // Seven decades over 0.6: each decade 0.6 / 7 high.
  const float v[] = {1e-3f, 1e-6f, 10};
  g.ipghistogram(v);
  auto bars = Bars();
  ASSERT_EQ(bars.size(), 2u);  // the value at the foot has no height
  double decade = 0.6 / 7;
  EXPECT_NEAR(bars[0].box.y1, 0.2, 1e-6);
  EXPECT_NEAR(bars[0].box.y2, 0.2 + 3 * decade, 1e-6);
  EXPECT_NEAR(bars[1].box.y2, 0.8, 1e-6);
  g.ipgscaling("LIN", "LIN");
}

TEST_F(PgHistogram, LogAxisFromZeroReachesSevenDecadesBelowTheTop) {
  g.ipgscaling("LIN", "LOG");
  g.ipgnewgraph1(1, 1, " ", " ", "H");
  g.ipgunits(1, 0, 1, 100);  // x bounds equal: 0 to 1
  const float v[] = {1};
  g.ipghistogram(v);
  // Axis from 1E-5 to 100: the value 1 stands 5 of 7 decades high.
  auto bars = Bars();
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_NEAR(bars[0].box.y2, 0.2 + 0.6 * 5 / 7, 1e-6);
}

TEST_F(PgHistogram, EqualUnitBoundsBecomeZeroToOne) {
  g.ipgnewgraph1(1, 20, " ", " ", "H");
  g.ipgunits(1, 0, 20, 0);  // every value zero: y from 0 to 0
  EXPECT_EQ(g.error(), GraphicsError::kBadUnits);
  float gx = 0, gy = 0;
  g.ipgunitstogrunits(1, 1, gx, gy);
  EXPECT_NEAR(gy, 0.8, 1e-6);  // y 1 is the top of the plot
  std::vector<float> zeros(20, 0);
  g.ipghistogram(zeros);
  EXPECT_TRUE(Bars().empty());
}

TEST_F(PgHistogram, BarsBeyondTheTopAreClippedToTheGraphicsArea) {
  g.IGrArea(0.1f, 0.1f, 0.9f, 0.9f);
  g.IPgArea(0, 0, 1, 0.5f);
  g.ipgcliprectangle("G");
  g.ipgnewgraph1(1, 1, " ", " ", "H");
  g.ipgunits(0, 0, 1, 1);
  const float v[] = {3};
  g.ipghistogram(v);
  RectPrim bar = Bars().at(0);
  EXPECT_GT(bar.box.y2, 0.9);  // the bar itself runs past the area
  EXPECT_TRUE(BoxNear(bar.clip, {0.1, 0.1, 0.9, 0.9}, 1e-6));
  g.ipgcliprectangle("P");
  g.ipgnewgraph1(1, 1, " ", " ", "H");
  g.ipghistogram(v);
  EXPECT_TRUE(BoxNear(Bars().at(1).clip, {0.1, 0.1, 0.9, 0.5}, 1e-6));
}

TEST_F(PgHistogram, InfiniteAndUndefinedValues) {
  g.ipgnewgraph1(1, 3, " ", " ", "H");
  g.ipgunits(1, 0, 3, 10);
  const float v[] = {std::numeric_limits<float>::infinity(), std::nanf(""), 5};
  g.ipghistogram(v);
  auto bars = Bars();
  ASSERT_EQ(bars.size(), 2u);  // the undefined value draws no bar
  EXPECT_EQ(bars[0].box.y2, 100);  // far off the page, still a number
  g.ipgjoin2(1, std::nanf(""), 2, 3);
  EXPECT_TRUE(PrimitivesOf<LinePrim>(g.screen()).empty());
}

TEST_F(PgHistogram, HollowStyleDrawsOutlinesInTheFirstColour) {
  g.ipgnewgraph1(1, 1, " ", " ", "H");
  g.ipgstyle(1, 0, 4, 0, 191, 191);
  g.ipgunits(0, 0, 1, 1);
  const float v[] = {0.5f};
  g.ipghistogram(v);
  RectPrim bar = Bars().at(0);
  EXPECT_EQ(bar.pattern, FillPattern::kHollow);
  EXPECT_EQ(bar.colour, PaletteRgb(191));
}

TEST_F(PgHistogram, UnitsToGraphicsUnitsOfABarGraph) {
  g.IGrArea(0.1f, 0.075f, 0.9f, 0.925f);
  g.IPgArea(0.13f, 0.25f, 0.88f, 0.8f);
  g.ipgnewgraph1(1, 20, " ", " ", "H");
  g.ipgunits(1, 0, 20, 5);
  float gx = 0, gy = 0;
  // Value 1's centre: half a slot (0.75 / 20 / 2) right of the plot's left.
  g.ipgunitstogrunits(1, 5, gx, gy);
  EXPECT_NEAR(gx, 0.13 + 0.75 / 40, 1e-6);
  EXPECT_NEAR(gy, 0.8, 1e-6);
}

TEST(PgMax, LargestOfTheFirstNValues) {
  const float v[] = {1, 7, 3, 9};
  EXPECT_EQ(Graphics::irealmax1(v, 3), 7);
  EXPECT_EQ(Graphics::irealmax1(v, 4), 9);
  EXPECT_EQ(Graphics::irealmax1(v, 0), 0);
  EXPECT_EQ(Graphics::irealmax1(std::span<const float>(v), 10), 9);  // never past the span
  const float neg[] = {-3, -1, -2};
  EXPECT_EQ(Graphics::irealmax1(neg, 3), -1);
  const float nan_first[] = {std::nanf(""), 2, 1};
  EXPECT_EQ(Graphics::irealmax1(nan_first, 3), 2);
}

}  // namespace
}  // namespace kit
