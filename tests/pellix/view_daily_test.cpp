/*
 * Tests the daily and seasonal views. Each Prepare function turns the day records (dayrec) or the
 * monthly day values (monday) of a GrapherState into groups of panels, each group carrying a scale
 * top, y range, ticks, layout rectangles and label options. The Draw functions then render that
 * result into a kit::Graphics, whose display list is searched for text and line primitives. The
 * data are synthetic, so every expected top or bar can be traced to the element and day that
 * produced it. The seasonal tests fill a 398-day series with loads and marks and check the chosen
 * window, the summed load and the marked days.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "PELLIX/view_daily.h"
#include "PELLIX/view_season.h"
#include "kit/draw/graphics.h"
#include "view_fixture.h"

namespace pellix {
namespace {

using testing::TestGrapher;

/// A day series of `n` records with element e of day i set by `f`.
template <class F>
void FillDays(GrapherState& st, int n, F f) {
  // Elements 1..10 and days 1..n are 1-based, as dayrec is. ndays is set first, so a view reads
  // exactly n days; the 10-day event test relies on this.
  st.ndays = n;
  for (int i = 1; i <= n; ++i)
    for (int e = 1; e <= 10; ++e) st.dayrec(e, i) = f(e, i);
}

/// The same on the heap (the state is large and not movable).
template <class F>
TestGrapher DayState(int n, F f) {
  TestGrapher st;
  FillDays(*st, n, f);
  return st;
}

TEST(ViewDaily, PrecipitationScaleTopAndRange) {
  // Largest precipitation (element 3) 30: T = 50, ticks by 10, range 0 to 55.
  auto st_owner = DayState(365, [](int e, int i) { return e == 3 && i == 40 ? 30.0f : 0.0f; });
  GrapherState& st = *st_owner;
  // Precipitation produces a single group of standing bars.
  const DailyView v = PreparePgprcp(st);
  ASSERT_EQ(v.groups.size(), 1u);
  const DailyGroup& g = v.groups[0];
  EXPECT_EQ(g.top, 50.0f);
  // The range ends beyond T: 55 for T = 50, and 5 for T = 0, so a dry year still has a visible
  // axis.
  EXPECT_EQ(g.y_to, 55.0f);
  EXPECT_EQ(g.yticks, (std::array<float, 6>{0, 10, 20, 30, 40, 50}));
  // No precipitation: T = 0, all ticks 0, range 0 to 5.
  const DailyView dry = PreparePgprcp(*DayState(365, [](int, int) { return 0.0f; }));
  EXPECT_EQ(dry.groups[0].top, 0.0f);
  EXPECT_EQ(dry.groups[0].y_to, 5.0f);
}

TEST(ViewDaily, PrecipitationPanelsAndFebruary) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  for (int m = 1; m <= 16; ++m)
    for (int d = 1; d <= 31; ++d) st.monday(m, 3, d) = static_cast<float>(100 * m + d);
  const DailyView v = PreparePgprcp(st);
  const std::vector<DailyPanel>& p = v.groups[0].panels;
  ASSERT_EQ(p.size(), 12u);
  // The fourth column (slots 4, 8, 12 and 16) is skipped, leaving twelve panels in three columns
  // and four rows.
  const int slots[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15};
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(p[i].slot, slots[i]) << i;
  // February (slot 2, and slot 14 of the bottom row): days 1..28, a 29th not shown.
  EXPECT_EQ(p[1].days, 28);
  EXPECT_EQ(p[1].bars[27], 228.0f);
  EXPECT_EQ(p[1].bars[28], 0.0f);
  EXPECT_EQ(p[10].days, 28);
  // Panel 10 is slot 14, and its first bar, 1401, is day 1 of month 14.
  EXPECT_EQ(p[10].bars[0], 1401.0f);
  // Layout: three columns and four rows; labels on the outer panels only.
  EXPECT_EQ(p[0].rect, (Rect{0.1f, 0.7f, 0.31f, 0.885f}));
  EXPECT_EQ(p[11].rect, (Rect{0.53f, 0.07f, 0.74f, 0.255f}));
  EXPECT_EQ(p[0].ylabel, "Precipitation (cm)");
  EXPECT_TRUE(p[1].ylabel.empty());
  // Panel 9 (slot 13, bottom row) carries the x label, while panel 8 (slot 11, third row) does
  // not.
  EXPECT_TRUE(p[9].xlabel);
  EXPECT_FALSE(p[8].xlabel);
  EXPECT_EQ(p[9].xscale, "NT");
  EXPECT_EQ(p[0].xscale, " T");
  EXPECT_EQ(p[3].yscale, "NT");
  EXPECT_EQ(p[4].yscale, "T");
}

TEST(ViewDaily, RunoffScaleTopsFromTheExamples) {
  // Largest element 1 of 15: M = 31.5, T = 30. Largest element 3 of 10: M = 21, T = 25.
  auto st_owner = DayState(365, [](int e, int i) {
    if (i != 100) return 0.0f;
    return e == 1 ? 15.0f : e == 3 ? 10.0f : 0.0f;
  });
  GrapherState& st = *st_owner;
  const DailyView v = PreparePgrunf(st);
  ASSERT_EQ(v.groups.size(), 2u);
  // In both groups m is 2.1 times the largest value: 15 gives 31.5 and 10 gives 21. The rules then
  // map 31.5 to 30 and 21 to 25.
  EXPECT_FLOAT_EQ(v.groups[0].m, 31.5f);
  EXPECT_EQ(v.groups[0].top, 30.0f);
  // Unlike the precipitation range, the standing runoff range ends at T itself.
  EXPECT_EQ(v.groups[0].y_to, 30.0f);
  EXPECT_FLOAT_EQ(v.groups[1].m, 21.0f);
  EXPECT_EQ(v.groups[1].top, 25.0f);
  // The hanging bars: T at the bottom, 0 at the top, ticks in descending order.
  EXPECT_EQ(v.groups[1].y_from, 25.0f);
  EXPECT_EQ(v.groups[1].y_to, 0.0f);
  EXPECT_EQ(v.groups[1].yticks, (std::array<float, 6>{25, 20, 15, 10, 5, 0}));
  EXPECT_TRUE(v.groups[1].hanging);
  // No runoff at all: T = 5 for the standing bars.
  EXPECT_EQ(PreparePgrunf(*DayState(365, [](int, int) { return 0.0f; })).groups[0].top, 5.0f);
}

TEST(ViewDaily, RunoffPanelsOptions) {
  // Every element is 1 on every day; the test checks only layout and style fields.
  const DailyView v = PreparePgrunf(*DayState(365, [](int, int) { return 1.0f; }));
  const auto& standing = v.groups[0].panels;
  const auto& hanging = v.groups[1].panels;
  ASSERT_EQ(standing.size(), 12u);
  ASSERT_EQ(hanging.size(), 12u);
  EXPECT_EQ(standing[1].days, 28);
  EXPECT_EQ(standing[3].rect, (Rect{0.715f, 0.65f, 0.925f, 0.89f}));
  for (const DailyPanel& p : standing) EXPECT_EQ(p.xscale, " T");
  // Every standing panel gets " T", while the hanging group uses "NT" on panel 9 and " T" on panel
  // 5.
  EXPECT_EQ(hanging[8].xscale, "NT");
  EXPECT_EQ(hanging[4].xscale, " T");
  EXPECT_TRUE(hanging[0].right_scale);
  EXPECT_EQ(hanging[3].yscale, "NT");
  EXPECT_EQ(hanging[2].yscale, "T");
  EXPECT_EQ(hanging[3].axis_colour, 132);  // top-right panel of the hanging group
  // Panel 8 keeps 223, whereas panel 4 takes the group colour 132.
  EXPECT_EQ(hanging[7].axis_colour, 223);
  // ylabel_pos is set even though the label text is empty.
  EXPECT_TRUE(standing[4].ylabel_pos);
  EXPECT_TRUE(standing[4].ylabel.empty());
  EXPECT_EQ(v.groups[1].colour, 132);
}

TEST(ViewDaily, SedimentClampAndSlots) {
  // Element 1 is 12 on every day, so the held rule lifts the top to its floor of 1000, and the
  // range runs to 1100.
  auto st_owner = DayState(365, [](int e, int) { return e == 1 ? 12.0f : 0.0f; });
  GrapherState& st = *st_owner;
  const DailyView v = PreparePgsedl(st);
  EXPECT_EQ(v.groups[0].top, 1000.0f);
  EXPECT_EQ(v.groups[0].y_to, 1100.0f);
  // Here the fourth column comes last: slots 4, 8 and 12 follow the other nine, so panel 9 is slot
  // 4, April, with 30 days.
  const int slots[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 4, 8, 12};
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(v.groups[0].panels[i].slot, slots[i]);
  EXPECT_EQ(v.groups[0].panels[9].days, 30);
  // The panels plot element 2 even though the top here comes from element 1's value of 12.
  EXPECT_EQ(v.groups[0].panels[0].element, 2);
  // 9000 lies above 5000, so the sediment view and the event view both cap their top at 5000.
  auto big_owner = DayState(365, [](int e, int) { return e == 1 ? 9000.0f : 0.0f; });
  GrapherState& big = *big_owner;
  EXPECT_EQ(PreparePgsedl(big).groups[0].top, 5000.0f);
  EXPECT_EQ(PreparePgevnt(big).groups[0].top, 5000.0f);
}

TEST(ViewDaily, EventPanelsShowTheFirstDaysInTheirUnits) {
  // Day i: element e holds e + i / 100.
  auto st_owner = DayState(400, [](int e, int i) { return static_cast<float>(e) + static_cast<float>(i) / 100.0f; });
  GrapherState& st = *st_owner;
  const DailyView v = PreparePgevnt(st);
  const auto& p = v.groups[0].panels;
  // Four panels, one per quantity, each spanning x 0.15 to 0.9 on the page.
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].ylabel, "Precipitation (mm)");
  EXPECT_EQ(p[3].ylabel, "Flux (mg)");
  EXPECT_NEAR(p[0].bars[0], 30.1f, 1e-4);     // 10 x element 3 of day 1
  EXPECT_NEAR(p[1].bars[30], 13.1f, 1e-4);    // 10 x element 1 (1.31) of day 31
  EXPECT_NEAR(p[2].bars[1], 2020.0f, 1e-2);   // 1000 x element 2 of day 2
  EXPECT_NEAR(p[3].bars[0], 9020.0f, 1e-1);   // 1000 x (element 4 + element 5) of day 1
  EXPECT_EQ(p[0].rect, (Rect{0.15f, 0.7f, 0.9f, 0.885f}));
  EXPECT_TRUE(p[3].xlabel);
  EXPECT_EQ(p[2].xscale, " T");
  for (const DailyPanel& q : p) EXPECT_EQ(q.yscale, "NT");
  // A short series leaves the rest of the panel empty.
  auto shrt_owner = DayState(10, [](int, int) { return 1.0f; });
  GrapherState& shrt = *shrt_owner;
  EXPECT_EQ(PreparePgevnt(shrt).groups[0].panels[0].bars[10], 0.0f);
}

TEST(ViewDaily, CompoundDoesNotMatter) {
  // Each value depends on both element and day, so any effect of ichem would show in the top or in
  // panel 0's bars.
  auto st_owner = DayState(365, [](int e, int i) { return static_cast<float>(e + i); });
  GrapherState& st = *st_owner;
  const DailyView a = PreparePgsedl(st);
  st.intc.ichem = 3;
  const DailyView b = PreparePgsedl(st);
  EXPECT_EQ(a.groups[0].top, b.groups[0].top);
  EXPECT_EQ(a.groups[0].panels[0].bars, b.groups[0].panels[0].bars);
}

TEST(ViewDailyDraw, PanelsAreDrawnWithLabels) {
  auto st_owner = DayState(365, [](int e, int i) { return e == 3 ? static_cast<float>(i % 7) : 0.0f; });
  GrapherState& st = *st_owner;
  for (int m = 1; m <= 15; ++m)
    for (int d = 1; d <= 31; ++d) st.monday(m, 3, d) = static_cast<float>(d % 5);
  kit::Graphics gr;
  // DrawDailyView renders the prepared view into gr.screen(), the display list searched below.
  DrawDailyView(st, gr, PreparePgprcp(st));
  int labels = 0, days = 0;
  for (const kit::TextPrim& t : kit::PrimitivesOf<kit::TextPrim>(gr.screen())) {
    if (t.text == "Precipitation (cm)") ++labels;
    if (t.text == "Day") ++days;
  }
  // There are four y labels, one per row of the left column, and three "Day" labels, one per
  // column of the bottom row.
  EXPECT_EQ(labels, 4);
  EXPECT_EQ(days, 3);
}

// ---- seasonal loading ------------------------------------------------

void FillSeason(GrapherState& st, int winstart, int winlen) {
  // Loads: element 4 = i / 10, element 5 = 1; element 10 marks every tenth day.
  FillDays(st, 398, [](int e, int i) {
    if (e == 4) return static_cast<float>(i) / 10.0f;
    if (e == 5) return 1.0f;
    // Every tenth day is marked with 2.5; all other days hold 0.
    if (e == 10) return i % 10 == 0 ? 2.5f : 0.0f;
    return 0.0f;
  });
  // winstart and winlen choose the first day and the length of the window the seasonal graph
  // shows.
  st.winstart = winstart;
  st.winlen = winlen;
}

TestGrapher SeasonState(int winstart, int winlen) {
  TestGrapher st;
  FillSeason(*st, winstart, winlen);
  return st;
}

TEST(ViewSeason, WindowOf180And181Days) {
  // The window starts at day 31 and lasts 180 days, so it covers days 31 to 210.
  const SeasonGraph g = PrepareSeason(*SeasonState(31, 180));
  EXPECT_EQ(g.first, 31);
  ASSERT_EQ(g.load.size(), 180u);
  EXPECT_EQ(g.marks.size(), 180u);  // 2 x 180 = 360 debug lines
  EXPECT_NEAR(g.load[0], 4.1f, 1e-5);    // day 31: 3.1 + 1
  EXPECT_NEAR(g.load[179], 22.0f, 1e-4);  // day 210: 21 + 1
  // ymax is 1.1 times the largest load: 22 gives 24.2.
  EXPECT_NEAR(g.ymax, 1.1f * 22.0f, 1e-4);
  // Marked days 40, 50, ..., 210: 18 red bars.
  ASSERT_EQ(g.bar_days.size(), 18u);
  EXPECT_EQ(g.bar_days.front(), 40);
  EXPECT_EQ(g.bar_days.back(), 210);
  // A 181-day window starting at day 30 gives 181 loads and 181 marks.
  const SeasonGraph leap = PrepareSeason(*SeasonState(30, 181));
  EXPECT_EQ(leap.load.size(), 181u);
  EXPECT_EQ(leap.marks.size(), 181u);  // 362 debug lines
}

TEST(ViewSeason, ZeroLoadsGiveTheRangeZeroToOne) {
  auto st_owner = SeasonState(31, 180);
  GrapherState& st = *st_owner;
  // Both load elements are set to zero on every day, so every load is 0.
  for (int i = 1; i <= 398; ++i) st.dayrec(4, i) = st.dayrec(5, i) = 0;
  const SeasonGraph g = PrepareSeason(st);
  EXPECT_EQ(g.ymax, 0.0f);
  EXPECT_EQ(g.y_to, 1.0f);
}

TEST(ViewSeason, NaNMarkDrawsNoBar) {
  auto st_owner = SeasonState(31, 180);
  GrapherState& st = *st_owner;
  // A NaN in element 10 does not count as a mark. Day 40 therefore draws no bar, and the first bar
  // moves to day 50.
  st.dayrec(10, 40) = std::numeric_limits<float>::quiet_NaN();
  const SeasonGraph g = PrepareSeason(st);
  EXPECT_EQ(g.bar_days.front(), 50);
}

TEST(ViewSeason, WindowIsKeptInsideTheDayRecords) {
  // A start of 400 with a length of 181 is moved back so the window ends at day 490 (first day
  // 310). A start of 0 is raised to day 1.
  const SeasonGraph g = PrepareSeason(*SeasonState(400, 181));
  EXPECT_EQ(g.first + g.length - 1, 490);
  const SeasonGraph h = PrepareSeason(*SeasonState(0, 180));
  EXPECT_EQ(h.first, 1);
}

TEST(ViewSeasonDraw, RedBarsAndTitles) {
  auto st_owner = SeasonState(31, 180);
  GrapherState& st = *st_owner;
  kit::Graphics gr;
  // nullptr is passed as the third argument; only the screen list's texts and lines are checked.
  DrawSeason(st, gr, nullptr, PrepareSeason(st));
  bool title = false, xtitle = false;
  for (const kit::TextPrim& t : kit::PrimitivesOf<kit::TextPrim>(gr.screen())) {
    if (t.text == "Seasonal VASK Loading to ZEBROL") title = true;
    if (t.text == "Julian Day") xtitle = true;
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(xtitle);
  int red = 0;
  for (const kit::LinePrim& l : kit::PrimitivesOf<kit::LinePrim>(gr.screen()))
    if (l.colour == static_cast<std::uint32_t>(kit::NamedColourRgb("RED")) && l.from.x == l.to.x) ++red;
  EXPECT_EQ(red, 18);
}

}  // namespace
}  // namespace pellix
