// Hardcopy jobs: where drawing goes between the start and the finish of a
// job, and what the page sink receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/draw/graphics.h"
#include "tests/kit/gr_test_util.h"

namespace kit {
namespace {

// A page sink that records every call: it counts screen changes, keeps a copy of each printed page
// and each metafile page with its name, and keeps each error text. Print and metafile calls both
// answer with outcome.
struct FakeSink : PageSink {
  int screen_changes = 0;
  std::vector<DisplayList> printed;
  std::vector<std::pair<std::string, DisplayList>> metafiles;
  std::vector<std::string> errors;
  common::Status outcome = common::Status::Ok();  // what the next job gets
  void ScreenChanged() override { ++screen_changes; }
  common::Status PrintPage(const DisplayList& page) override {
    printed.push_back(page);
    return outcome;
  }
  common::Status WriteMetafile(std::string_view name, const DisplayList& page) override {
    metafiles.emplace_back(std::string(name), page);
    return outcome;
  }
  void ReportError(std::string_view text) override { errors.emplace_back(text); }
};

class GrHardcopy : public ::testing::Test {
 protected:
  // Each test gets a Graphics wired to its own FakeSink before anything is drawn.
  GrHardcopy() { g.SetPageSink(&sink); }
  Graphics g;
  FakeSink sink;
};

TEST_F(GrHardcopy, OutsideAJobDrawingGoesToTheScreen) {
  g.igrcharout(0.5f, 0.5f, "screen");
  EXPECT_EQ(test::Texts(g.screen()), std::vector<std::string>{"screen"});
  // Drawing to the screen notifies the sink at least once.
  EXPECT_GT(sink.screen_changes, 0);
  EXPECT_FALSE(g.job_open());
}

TEST_F(GrHardcopy, PrinterJobGetsTheDrawingAndIsPrintedAtFinish) {
  g.igrcharout(0.5f, 0.5f, "on screen");
  // Selecting the printer opens nothing by itself; a blank argument starts the job, and "S" later
  // finishes it.
  g.igrhardcopyselect(1, kDriverPrinter);
  g.IGrHardCopy(" ");
  ASSERT_TRUE(g.job_open());
  // Counted here, so the test can show that drawing into the job does not notify the screen.
  int changes = sink.screen_changes;
  g.igrcharout(0.5f, 0.5f, "on paper");
  EXPECT_EQ(sink.screen_changes, changes);  // the window is left alone
  EXPECT_EQ(test::Texts(g.screen()), std::vector<std::string>{"on screen"});
  // Nothing reaches the sink before the finish.
  EXPECT_TRUE(sink.printed.empty());
  g.IGrHardCopy("S");
  EXPECT_FALSE(g.job_open());
  ASSERT_EQ(sink.printed.size(), 1u);
  EXPECT_EQ(test::Texts(sink.printed[0]), std::vector<std::string>{"on paper"});
  // Drawing after the finish goes to the screen again.
  g.igrcharout(0.5f, 0.5f, "back");
  EXPECT_EQ(test::Texts(g.screen()), (std::vector<std::string>{"on screen", "back"}));
}

TEST_F(GrHardcopy, FinishWithoutAJobDoesNothing) {
  // Neither finish has a job to close: the first comes before any selection, the second after a
  // selection that was never started.
  g.IGrHardCopy("S");
  g.igrhardcopyselect(1, kDriverMetafile);
  g.IGrHardCopy("S");
  EXPECT_TRUE(sink.printed.empty());
  EXPECT_TRUE(sink.metafiles.empty());
  EXPECT_EQ(g.error(), GraphicsError::kNone);
}

TEST_F(GrHardcopy, MetafileJobWritesTheNamedFile) {
  std::string name = "C:\\PROJ\\vask\\corn\\page.wmf";
  name.resize(99, ' ');  // the program passes its blank-padded name
  g.igrhardcopyselect(1, kDriverMetafile);
  g.IGrHardCopy(name);
  g.IGrArea(0, 0, 1, 1);
  g.igrcharout(0.5f, 0.93f, "Title");
  g.IGrHardCopy("S");
  ASSERT_EQ(sink.metafiles.size(), 1u);
  // The sink gets the name without its blank padding.
  EXPECT_EQ(sink.metafiles[0].first, "C:\\PROJ\\vask\\corn\\page.wmf");
  EXPECT_EQ(test::Texts(sink.metafiles[0].second), std::vector<std::string>{"Title"});
  EXPECT_TRUE(sink.printed.empty());
}

TEST_F(GrHardcopy, EachJobStartsOnAFreshPage) {
  g.igrhardcopyselect(1, kDriverPrinter);
  g.IGrHardCopy(" ");
  g.igrcharout(0, 0, "first");
  g.IGrHardCopy("S");
  g.IGrHardCopy(" ");
  g.igrcharout(0, 0, "second");
  g.IGrHardCopy("S");
  ASSERT_EQ(sink.printed.size(), 2u);
  // The second job's page holds only its own text, not the first job's.
  EXPECT_EQ(test::Texts(sink.printed[1]), std::vector<std::string>{"second"});
}

TEST_F(GrHardcopy, StartingWhileAJobIsOpenFinishesTheOpenOne) {
  g.igrhardcopyselect(1, kDriverPrinter);
  g.IGrHardCopy(" ");
  g.igrcharout(0, 0, "kept");
  // The second start hands the open job to the printer and leaves a new job open.
  g.IGrHardCopy(" ");
  EXPECT_EQ(sink.printed.size(), 1u);
  EXPECT_TRUE(g.job_open());
}

TEST_F(GrHardcopy, MetafileWithoutANameStartsNoJob) {
  g.igrhardcopyselect(1, kDriverMetafile);
  // A metafile with a blank name is refused: the error is set, the sink hears of it once, and
  // drawing still goes to the screen.
  g.IGrHardCopy(" ");
  EXPECT_FALSE(g.job_open());
  EXPECT_EQ(g.error(), GraphicsError::kHardcopy);
  ASSERT_EQ(sink.errors.size(), 1u);
  g.igrcharout(0, 0, "drawn on the screen");
  EXPECT_EQ(test::Texts(g.screen()), std::vector<std::string>{"drawn on the screen"});
}

// A page the printer or the file did not take is in the error state with
// the reason: no printer (a refusal) apart from every other failure.
TEST_F(GrHardcopy, AJobThatWasNotDoneLeavesItsReason) {
  // Each case pairs the sink's answer with the error the finish must leave: a refusal gives
  // kNoPrinter, any other failure gives kHardcopy, success gives kNone, and error_text carries the
  // sink's message in every case.
  struct Case {
    int driver;
    common::Status outcome;
    GraphicsError error;
  };
  const Case cases[] = {
      {kDriverPrinter, common::Status::Refused("there is no default printer"), GraphicsError::kNoPrinter},
      {kDriverPrinter, common::Status::Failed("the printer PDF did not take the job"), GraphicsError::kHardcopy},
      {kDriverMetafile, common::Status::Failed("the folder does not exist"), GraphicsError::kHardcopy},
      {kDriverMetafile, common::Status::Ok(), GraphicsError::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome.message());
    // Cleared first, so each case's error comes from its own job alone.
    g.ClearError();
    sink.outcome = c.outcome;
    g.igrhardcopyselect(1, c.driver);
    g.IGrHardCopy(c.driver == kDriverMetafile ? "C:\\PROJ\\page.wmf" : " ");
    g.igrcharout(0, 0, "page");
    g.IGrHardCopy("S");
    EXPECT_EQ(g.error(), c.error);
    EXPECT_EQ(g.error_text(), c.outcome.message());
  }
}

// A new screen page forgets what the window showed, not the settings: a
// text drawn after it is placed and sized as before.
TEST_F(GrHardcopy, NewScreenPageStartsTheWindowBlankAndKeepsTheSettings) {
  g.IGrArea(0.5f, 0.5f, 1, 1);
  g.igrcharsize(2, 2);
  g.igrcharout(0.5f, 0.5f, "old view");
  // A copy of the first text, compared below with the same text drawn after the new page.
  const TextPrim before = PrimitivesOf<TextPrim>(g.screen()).front();
  const int changes = sink.screen_changes;
  g.NewScreenPage();
  EXPECT_TRUE(g.screen().empty());
  EXPECT_GT(sink.screen_changes, changes);
  g.igrcharout(0.5f, 0.5f, "old view");
  ASSERT_EQ(g.screen().size(), 1u);
  // Equal primitives show that the area and character size set before NewScreenPage still apply.
  EXPECT_EQ(PrimitivesOf<TextPrim>(g.screen()).front(), before);
}

TEST_F(GrHardcopy, UnknownDriverKeepsTheSelection) {
  g.igrhardcopyselect(1, kDriverMetafile);
  // 7 is no driver: it is rejected with kBadArgument, and the metafile driver chosen before it
  // stays, so the named job below writes one file.
  g.igrhardcopyselect(1, 7);
  EXPECT_EQ(g.error(), GraphicsError::kBadArgument);
  g.IGrHardCopy("out.emf");
  g.IGrHardCopy("S");
  EXPECT_EQ(sink.metafiles.size(), 1u);
}

// Without SetPageSink a job still opens and finishes, but its page is dropped and never reaches
// the screen.
TEST(GrHardcopyNoSink, JobsWithoutASinkAreDropped) {
  Graphics g;
  g.igrhardcopyselect(1, kDriverPrinter);
  g.IGrHardCopy(" ");
  g.igrcharout(0, 0, "x");
  g.IGrHardCopy("S");
  EXPECT_FALSE(g.job_open());
  EXPECT_TRUE(g.screen().empty());
}

}  // namespace
}  // namespace kit
