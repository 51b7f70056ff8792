// Axes and scales: automatic and program-given ticks, option letters, log
// decades, decimal places, titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kit/draw/graphics.h"
#include "kit/draw/graphics_state.h"
#include "kit/draw/graphics_text.h"
#include "kit/draw/pg_scale.h"
#include "tests/kit/gr_test_util.h"

namespace kit {
namespace {

using test::Texts;

TEST(PgScaleHelpers, LinearTicks) {
  struct Case {
    const char* name;
    double lo, hi;
    std::vector<double> ticks;
  } cases[] = {
      {"unit range", 0, 1, {0, 0.2, 0.4, 0.6, 0.8, 1}},
      {"bar range 74.5 to 94.5", 74.5, 94.5, {75, 80, 85, 90}},
      {"hundreds", 0, 1100, {0, 200, 400, 600, 800, 1000}},
      {"small top", 0, 21.3, {0, 5, 10, 15, 20}},
      {"negative to positive", -10, 10, {-10, -5, 0, 5, 10}},
      {"empty range", 5, 5, {}},
  };
  for (const Case& c : cases) {
    std::vector<double> t = LinearTicks(c.lo, c.hi);
    ASSERT_EQ(t.size(), c.ticks.size()) << c.name;
    for (std::size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i], c.ticks[i], 1e-6) << c.name;
  }
}

TEST(PgScaleHelpers, LinearTicksWithASmallestStep) {
  // Four bar values 1 to 4: whole values only.
  EXPECT_EQ(LinearTicks(1, 4, 1), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(LinearTicks(1, 4), (std::vector<double>{1, 1.5, 2, 2.5, 3, 3.5, 4}));
}

TEST(PgScaleHelpers, DecadeTicks) {
  EXPECT_EQ(DecadeTicks(1e-6, 10).size(), 8u);
  EXPECT_EQ(DecadeTicks(2e-6, 9).size(), 6u);  // 1E-05 to 1
  EXPECT_NEAR(DecadeTicks(2e-6, 9).front(), 1e-5, 1e-18);
  EXPECT_TRUE(DecadeTicks(0, 10).empty());
}

TEST(PgScaleHelpers, NumbersAndDecimals) {
  EXPECT_EQ(AutoDecimals({0, 200, 400}), 0);
  EXPECT_EQ(AutoDecimals({0, 0.2, 0.4}), 1);
  EXPECT_EQ(AutoDecimals({0, 4.26, 8.52}), 2);
  // Single-precision noise does not ask for more places: 0.2 of 5.999962.
  EXPECT_EQ(AutoDecimals({0, 1.199993, 2.399985, 5.999962}), 1);
  EXPECT_EQ(AutoDecimals({0, 0.039992, 0.19996}), 2);  // 0.04 and 0.20
  // Small loads: enough places to tell 0.00005 steps apart, never "0.0000"
  // on every tick; a scale without height is one tick; ticks finer than ten
  // places are written in exponent form.
  EXPECT_EQ(AutoDecimals({0, 5e-5, 1e-4, 1.5e-4, 2e-4}), 5);
  EXPECT_EQ(AutoDecimals({0, 1e-4, 2e-4, 3e-4, 4e-4}), 4);
  EXPECT_EQ(AutoDecimals({0, 0, 0, 0}), 0);
  EXPECT_EQ(AutoDecimals({0, 2e-12, 4e-12}), -1);
  EXPECT_EQ(ScaleNumber(2e-12, -1), "2E-12");
  EXPECT_EQ(ScaleNumber(0, -1), "0");
  EXPECT_EQ(ScaleNumber(4.26, 2), "4.26");
  EXPECT_EQ(ScaleNumber(-0.0001, 2), "0.00");
  EXPECT_EQ(ScaleNumber(1100, 0), "1100");
  EXPECT_EQ(DecadeNumber(1e-3), "0.001");
  EXPECT_EQ(DecadeNumber(1e4), "10000");
  EXPECT_EQ(DecadeNumber(1e-7), "1E-07");
  EXPECT_EQ(DecadeNumber(1e5), "1E+05");
}

// Whole page as area, plot (0.2, 0.2) to (0.8, 0.8): 0.6 each way.
class PgScale : public ::testing::Test {
 protected:
  PgScale() {
    g.IGrArea(0, 0, 1, 1);
    g.IPgArea(0.2f, 0.2f, 0.8f, 0.8f);
  }
  std::vector<LinePrim> Lines() { return PrimitivesOf<LinePrim>(g.screen()); }
  Graphics g;
};

TEST_F(PgScale, LogAxisShowsItsDecades) {
  g.ipgscaling("LIN", "LOG");
  g.ipgnewgraph1(1, 3, " ", " ", "H");
  g.ipgunits(1, 1e-6f, 3, 10);
  g.ipgyscaleleft("NT");
  // Eight decades from 1E-06 to 10, 0.6 / 7 apart from the plot's foot.
  EXPECT_EQ(Texts(g.screen()), (std::vector<std::string>{"1E-06", "1E-05", "1E-04", "0.001",
                                                         "0.01", "0.1", "1", "10"}));
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 8u);
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(lines[k].from.y, 0.2 + k * 0.6 / 7, 1e-6) << k;
  auto texts = PrimitivesOf<TextPrim>(g.screen());
  EXPECT_EQ(texts[0].justify, 'R');  // left scale: numbers end left of the axis
  EXPECT_LT(texts[0].at.x, 0.2);
}

TEST_F(PgScale, LinearScaleOnUnitRange) {
  g.ipgnewgraph1(1, 0, " ", " ", "L");
  g.ipgunits(0, 0, 1, 1);
  g.ipgyscaleleft(" ");  // blank options: numbers and ticks
  EXPECT_EQ(Texts(g.screen()), (std::vector<std::string>{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}));
  EXPECT_EQ(Lines().size(), 6u);
}

TEST_F(PgScale, OptionLetters) {
  struct Case {
    const char* options;
    std::size_t ticks, numbers;
    bool inward;
  } cases[] = {
      {"NT", 6, 6, false},
      {" T", 6, 0, false},
      {"T", 6, 0, false},
      {"I", 6, 0, true},
      {" ", 6, 6, false},
  };
  for (const Case& c : cases) {
    Graphics h;
    h.IPgArea(0.2f, 0.2f, 0.8f, 0.8f);
    h.ipgnewgraph1(1, 0, " ", " ", "L");
    h.ipgunits(0, 0, 1, 1);
    h.ipgxscale(c.options);
    auto lines = PrimitivesOf<LinePrim>(h.screen());
    EXPECT_EQ(lines.size(), c.ticks) << c.options;
    EXPECT_EQ(PrimitivesOf<TextPrim>(h.screen()).size(), c.numbers) << c.options;
    if (!lines.empty()) {
      // Bottom scale: outward ticks go down from the plot's edge.
      EXPECT_NEAR(lines[0].from.y, 0.2, 1e-6) << c.options;
      EXPECT_EQ(lines[0].to.y > 0.2, c.inward) << c.options;
    }
  }
}

TEST_F(PgScale, ProgramGivenTicksOutsideTheRangeAreLeftOut) {
  g.ipgnewgraph1(1, 20, "C", "    V F ", "H");
  g.ipgunits(1, 0, 20, 1);
  const float positions[] = {5, 15, 81, 100};
  g.ipgxuserscale(positions, 4);
  g.ipgxscaletop("NT");
  EXPECT_EQ(Texts(g.screen()), (std::vector<std::string>{"5", "15"}));
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // Value 5 stands in slot 5 of 20 (0.03 wide): centre 0.2 + 4.5 * 0.03.
  EXPECT_NEAR(lines[0].from.x, 0.335, 1e-6);
  EXPECT_NEAR(lines[0].from.y, 0.8, 1e-6);
  EXPECT_GT(lines[0].to.y, 0.8);  // top scale: outward is upward
}

TEST_F(PgScale, BottomScaleBeforeAndTopScaleAfterTheGivenPositions) {
  g.ipgnewgraph1(1, 20, "C", "    V F ", "H");
  g.ipgunits(75, 0, 94, 1);
  g.ipgxscale(" ");
  std::vector<float> peryear;
  for (int k = 81; k <= 100; ++k) peryear.push_back(static_cast<float>(k));
  g.ipgxuserscale(peryear);
  std::size_t before = Texts(g.screen()).size();
  g.ipgxscaletop("I");
  // The automatic ticks of 75 to 94 (on values), then 14 inside ticks of 81 to 94.
  EXPECT_EQ(Texts(g.screen()), (std::vector<std::string>{"75", "80", "85", "90"}));
  EXPECT_EQ(before, 4u);
  EXPECT_EQ(Lines().size(), 4u + 14u);
}

TEST_F(PgScale, HistogramTickPositionsAreBarPositions) {
  g.ipgnewplot1(1, 1, 31, 2, 1);
  g.ipgunits(1, 0, 31, 100);
  const float pos[] = {5, 10, 15, 20, 25, 30};
  g.ipgxuserscalehist(pos, 6);
  g.ipgxscale("NT");
  EXPECT_EQ(Texts(g.screen()), (std::vector<std::string>{"5", "10", "15", "20", "25", "30"}));
  // Bar 5's centre: 4.5 slots of 0.6 / 31 from the left edge.
  EXPECT_NEAR(Lines()[0].from.x, 0.2 + 4.5 * 0.6 / 31, 1e-6);
}

TEST_F(PgScale, GivenYTicksWithChosenAndFixedDecimals) {
  g.ipgnewplot1(1, 1, 31, 2, 1);
  g.ipgunits(1, 0, 31, 21.3f);
  const float ticks[] = {0, 4.26f, 8.52f, 12.78f, 17.04f, 21.3f};
  g.ipgdecimalplaces(-1);
  g.ipgyuserscale(ticks, 6);
  g.ipgyscaleleft("NT");
  EXPECT_EQ(Texts(g.screen()),
            (std::vector<std::string>{"0.00", "4.26", "8.52", "12.78", "17.04", "21.30"}));
  g.ipgdecimalplaces(0);
  g.ipgyscaleright("NT");
  auto texts = Texts(g.screen());
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 6, texts.end()),
            (std::vector<std::string>{"0", "4", "9", "13", "17", "21"}));
}

// The seasonal graph's left scale with a largest daily load of 3.3E-4: the
// automatic ticks, decimals chosen by the kit, each written differently.
TEST_F(PgScale, ChosenDecimalsTellSmallTicksApart) {
  for (float top : {3.3e-4f, 4.4e-5f, 2.2e-9f, 1.1e-13f}) {
    SCOPED_TRACE(top);
    Graphics s;
    s.IGrArea(0, 0, 1, 1);
    s.IPgArea(0.2f, 0.2f, 0.8f, 0.8f);
    s.ipgnewplot1(4, 1, 180, 0, 0);
    s.ipgunits(32, 0, 211, top);
    s.ipgdecimalplaces(-1);
    s.ipgyscaleleft("NT");
    std::vector<std::string> texts = Texts(s.screen());
    ASSERT_GE(texts.size(), 3u);
    std::vector<std::string> sorted = texts;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << ::testing::PrintToString(texts);
  }
}

TEST_F(PgScale, HangingScaleCountsDownwards) {
  g.ipgnewplot1(1, 1, 31, 2, 1);
  g.ipgunits(1, 25, 31, 0);
  const float ticks[] = {25, 20, 15, 10, 5, 0};
  g.ipgyuserscale(ticks, 6);
  g.ipgyscaleright("NT");
  auto texts = PrimitivesOf<TextPrim>(g.screen());
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0].text, "25");
  EXPECT_NEAR(texts[0].at.y, 0.2, 1e-6);  // 25 at the foot
  EXPECT_NEAR(texts[5].at.y, 0.8, 1e-6);  // 0 at the top
  EXPECT_EQ(texts[0].justify, 'L');
  EXPECT_GT(texts[0].at.x, 0.8);
}

TEST_F(PgScale, TurnedTitleLongerThanThePlotIsMadeSmaller) {
  g.IPgArea(0.2f, 0.7f, 0.8f, 0.885f);  // a panel 0.185 high
  g.ipgylabelleft("Precipitation (cm)", "C9");
  g.ipgylabelleft("mm", "C9");
  auto texts = PrimitivesOf<TextPrim>(g.screen());
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_LT(texts[0].height, kStandardCharHeight);
  EXPECT_DOUBLE_EQ(texts[1].height, kStandardCharHeight);  // short: as it is
}

double Length(const TextPrim& t) { return TextAdvance(t.text, false) * t.height * t.stretch; }

TEST_F(PgScale, CentredTitleKeepsInsideTheAreaOnTheNearerSide) {
  g.IPgArea(0.5f, 0.2f, 0.95f, 0.8f);  // plot middle at 0.725, 0.275 from the right edge
  g.igrcharsize(1.6f, 1.6f);
  g.ipgtitle("Annual Hydrology Summary at Bottom of Soil Core", "C");
  g.ipgxlabel("Period", "C");
  auto texts = PrimitivesOf<TextPrim>(g.screen());
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NEAR(texts[0].at.x, 0.725, 1e-6);
  // Half its length (in page widths) stays left of the right edge, with air.
  EXPECT_NEAR(Length(texts[0]), kFitShare * kFitAspect * 2 * 0.275, 1e-6);
  EXPECT_LT(texts[0].at.x + Length(texts[0]) / kFitAspect / 2, 1.0);
  EXPECT_NEAR(texts[1].height, 1.6 * kStandardCharHeight, 1e-6);  // short: as it is
}

TEST_F(PgScale, TurnedTitlesOfPanelsOneAboveTheOtherStayApart) {
  g.ipgnewgraph1(1, 20, " ", " ", "H");
  g.igrcharsize(1.2f, 1.0f);
  g.IPgArea(0.13f, 0.2f, 0.88f, 0.5f);
  g.ipgylabelleft("Water Balance (mm)", "9C");
  g.IPgArea(0.13f, 0.52f, 0.88f, 0.82f);
  g.ipgylabelleft("Precipitation (mm)", "9C");
  auto texts = PrimitivesOf<TextPrim>(g.screen());
  ASSERT_EQ(texts.size(), 2u);
  // Each runs upwards over at most the fitted share of its panel's height.
  EXPECT_LE(Length(texts[0]), kFitShare * 0.3 + 1e-6);
  EXPECT_LE(Length(texts[1]), kFitShare * 0.3 + 1e-6);
  EXPECT_LT(texts[0].at.y + Length(texts[0]) / 2, texts[1].at.y - Length(texts[1]) / 2 - 0.02);
}

TEST_F(PgScale, TurnedTitleCellKeepsInsideTheLeftEdge) {
  g.IGrArea(0.1f, 0.1f, 0.9f, 0.9f);
  g.IPgArea(0.13f, 0.25f, 0.88f, 0.8f);  // margin 0.104 left of the plot
  g.WGrTextFont(102, 1, 0.2f, 0.2f);  // a cell far wider than the margin
  g.ipgylabelpos(0.8f);
  g.ipgylabelleft("Mass", "C9");
  auto texts = PrimitivesOf<TextPrim>(g.screen());
  ASSERT_EQ(texts.size(), 1u);
  // Centred 0.2 x 0.104 right of the area's edge: the cell is at most
  // twice that wide, in page heights.
  EXPECT_NEAR(texts[0].height, 2 * 0.2 * 0.104 * kFitAspect, 1e-6);
}

TEST_F(PgScale, AxesGoThroughZeroOrAlongTheEdges) {
  g.ipgnewplot1(1, 1, 31, 2, 1);
  g.ipgunits(1, 25, 31, 0);  // y zero at the top
  g.ipgaxes();
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0].from.y, 0.8, 1e-6);  // x axis at y = 0, the top
  EXPECT_NEAR(lines[1].from.x, 0.2, 1e-6);  // no x zero: the left edge
}

TEST_F(PgScale, NewGraphStartsWithFreshScaleSettings) {
  g.ipgnewgraph1(1, 20, " ", " ", "H");
  g.ipgunits(1, 0, 20, 1);
  const float pos[] = {5};
  g.ipgxuserscale(pos, 1);
  g.ipgdecimalplaces(3);
  g.ipgnewgraph1(1, 20, " ", " ", "H");
  g.ipgxscale("N");
  // Automatic ticks again, written with the chosen decimals.
  EXPECT_EQ(Texts(g.screen()), (std::vector<std::string>{"5", "10", "15", "20"}));
}

TEST_F(PgScale, TitlesAtTheirPositions) {
  g.IGrArea(0.1f, 0.075f, 0.9f, 0.925f);
  g.IPgArea(0.13f, 0.25f, 0.88f, 0.8f);
  g.ipgnewgraph1(1, 20, " ", " ", "H");
  g.ipgunits(1, 0, 20, 1);
  g.ipgxlabelpos(0.34f);
  g.ipgxlabel("Period", "C");
  g.ipgylabelpos(0.8f);
  g.ipgylabelleft("Concentration (ug/l)", "9C");
  g.ipgtitlepos(0.5f);
  g.ipgtitle("Seasonal", "C");
  auto texts = PrimitivesOf<TextPrim>(g.screen());
  ASSERT_EQ(texts.size(), 3u);
  // Plot in page fractions: x 0.204 to 0.804, y 0.2875 to 0.755.
  // x title 0.34 of the 0.2125 margin below the plot, centred under it.
  EXPECT_TRUE(test::PointNear(texts[0].at, {0.504, 0.2875 - 0.34 * 0.2125}, 1e-6));
  EXPECT_EQ(texts[0].rotation, 0);
  // y title turned, 0.8 of the 0.104 margin left of the plot.
  EXPECT_TRUE(test::PointNear(texts[1].at, {0.204 - 0.8 * 0.104, (0.2875 + 0.755) / 2}, 1e-6));
  EXPECT_EQ(texts[1].rotation, 90);
  EXPECT_EQ(texts[1].justify, 'C');
  // Title half way up the margin above the plot.
  EXPECT_TRUE(test::PointNear(texts[2].at, {0.504, 0.755 + 0.5 * 0.17}, 1e-6));
}

}  // namespace
}  // namespace kit
