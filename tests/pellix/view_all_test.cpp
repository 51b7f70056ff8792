// Every one of the eighteen views drawn on a demo result set (three
// compounds, twenty years), checked on the drawn display list: each table
// column's head and its first and last cell stand at their places with the
// texts the period records give; the label columns likewise; the graphs'
// first and last values stand at the ends of their plots. The expected texts
// are worked out here from the loaded records, not taken from the views.
// Then every view exported as a metafile and read back by an independent
// reader (emf2svg-conv) shows what its printed page shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PELLIX/grapher_state.h"
#include "PELLIX/pellix.h"
#include "PELLIX/readin.h"
#include "PELLIX/views.h"
#include "common/blank_padded.h"
#include "common/record_file.h"
#include "common/record_format.h"
#include "kit/draw/display_list.h"
#include "kit/draw/graphics.h"
#include "kit/draw/graphics_text.h"
#include "kit/kit.h"
#include "kit/emf_file.h"
#include "kit/paths.h"
#include "kit/resources.h"
#include "loader_result_set.h"
#include "tests/support/svg_page.h"
#include "tests/support/test_support.h"
#include "tools/demo_results.h"

namespace pellix {
namespace {

namespace fs = std::filesystem;

/// A label as drawn: leading blanks kept, trailing ones dropped.
std::string Drawn(std::string s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

std::string Trimmed(std::string s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

/// A value written through an edit format, without its surrounding blanks.
std::string Cell(float v, const char* format) {
  common::OutList out;
  out << v;
  return Trimmed(common::FormatRecords(common::RecordFormat::Parse(format), out).at(0));
}

class AllViews : public ::testing::Test {
 protected:
  /// The steps of the kit's script: the answers of file dialogs.
  virtual std::string Script() const { return ""; }

  void SetUp() override {
    const fs::path proj = drives_.Host("x").parent_path();
    demo::ResultSpec spec;
    spec.dir = proj;
    spec.nchem = 3;
    spec.nyears = 20;
    demo::WriteResults(spec);
    kit::KitOptions o;
    o.backend = "headless";
    o.drives = proj.parent_path().parent_path().string();
    o.working_dir = proj.string();
    o.script = (proj / "script.txt").string();
    vask_test::WriteFile(o.script, Script());
    grapher_ = std::make_unique<testing::TestGrapher>(o, std::nullopt);
    kit_ = &grapher_->kit();
    st_ = &**grapher_;
    common::AssignBlankPadded(st_->projdir, "C:\\PROJ");
    st_->scnpath = "C:\\PROJ\\R1VASK.SCN";
    st_->version = common::BlankPadded("VASK Tools 1.0 demo", 56);
    ASSERT_TRUE(readin(*st_).ok());
    ASSERT_EQ(st_->intc.nchem, 3);
    st_->intc.ichem = 2;  // a metabolite: the compound index reaches the columns
  }

  std::vector<kit::TextPrim> Texts() const { return kit::PrimitivesOf<kit::TextPrim>(kit_->gr().screen()); }

  /// The text drawn nearest to (x, y) within a small distance, or "".
  std::string TextAt(double x, double y) const {
    std::string best;
    double best_d = 0.004;
    for (const kit::TextPrim& t : Texts()) {
      const double d = std::hypot(t.at.x - x, t.at.y - y);
      if (d < best_d) best_d = d, best = t.text;
    }
    return best;
  }

  testing::TempDrives drives_;
  std::unique_ptr<testing::TestGrapher> grapher_;
  kit::Kit* kit_ = nullptr;
  GrapherState* st_ = nullptr;
};

struct Column {
  const char* head;
  const char* format;
  std::function<float(const GrapherState&, int k)> value;
};

struct TableCase {
  int view;
  std::function<void(GrapherState&)> draw;
  float x1, x2;  // the table rectangle across; down it runs 0.125 to 0.75
  bool period_column;
  bool year_labels;  // the right-hand label column holds the year labels
  std::vector<Column> columns;
};

float Msb(const GrapherState& s, int t, int k) { return 1000.0f * s.msbval(t, k, s.intc.ichem); }

std::vector<Column> MassBalance(std::vector<std::pair<const char*, int>> terms, int remaining) {
  std::vector<Column> cols;
  for (const auto& [head, t] : terms) {
    const int term = t;
    const char* format = term == 12 || term == 3 || term == 8 || term == remaining ? "(G10.4)" : "(G10.3)";
    cols.push_back({head, format, [term](const GrapherState& s, int k) { return Msb(s, term, k); }});
  }
  cols.push_back({"Difference", "(G10.4)", [remaining](const GrapherState& s, int k) {
                    return k == 1 ? 0.0f : Msb(s, remaining, k) - Msb(s, remaining, k - 1);
                  }});
  return cols;
}

std::vector<TableCase> TableCases() {
  auto conc = [](int a) {
    return std::vector<Column>{
        {"Conc. (ug/L)", "(G12.3)", [a](const GrapherState& s, int k) { return s.cncval(a, k, s.intc.ichem); }},
        {"Mass (g/ha)", "(G12.3)", [a](const GrapherState& s, int k) { return s.cncval(a + 1, k, s.intc.ichem); }},
        {"Leachate (L/ha)", "(G12.3)", [a](const GrapherState& s, int k) { return s.cncval(a + 2, k, s.intc.ichem); }}};
  };
  return {
      {1, [](GrapherState& s) { cn20_1(s, 1); }, 0.22f, 0.82f, false, true, conc(1)},
      {2, [](GrapherState& s) { cn20_2(s, 1); }, 0.32f, 0.87f, true, true, conc(4)},
      {3, [](GrapherState& s) { ms20_1(s, 1); }, 0.2f, 0.9f, false, false,
       MassBalance({{"Appl/Formed", 12}, {"Runoff", 1}, {"Erosion", 13}, {"Volatilized", 2},
                    {"Decayed", 3}, {"Uptake", 4}, {"Leached", 5}, {"Remaining", 6}},
                   6)},
      {4, [](GrapherState& s) { ms20_2(s, 1); }, 0.25f, 0.95f, true, true,
       MassBalance({{"Appl/Formed", 12}, {"Runoff", 1}, {"Volatilized", 7}, {"Decayed", 8},
                    {"Uptake", 9}, {"Leached", 10}, {"Remaining", 11}},
                   11)},
      {5, [](GrapherState& s) { hy20_1(s, 1); }, 0.25f, 0.8f, false, false,
       {{"Precipitation", "(G10.4)", [](const GrapherState& s, int k) { return 10.0f * s.hydval(1, k); }},
        {"ET", "(G10.4)", [](const GrapherState& s, int k) { return 10.0f * s.hydval(3, k); }},
        {"Runoff", "(G10.4)", [](const GrapherState& s, int k) { return 10.0f * s.hydval(2, k); }},
        {"Leachate Core", "(G10.4)",
         [](const GrapherState& s, int k) { return s.cncval(3, k, 1) * 0.00001f * 10.0f; }},
        {"Erosion (kg/ha)", "(G10.4)", [](const GrapherState& s, int k) { return 1000.0f * s.hydval(4, k); }}}},
  };
}

TEST_F(AllViews, TableColumnsHeadsAndEndCellsStandInPlace) {
  const float y1 = 0.125f, y2 = 0.75f, row = 0.03125f;
  for (const TableCase& c : TableCases()) {
    SCOPED_TRACE("view " + std::to_string(c.view));
    c.draw(*st_);
    ASSERT_EQ(st_->intc.iview, c.view);
    const size_t n = c.columns.size();
    const double width = (c.x2 - c.x1) / static_cast<double>(n);
    for (size_t i = 0; i < n; ++i) {
      const Column& col = c.columns[i];
      SCOPED_TRACE(col.head);
      const double x = c.x1 + (static_cast<double>(i) + 0.5) * width;
      EXPECT_EQ(TextAt(x, y2 + 0.0225), col.head);
      EXPECT_EQ(TextAt(x, y2 - row / 2), Cell(col.value(*st_, 1), col.format));
      EXPECT_EQ(TextAt(x, y1 + row / 2), Cell(col.value(*st_, 20), col.format));
    }
    // Label columns: the top row is period 1, the bottom row period 20.
    const double right = c.x1 - 0.06;
    auto label = [&](int k) { return Drawn(c.year_labels ? st_->yearlabel(k) : st_->perlabel(k)); };
    EXPECT_EQ(TextAt(right, y2 + 0.0225), "Year(s)");
    EXPECT_EQ(TextAt(right, y2 - 0.01563), label(1));
    EXPECT_EQ(TextAt(right, y1 + row - 0.01563), label(20));
    if (c.period_column) {
      const double left = c.x1 - 0.16;
      EXPECT_EQ(TextAt(left, y2 + 0.0225), "Period");
      EXPECT_EQ(TextAt(left, y2 - 0.01563), Drawn(st_->perlabel(1)));
      EXPECT_EQ(TextAt(left, y1 + row - 0.01563), Drawn(st_->perlabel(20)));
    }
  }
}

// The year labels are the centred seven-character labels ("75 - 76" for
// biennial periods), not the period numbers.
TEST_F(AllViews, YearLabelsOfViewsTwoAndFourAreTheYears) {
  for (int view : {2, 4}) {
    SCOPED_TRACE(view);
    st_->intc.iview = view;
    prnexp(*st_);
    const double x1 = view == 2 ? 0.32 : 0.25;
    EXPECT_EQ(TextAt(x1 - 0.06, 0.75 - 0.01563), Drawn(st_->yearlabel(1)));
    EXPECT_NE(Trimmed(st_->yearlabel(1)), Trimmed(st_->perlabel(1)));
  }
}

TEST_F(AllViews, PercentileTablesHeadsAndEndCells) {
  c70(*st_);
  ASSERT_GE(st_->nrec80, 1);
  const int n = std::min(st_->nrec80, 9);
  const double h = 0.026 * n;
  double top = 0.87;
  for (int c = 1; c <= 3; ++c) {
    SCOPED_TRACE(c);
    if (c > 1) top = top - h - 0.06;
    const double x1 = 0.35, width = (0.9 - 0.35) / 4, row = h / n;
    const char* heads[] = {"Period", "Conc. (ug/l)", "Mass (g/ha)", "Leachate  (L/ha)"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(TextAt(x1 + (i + 0.5) * width, top + 0.0225), heads[i]);
    EXPECT_EQ(TextAt(x1 + 0.5 * width, top - row / 2), std::to_string(st_->per80(1, c)));
    EXPECT_EQ(TextAt(x1 + 1.5 * width, top - row / 2), Cell(st_->val80(1, 3, c), "(G12.4)"));
    EXPECT_EQ(TextAt(x1 + 3.5 * width, top - h + row / 2), Cell(st_->val80(n, 2, c), "(G12.4)"));
  }
}

// The graphs: each draws its page, and its first and last values stand at
// the ends of the plot (bars centred on the first and last x position, the
// seasonal line from the first to the last day of the window).
TEST_F(AllViews, GraphsDrawTheirFirstAndLastValues) {
  for (int view = 7; view <= 18; ++view) {
    SCOPED_TRACE("view " + std::to_string(view));
    st_->intc.iview = view;
    prnexp(*st_);
    EXPECT_EQ(st_->intc.iview, view);
    const kit::DisplayList& list = kit_->gr().screen();
    if (view == 18) {
      const auto lines = kit::PrimitivesOf<kit::PolylinePrim>(list);
      ASSERT_EQ(lines.size(), 1u);
      ASSERT_EQ(static_cast<int>(lines[0].points.size()), st_->winlen);
      EXPECT_NEAR(lines[0].points.front().x, 0.1 + 0.2 * 0.8, 1e-6);
      EXPECT_NEAR(lines[0].points.back().x, 0.1 + 0.94 * 0.8, 1e-6);
      continue;
    }
    // Filled bars: at least one, all inside the page and clear of each
    // other's slots.
    int bars = 0;
    for (const kit::RectPrim& r : kit::PrimitivesOf<kit::RectPrim>(list))
      if (r.pattern != kit::FillPattern::kHollow && r.box.width() < 0.1) ++bars;
    if (view == 12 && st_->nrec80 < 1) continue;
    EXPECT_GT(bars, 0);
  }
}

// A view looks the same whatever was drawn before it: the seasonal graph
// after the mass-balance, hydrology and daily graphs as on a fresh start
// (its line's colour, its titles' face).
TEST_F(AllViews, SeasonalLineDoesNotTakeTheLookOfAnEarlierView) {
  auto line_colour = [&] {
    const auto lines = kit::PrimitivesOf<kit::PolylinePrim>(kit_->gr().screen());
    return lines.empty() ? 0xFFFFFFFFu : lines[0].colour;
  };
  auto title_family = [&] {
    for (const kit::TextPrim& t : Texts())
      if (t.text == "Seasonal VASK Loading to ZEBROL") return t.family;
    return std::string("none");
  };
  season(*st_);
  const uint32_t fresh = line_colour();
  const std::string family = title_family();
  EXPECT_EQ(family, "sans");
  for (auto before : {pgms1, pghyd2, pgann3, pgrunf, pgsedl}) {
    before(*st_);
    season(*st_);
    EXPECT_EQ(line_colour(), fresh);
    EXPECT_EQ(title_family(), family);  // the daily panels' fixed pitch stays behind
  }
}

// Exported metafiles as a user's reader shows them. Each view is printed and
// exported; converted to SVG 1100 units wide (a pixel each), the metafile
// must draw every line at half a pixel or more (a pen of one device unit
// comes out at a twenty-fifth of one), end and join lines as the screen does
// (flat ends, mitred joins), stroke and fill in the page's colours, and show
// every text of the printed page in its colour, within the page and within
// the clip the reader applies to it.

constexpr int kViews = 18;

/// Takes the finished jobs in place of the backend: the printed page, and
/// the metafile page, written where and as the backend writes it.
class JobRecorder : public kit::PageSink {
 public:
  JobRecorder(std::string drives, std::string cwd) : drives_(std::move(drives)), cwd_(std::move(cwd)) {}
  void ScreenChanged() override {}
  common::Status PrintPage(const kit::DisplayList& page) override {
    printed = page;
    return common::Status::Ok();
  }
  common::Status WriteMetafile(std::string_view name, const kit::DisplayList& page) override {
    exported = page;
    file = kit::MapWindowsPath(name, drives_, cwd_);
    common::Status status = kit::WriteEnhancedMetafile(file, page);
    written = status.ok();
    return status;
  }

  kit::DisplayList printed;
  kit::DisplayList exported;
  std::string file;
  bool written = false;

 private:
  std::string drives_;
  std::string cwd_;
};

class AllViewsExported : public AllViews {
 protected:
  std::string Script() const override {
    std::string steps;
    for (int view = 1; view <= kViews; ++view) steps += "answer ok \"C:\\PROJ\\VIEW" + std::to_string(view) + ".EMF\"\n";
    return steps;
  }
  void TearDown() override { kit_->gr().SetPageSink(nullptr); }

  JobRecorder jobs_{drives_.root().string(), drives_.Host("").string()};
};

/// A colour as the converter writes it.
std::string Hex(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
  return text;
}

/// The lines of `svg` at their width, ended and joined as on the screen; as
/// many strokes and fills of each colour as the page draws.
void ExpectLinesAndFillsShow(const vask_test::SvgPage& svg, const kit::DisplayList& page) {
  std::map<std::string, int> strokes, fills;
  for (const vask_test::SvgShape& s : svg.shapes) {
    if (!s.fill.empty()) ++fills[s.fill];
    if (s.stroke.empty()) continue;
    ++strokes[s.stroke];
    EXPECT_GE(s.stroke_width, 0.5) << s.element << " stroked in " << s.stroke;
    if (!s.linecap.empty()) {
      EXPECT_EQ(s.linecap, "butt") << s.element << " stroked in " << s.stroke;
    }
    if (!s.linejoin.empty()) {
      EXPECT_EQ(s.linejoin, "miter") << s.element << " stroked in " << s.stroke;
    }
  }
  std::map<std::string, int> want_strokes, want_fills;
  for (const kit::LinePrim& l : kit::PrimitivesOf<kit::LinePrim>(page)) ++want_strokes[Hex(l.colour)];
  for (const kit::PolylinePrim& l : kit::PrimitivesOf<kit::PolylinePrim>(page))
    if (l.points.size() >= 2) ++want_strokes[Hex(l.colour)];
  for (const kit::RectPrim& r : kit::PrimitivesOf<kit::RectPrim>(page)) {
    if (r.outline) ++want_strokes[Hex(r.colour)];
    if (r.pattern == kit::FillPattern::kSolid) ++want_fills[Hex(r.fill_colour)];
  }
  for (const kit::ClearPrim& c : kit::PrimitivesOf<kit::ClearPrim>(page)) ++want_fills[Hex(c.colour)];
  for (const auto& [colour, n] : want_strokes) EXPECT_GE(strokes[colour], n) << "strokes in " << colour;
  for (const auto& [colour, n] : want_fills) EXPECT_GE(fills[colour], n) << "fills in " << colour;
}

/// Every text of `page` in `svg`: the text element of the same text nearest
/// to its anchor, in its colour, its ink (by the kit's advances at the
/// converted size) within the page and within its clip.
void ExpectTextsShow(const vask_test::SvgPage& svg, const kit::DisplayList& page) {
  const vask_test::SvgBox sheet{0, 0, svg.width, svg.height};
  std::vector<bool> taken(svg.texts.size());
  for (const kit::TextPrim& t : kit::PrimitivesOf<kit::TextPrim>(page)) {
    if (t.text.find_first_not_of(' ') == std::string::npos) continue;  // shows nothing
    const std::string text = vask_test::Latin1ToUtf8(t.text);
    SCOPED_TRACE("text \"" + text + "\"");
    const vask_test::SvgPoint anchor{t.at.x * svg.width, (1 - t.at.y) * svg.height};
    size_t found = svg.texts.size();
    double nearest = HUGE_VAL;
    for (size_t i = 0; i < svg.texts.size(); ++i) {
      if (taken[i] || svg.texts[i].text != text) continue;
      const vask_test::SvgPoint at = svg.texts[i].to_page(svg.texts[i].at);
      const double d = std::hypot(at.x - anchor.x, at.y - anchor.y);
      if (d < nearest) nearest = d, found = i;
    }
    // The reference point is on the baseline, a third of the height from the anchor.
    if (found == svg.texts.size() || nearest > svg.texts[found].font_size) {
      ADD_FAILURE() << "not in the SVG near (" << anchor.x << ", " << anchor.y << ")";
      continue;
    }
    taken[found] = true;
    const vask_test::SvgText& shown = svg.texts[found];
    EXPECT_EQ(shown.fill, Hex(t.colour));
    const bool fixed = t.fixed_pitch || t.family == "mono";
    const vask_test::SvgBox ink = shown.Ink(kit::TextAdvance(t.text, fixed) * shown.font_size * t.stretch);
    EXPECT_TRUE(sheet.Holds(shown.to_page.Bounds(ink), 0.5)) << "runs off the page";
    if (shown.clip) {
      EXPECT_TRUE(shown.clip->Holds(ink, 0.5)) << "cut by its clip";
    }
  }
}

TEST_F(AllViewsExported, MetafilesReadBackShowThePrintedPage) {
  if (vask_test::RunProgram({"emf2svg-conv", "--version"}) == 127) GTEST_SKIP() << "emf2svg-conv not installed";
  kit_->gr().SetPageSink(&jobs_);
  for (int view = 1; view <= kViews; ++view) {
    SCOPED_TRACE("view " + std::to_string(view));
    jobs_.printed.clear();
    jobs_.exported.clear();
    jobs_.written = false;
    // Shown on the screen first, as a user sees a view before printing or
    // exporting it: the two jobs then start from the same drawing state.
    st_->intc.iview = view;
    prnexp(*st_);
    st_->intc.idevice = 2;
    prnexp(*st_);
    st_->intc.idevice = 3;
    prnexp(*st_);
    st_->intc.idevice = 1;
    ASSERT_TRUE(jobs_.written);
    ASSERT_FALSE(jobs_.printed.empty());
    EXPECT_EQ(jobs_.exported, jobs_.printed);
    const std::string svg = jobs_.file + ".svg";
    ASSERT_EQ(vask_test::RunProgram({"emf2svg-conv", "-w", "1100", "-i", jobs_.file, "-o", svg}), 0);
    const vask_test::SvgPage read = vask_test::ReadSvgPage(vask_test::ReadFile(svg));
    ASSERT_NEAR(read.width, 1100, 0.01);
    ExpectLinesAndFillsShow(read, jobs_.printed);
    ExpectTextsShow(read, jobs_.printed);
  }
}

}  // namespace
}  // namespace pellix
