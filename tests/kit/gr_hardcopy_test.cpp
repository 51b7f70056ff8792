// Hardcopy jobs: where drawing goes between the start and the finish of a
// job, and what the page sink receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/graphics.h"
#include "tests/kit/gr_test_util.h"

namespace kit {
namespace {

struct FakeSink : PageSink {
  int screen_changes = 0;
  std::vector<DisplayList> printed;
  std::vector<std::pair<std::string, DisplayList>> metafiles;
  std::vector<std::string> errors;
  void ScreenChanged() override { ++screen_changes; }
  void PrintPage(const DisplayList& page) override { printed.push_back(page); }
  void WriteMetafile(std::string_view name, const DisplayList& page) override {
    metafiles.emplace_back(std::string(name), page);
  }
  void ReportError(std::string_view text) override { errors.emplace_back(text); }
};

class GrHardcopy : public ::testing::Test {
 protected:
  GrHardcopy() { g.SetPageSink(&sink); }
  Graphics g;
  FakeSink sink;
};

TEST_F(GrHardcopy, OutsideAJobDrawingGoesToTheScreen) {
  g.igrcharout(0.5f, 0.5f, "screen");
  EXPECT_EQ(test::Texts(g.screen()), std::vector<std::string>{"screen"});
  EXPECT_GT(sink.screen_changes, 0);
  EXPECT_FALSE(g.job_open());
}

TEST_F(GrHardcopy, PrinterJobGetsTheDrawingAndIsPrintedAtFinish) {
  g.igrcharout(0.5f, 0.5f, "on screen");
  g.igrhardcopyselect(1, kDriverPrinter);
  g.IGrHardCopy(" ");
  ASSERT_TRUE(g.job_open());
  int changes = sink.screen_changes;
  g.igrcharout(0.5f, 0.5f, "on paper");
  EXPECT_EQ(sink.screen_changes, changes);  // the window is left alone
  EXPECT_EQ(test::Texts(g.screen()), std::vector<std::string>{"on screen"});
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
  EXPECT_EQ(test::Texts(sink.printed[1]), std::vector<std::string>{"second"});
}

TEST_F(GrHardcopy, StartingWhileAJobIsOpenFinishesTheOpenOne) {
  g.igrhardcopyselect(1, kDriverPrinter);
  g.IGrHardCopy(" ");
  g.igrcharout(0, 0, "kept");
  g.IGrHardCopy(" ");
  EXPECT_EQ(sink.printed.size(), 1u);
  EXPECT_TRUE(g.job_open());
}

TEST_F(GrHardcopy, MetafileWithoutANameStartsNoJob) {
  g.igrhardcopyselect(1, kDriverMetafile);
  g.IGrHardCopy(" ");
  EXPECT_FALSE(g.job_open());
  EXPECT_EQ(g.error(), GraphicsError::kHardcopy);
  ASSERT_EQ(sink.errors.size(), 1u);
  g.igrcharout(0, 0, "drawn on the screen");
  EXPECT_EQ(test::Texts(g.screen()), std::vector<std::string>{"drawn on the screen"});
}

TEST_F(GrHardcopy, UnknownDriverKeepsTheSelection) {
  g.igrhardcopyselect(1, kDriverMetafile);
  g.igrhardcopyselect(1, 7);
  EXPECT_EQ(g.error(), GraphicsError::kBadArgument);
  g.IGrHardCopy("out.emf");
  g.IGrHardCopy("S");
  EXPECT_EQ(sink.metafiles.size(), 1u);
}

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
