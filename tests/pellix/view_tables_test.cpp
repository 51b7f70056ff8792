/*
 * Tests how the period tables of views 1 to 5 and the percentile page of view 6 are prepared and
 * drawn. Each test builds its own TestGrapher and fills it with FillThreeCompound, or with
 * FillPercentile for the percentile page. It may then change the selected compound (intc.ichem),
 * record counts or single terms before calling a Prepare function. The Prepare functions return
 * plain PeriodTable or PercentilePage values, so most checks read numbers, heads, formats and
 * boxes directly. The drawing tests pass those values to DrawPeriodTable or DrawC70 on a fresh
 * kit::Graphics and search its screen display list for text and rectangle primitives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "PELLIX/view_tables.h"
#include "kit/draw/graphics.h"
#include "view_fixture.h"

namespace pellix {
namespace {

using testing::TestGrapher;

using testing::FillThreeCompound;

TEST(ViewTables, MassBalanceColumnsAreGramsPerHectare) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  st.intc.ichem = 2;
  const PeriodTable t = PrepareMs20_1(st, 1);
  // Index 8 is the difference column checked below; the indices used here are zero-based, one less
  // than the column numbers in the comments.
  ASSERT_EQ(t.columns.size(), 9u);
  // Column 1 applied/formed (term 12), row 3, compound 2: 1000 x (12 + 0.03 + 0.2) / 1000.
  EXPECT_NEAR(t.columns[0].values[2], 12.23f, 1e-4);
  // Column 3 erosion (term 13), column 4 volatilized (term 2), column 8 remaining (term 6).
  EXPECT_NEAR(t.columns[2].values[0], 13.21f, 1e-4);
  EXPECT_NEAR(t.columns[3].values[0], 2.21f, 1e-4);
  // values[19] is row 20, the last row of the table.
  EXPECT_NEAR(t.columns[7].values[19], 6.40f, 1e-4);
  EXPECT_EQ(t.columns[0].head, "Appl/Formed");
  // Heads are compared with their padding, so the difference head carries exactly one trailing
  // blank.
  EXPECT_EQ(t.columns[8].head, "Difference ");
  // Value columns use (G10.3) and the difference column (G10.4).
  EXPECT_EQ(t.columns[1].format, "(G10.3)");
  EXPECT_EQ(t.columns[8].format, "(G10.4)");
}

TEST(ViewTables, DifferenceColumnStartsAtZeroAndFallsWithTheRemainingMass) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  // Remaining mass 100 - k g/ha: each row lies 1 below the row above.
  for (int k = 1; k <= 20; ++k) st.msbval(6, k, 1) = (100.0f - static_cast<float>(k)) / 1000.0f;
  const PeriodTable t = PrepareMs20_1(st, 1);
  // The difference is each row's remaining mass minus the row above it, and row 1 is fixed at 0.
  // With 99, 98, ... g/ha (stored as /1000 and scaled back by 1000), every later row gives -1.
  const PeriodColumn& diff = t.columns[8].values;
  EXPECT_EQ(diff[0], 0.0f);
  for (size_t k = 1; k < 20; ++k) EXPECT_NEAR(diff[k], -1.0f, 1e-4) << k;
  // View 4 takes the remaining mass at 1 m (term 11) the same way.
  for (int k = 1; k <= 20; ++k) st.msbval(11, k, 1) = static_cast<float>(k * k) / 1000.0f;
  const PeriodTable t4 = PrepareMs20_2(st, 1);
  // In view 4 the difference is column index 7, one place earlier than in view 3.
  EXPECT_EQ(t4.columns[7].values[0], 0.0f);
  EXPECT_NEAR(t4.columns[7].values[4], 9.0f, 1e-3);  // 25 - 16
}

TEST(ViewTables, UnknownCompoundKeepsThePreviousColumns) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  const PeriodTable first = PrepareMs20_1(st, 1);
  // Compound 7 lies outside the three filled compounds.
  st.intc.ichem = 7;
  // Term 12 of compound 1 changes, so a fresh read of compound 1 would show up. The expectation is
  // that the columns still equal those of the first call.
  for (int k = 1; k <= 20; ++k) st.msbval(12, k, 1) = 99;
  const PeriodTable again = PrepareMs20_1(st, 1);
  EXPECT_EQ(again.columns[0].values, first.columns[0].values);
}

TEST(ViewTables, HydrologyFactorsAndCompoundIndependence) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  const PeriodTable a = PrepareHy20_1(st, 1);
  // Row k: precipitation 10 x (1 + k/10), ET 10 x (3 + k/10), runoff 10 x (2 + k/10),
  // leachate of compound 1 (1300 + k) l/ha x 0.00001 x 10, erosion 1000 x (4 + k/10).
  EXPECT_NEAR(a.columns[0].values[4], 15.0f, 1e-4);
  EXPECT_NEAR(a.columns[1].values[4], 35.0f, 1e-4);
  EXPECT_NEAR(a.columns[2].values[4], 25.0f, 1e-4);
  EXPECT_NEAR(a.columns[3].values[4], 0.1305f, 1e-6);
  EXPECT_NEAR(a.columns[4].values[4], 4500.0f, 1e-2);
  st.intc.ichem = 3;
  const PeriodTable b = PrepareHy20_1(st, 1);
  // Even the leachate column stays compound 1's after compound 3 is selected, so all five columns
  // match.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(a.columns[i].values, b.columns[i].values) << i;
  EXPECT_NE(a.subtitle, b.subtitle);  // the subtitle names the selected compound
  // Two blanks separate the comma from "Crop".
  EXPECT_EQ(b.subtitle, "Scenario - Metabol two/R1,  Crop - Corn");
  EXPECT_EQ(b.columns[4].head, "Erosion (kg/ha)");
}

// One expected title per view and averaging period.
struct TitleCase {
  int view;
  int iperiod;
  const char* title;  // nullptr: no title
};

// Periods outside 1 to 3 (0, 4 and -1 here) yield no title. The wording differs between views for
// the same period, so each title is checked whole.
const TitleCase kTitles[] = {
    {1, 1, "Annual Average Concentration at Bottom of Soil Core"},
    {1, 3, "Triennial Average Concentration at Bottom of Soil Core"},
    {2, 2, "Biennial Average Concentration at 1 Meter"},
    {3, 1, "Annual Mass Balance at Bottom of Soil Core (g/ha)"},
    {3, 2, "Biennial Average Mass Balance at Bottom of Soil Core (g/ha)"},
    {3, 3, "Triennial Average of Mass Balance at Bottom of Soil Core (g/ha)"},
    {3, 0, nullptr},
    {3, 4, nullptr},
    {4, 1, "Annual Mass Balance at 1 Meter (g/ha)"},
    {4, 3, "Triennial Average Mass Balance at 1 Meter (g/ha)"},
    {5, 1, "Annual Average of Selected Hydrologic Outputs (mm)"},
    {5, 2, "Biennial Avverage of Selected Hydrologic Outputs (mm)"},
    {5, 3, "Triennial Average of Selected Hydrologic Outputs (mm)"},
    {5, -1, nullptr},
};

TEST(ViewTables, TitlesByPeriod) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  for (const TitleCase& c : kTitles) {
    PeriodTable t;
    // Any view number other than 1 to 4 falls to PrepareHy20_1, which is how the view 5 rows reach
    // it.
    switch (c.view) {
      case 1: t = PrepareCn20_1(st, c.iperiod); break;
      case 2: t = PrepareCn20_2(st, c.iperiod); break;
      case 3: t = PrepareMs20_1(st, c.iperiod); break;
      case 4: t = PrepareMs20_2(st, c.iperiod); break;
      default: t = PrepareHy20_1(st, c.iperiod); break;
    }
    // A missing title is an empty optional, not an empty string.
    if (c.title == nullptr)
      EXPECT_FALSE(t.title.has_value()) << c.view << "/" << c.iperiod;
    else
      EXPECT_EQ(t.title, c.title) << c.view << "/" << c.iperiod;
  }
}

TEST(ViewTables, RowLabelRectanglesRuleTheRowsFromTheBottom) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  const PeriodTable t3 = PrepareMs20_1(st, 1);
  // Table rectangle 0.2..0.9 x 0.125..0.75; one label column 0.1 wide.
  EXPECT_FLOAT_EQ(t3.label_left, 0.1f);
  // Rows are (0.75 - 0.125) / 20 = 0.03125 high. row_boxes[0] ends one row above the table's foot,
  // so the boxes are indexed from the bottom.
  EXPECT_FLOAT_EQ(t3.row_boxes[0].y2, 0.125f + 0.03125f);
  EXPECT_FLOAT_EQ(t3.row_boxes[19].y2, 0.75f);
  EXPECT_FLOAT_EQ(t3.head_box.y1, 0.75f);
  // The header box sits above the top row and is 0.045 high.
  EXPECT_FLOAT_EQ(t3.head_box.y2, 0.795f);
  // View 4: period column and year column, 0.2 wide in all, from X1 = 0.25.
  const PeriodTable t4 = PrepareMs20_2(st, 1);
  EXPECT_TRUE(t4.period_column);
  // 0.25 - 0.2 = 0.05.
  EXPECT_FLOAT_EQ(t4.label_left, 0.05f);
  // Row 1 of the table is period 1.
  EXPECT_EQ(t4.perlabel[0], " 1");
  EXPECT_EQ(t4.yearlabel[19], "  26   ");
}

TEST(ViewTables, ConcentrationColumnsFollowTheDepth) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  st.intc.ichem = 2;
  // cncval(j, k, c) = 100 j + k + 1000 c.
  const PeriodTable t1 = PrepareCn20_1(st, 1);
  // Compound 2, row 1, term 1: 100 + 1 + 2000 = 2101. Column 3 of row 20 is term 3: 300 + 20 +
  // 2000 = 2320.
  EXPECT_EQ(t1.columns[0].values[0], 2101.0f);
  EXPECT_EQ(t1.columns[2].values[19], 2320.0f);
  const PeriodTable t2 = PrepareCn20_2(st, 1);
  // View 2 starts at term 4: 400 + 1 + 2000 = 2401.
  EXPECT_EQ(t2.columns[0].values[0], 2401.0f);
  EXPECT_EQ(t2.columns[1].format, "(G12.3)");
  EXPECT_EQ(t2.columns[2].head, "Leachate (L/ha)");
  EXPECT_FLOAT_EQ(t2.label_left, 0.12f);  // X1 0.32 minus 0.2
}

/// Percentile records: record i of compound c holds values (i, 10 i, 100 i + c)
/// and the period 10 + i; code letters A, B, C, ...
void FillPercentile(GrapherState& st, int nchem, int nrec) {
  FillThreeCompound(st);
  st.intc.nchem = nchem;
  st.nrec80 = nrec;
  // All nine records of all three compounds are filled whatever the counts are. Only nchem and
  // nrec decide how many compounds and rows PrepareC70 takes.
  for (int i = 1; i <= 9; ++i) {
    // Each code letter is blank-padded to four characters.
    st.code80(i) = common::BlankPadded(std::string(1, static_cast<char>('A' + i - 1)), 4);
    for (int c = 1; c <= 3; ++c) {
      st.per80(i, c) = 10 + i;
      st.val80(i, 1, c) = static_cast<float>(i);
      st.val80(i, 2, c) = 10.0f * static_cast<float>(i);
      // The third value adds the compound number, so the tables of different compounds can be told
      // apart.
      st.val80(i, 3, c) = 100.0f * static_cast<float>(i) + static_cast<float>(c);
    }
  }
}

// Returns the filled grapher for one-expression use. A temporary dereferenced in a caller's full
// expression lives until that expression ends.
TestGrapher Percentile(int nchem, int nrec) {
  TestGrapher st;
  FillPercentile(*st, nchem, nrec);
  return st;
}

TEST(ViewTables, PercentileTablesStackOnePerCompound) {
  for (int nchem = 1; nchem <= 3; ++nchem) {
    const PercentilePage p = PrepareC70(*Percentile(nchem, 9));
    EXPECT_EQ(p.tables.size(), static_cast<size_t>(nchem));
  }
  const PercentilePage p = PrepareC70(*Percentile(3, 9));
  // Rows of 0.026, tables 0.06 apart: 0.636-0.87, 0.342-0.576, 0.048-0.282.
  const float expected[3][2] = {{0.636f, 0.87f}, {0.342f, 0.576f}, {0.048f, 0.282f}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(p.tables[i].area.y1, expected[i][0], 1e-5) << i;
    EXPECT_NEAR(p.tables[i].area.y2, expected[i][1], 1e-5) << i;
    EXPECT_FLOAT_EQ(p.tables[i].area.x1, 0.35f);
    EXPECT_FLOAT_EQ(p.tables[i].area.x2, 0.9f);
  }
}

TEST(ViewTables, PercentileRowsAndColumns) {
  const PercentilePage p = PrepareC70(*Percentile(2, 4));
  ASSERT_EQ(p.tables.size(), 2u);
  // The second compound's table.
  const PercentileTable& t = p.tables[1];
  ASSERT_EQ(t.row_labels.size(), 4u);
  // The compound's name in full 20 characters, " - ", the code letter, a blank.
  EXPECT_EQ(t.row_labels[2], "Metabol one          - C ");
  EXPECT_EQ(t.row_labels[2].size(), 25u);
  // Period 10 + 3.
  EXPECT_EQ(t.periods[2], 13);
  // Columns: value 3, value 1, value 2 of the record.
  EXPECT_EQ(t.columns[0][2], 302.0f);
  EXPECT_EQ(t.columns[1][2], 3.0f);
  EXPECT_EQ(t.columns[2][2], 30.0f);
  EXPECT_EQ(p.title, "80th Percentile Average Annual Concentration at 1 Meter Depth");
  EXPECT_EQ(p.subtitle->substr(0, 13), "CROP: Corn,  ");
}

TEST(ViewTables, PercentileNameOfTwentyLettersLeavesNoBlank) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillPercentile(st, 1, 1);
  // labels(3) supplies the single compound's name in this setup.
  st.labels(3) = std::string(20, 'N');
  const PercentilePage p = PrepareC70(st);
  // With a full 20-character name, nothing stands between the name and " - ".
  EXPECT_EQ(p.tables[0].row_labels[0], std::string(20, 'N') + " - A ");
}

TEST(ViewTables, PercentileTitleOnlyForKnownYearCounts) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillPercentile(st, 1, 3);
  st.intc.nyears = 40;
  // 40 years gives the biennial wording.
  EXPECT_EQ(PrepareC70(st).title,
            "80th Percentile of Biennial Average Annual Concentration at 1 Meter Depth");
  st.intc.nyears = 25;
  // With 25 years no title or subtitle is made, yet the table itself is still prepared.
  const PercentilePage p = PrepareC70(st);
  EXPECT_FALSE(p.title.has_value());
  EXPECT_FALSE(p.subtitle.has_value());
  EXPECT_EQ(p.tables.size(), 1u);
}

TEST(ViewTables, PercentileWithoutRecordsHasNoRows) {
  const PercentilePage p = PrepareC70(*Percentile(3, 0));
  // With no records, each compound's table is still present but has no rows.
  EXPECT_EQ(p.nrows, 0);
  for (const PercentileTable& t : p.tables) EXPECT_TRUE(t.row_labels.empty());
}

// ---- drawing through the display list --------------------------------

std::vector<kit::TextPrim> Texts(const kit::Graphics& gr) {
  // Every text primitive on the screen display list, in the order drawn.
  return kit::PrimitivesOf<kit::TextPrim>(gr.screen());
}

bool HasText(const std::vector<kit::TextPrim>& texts, std::string_view s) {
  // Substring match, so padded or longer texts also count.
  return std::any_of(texts.begin(), texts.end(), [&](const kit::TextPrim& t) {
    return t.text.find(s) != std::string::npos;
  });
}

TEST(ViewTablesDraw, MassBalanceTablePage) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  // A fresh graphics object, separate from the grapher's own kit.
  kit::Graphics gr;
  DrawPeriodTable(st, gr, PrepareMs20_1(st, 1));
  const auto texts = Texts(gr);
  EXPECT_TRUE(HasText(texts, "Annual Mass Balance at Bottom of Soil Core (g/ha)"));
  EXPECT_TRUE(HasText(texts, "Scenario - Parentol/R1,  Crop - Corn"));
  EXPECT_TRUE(HasText(texts, "VASK shell 1.2"));
  EXPECT_TRUE(HasText(texts, "Year(s)"));
  EXPECT_TRUE(HasText(texts, "Difference"));
  // Row 1 of the difference column through (G10.4): 0.000 and four blanks.
  EXPECT_TRUE(HasText(texts, "0.000"));
  // The title is centred at (0.5, 0.93) of the whole page.
  for (const kit::TextPrim& t : texts)
    if (t.text == "Annual Mass Balance at Bottom of Soil Core (g/ha)") {
      EXPECT_NEAR(t.at.x, 0.5, 1e-6);
      EXPECT_NEAR(t.at.y, 0.93, 1e-6);
      EXPECT_EQ(t.justify, 'C');
    }
  // 20 row rectangles and the header box at the left of the table.
  int label_boxes = 0;
  // Label boxes are picked out by their x span 0.1 to 0.2, which leaves the table's own cells out.
  for (const kit::RectPrim& r : kit::PrimitivesOf<kit::RectPrim>(gr.screen()))
    if (std::abs(r.box.x1 - 0.1) < 1e-6 && std::abs(r.box.x2 - 0.2) < 1e-6) ++label_boxes;
  // 20 row boxes plus the header box.
  EXPECT_EQ(label_boxes, 21);
}

TEST(ViewTablesDraw, PeriodLabelsStandInTheirRows) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillThreeCompound(st);
  kit::Graphics gr;
  DrawPeriodTable(st, gr, PrepareHy20_1(st, 1));
  // Period 1 labels the top row: 0.75 - 0.01563; period 20 the bottom row.
  bool top = false, bottom = false;
  for (const kit::TextPrim& t : Texts(gr)) {
    // 0.01563 is about half a row (0.03125 / 2), so each label stands at its row's middle within
    // 1e-5.
    if (t.text == " 1" && std::abs(t.at.y - (0.75 - 0.01563)) < 1e-5) top = true;
    if (t.text == "20" && std::abs(t.at.y - (0.125 + 0.03125 - 0.01563)) < 1e-5) bottom = true;
  }
  EXPECT_TRUE(top);
  EXPECT_TRUE(bottom);
}

TEST(ViewTablesDraw, PercentileTablesDrawTheirRowLabels) {
  TestGrapher grapher;
  GrapherState& st = *grapher;
  FillPercentile(st, 3, 9);
  kit::Graphics gr;
  DrawC70(st, gr, PrepareC70(st));
  const auto texts = Texts(gr);
  // The third compound's name padded to 20 characters, then record 9's letter I.
  EXPECT_TRUE(HasText(texts, "Metabol two          - I"));
  EXPECT_TRUE(HasText(texts, "Leachate  (L/ha)"));
  EXPECT_TRUE(HasText(texts, "80th Percentile Average Annual Concentration at 1 Meter Depth"));
}

}  // namespace
}  // namespace pellix
