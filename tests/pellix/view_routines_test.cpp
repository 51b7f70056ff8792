// The view routines as the dispatcher calls them, on a headless kit: each sets
// its view number and draws its page on the device that idevice names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "PELLIX/grapher_state.h"
#include "PELLIX/views.h"
#include "kit/draw/graphics.h"
#include "kit/kit.h"
#include "kit/resources.h"
#include "tests/support/headless_log.h"
#include "tests/support/test_support.h"
#include "view_fixture.h"

namespace pellix {
namespace {

namespace fs = std::filesystem;

using vask_test::ReadFile;

/// A loaded three-compound scenario on a headless kit in a folder of its own.
class ViewRoutines : public ::testing::Test {
 protected:
  void Start(const std::string& script = "") {
    kit::KitOptions o;
    o.backend = "headless";
    o.drives = (dir_ / "drives").string();
    o.working_dir = (dir_ / "work").string();
    fs::create_directories(o.drives);
    fs::create_directories(o.working_dir);
    o.script = (dir_ / "script.txt").string();
    vask_test::WriteFile(o.script, script);
    o.log = (dir_ / "log.jsonl").string();
    // The test's files are named by host paths: the table uses them as they are.
    grapher_ = std::make_unique<testing::TestGrapher>(o, common::UnitEnvironment{});
    kit_ = &grapher_->kit();
    st_ = &**grapher_;
    testing::FillThreeCompound(*st_);
    st_->projdir = common::BlankPadded(dir_.string(), 255);
    st_->ndays = 398;
    st_->winstart = 32;
    st_->winlen = 181;
    for (int n = 1; n <= 398; ++n) {
      st_->dayrec(4, n) = 0.001f * static_cast<float>(n);
      st_->dayrec(10, n) = n % 3 == 0 ? 1.0f : 0.0f;
    }
    st_->nrec80 = 3;
    for (int i = 1; i <= 3; ++i)
      for (int c = 1; c <= 3; ++c) st_->val80(i, 3, c) = static_cast<float>(i + c);
  }
  bool ScreenHas(std::string_view text) const {
    for (const kit::TextPrim& t : kit::PrimitivesOf<kit::TextPrim>(kit_->gr().screen()))
      if (t.text.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<vask_test::Json> Log() const { return vask_test::ReadLog(dir_ / "log.jsonl"); }

  vask_test::ScratchDir scratch_{"view_routines"};
  fs::path dir_ = scratch_.path();
  std::unique_ptr<testing::TestGrapher> grapher_;
  kit::Kit* kit_ = nullptr;
  GrapherState* st_ = nullptr;
};

/// A text of each view's page, by view number, and the averaging period a
/// period table is drawn with (0 for the views that take none).
struct PageCase {
  int view;
  int iperiod;
  const char* text;
};

const PageCase kPages[] = {
    {1, 1, "Annual Average Concentration at Bottom of Soil Core"},
    {2, 2, "Biennial Average Concentration at 1 Meter"},
    {3, 1, "Annual Mass Balance at Bottom of Soil Core (g/ha)"},
    {4, 3, "Triennial Average Mass Balance at 1 Meter (g/ha)"},
    {5, 2, "Biennial Avverage of Selected Hydrologic Outputs (mm)"},
    {6, 0, "80th Percentile Average Annual Concentration at 1 Meter Depth"},
    {7, 0, "Annual Average Concentration Leached at 1 Meter"},
    {8, 0, "Annual Average Concentration Leached at Bottom of Soil Core"},
    {9, 0, "Annual Mass Balance at 1 Meter"},
    {10, 0, "Annual Mass Balance at Bottom of Soil Core"},
    {11, 0, "Annual Hydrology Summary at 1 Meter"},
    {12, 0, "Comparison of 80th Percentile Annual Average Outflow"},
    {13, 0, "Annual Hydrology Summary at Bottom of Soil Core"},
    {14, 0, "Precipitation (cm)"},
    {15, 0, "Day"},
    {16, 0, "Precipitation (cm)"},
    {17, 0, "Flux (mg)"},
    {18, 0, "Seasonal VASK Loading to ZEBROL"},
};

/// Draws the view of `c` through the grapher's view table.
void DrawPage(GrapherState& st, const PageCase& c) { FindView(c.view)->Draw(st, c.iperiod); }

TEST(ViewTable, CoversOneToEighteenOnceEach) {
  std::map<int, int> seen;
  for (const ViewEntry& v : kViewRoutines) {
    ++seen[v.number];
    EXPECT_NE(v.period_routine == nullptr, v.routine == nullptr) << "view " << v.number << " needs one routine";
  }
  ASSERT_EQ(seen.size(), 18u);
  for (int n = 1; n <= 18; ++n) EXPECT_EQ(seen[n], 1) << "view " << n;
  EXPECT_EQ(FindView(0), nullptr);
  EXPECT_EQ(FindView(19), nullptr);
}

TEST_F(ViewRoutines, EachSetsItsTableNumberAndDrawsItsPage) {
  Start();
  for (const PageCase& c : kPages) {
    st_->intc.iview = 0;
    DrawPage(*st_, c);
    EXPECT_EQ(st_->intc.iview, c.view);
    if (c.view == 15) continue;  // view 15 draws no axis labels; its scale numbers vary
    EXPECT_TRUE(ScreenHas(c.text)) << "view " << c.view << " lacks " << c.text;
  }
}

// The version text stands near the foot of the table pages (at 0.5, 0.1 of
// the whole page) and of the histogram pages (at 0.5, 0.055 of the outer area
// 0.025-0.975 by 0-0.99, so at page height 0.055 x 0.99 = 0.05445), always at
// 0.65 of the standard character height (1/40 of the page); the kit centres
// it without its trailing blanks. The daily panels and the seasonal graph
// have none.
TEST_F(ViewRoutines, VersionLineOnTablesAndHistogramPagesOnly) {
  Start();
  for (const PageCase& c : kPages) {
    kit::Graphics& gr = kit_->gr();
    gr.IGrArea(0, 0, 1, 1);
    gr.igrareaclear();  // nothing of the page before survives
    DrawPage(*st_, c);
    std::vector<kit::TextPrim> lines;
    for (const kit::TextPrim& t : kit::PrimitivesOf<kit::TextPrim>(gr.screen()))
      if (t.text == common::Trimmed(st_->version)) lines.push_back(t);
    if (c.view >= 14) {
      EXPECT_TRUE(lines.empty()) << "view " << c.view;
      continue;
    }
    ASSERT_EQ(lines.size(), 1u) << "view " << c.view;
    EXPECT_NEAR(lines[0].at.x, 0.5, 1e-6) << "view " << c.view;
    EXPECT_NEAR(lines[0].at.y, c.view <= 6 ? 0.1 : 0.055 * 0.99, 1e-6) << "view " << c.view;
    EXPECT_NEAR(lines[0].height, 0.65 / 40.0, 1e-6) << "view " << c.view;
  }
}

TEST_F(ViewRoutines, SeasonWritesTwoDebugLinesPerDay) {
  Start();
  season(*st_);
  season(*st_);  // every drawing adds its lines
  const std::string debug = ReadFile(dir_ / "work" / "debug.txt");
  size_t lines = 0;
  for (char ch : debug) lines += ch == '\n';
  EXPECT_EQ(lines, 2u * 2u * 181u);
  EXPECT_TRUE(debug.starts_with("I=32\r\nDLY10=0.0000E+00\r\nI=33\r\n")) << debug.substr(0, 40);
  EXPECT_NE(debug.find("I=33\r\nDLY10=0.1000E+01\r\n"), std::string::npos);
}

// A print leaves the window showing its view, also for a table, whose
// page settings come before the job starts.
TEST_F(ViewRoutines, PrintLeavesTheScreenAlone) {
  Start();
  const std::function<void(GrapherState&)> printed[] = {season, [](GrapherState& s) { ms20_1(s, 1); }};
  for (const auto& view : printed) {
    pgms1(*st_);
    const kit::DisplayList before = kit_->gr().screen();
    st_->intc.idevice = 2;
    view(*st_);
    st_->intc.idevice = 1;
    EXPECT_EQ(kit_->gr().screen(), before);
    EXPECT_FALSE(kit_->gr().job_open());
  }
  EXPECT_FALSE(vask_test::PagesOf(Log(), "printer").empty());
  EXPECT_TRUE(vask_test::EventsOf(Log(), "dialog").empty());
}

TEST_F(ViewRoutines, CancelledExportDrawsOnTheScreen) {
  Start("answer cancel\n");
  st_->intc.idevice = 3;
  pgms1(*st_);
  st_->intc.idevice = 1;
  EXPECT_TRUE(ScreenHas("Annual Mass Balance at Bottom of Soil Core"));
  EXPECT_FALSE(kit_->gr().job_open());
  EXPECT_TRUE(vask_test::PagesOf(Log(), "metafile").empty());
  // The dialog started in the project folder with an empty name.
  EXPECT_EQ(common::Trimmed(st_->metafile), dir_.string() + "\\");
}

TEST_F(ViewRoutines, ConfirmedExportWritesTheNamedMetafile) {
  const vask_test::ScratchDir out("view_export");
  Start("answer ok \"" + (out / "page").string() + "\"\n");
  st_->intc.idevice = 3;
  hy20_1(*st_, 1);
  st_->intc.idevice = 1;
  EXPECT_TRUE(fs::exists(out / "page.WMF"));
  EXPECT_GT(fs::file_size(out / "page.WMF"), 0u);
  const std::vector<vask_test::Json> dialogs = vask_test::EventsOf(Log(), "dialog");
  EXPECT_TRUE(std::ranges::any_of(dialogs, [](const vask_test::Json& dialog) {
    return dialog["title"].Str() == "Save a Table";
  }));
}

}  // namespace
}  // namespace pellix
