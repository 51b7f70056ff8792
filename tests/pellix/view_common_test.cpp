/*
 * Checks the helpers shared by the views. These are the scale-top rules that pick a y-axis top T
 * from the largest value M, the six daily ticks, the calendar of panel slots, the largest-value
 * scan, title choice by period or by year count, the subtitles built from the scenario labels, and
 * the start name of the metafile save dialog. A table of rows drives the scale-top rules, and the
 * subtitle tests load the three-compound scenario from view_fixture.h.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PELLIX/device.h"
#include "PELLIX/view_common.h"
#include "view_fixture.h"

namespace pellix {
namespace {

using testing::TestGrapher;

// One table row holds the rule to call, its input M and the top it must return. Its name is
// streamed with any failure so the failing row can be found.
struct ScaleTopCase {
  const char* name;
  float (*rule)(float);
  float m;
  float top;
};

// Each row: the largest value M and the top T its rule gives.
const ScaleTopCase kScaleTops[] = {
    {"precipitation: 30 lies in 25..50, gives 50", PrecipitationScaleTop, 30, 50},
    {"precipitation: 25 gives 50", PrecipitationScaleTop, 25, 50},
    {"precipitation: 50 gives 75", PrecipitationScaleTop, 50, 75},
    {"precipitation: 75 gives 100", PrecipitationScaleTop, 75, 100},
    {"precipitation: 99.9 gives 100", PrecipitationScaleTop, 99.9f, 100},
    {"precipitation: exactly 100 keeps 100", PrecipitationScaleTop, 100, 100},
    {"precipitation: above 100 gives 150", PrecipitationScaleTop, 100.5f, 150},
    {"precipitation: below 25 keeps its value", PrecipitationScaleTop, 12.5f, 12.5f},
    {"precipitation: no rain keeps 0", PrecipitationScaleTop, 0, 0},
    {"standing bars: 0 gives the next five, 5", StandingBarsScaleTop, 0, 5},
    {"standing bars: 5 gives 10", StandingBarsScaleTop, 5, 10},
    {"standing bars: 24.9 gives 25", StandingBarsScaleTop, 24.9f, 25},
    {"standing bars: 25..30 keeps M", StandingBarsScaleTop, 27, 27},
    {"standing bars: 31.5 (15 stretched) gives 30", StandingBarsScaleTop, 31.5f, 30},
    {"standing bars: 54.9 gives 50", StandingBarsScaleTop, 54.9f, 50},
    {"standing bars: 55 gives 55", StandingBarsScaleTop, 55, 55},
    {"standing bars: above 55 gives 75", StandingBarsScaleTop, 60, 75},
    {"standing bars: negative keeps M", StandingBarsScaleTop, -3, -3},
    {"hanging bars: 21 (10 stretched) gives 25", HangingBarsScaleTop, 21, 25},
    {"hanging bars: 0 gives 5", HangingBarsScaleTop, 0, 5},
    {"hanging bars: 99 gives 100", HangingBarsScaleTop, 99, 100},
    {"hanging bars: 100 gives 100", HangingBarsScaleTop, 100, 100},
    {"hanging bars: above 100 gives 150", HangingBarsScaleTop, 210, 150},
    {"held: below 1000 gives 1000", ScaleTopHeldBetween1000And5000, 12, 1000},
    {"held: 0 gives 1000", ScaleTopHeldBetween1000And5000, 0, 1000},
    {"held: 1000..5000 keeps M", ScaleTopHeldBetween1000And5000, 2500, 2500},
    {"held: 5000 keeps 5000", ScaleTopHeldBetween1000And5000, 5000, 5000},
    {"held: above 5000 gives 5000", ScaleTopHeldBetween1000And5000, 7000, 5000},
    {"held: negative keeps M", ScaleTopHeldBetween1000And5000, -1, -1},
};

TEST(ViewScales, ScaleTops) {
  // EXPECT_FLOAT_EQ compares within a few units in the last place, so fractional inputs such as
  // 99.9f and 24.9f are checked without exact float equality.
  for (const ScaleTopCase& c : kScaleTops) EXPECT_FLOAT_EQ(c.rule(c.m), c.top) << c.name;
}

// Only three of the rules are given NaN. For each of them a NaN maximum comes back as NaN rather
// than being mapped to one of the rule's tops.
TEST(ViewScales, ScaleTopOfNaNKeepsIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(PrecipitationScaleTop(nan)));
  EXPECT_TRUE(std::isnan(StandingBarsScaleTop(nan)));
  EXPECT_TRUE(std::isnan(ScaleTopHeldBetween1000And5000(nan)));
}

TEST(ViewScales, DailyTicksAreFifthsOfTheTop) {
  // T = 50: t = 10.
  const std::array<float, 6> expected = {0, 10, 20, 30, 40, 50};
  EXPECT_EQ(DailyTicks(50), expected);
  const std::array<float, 6> zeros{};
  // A top of 0 gives six zero ticks rather than an error or a division fault.
  EXPECT_EQ(DailyTicks(0), zeros);
}

// Slots 13 to 16 form the bottom row and repeat January to April. February has 28 days in both
// places.
TEST(ViewScales, PanelDaysFollowTheCalendarWithFebruary28) {
  const int expected[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 28, 31, 30};
  for (int slot = 1; slot <= 16; ++slot) EXPECT_EQ(PanelDays(slot), expected[slot - 1]) << slot;
}

TEST(ViewScales, RealMaxScansFromTheFirst) {
  const float v[] = {3, 9, -1, 9, 2};
  EXPECT_EQ(RealMax(v), 9);
  // An empty span gives 0.
  EXPECT_EQ(RealMax({}), 0);
  const float neg[] = {-4, -2, -8};
  // The all-negative set gives -2, not 0, so the scan starts from the first element rather than
  // from zero.
  EXPECT_EQ(RealMax(neg), -2);
}

// TitleByPeriod picks by the 1-based index 1..3, and TitleByYears by a run of 20, 40 or 60 years.
// Any other period or count, such as 0, 4 or 30, yields nullopt.
TEST(ViewTitles, ByPeriodAndByYears) {
  const TitleSet t = {"one", "two", "three"};
  EXPECT_EQ(TitleByPeriod(t, 1), "one");
  EXPECT_EQ(TitleByPeriod(t, 2), "two");
  EXPECT_EQ(TitleByPeriod(t, 3), "three");
  EXPECT_EQ(TitleByPeriod(t, 0), std::nullopt);
  EXPECT_EQ(TitleByPeriod(t, 4), std::nullopt);
  EXPECT_EQ(TitleByYears(t, 20), "one");
  EXPECT_EQ(TitleByYears(t, 40), "two");
  EXPECT_EQ(TitleByYears(t, 60), "three");
  EXPECT_EQ(TitleByYears(t, 30), std::nullopt);
}

TEST(ViewTitles, Subtitles) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  testing::FillThreeCompound(st);
  // The compound index picks the label: compound 2 names label 4 and compound 3 names label 5,
  // with the blanks of the 20-character labels trimmed. ChemicalSubtitle takes no compound and
  // names label 3.
  EXPECT_EQ(TableSubtitle(st, 2), "Scenario - Metabol one/R1,  Crop - Corn");
  EXPECT_EQ(GraphSubtitle(st, 3), "CROP: Corn  SCENARIO: Metabol two/R1");
  EXPECT_EQ(ChemicalSubtitle(st), "CROP: Corn  CHEMICAL: Parentol");
  // 54 + the crop's 4 characters: the compound text keeps all 45.
  EXPECT_EQ(CropChemtextSubtitle(st).size(), 58u);
  EXPECT_EQ(CropChemtextSubtitle(st).substr(0, 13), "CROP: Corn,  ");
}

TEST(ViewTitles, FullLabelsGiveTheLongestSubtitles) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  const std::string full(20, 'X');
  // With all five labels at their full 20 characters there is nothing to trim, so each subtitle
  // reaches its greatest length.
  for (int i = 1; i <= 5; ++i) st.labels(i) = full;
  EXPECT_EQ(TableSubtitle(st, 1).size(), 82u);  // 22 + 3 x 20
  EXPECT_EQ(GraphSubtitle(st, 1).size(), 79u);  // 19 + 3 x 20
  EXPECT_EQ(ChemicalSubtitle(st).size(), 58u);  // 18 + 2 x 20
}

// The save dialog opens in the project folder whatever its length, with
// room for any name the user chooses in it.
TEST(Device, MetafileStartNameOpensInTheProjectFolder) {
  // Folders of 10, 99 and 120 characters are each blank-padded to 255. Every result has exactly
  // kPathRoom characters and, once trimmed, is the folder followed by a backslash.
  for (const std::string& dir : {std::string("C:\\PROJ\\R1"), std::string(99, 'a'), std::string(120, 'a')}) {
    const std::string name = MetafileStartName(common::BlankPadded(dir, 255));
    EXPECT_EQ(name.size(), kPathRoom);
    EXPECT_EQ(common::Trimmed(name), dir + "\\");
  }
}

}  // namespace
}  // namespace pellix
