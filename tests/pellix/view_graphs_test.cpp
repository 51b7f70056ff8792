/*
 * Tests the period graphs (mass balance and hydrology), the concentration graphs and the
 * 80th-percentile graph. Each Prepare function reads the three-compound scenario of view_fixture.h
 * from a GrapherState and returns a plain description: bar sets, keys, colours, axis ranges, ticks
 * and titles, all checked by number. The Draw functions render such a description into a
 * kit::Graphics, whose display list is searched for text and rectangles. PreparePgann3 writes its
 * lower axis bound into st.views.pgann3_lower and reads it back on the next call, so the order of
 * calls on one state changes its result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PELLIX/view_conc_graphs.h"
#include "PELLIX/view_period_graphs.h"
#include "kit/draw/graphics.h"
#include "view_fixture.h"

namespace pellix {
namespace {

using testing::TestGrapher;

using testing::FillThreeCompound;

TEST(ViewMassBalanceGraph, StackingOrderAndYMaximum) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  const MassBalanceGraph g = PreparePgms1(st);
  ASSERT_EQ(g.sets.size(), 7u);
  // Decayed 3, Uptake 4, Leached 5, Remaining 6, Runoff 1, Erosion 13,
  // Volatilized 2, from the x axis upwards. Row 1 of compound 1: term + 0.11.
  const float terms[] = {3, 4, 5, 6, 1, 13, 2};
  const char* keys[] = {"Decayed    ", "Uptake     ", "Leached    ", "Remaining  ",
                        "Runoff     ", "Erosion    ", "Volitilized"};
  for (size_t i = 0; i < 7; ++i) {
    // Values are in g/ha while msbval holds kg/ha. For example, term 3 of row 1 for compound 1 is
    // (3 + 0.01 + 0.1) / 1000 kg/ha, which gives 3.11.
    EXPECT_NEAR(g.sets[i].values[0], terms[i] + 0.11f, 1e-4) << i;
    EXPECT_EQ(g.sets[i].key, keys[i]);
  }
  EXPECT_EQ(g.sets[0].colour1, 223);
  EXPECT_EQ(g.sets[6].colour2, 44);
  // Totals: sum of the seven terms (34) plus 7 x (k/100 + 0.1); the largest is row 20.
  EXPECT_NEAR(g.totals[0], 34.77f, 1e-3);
  // ymax is row 20's total: 34 + 7 x (0.2 + 0.1) = 36.1. y_to equals it, so there is no headroom
  // above the tallest stack.
  EXPECT_NEAR(g.ymax, 34.0f + 7 * 0.3f, 1e-3);
  EXPECT_EQ(g.y_to, g.ymax);
  EXPECT_EQ(g.title, "Annual Mass Balance at Bottom of Soil Core");
  // The subtitle joins compound 1's label 3 with scenario label 1.
  EXPECT_EQ(g.subtitle, "CROP: Corn  SCENARIO: Parentol/R1");
  EXPECT_EQ(g.xtitle, "Year");
}

TEST(ViewMassBalanceGraph, OneMetreHasSixSets) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  // With 60 years, each of the 20 periods averages three years, which gives the triennial title
  // and the x title "Period".
  st.intc.nyears = 60;
  const MassBalanceGraph g = PreparePgms2(st);
  ASSERT_EQ(g.sets.size(), 6u);
  EXPECT_NEAR(g.sets[0].values[0], 8.11f, 1e-4);  // decayed at 1 m, term 8
  EXPECT_EQ(g.sets[5].key, "Volitilized");
  EXPECT_NEAR(g.sets[5].values[0], 7.11f, 1e-4);  // volatilized at 1 m, term 7
  EXPECT_EQ(g.title, "Triennial Average Mass Balance at 1 Meter");
  EXPECT_EQ(g.xtitle, "Period");
}

TEST(ViewMassBalanceGraph, AllZeroGivesTheRangeZeroToOne) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  // With every mass-balance term zero, ymax is 0 and the range is widened to 0..1.
  st.msbval.fill(0);
  const MassBalanceGraph g = PreparePgms1(st);
  EXPECT_EQ(g.ymax, 0.0f);
  EXPECT_EQ(g.y_to, 1.0f);
}

TEST(ViewMassBalanceGraph, CompoundChangeChangesBarsAndSubtitle) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  const MassBalanceGraph a = PreparePgms1(st);
  st.intc.ichem = 3;
  const MassBalanceGraph b = PreparePgms1(st);
  // Compound 3 adds 0.3 where compound 1 added 0.1, so every bar rises by 0.2 and the subtitle
  // switches to label 5.
  EXPECT_NEAR(b.sets[0].values[0] - a.sets[0].values[0], 0.2f, 1e-4);
  EXPECT_EQ(b.subtitle, "CROP: Corn  SCENARIO: Metabol two/R1");
}

TEST(ViewMassBalanceGraph, TicksOutsideTheRangeAreLeftOut) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  // Three compounds: year numbers 7..26, none inside 75..94.
  EXPECT_EQ(PreparePgms1(st).xpositions.size(), 20u);
  EXPECT_TRUE(PreparePgms1(st).xticks.empty());
  // One compound: 81..100, of which 81..94 fall inside.
  for (int k = 1; k <= 20; ++k) st.peryear(k) = 80 + k;
  const MassBalanceGraph g = PreparePgms1(st);
  ASSERT_EQ(g.xticks.size(), 14u);
  EXPECT_EQ(g.xticks.front(), 81.0f);
  EXPECT_EQ(g.xticks.back(), 94.0f);
}

TEST(ViewHydrologyGraph, PanelsInMillimetres) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  st.intc.nyears = 40;
  // With 40 years each period averages two years, hence the biennial title.
  const HydrologyGraph g = PreparePghyd2(st);
  // Row 5: hydval(i, 5) = i + 0.5; leachate at the core bottom of compound 1: 1305 l/ha.
  ASSERT_EQ(g.sets.size(), 3u);
  // Dividing litres per hectare by 10000 gives millimetres: 1305 l/ha becomes 0.1305 mm.
  EXPECT_NEAR(g.sets[0].values[4], 0.1305f, 1e-6);  // leachate
  // ET and runoff are ten times hydval(3, 5) = 3.5 and hydval(2, 5) = 2.5; precipitation is ten
  // times hydval(1, 5) = 1.5.
  EXPECT_NEAR(g.sets[1].values[4], 35.0f, 1e-4);    // ET
  EXPECT_NEAR(g.sets[2].values[4], 25.0f, 1e-4);    // runoff
  // The total stacks the three sets: 0.1305 + 35 + 25.
  EXPECT_NEAR(g.totals[4], 60.1305f, 1e-3);
  EXPECT_NEAR(g.precipitation.values[4], 15.0f, 1e-4);
  // pmax is the largest precipitation, from row 20: 10 x (1 + 2.0) = 30.
  EXPECT_NEAR(g.pmax, 30.0f, 1e-4);
  EXPECT_EQ(g.sets[0].key, "Leachate     ");
  // The keys are blank-padded to 13 characters.
  EXPECT_EQ(g.sets[1].key.size(), 13u);
  EXPECT_EQ(g.title, "Biennial Average Hydrology Summary at Bottom of Soil Core");
  // View 11 takes the leachate at 1 m: 1605 l/ha.
  EXPECT_NEAR(PreparePghyd1(st).sets[0].values[4], 0.1605f, 1e-6);
  EXPECT_EQ(PreparePghyd1(st).title, "Biennial Average Hydrology Summary at 1 Meter");
}

TEST(ViewHydrologyGraph, CompoundChangeChangesNothing) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  const HydrologyGraph a = PreparePghyd2(st);
  const HydrologyGraph a1 = PreparePghyd1(st);
  // Switching to compound 2 leaves the hydrology values and the subtitle (label 3 with label 1) as
  // they were.
  st.intc.ichem = 2;
  const HydrologyGraph b = PreparePghyd2(st);
  const HydrologyGraph b1 = PreparePghyd1(st);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(a.sets[i].values, b.sets[i].values);
    EXPECT_EQ(a1.sets[i].values, b1.sets[i].values);
  }
  EXPECT_EQ(a.subtitle, b.subtitle);
  EXPECT_EQ(b.subtitle, "CROP: Corn  SCENARIO: Parentol/R1");
}

TEST(ViewConcentrationGraph, BarsOfTheSelectedCompoundSubtitleOfTheParent) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  st.intc.ichem = 2;
  const ConcentrationGraph g8 = PreparePgann1(st);
  EXPECT_EQ(g8.bars[0], 2101.0f);  // cncval(1, 1, 2)
  // ymax is the largest bar, from row 20: 100 + 20 + 2000.
  EXPECT_EQ(g8.ymax, 2120.0f);
  EXPECT_EQ(g8.subtitle, "CROP: Corn  CHEMICAL: Parentol");
  EXPECT_FALSE(g8.font_in_frame);
  // The two concentration views differ in title size: 1.3 for view 8 and 1.5 for view 7.
  EXPECT_EQ(g8.title_size, 1.3f);
  EXPECT_EQ(g8.title, "Annual Average Concentration Leached at Bottom of Soil Core");
  const ConcentrationGraph g7 = PreparePgann2(st);
  EXPECT_EQ(g7.bars[19], 2420.0f);  // cncval(4, 20, 2)
  EXPECT_EQ(g7.title_size, 1.5f);
  // The key is label 1 with its blanks trimmed.
  EXPECT_EQ(g7.key, "R1");
  // Year numbers 7..26 against the range 1..20: 7..20 stay.
  EXPECT_EQ(g7.xticks.size(), 14u);
  st.cncval.fill(0);
  // All-zero concentrations widen the range to 0..1.
  EXPECT_EQ(PreparePgann2(st).y_to, 1.0f);
  st.intc.nyears = 33;
  // 33 years matches none of 20, 40 or 60, so no title is chosen.
  EXPECT_FALSE(PreparePgann2(st).title.has_value());
}

void FillPercentile(GrapherState& st, int nchem, int nrec, float scale) {
  // code80 holds single letters padded to 4 characters. Element 3 of records 1..9 holds scale x i
  // x c for all three compounds whatever nchem is, and nrec80 sets how many records the graph
  // reads.
  FillThreeCompound(st);
  st.intc.nchem = nchem;
  st.nrec80 = nrec;
  for (int i = 1; i <= 9; ++i) {
    st.code80(i) = common::BlankPadded(std::string(1, static_cast<char>('A' + i - 1)), 4);
    for (int c = 1; c <= 3; ++c) st.val80(i, 3, c) = scale * static_cast<float>(i * c);
  }
}

TEST(ViewPercentileGraph, LowerBoundCarriesOverDrawings) {
  // Records 1..4, value i x c: the largest per compound are 4, 8, 12, so S = 24.
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillPercentile(st, 2, 4, 1.0f);
  const PercentileGraph first = PreparePgann3(st);
  // S adds the largest value of each of the three compounds among the first nrec records: 4 + 8 +
  // 12 = 24, although nchem is 2.
  EXPECT_FLOAT_EQ(first.sum, 24.0f);
  EXPECT_FLOAT_EQ(first.ytop, 24.0f);  // the bound starts at 0: the top is S
  // The foot is the top times 1e-7, and it is stored in the state for the next call.
  EXPECT_FLOAT_EQ(first.lower, 24.0f * 1.0E-7f);
  EXPECT_FLOAT_EQ(st.views.pgann3_lower, first.lower);
  // Same data again: S is not below the kept bound, the axis stays.
  const PercentileGraph again = PreparePgann3(st);
  // The second call reads the kept bound, 24e-7. S is not below it, so the top stays S.
  EXPECT_FLOAT_EQ(again.ytop, 24.0f);
  // A scenario whose S (24e-9) lies below the kept bound (24e-7): top 10 x B.
  TestGrapher small_grapher;
  GrapherState& small = *small_grapher;
  FillPercentile(small, 2, 4, 1.0E-9f);
  // Copying the bound carries the first drawing's foot into a different scenario.
  small.views.pgann3_lower = st.views.pgann3_lower;
  const PercentileGraph third = PreparePgann3(small);
  // Here S = 24e-9 lies below B = 24e-7, so the top becomes 10 x B = 24e-6 and the new foot is
  // 24e-6 x 1e-7.
  EXPECT_FLOAT_EQ(third.ytop, 24.0E-6f);
  EXPECT_FLOAT_EQ(third.lower, 24.0E-6f * 1.0E-7f);
  // The bars (1e-9 to 8e-9) stand above that foot and keep their values.
  EXPECT_FLOAT_EQ(third.sets[0][0], 1.0E-9f);
  EXPECT_FLOAT_EQ(third.sets[1][3], 8.0E-9f);
}

TEST(ViewPercentileGraph, SetsKeysAndCodesByCompoundCount) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillPercentile(st, 1, 3, 1.0f);
  // Record 2 of compound 1 is zeroed to see how a zero bar is shown.
  st.val80(2, 3, 1) = 0;
  const PercentileGraph g = PreparePgann3(st);
  // One set shown, yet S adds all three compounds: 3 + 6 + 9.
  EXPECT_FLOAT_EQ(g.sum, 18.0f);
  ASSERT_EQ(g.sets.size(), 1u);
  EXPECT_EQ(g.sets[0][1], g.lower);  // zero raised to the foot of the axis
  EXPECT_EQ(g.sets[0][2], 3.0f);
  ASSERT_EQ(g.keys.size(), 1u);
  // One compound puts its key at x 0.475. With three compounds the second and third keys sit at
  // 0.4 and 0.645.
  EXPECT_EQ(g.keys[0], (KeyEntry{1, 0.475f, 0.065f, "Parentol"}));
  EXPECT_EQ(g.codes, (std::vector<std::string>{"A   ", "B   ", "C   "}));
  // x_to equals nrec80, here 3.
  EXPECT_FLOAT_EQ(g.x_to, 3.0f);
  TestGrapher grapher3;
  GrapherState& st3 = *grapher3;
  FillPercentile(st3, 3, 3, 1.0f);
  const PercentileGraph g3 = PreparePgann3(st3);
  ASSERT_EQ(g3.keys.size(), 3u);
  EXPECT_FLOAT_EQ(g3.keys[1].x, 0.4f);
  EXPECT_FLOAT_EQ(g3.keys[2].x, 0.645f);
  EXPECT_EQ(g3.title, "Comparison of 80th Percentile Annual Average Outflow");
}

TEST(ViewPercentileGraph, NoDataDrawsAFallbackAxis) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  // A scale of 0 zeroes every value, so S and the top are 0, the kept bound stays 0, and the
  // fallback axis runs from 1e-7 to 1.
  FillPercentile(st, 2, 3, 0.0f);
  const PercentileGraph g = PreparePgann3(st);
  EXPECT_EQ(g.ytop, 0.0f);
  EXPECT_EQ(st.views.pgann3_lower, 0.0f);  // nothing carried from an empty drawing
  EXPECT_TRUE(g.fallback);
  EXPECT_FLOAT_EQ(g.y_from, 1.0E-7f);
  EXPECT_FLOAT_EQ(g.y_to, 1.0f);
  TestGrapher none_grapher;
  GrapherState& none = *none_grapher;
  // With nrec80 = 0 there are no records: the x range falls back to 0..1 and there are no codes.
  FillPercentile(none, 2, 0, 1.0f);
  const PercentileGraph n = PreparePgann3(none);
  EXPECT_TRUE(n.fallback);
  EXPECT_EQ(n.x_from, 0.0f);
  EXPECT_EQ(n.x_to, 1.0f);
  EXPECT_TRUE(n.codes.empty());
}

// ---- drawing through the display list --------------------------------

bool HasText(const kit::DisplayList& list, std::string_view s) {
  // This is a substring match, so a heading is found even inside a longer or padded text.
  for (const kit::TextPrim& t : kit::PrimitivesOf<kit::TextPrim>(list))
    if (t.text.find(s) != std::string::npos) return true;
  return false;
}

TEST(ViewGraphsDraw, StartViewPage) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  kit::Graphics gr;
  DrawMassBalanceGraph(st, gr, PreparePgms1(st));
  const kit::DisplayList& page = gr.screen();
  EXPECT_TRUE(HasText(page, "Annual Mass Balance at Bottom of Soil Core"));
  EXPECT_TRUE(HasText(page, "CROP: Corn  SCENARIO: Parentol/R1"));
  EXPECT_TRUE(HasText(page, "Mass (g/ha)"));
  EXPECT_TRUE(HasText(page, "Volitilized"));
  // The version string from the fixture is drawn on the page.
  EXPECT_TRUE(HasText(page, "VASK shell 1.2"));
  // 7 sets of 20 bars: at least 140 filled rectangles.
  int filled = 0;
  for (const kit::RectPrim& r : kit::PrimitivesOf<kit::RectPrim>(page))
    if (r.pattern != kit::FillPattern::kHollow) ++filled;
  EXPECT_GE(filled, 140);
}

TEST(ViewGraphsDraw, HydrologyPageHasBothPanels) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  kit::Graphics gr;
  DrawHydrologyGraph(st, gr, PreparePghyd2(st));
  EXPECT_TRUE(HasText(gr.screen(), "Water Balance (mm)"));
  EXPECT_TRUE(HasText(gr.screen(), "Precipitation (mm)"));
  EXPECT_TRUE(HasText(gr.screen(), "Annual Hydrology Summary at Bottom of Soil Core"));
}

TEST(ViewGraphsDraw, PercentileGraphRestoresLinearScaling) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillPercentile(st, 3, 4, 1.0f);
  kit::Graphics gr;
  DrawPercentileGraph(st, gr, PreparePgann3(st));
  EXPECT_TRUE(HasText(gr.screen(), "Comparison of 80th Percentile Annual Average Outflow"));
  // A following bar graph of 1..20 draws with a linear axis: bar heights are
  // proportional to the values.
  TestGrapher lin_grapher;
  GrapherState& lin = *lin_grapher;
  FillThreeCompound(lin);
  for (int k = 1; k <= 20; ++k) lin.cncval(1, k, 1) = static_cast<float>(k);
  kit::Graphics gr2;
  // The percentile graph is drawn first on gr2, so the concentration graph follows it on the same
  // Graphics.
  DrawPercentileGraph(st, gr2, PreparePgann3(st));
  DrawConcentrationGraph(lin, gr2, PreparePgann1(lin));
  std::vector<double> heights;
  for (const kit::RectPrim& r : kit::PrimitivesOf<kit::RectPrim>(gr2.screen()))
    if (r.pattern != kit::FillPattern::kHollow && r.box.height() > 0) heights.push_back(r.box.height());
  ASSERT_GE(heights.size(), 20u);
  const size_t n = heights.size();
  // cncval(1, k, 1) = k, so the last bar (20) is twenty times the twentieth from last (1) only
  // when heights scale linearly from zero. This takes the concentration bars to be the last 20
  // filled rectangles on the list.
  EXPECT_NEAR(heights[n - 1] / heights[n - 20], 20.0, 1e-3);
}

}  // namespace
}  // namespace pellix
