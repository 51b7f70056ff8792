// The table graph type "T": corners, heads, row labels, and columns of
// reals written through their edit formats, filled top row first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/draw/graphics.h"
#include "kit/draw/graphics_state.h"
#include "kit/draw/graphics_text.h"
#include "tests/kit/gr_test_util.h"

namespace kit {
namespace {

using test::PointNear;
using test::Texts;

// A table page: whole area, table rectangle (0.2, 0.125) to (0.8, 0.5),
// plot units 0 to 1.
class PgTable : public ::testing::Test {
 protected:
  void Start(int columns, int rows) {
    g.IGrArea(0, 0, 1, 1);
    g.ipgnewgraph1(columns, rows, " ", "     F ", "T");
    g.ipgcliprectangle("G");
    g.ipgunits(0, 0, 1, 1);
    g.IPgArea(0.2f, 0.125f, 0.8f, 0.5f);
  }
  std::vector<TextPrim> TextPrims() { return PrimitivesOf<TextPrim>(g.screen()); }
  Graphics g;
};

TEST_F(PgTable, CornersThroughUnitsToGraphicsUnits) {
  Start(3, 20);
  float x1, y1, x2, y2;
  g.ipgunitstogrunits(0, 0, x1, y1);
  g.ipgunitstogrunits(1, 1, x2, y2);
  EXPECT_NEAR(x1, 0.2, 1e-6);
  EXPECT_NEAR(y1, 0.125, 1e-6);
  EXPECT_NEAR(x2, 0.8, 1e-6);
  EXPECT_NEAR(y2, 0.5, 1e-6);
}

TEST_F(PgTable, RealsGoThroughTheirFormatTopRowFirst) {
  Start(2, 3);
  const float first[] = {1.5f, -2.25f, 1234.5678f};
  const float second[] = {0, 12.5f, 1234.5678f};
  g.ipgtablereal(first, "(F8.2)");
  g.ipgtablereal(second, "(G10.4)");
  // F8.2: two decimals. G10.4: four significant digits in the F form, the
  // four trailing blanks of the G form do not show.
  EXPECT_EQ(Texts(g.screen()),
            (std::vector<std::string>{"1.50", "-2.25", "1234.57", "0.000", "12.50", "1235."}));
  auto texts = TextPrims();
  // Columns 0.3 wide, rows 0.125 high: row 1 centred 0.0625 below the top.
  EXPECT_TRUE(PointNear(texts[0].at, {0.35, 0.4375}));
  EXPECT_TRUE(PointNear(texts[2].at, {0.35, 0.1875}));  // row 3 at the bottom
  EXPECT_TRUE(PointNear(texts[3].at, {0.65, 0.4375}));
  EXPECT_EQ(texts[0].justify, 'C');
}

TEST_F(PgTable, ValuesThatDoNotFitShowAsterisks) {
  Start(1, 1);
  const float v[] = {123456.0f};
  g.ipgtablereal(v, "(F5.1)");
  EXPECT_EQ(Texts(g.screen()), std::vector<std::string>{"*****"});
}

TEST_F(PgTable, ExponentFormAndAFormatInsideAGroup) {
  Start(2, 1);
  const float v[] = {0.001234f};
  g.ipgtablereal(v, "(E12.4)");
  g.ipgtablereal(v, "(1X,(F8.5))");
  EXPECT_EQ(Texts(g.screen()), (std::vector<std::string>{"0.1234E-02", "0.00123"}));
}

TEST_F(PgTable, IntegerColumns) {
  Start(2, 3);
  const std::int32_t periods[] = {1, 10, 20};
  const float v[] = {1, 2, 3};
  g.ipgtableinteger(periods);
  g.ipgtablereal(v, "(F4.1)");
  EXPECT_EQ(Texts(g.screen()), (std::vector<std::string>{"1", "10", "20", "1.0", "2.0", "3.0"}));
}

TEST_F(PgTable, CellsAreRuledInTheSetColourAndWrittenInTheSecond) {
  Start(1, 2);
  g.ipgstyle(1, 0, 2, 0, 223, 96);
  const float v[] = {1, 2};
  g.ipgtablereal(v, "(F4.1)");
  auto rects = PrimitivesOf<RectPrim>(g.screen());
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_TRUE(test::BoxNear(rects[0].box, {0.2, 0.3125, 0.8, 0.5}));
  EXPECT_EQ(rects[0].colour, PaletteRgb(223));
  EXPECT_EQ(rects[0].pattern, FillPattern::kHollow);
  EXPECT_EQ(TextPrims()[0].colour, ReadableTextRgb(PaletteRgb(96)));
}

TEST_F(PgTable, ColumnHeadsStandOverTheirColumns) {
  Start(2, 20);
  std::vector<std::string> heads = {"Appl/Formed", "Runoff     "};
  g.ipgxtexttop(heads, 2, 11);
  auto texts = TextPrims();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].text, "Runoff");
  // Head band 0.045 above the table's top edge.
  EXPECT_TRUE(PointNear(texts[0].at, {0.35, 0.5 + 0.0225}));
  EXPECT_TRUE(PointNear(texts[1].at, {0.65, 0.5 + 0.0225}));
}

TEST_F(PgTable, TextsWiderThanTheirColumnAreMadeSmaller) {
  Start(9, 1);  // nine columns of 0.6 / 9 of the page width
  const double room = kFitShare * kFitAspect * (0.6 / 9);  // in page heights
  std::vector<std::string> heads = {"Appl/Formed", "Yr"};
  g.ipgxtexttop(heads, 2, 11);
  const float v[] = {0.0734f};
  g.ipgtablereal(v, "(E9.3)");
  auto texts = TextPrims();
  ASSERT_EQ(texts.size(), 3u);
  auto length = [](const TextPrim& t) { return TextAdvance(t.text, false) * t.height * t.stretch; };
  // The long head shrinks until it fits, clear of the rules; the short one
  // of the same row takes the same size.
  EXPECT_LT(texts[0].height, kStandardCharHeight);
  EXPECT_NEAR(length(texts[0]), room, 1e-6);
  EXPECT_DOUBLE_EQ(texts[1].height, texts[0].height);
  EXPECT_EQ(texts[2].text, "0.734E-01");
  EXPECT_LE(length(texts[2]), room + 1e-6);
  EXPECT_LT(texts[2].height, kStandardCharHeight);
}

TEST_F(PgTable, RowLabelsStandLeftOfTheirRows) {
  Start(1, 2);
  std::vector<std::string> labels = {"A  ", "B  "};
  g.ipgytextleft(labels, 2, 25);
  auto texts = TextPrims();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].justify, 'R');
  EXPECT_LT(texts[0].at.x, 0.2);
  EXPECT_NEAR(texts[0].at.y, 0.5 - 0.375 / 4, 1e-6);
  EXPECT_NEAR(texts[1].at.y, 0.125 + 0.375 / 4, 1e-6);
}

TEST_F(PgTable, MoreColumnsThanSetsAndBadFormatsAreRefused) {
  Start(1, 1);
  const float v[] = {1};
  g.ipgtablereal(v, "(G10.4");
  EXPECT_EQ(g.error(), GraphicsError::kBadFormat);
  g.ipgtablereal(v, "(F4.1)");
  g.ipgtablereal(v, "(F4.1)");
  EXPECT_EQ(g.error(), GraphicsError::kBadArgument);
  EXPECT_EQ(Texts(g.screen()), std::vector<std::string>{"1.0"});
}

TEST(PgTableNoGraph, ColumnsNeedATableGraph) {
  Graphics g;
  g.ipgnewgraph1(1, 1, " ", " ", "H");
  const float v[] = {1};
  g.ipgtablereal(v, "(F4.1)");
  EXPECT_EQ(g.error(), GraphicsError::kNoGraph);
  EXPECT_TRUE(g.screen().empty());
}

}  // namespace
}  // namespace kit
