#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PELLIX/device.h"
#include "PELLIX/view_common.h"
#include "view_fixture.h"

namespace pellix {
namespace {

struct LadderCase {
  const char* name;
  float (*rule)(float);
  float m;
  float top;
};

// Each row: the largest value M and the top T its rule gives.
const LadderCase kLadders[] = {
    {"A: 30 lies in 25..50, gives 50", LadderA, 30, 50},
    {"A: 25 gives 50", LadderA, 25, 50},
    {"A: 50 gives 75", LadderA, 50, 75},
    {"A: 75 gives 100", LadderA, 75, 100},
    {"A: 99.9 gives 100", LadderA, 99.9f, 100},
    {"A: exactly 100 keeps 100", LadderA, 100, 100},
    {"A: above 100 gives 150", LadderA, 100.5f, 150},
    {"A: below 25 keeps its value", LadderA, 12.5f, 12.5f},
    {"A: no rain keeps 0", LadderA, 0, 0},
    {"B: 0 gives the next five, 5", LadderB, 0, 5},
    {"B: 5 gives 10", LadderB, 5, 10},
    {"B: 24.9 gives 25", LadderB, 24.9f, 25},
    {"B: 25..30 keeps M", LadderB, 27, 27},
    {"B: 31.5 (15 stretched) gives 30", LadderB, 31.5f, 30},
    {"B: 54.9 gives 50", LadderB, 54.9f, 50},
    {"B: 55 gives 55", LadderB, 55, 55},
    {"B: above 55 gives 75", LadderB, 60, 75},
    {"B: negative keeps M", LadderB, -3, -3},
    {"C: 21 (10 stretched) gives 25", LadderC, 21, 25},
    {"C: 0 gives 5", LadderC, 0, 5},
    {"C: 99 gives 100", LadderC, 99, 100},
    {"C: 100 gives 100", LadderC, 100, 100},
    {"C: above 100 gives 150", LadderC, 210, 150},
    {"clamp: below 1000 gives 1000", ClampRule, 12, 1000},
    {"clamp: 0 gives 1000", ClampRule, 0, 1000},
    {"clamp: 1000..5000 keeps M", ClampRule, 2500, 2500},
    {"clamp: 5000 keeps 5000", ClampRule, 5000, 5000},
    {"clamp: above 5000 gives 5000", ClampRule, 7000, 5000},
    {"clamp: negative keeps M", ClampRule, -1, -1},
};

TEST(ViewScales, Ladders) {
  for (const LadderCase& c : kLadders) EXPECT_FLOAT_EQ(c.rule(c.m), c.top) << c.name;
}

TEST(ViewScales, LadderOfNaNKeepsIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(LadderA(nan)));
  EXPECT_TRUE(std::isnan(LadderB(nan)));
  EXPECT_TRUE(std::isnan(ClampRule(nan)));
}

TEST(ViewScales, DailyTicksAreFifthsOfTheTop) {
  // T = 50: t = 10.
  const std::array<float, 6> expected = {0, 10, 20, 30, 40, 50};
  EXPECT_EQ(DailyTicks(50), expected);
  const std::array<float, 6> zeros{};
  EXPECT_EQ(DailyTicks(0), zeros);
}

TEST(ViewScales, PanelDaysFollowTheCalendarWithFebruary28) {
  const int expected[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 28, 31, 30};
  for (int slot = 1; slot <= 16; ++slot) EXPECT_EQ(PanelDays(slot), expected[slot - 1]) << slot;
}

TEST(ViewScales, RealMaxScansFromTheFirst) {
  const float v[] = {3, 9, -1, 9, 2};
  EXPECT_EQ(RealMax(v), 9);
  EXPECT_EQ(RealMax({}), 0);
  const float neg[] = {-4, -2, -8};
  EXPECT_EQ(RealMax(neg), -2);
}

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
  GrapherState st;
  testing::FillThreeCompound(st);
  EXPECT_EQ(TableSubtitle(st, 2), "Scenario - Metabol one/R1,  Crop - Corn");
  EXPECT_EQ(GraphSubtitle(st, 3), "CROP: Corn  SCENARIO: Metabol two/R1");
  EXPECT_EQ(ChemicalSubtitle(st), "CROP: Corn  CHEMICAL: Parentol");
  // 54 + the crop's 4 characters: the compound text keeps all 45.
  EXPECT_EQ(CropChemtextSubtitle(st).size(), 58u);
  EXPECT_EQ(CropChemtextSubtitle(st).substr(0, 13), "CROP: Corn,  ");
}

TEST(ViewTitles, FullLabelsGiveTheLongestSubtitles) {
  GrapherState st;
  const std::string full(20, 'X');
  for (int i = 1; i <= 5; ++i) st.labels(i) = full;
  EXPECT_EQ(TableSubtitle(st, 1).size(), 82u);  // 22 + 3 x 20
  EXPECT_EQ(GraphSubtitle(st, 1).size(), 79u);  // 19 + 3 x 20
  EXPECT_EQ(ChemicalSubtitle(st).size(), 58u);  // 18 + 2 x 20
}

TEST(Device, MetafileStartNameOpensInTheProjectFolder) {
  const std::string name = MetafileStartName(common::BlankPadded("C:\\PROJ\\R1", 255));
  EXPECT_EQ(name.size(), 99u);
  EXPECT_EQ(common::Trimmed(name), "C:\\PROJ\\R1\\");
  // 98 characters leave room for the separator; 99 do not.
  EXPECT_EQ(common::Trimmed(MetafileStartName(std::string(98, 'a'))), std::string(98, 'a') + "\\");
  EXPECT_EQ(MetafileStartName(std::string(99, 'a')), std::string(99, 'a'));
  EXPECT_EQ(MetafileStartName(std::string(120, 'a')), std::string(99, 'a'));
}

}  // namespace
}  // namespace pellix
