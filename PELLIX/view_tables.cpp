/*
 * Fills and draws the period tables (views 1 to 5) and the stacked percentile tables (view 6).
 * Each PrepareX first copies values from the state into its own ViewStore columns. It then sets
 * the title, styles, area and columns of a PeriodTable, and LayOut finishes it with the corners
 * and label boxes. DrawPeriodTable draws any such table between DeviceStart and DeviceFinish, and
 * PrepareC70 and DrawC70 do the same for one stacked table per compound. Because the columns live
 * in st.views, a compound index outside 1 to 3 leaves the values of the previous drawing in place.
 * The entry routines set iview and then pass what Prepare returns on to Draw.
 */
#include "PELLIX/view_tables.h"

#include <algorithm>
#include <span>

#include "PELLIX/device.h"
#include "PELLIX/grapher_state.h"
#include "PELLIX/views.h"
#include "common/blank_padded.h"
#include "kit/draw/graphics.h"

namespace pellix {

namespace {

constexpr float kRowHeight = 0.03125f;   // 20 rows fill 0.625 of the page
constexpr float kTableHeight = 0.625f;
// This is the height of the head box that sits right above the 20 rows.
constexpr float kHeadHeight = 0.045f;

constexpr TitleSet kCn1Titles = {"Annual Average Concentration at Bottom of Soil Core",
                                 "Biennial Average Concentration at Bottom of Soil Core",
                                 "Triennial Average Concentration at Bottom of Soil Core"};
constexpr TitleSet kCn2Titles = {"Annual Average Concentration at 1 Meter",
                                 "Biennial Average Concentration at 1 Meter",
                                 "Triennial Average Concentration at 1 Meter"};
constexpr TitleSet kMs1Titles = {"Annual Mass Balance at Bottom of Soil Core (g/ha)",
                                 "Biennial Average Mass Balance at Bottom of Soil Core (g/ha)",
                                 "Triennial Average of Mass Balance at Bottom of Soil Core (g/ha)"};
constexpr TitleSet kMs2Titles = {"Annual Mass Balance at 1 Meter (g/ha)",
                                 "Biennial Average Mass Balance at 1 Meter (g/ha)",
                                 "Triennial Average Mass Balance at 1 Meter (g/ha)"};
// "Avverage" is the title as the program has always shown it.
constexpr TitleSet kHyTitles = {"Annual Average of Selected Hydrologic Outputs (mm)",
                                "Biennial Avverage of Selected Hydrologic Outputs (mm)",
                                "Triennial Average of Selected Hydrologic Outputs (mm)"};
constexpr TitleSet kC70Titles = {
    "80th Percentile Average Annual Concentration at 1 Meter Depth",
    "80th Percentile of Biennial Average Annual Concentration at 1 Meter Depth",
    "80th Percentile of Triennial Average Annual Concentration at 1 Meter Depth"};

// Compounds are numbered 1 to 3, and any other index skips the copying of values.
bool ValidCompound(int c) { return c >= 1 && c <= 3; }

/// Fills the corners, the label edge and the rectangles from the table area.
/// The table's graphics area is the whole page and its units run 0 to 1, so
/// the corners are those of the table rectangle.
void LayOut(PeriodTable& t, const GrapherState& st) {
  t.X1 = t.area.x1;
  t.Y1 = t.area.y1;
  t.X2 = t.area.x2;
  t.Y2 = t.area.y2;
  // With a period column the label area is 0.2 wide, otherwise 0.1. For view 1 (X1 0.22) and view
  // 2 (X1 0.32) both label areas therefore start at 0.12.
  t.label_left = t.X1 - (t.period_column ? 0.2f : 0.1f);
  // The row boxes are nested: every box starts at Y1, and box r ends r rows up, so box 20 ends at
  // Y1 + 0.625.
  for (int r = 1; r <= 20; ++r)
    t.row_boxes[static_cast<size_t>(r - 1)] = {t.label_left, t.Y1, t.X1,
                                               t.Y1 + static_cast<float>(r) * kRowHeight};
  t.head_box = {t.label_left, t.Y1 + kTableHeight, t.X1, t.Y1 + kTableHeight + kHeadHeight};
  for (int k = 1; k <= 20; ++k) {
    // The labels are numbered from 1 in the state and stored from index 0 here.
    t.perlabel[static_cast<size_t>(k - 1)] = st.perlabel(k);
    t.yearlabel[static_cast<size_t>(k - 1)] = st.yearlabel(k);
  }
}

/// Columns of views 3 and 4: 1000 times the listed terms, then the change of
/// the (scaled) remaining mass from the row above, 0 in row 1.
template <size_t N>
void FillMassBalance(std::array<PeriodColumn, N>& cols, const GrapherState& st,
                     const std::array<int, N - 1>& terms) {
  const int c = st.intc.ichem;
  if (!ValidCompound(c)) return;  // the columns keep the previous drawing's values
  for (int k = 1; k <= 20; ++k) {
    const size_t row = static_cast<size_t>(k - 1);
    // The first N - 1 columns take the listed terms in order, each scaled by 1000. The head at the
    // same position names each term.
    for (size_t i = 0; i + 1 < N; ++i) cols[i][row] = 1000.0f * st.msbval(terms[i], k, c);
    // The last listed term is the remaining mass. Row k is written just above, and row k - 1 was
    // written in the previous pass, so the rows must be filled from top to bottom.
    const PeriodColumn& remaining = cols[N - 2];
    // Row 1 has no row above it, so its difference is 0. For k = 3 the difference is remaining[2]
    // - remaining[1].
    cols[N - 1][row] = k == 1 ? 0.0f : remaining[row] - remaining[row - 1];
  }
}

// Pairs each column with the head and format at the same position and copies its 20 values into
// the TableColumn.
template <size_t N>
std::vector<TableColumn> MakeColumns(const std::array<PeriodColumn, N>& cols,
                                     const std::array<const char*, N>& heads,
                                     const std::array<const char*, N>& formats) {
  std::vector<TableColumn> out;
  for (size_t i = 0; i < N; ++i) out.push_back({heads[i], formats[i], cols[i]});
  return out;
}

/// The table of the bottom of the soil core (`core`) or of 1 m depth.
PeriodTable PrepareConcentration(GrapherState& st, int iperiod, bool core) {
  PeriodTable t;
  std::array<PeriodColumn, 3>& cols = core ? st.views.cn20_1 : st.views.cn20_2;
  // The core table reads cncval entries 1 to 3, and the 1 m table reads entries 4 to 6.
  const int a = core ? 1 : 4;
  const int c = st.intc.ichem;
  if (ValidCompound(c)) {
    for (int k = 1; k <= 20; ++k)
      for (int i = 0; i < 3; ++i)
        cols[static_cast<size_t>(i)][static_cast<size_t>(k - 1)] = st.cncval(a + i, k, c);
  }
  t.title = TitleByPeriod(core ? kCn1Titles : kCn2Titles, iperiod);
  t.subtitle = TableSubtitle(st, c);
  t.set_colours = {96, 128, 160, 192};
  t.style_density = 1;
  // The 1 m table sits 0.1 further right to make room for its wider label area.
  t.area = core ? Rect{0.22f, 0.125f, 0.82f, 0.75f} : Rect{0.32f, 0.125f, 0.87f, 0.75f};
  t.head_width = 15;
  t.value_width = t.value_height = 0.85f;
  // Each head is padded to 15 characters, the same as head_width.
  t.columns = MakeColumns<3>(cols, {"Conc. (ug/L)   ", "Mass (g/ha)    ", "Leachate (L/ha)"},
                             {"(G12.3)", "(G12.3)", "(G12.3)"});
  t.period_column = !core;
  t.year_in_label_column = true;
  t.move_after_rect = true;
  LayOut(t, st);
  return t;
}

}  // namespace

PeriodTable PrepareCn20_1(GrapherState& st, int iperiod) { return PrepareConcentration(st, iperiod, true); }
PeriodTable PrepareCn20_2(GrapherState& st, int iperiod) { return PrepareConcentration(st, iperiod, false); }

PeriodTable PrepareMs20_1(GrapherState& st, int iperiod) {
  PeriodTable t;
  // Eight terms fill the first eight of the nine columns, and term 6 is the remaining mass used
  // for the difference.
  FillMassBalance<9>(st.views.ms20_1, st, {12, 1, 13, 2, 3, 4, 5, 6});
  t.title = TitleByPeriod(kMs1Titles, iperiod);
  t.subtitle = TableSubtitle(st, st.intc.ichem);
  t.size_before_title = true;
  // There is one colour per column, nine in all.
  t.set_colours = {96, 128, 160, 192, 224, 224, 224, 224, 224};
  t.style_density = 2;
  t.area = {0.2f, 0.125f, 0.9f, 0.75f};
  t.head_width = 11;
  t.value_width = 0.65f;
  t.value_height = 0.6f;
  // 'C' makes DrawPeriodTable centre the values.
  t.value_setting = 'C';
  t.columns = MakeColumns<9>(
      st.views.ms20_1,
      {"Appl/Formed", "Runoff     ", "Erosion    ", "Volatilized", "Decayed    ", "Uptake     ",
       "Leached    ", "Remaining  ", "Difference "},
      {"(G10.4)", "(G10.3)", "(G10.3)", "(G10.3)", "(G10.4)", "(G10.3)", "(G10.3)", "(G10.4)",
       "(G10.4)"});
  t.move_before_rows = true;
  LayOut(t, st);
  return t;
}

PeriodTable PrepareMs20_2(GrapherState& st, int iperiod) {
  PeriodTable t;
  // Seven terms fill eight columns, and term 11 is the remaining mass.
  FillMassBalance<8>(st.views.ms20_2, st, {12, 1, 7, 8, 9, 10, 11});
  t.title = TitleByPeriod(kMs2Titles, iperiod);
  t.subtitle = TableSubtitle(st, st.intc.ichem);
  t.size_before_title = true;
  t.set_colours = {96, 128, 160, 192, 224, 224, 224, 224};
  t.style_density = 1;
  t.area = {0.25f, 0.125f, 0.95f, 0.75f};
  t.head_width = 11;
  t.value_width = 0.65f;
  t.value_height = 0.6f;
  // 'O' makes DrawPeriodTable set text orientation 0 before the values.
  t.value_setting = 'O';
  t.columns = MakeColumns<8>(
      st.views.ms20_2,
      {"Appl/Formed", "Runoff     ", "Volatilized", "Decayed    ", "Uptake     ", "Leached    ",
       "Remaining  ", "Difference "},
      {"(G10.4)", "(G10.3)", "(G10.3)", "(G10.4)", "(G10.3)", "(G10.3)", "(G10.4)", "(G10.4)"});
  t.period_column = true;
  t.year_in_label_column = true;
  LayOut(t, st);
  return t;
}

PeriodTable PrepareHy20_1(GrapherState& st, int iperiod) {
  PeriodTable t;
  std::array<PeriodColumn, 5>& cols = st.views.hy20_1;
  // The hydrology values do not depend on the compound, so these columns are overwritten on every
  // drawing.
  for (int k = 1; k <= 20; ++k) {
    const size_t row = static_cast<size_t>(k - 1);
    cols[0][row] = 10.0f * st.hydval(1, k);
    cols[1][row] = 10.0f * st.hydval(3, k);
    cols[2][row] = 10.0f * st.hydval(2, k);
    // Leachate l/ha to cm, then cm to mm; the parent's water stands for all.
    cols[3][row] = st.cncval(3, k, 1) * 0.00001f * 10.0f;
    cols[4][row] = 1000.0f * st.hydval(4, k);  // erosion t/ha to kg/ha
  }
  t.title = TitleByPeriod(kHyTitles, iperiod);
  t.subtitle = TableSubtitle(st, st.intc.ichem);
  // DrawPeriodTable styles one set for each colour here, which makes six sets for five columns.
  t.set_colours = {96, 128, 160, 192, 192, 192};
  t.style_density = 2;
  t.area = {0.25f, 0.125f, 0.8f, 0.75f};
  t.head_width = 15;
  t.value_width = t.value_height = 1.0f;
  t.columns = MakeColumns<5>(
      cols, {"Precipitation  ", "ET             ", "Runoff         ", "Leachate Core  ",
             "Erosion (kg/ha)"},
      {"(G10.4)", "(G10.4)", "(G10.4)", "(G10.4)", "(G10.4)"});
  t.move_before_rows = true;
  t.move_after_rect = true;
  LayOut(t, st);
  return t;
}

namespace {

/// Area and text settings that every table page begins with. The window is
/// made blank by the device step only when the page goes there: during a
/// printer or metafile job it keeps the view it shows.
void TablePageSettings(kit::Graphics& gr) {
  // LayOut depends on this: with the graphics area covering the whole page, the table's corners
  // are the same as its rectangle.
  gr.IGrArea(0, 0, 1, 1);
  gr.igrcharfont(kit::kSansFont);
  gr.igrcharspacing("P");
  gr.igrcharjustify("C");
}

/// Text settings before the column heads (colour 223 stays selected).
void HeadSettings(kit::Graphics& gr) {
  gr.IGrCharSet("H");
  gr.igrcharfont(kit::kSansFont);
  gr.igrcharspacing("P");
  gr.igrcharsize(0.75f, 0.75f);
  gr.IGrColourN(223);
  gr.IGrColourN(0);
  gr.IGrColourN(223);
}

void VersionLine(const GrapherState& st, kit::Graphics& gr) {
  gr.igrcharsize(0.65f, 0.65f);
  // Writes the version text at the bottom centre of the page.
  gr.igrcharout(0.5f, 0.1f, st.version);
}

}  // namespace

void DrawPeriodTable(GrapherState& st, kit::Graphics& gr, const PeriodTable& t) {
  TablePageSettings(gr);
  DeviceStart(st, gr, kSaveTable);
  if (t.size_before_title) gr.igrcharsize(1, 1);
  // The title is written only when there is one; the subtitle is always written.
  if (t.title) gr.igrcharout(0.5f, 0.93f, *t.title);
  gr.igrcharout(0.5f, 0.89f, t.subtitle);

  const int n = static_cast<int>(t.columns.size());
  gr.ipgnewgraph1(n, 20, " ", "     F ", "T");
  gr.ipgcliprectangle("G");
  // Data sets are numbered from 1, with one style for each set colour.
  for (size_t s = 0; s < t.set_colours.size(); ++s)
    gr.ipgstyle(static_cast<int>(s + 1), 0, t.style_density, 0, 223, t.set_colours[s]);
  VersionLine(st, gr);

  gr.ipgunits(0, 0, 1, 1);
  gr.IPgArea(t.area.x1, t.area.y1, t.area.x2, t.area.y2);
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  // Units 0 to 1 on the table area convert the corners of the table to page positions; these match
  // LayOut's X1, Y1, X2 and Y2.
  gr.ipgunitstogrunits(0, 0, X1, Y1);
  gr.ipgunitstogrunits(1, 1, X2, Y2);

  HeadSettings(gr);
  std::vector<std::string> heads;
  for (const TableColumn& c : t.columns) heads.push_back(c.head);
  gr.ipgxtexttop(heads, n, t.head_width);

  if (t.value_setting == 'C') gr.igrcharjustify("C");
  if (t.value_setting == 'O') gr.wgrtextorientation(0);
  gr.igrcharsize(t.value_width, t.value_height);
  // Each column's 20 values are written with its own format, in column order.
  for (const TableColumn& c : t.columns) gr.ipgtablereal(c.values, c.format);

  // Row labels left of the table: nested rectangles from the bottom edge rule
  // the rows; row r from the bottom holds period 21 - r.
  const float L = X1 - (t.period_column ? 0.2f : 0.1f);
  // A vertical line at X1 - 0.12 separates the period text (at X1 - 0.16) from the year text (at
  // X1 - 0.06). It runs from the bottom of the table to the top of the head box.
  if (t.period_column) {
    gr.igrmoveto(X1 - 0.12f, Y1);
    gr.igrlineto(X1 - 0.12f, Y2 + kHeadHeight);
  } else if (t.move_before_rows) {
    gr.igrmoveto(X1 - 0.12f, Y1);
  }
  gr.igrcharsize(0.75f, 0.65f);
  gr.igrcharjustify("C");
  for (int r = 1; r <= 20; ++r) {
    const float top = Y1 + static_cast<float>(r) * kRowHeight;
    gr.igrmoveto(X1, Y1);
    gr.IGrRectangle(L, Y1, X1, top);
    if (t.move_after_rect) gr.igrmoveto(X1, Y1);
    // Row r = 1 is the bottom row and takes index 19 (period 20); r = 20 is the top row and takes
    // index 0 (period 1).
    const size_t row = static_cast<size_t>(20 - r);  // period 21 - r
    // Moving down half a row height (0.015625) puts the text in the middle of its row.
    const float y = top - 0.01563f;
    if (t.period_column) gr.igrcharout(X1 - 0.16f, y, t.perlabel[row]);
    gr.igrcharout(X1 - 0.06f, y, t.year_in_label_column ? t.yearlabel[row] : t.perlabel[row]);
  }
  gr.igrmoveto(X1, Y1);
  // This box is the same as LayOut's head_box.
  gr.IGrRectangle(L, Y1 + kTableHeight, X1, Y1 + kTableHeight + kHeadHeight);
  gr.igrcharsize(0.75f, 0.75f);
  // 0.0225 is half of kHeadHeight, so the head text is centred in its box.
  const float head_y = Y1 + kTableHeight + 0.0225f;
  if (t.period_column) gr.igrcharout(X1 - 0.16f, head_y, "Period");
  gr.igrcharout(X1 - 0.06f, head_y, "Year(s)");

  gr.igrcharsize(1, 1);
  DeviceFinish(st, gr);
}

PercentilePage PrepareC70(const GrapherState& st) {
  PercentilePage p;
  // More records than the file's nine places have nowhere to come from.
  p.nrows = std::clamp(st.nrec80, 0, 9);
  p.title = TitleByYears(kC70Titles, st.intc.nyears);
  if (p.title) p.subtitle = CropChemtextSubtitle(st);
  const int n = p.nrows;
  // Each row is 0.026 high, so nine rows give h = 0.234.
  const float h = 0.026f * static_cast<float>(n);
  float top = 0.87f;
  // At most three compounds get a table.
  const int nchem = std::clamp(st.intc.nchem, 0, 3);
  for (int c = 1; c <= nchem; ++c) {
    PercentileTable t;
    t.compound = c;
    for (int i = 1; i <= n; ++i) {
      // Each row label is the compound's label, a dash, and the first character of the record's
      // code.
      std::string label = st.labels(2 + c);
      label += " - ";
      label += st.code80(i)[0];
      label += ' ';
      t.row_labels.push_back(label);
      t.periods.push_back(st.per80(i, c));
      // The three value columns take val80 entries 3, 1 and 2, in that order, under the Conc.,
      // Mass and Leachate heads.
      t.columns[0].push_back(st.val80(i, 3, c));
      t.columns[1].push_back(st.val80(i, 1, c));
      t.columns[2].push_back(st.val80(i, 2, c));
    }
    // The tables are stacked downwards with a gap of 0.06. With n = 9 they span 0.636–0.87,
    // 0.342–0.576 and 0.048–0.282.
    if (c > 1) top = top - h - 0.06f;
    t.area = {0.35f, top - h, 0.9f, top};
    p.tables.push_back(std::move(t));
  }
  return p;
}

void DrawC70(GrapherState& st, kit::Graphics& gr, const PercentilePage& p) {
  TablePageSettings(gr);
  DeviceStart(st, gr, kSaveTable);
  // The subtitle is dereferenced only when there is a title, because PrepareC70 sets it only then.
  if (p.title) {
    gr.igrcharout(0.5f, 0.97f, *p.title);
    gr.igrcharsize(0.75f, 0.75f);
    gr.igrcharout(0.515f, 0.94f, *p.subtitle);
  }
  const int n = p.nrows;
  // Each head is 16 characters, matching the width given to ipgxtexttop.
  static const std::vector<std::string> kHeads = {"Period          ", "Conc. (ug/l)    ",
                                                  "Mass (g/ha)     ", "Leachate  (L/ha)"};
  // The clip rectangle, the styles, the version line and the units are set once, on the first
  // table that is drawn.
  bool first = true;
  for (const PercentileTable& t : p.tables) {
    // Without percentile records there is nothing to tabulate: the page keeps
    // its titles and version line and no empty tables are drawn.
    if (n < 1) {
      if (first) VersionLine(st, gr);
      first = false;
      continue;
    }
    // Every compound gets a new graph of 4 sets by n rows.
    gr.ipgnewgraph1(4, n, " ", "     F ", "T");
    if (first) {
      gr.ipgcliprectangle("G");
      const std::array<int, 4> colours = {96, 128, 160, 160};
      for (int s = 1; s <= 4; ++s) gr.ipgstyle(s, 0, 1, 0, 223, colours[static_cast<size_t>(s - 1)]);
      VersionLine(st, gr);
      gr.ipgunits(0, 0, 1, 1);
    }
    first = false;
    gr.IPgArea(t.area.x1, t.area.y1, t.area.x2, t.area.y2);
    HeadSettings(gr);
    gr.ipgxtexttop(kHeads, 4, 16);
    // The row labels are written at size 1, each 25 characters wide.
    gr.igrcharsize(1, 1);
    gr.ipgytextleft(t.row_labels, n, 25);
    // The period numbers form the first column, before the three real columns.
    gr.ipgtableinteger(t.periods);
    for (const std::vector<float>& col : t.columns) gr.ipgtablereal(col, "(G12.4)");
  }
  if (first) VersionLine(st, gr);  // a scenario without compounds still shows the version
  // The text size is reset to 1 by 1 before the device is finished.
  gr.igrcharsize(1, 1);
  DeviceFinish(st, gr);
}

// The Prepare routines take the state as non-const because they write their columns into st.views.
void cn20_1(GrapherState& st, int iperiod) {
  st.intc.iview = ViewNumberOf(cn20_1);
  DrawPeriodTable(st, Gr(st), PrepareCn20_1(st, iperiod));
}
void cn20_2(GrapherState& st, int iperiod) {
  st.intc.iview = ViewNumberOf(cn20_2);
  DrawPeriodTable(st, Gr(st), PrepareCn20_2(st, iperiod));
}
void ms20_1(GrapherState& st, int iperiod) {
  st.intc.iview = ViewNumberOf(ms20_1);
  DrawPeriodTable(st, Gr(st), PrepareMs20_1(st, iperiod));
}
void ms20_2(GrapherState& st, int iperiod) {
  st.intc.iview = ViewNumberOf(ms20_2);
  DrawPeriodTable(st, Gr(st), PrepareMs20_2(st, iperiod));
}
void hy20_1(GrapherState& st, int iperiod) {
  st.intc.iview = ViewNumberOf(hy20_1);
  DrawPeriodTable(st, Gr(st), PrepareHy20_1(st, iperiod));
}
void c70(GrapherState& st) {
  st.intc.iview = ViewNumberOf(c70);
  DrawC70(st, Gr(st), PrepareC70(st));
}

}  // namespace pellix
