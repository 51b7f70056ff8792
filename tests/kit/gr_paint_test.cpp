// Painting a display list with Qt: off-screen images at any size, a real
// window under an X server (screenshot), and the default printer.
//
// The window and printer cases need a display or a CUPS PDF printer; they
// run from tests/e2e/gr_screenshot.sh and gr_print.sh, which set
// VASK_GR_SCREENSHOT_DIR or VASK_GR_PRINT_DIR, and skip otherwise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kit/draw/graphics.h"
#include "kit/qt/paint_display_list.h"
#include "kit/qt/printer.h"
#include "tests/support/test_support.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

// Creates the process-wide QApplication on first use and returns at once on every later call, so
// each test can call it in any order; argc and argv are static because QApplication keeps
// referring to them, and the object is never deleted, so it lives until the process ends.
void EnsureApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "kit_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// A page with bars, axes, a scale, a title and a turned axis title.
DisplayList BarPage(std::string_view title = "Annual Mass Balance") {
  // The graph's two series are filled with palette indices 96 and 160; the screenshot test looks
  // for the colour of index 96, and the print test passes its own title to find its PDF.
  Graphics g;
  g.IGrArea(0.1f, 0.075f, 0.9f, 0.925f);
  g.igrareaclear();
  g.IGrColourN(223);
  g.igrborder();
  g.igrcharjustify("C");
  g.igrcharsize(1.6f, 1.6f);
  g.igrcharout(0.515f, 0.93f, title);
  g.igrcharsize(1, 1);
  g.IPgArea(0.13f, 0.25f, 0.88f, 0.8f);
  g.ipgnewgraph1(2, 4, "C", "    V F ", "H");
  g.ipgstyle(1, 4, 1, 0, 96, 96);
  g.ipgstyle(2, 4, 1, 0, 160, 160);
  g.ipgstyleoutline(223);
  g.ipgunits(1, 0, 4, 10);
  const float a[] = {1, 3, 5, 7};
  const float b[] = {2, 2, 2, 3};
  g.ipghistogram(a);
  g.ipghistogram(b);
  g.ipgaxes();
  g.ipgxscale("NT");
  g.ipgyscaleleft("NT");
  g.ipgylabelpos(0.8f);
  g.ipgylabelleft("Mass (g/ha)", "9C");
  g.ipgborder();
  return g.screen();
}

// Unpacks a 0xRRGGBB value into an opaque QRgb, so it compares equal to img.pixel(); for example,
// 0x0000FF gives qRgb(0, 0, 255).
QRgb Rgb(std::uint32_t c) { return qRgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// Pixel of a page position in an image of the page.
QRgb At(const QImage& img, double x, double y) {
  // Page y runs upwards from the bottom while image rows run downwards, hence 1 - y; for example,
  // y = 0.5 in a 600-row image is row 300, and the clamp keeps x = 1 or y = 0 on the last column
  // or row instead of one past it.
  int px = static_cast<int>(x * img.width());
  int py = static_cast<int>((1 - y) * img.height());
  return img.pixel(std::clamp(px, 0, img.width() - 1), std::clamp(py, 0, img.height() - 1));
}

// Walks the rectangle inclusively (QRect::bottom() is top + height - 1) and masks off alpha, so
// only pure white counts as empty.
int CountNonWhite(const QImage& img, QRect r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
  return n;
}

// Two sizes with different aspect ratios check that page coordinates are scaled separately along
// each axis.
TEST(GrPaint, BarsLandWhereTheListPutsThem) {
  EnsureApp();
  DisplayList page = BarPage();
  for (QSize size : {QSize(800, 600), QSize(1400, 700)}) {
    QImage img = qt::RenderDisplayList(page, size);
    for (const RectPrim& r : PrimitivesOf<RectPrim>(page)) {
      // Only solid fills are checked, because the centre pixel of a patterned fill may fall
      // between its lines.
      if (r.pattern != FillPattern::kSolid) continue;
      double cx = (r.box.x1 + r.box.x2) / 2, cy = (r.box.y1 + r.box.y2) / 2;
      EXPECT_EQ(At(img, cx, cy), Rgb(r.fill_colour)) << size.width() << " at " << cx << "," << cy;
    }
    // The graph area set in BarPage starts at x = 0.1, so x = 0.05 must stay the cleared white
    // background.
    EXPECT_EQ(At(img, 0.05, 0.5), qRgb(255, 255, 255));  // outside the graph area
  }
}

// The rules of a table (twenty nested row boxes, as the table views draw
// them) come out the same weight at every window size: count the dark rows
// of pixels each horizontal rule leaves in a column of the image.
TEST(GrPaint, RulesOfOneKindHaveOneWeightAtAnySize) {
  EnsureApp();
  Graphics g;
  g.IGrColourN(223);
  // All twenty boxes share the bottom edge at y = 0.125, and their tops step by 0.03125 up to
  // 0.125 + 20 * 0.03125 = 0.75, giving twenty-one horizontal rules.
  for (int r = 1; r <= 20; ++r) g.IGrRectangle(0.1f, 0.125f, 0.2f, 0.125f + static_cast<float>(r) * 0.03125f);
  // The two odd sizes put the rules at fractional pixel positions, where uneven rounding would
  // show up as runs of different lengths.
  for (QSize size : {QSize(640, 480), QSize(1280, 960), QSize(1001, 737), QSize(853, 611)}) {
    QImage img = qt::RenderDisplayList(g.screen(), size);
    // The column x = 0.15 lies between the boxes' sides (0.1 and 0.2), so it crosses only
    // horizontal rules.
    const int x = static_cast<int>(0.15 * img.width());
    std::set<int> weights;
    int run = 0;
    for (int y = 0; y < img.height(); ++y) {
      // Pixels darker than grey 160 count as ink; each run of dark rows is one rule's weight, and
      // the set ends with exactly one entry only if all rules are equally thick.
      if (qGray(img.pixel(x, y)) < 160) {
        ++run;
      } else if (run > 0) {
        weights.insert(run);
        run = 0;
      }
    }
    EXPECT_EQ(weights.size(), 1u) << size.width() << "x" << size.height() << ": "
                                   << ::testing::PrintToString(weights);
  }
}

TEST(GrPaint, TextsLeaveInkAroundTheirAnchor) {
  EnsureApp();
  Graphics g;
  g.igrcharjustify("C");
  g.igrcharsize(2, 2);
  g.igrcharout(0.5f, 0.5f, "WWWW");
  // At 1000 x 1000 the anchor (0.5, 0.5) falls on pixel (500, 500), which the rectangles below sit
  // on either side of.
  QImage img = qt::RenderDisplayList(g.screen(), QSize(1000, 1000));
  // Centred: ink left and right of the anchor, none far away.
  EXPECT_GT(CountNonWhite(img, QRect(450, 480, 50, 40)), 20);
  EXPECT_GT(CountNonWhite(img, QRect(500, 480, 50, 40)), 20);
  // The top-left corner is far from the centred text, so any ink there would mean the text was
  // placed in the wrong spot.
  EXPECT_EQ(CountNonWhite(img, QRect(0, 0, 300, 300)), 0);
}

TEST(GrPaint, TurnedTextRunsUpwards) {
  EnsureApp();
  Graphics g;
  g.igrcharjustify("C");
  g.igrcharrotate(90);
  g.igrcharout(0.5f, 0.5f, "Mass of pesticide");
  QImage img = qt::RenderDisplayList(g.screen(), QSize(800, 800));
  // At 800 x 800 the anchor is pixel (400, 400); rows 250 to 369 lie above it, where centred text
  // turned by 90 degrees must reach.
  EXPECT_GT(CountNonWhite(img, QRect(385, 250, 30, 120)), 50);  // above the anchor
  // This band runs left of the anchor, where the text would lie had it not been turned.
  EXPECT_EQ(CountNonWhite(img, QRect(150, 380, 150, 40)), 0);   // nothing across
}

TEST(GrPaint, ClipKeepsDrawingInsideItsBox) {
  EnsureApp();
  DisplayList list;
  RectPrim r;
  r.box = {0.1, 0.1, 0.9, 0.9};
  r.pattern = FillPattern::kSolid;
  r.fill_colour = 0xFF0000;
  r.outline = false;
  // The clip covers only the left half of the box, so x = 0.3 is inside it and x = 0.7 is outside
  // it.
  r.clip = {0.1, 0.1, 0.5, 0.9};
  list.Add(r);
  QImage img = qt::RenderDisplayList(list, QSize(400, 400));
  EXPECT_EQ(At(img, 0.3, 0.5), qRgb(255, 0, 0));
  EXPECT_EQ(At(img, 0.7, 0.5), qRgb(255, 255, 255));
}

TEST(GrPaint, PaintsIntoAnyTargetRectangle) {
  EnsureApp();
  DisplayList list;
  RectPrim r;
  r.box = {0, 0, 1, 1};
  r.pattern = FillPattern::kSolid;
  r.fill_colour = 0x0000FF;
  r.outline = false;
  list.Add(r);
  QImage img(200, 200, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  // The page's whole unit square maps to image pixels 100 to 199 across and 0 to 99 down, so the
  // other three quarters keep their white fill.
  qt::PaintDisplayList(p, list, QRectF(100, 0, 100, 100));  // the upper-right quarter
  p.end();
  EXPECT_EQ(img.pixel(150, 50), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(50, 50), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(150, 150), qRgb(255, 255, 255));
}

// ---- A real window ---------------------------------------------------------

class PageWidget : public QWidget {
 public:
  // WA_OpaquePaintEvent stops Qt from erasing the background before each paint, which is why
  // paintEvent fills the widget with white first.
  explicit PageWidget(DisplayList list) : list_(std::move(list)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  // Counted so the test can tell that at least one paint happened before it grabs the screen.
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    qt::PaintDisplayList(p, list_, QRectF(rect()));
    ++paints;
  }

 private:
  DisplayList list_;
};

// Keeps the event loop running for ms milliseconds, in slices of up to 50 ms with 10 ms sleeps, so
// the X server can map, resize and repaint the window before a grab.
void Settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
}

TEST(GrScreenshot, WindowShowsThePageAtEverySize) {
  const char* dir = std::getenv("VASK_GR_SCREENSHOT_DIR");
  if (!dir) GTEST_SKIP() << "needs an X server: run tests/e2e/gr_screenshot.sh";
  EnsureApp();
  // Under the offscreen platform nothing reaches an X server, so a grab would not show what a real
  // display shows.
  ASSERT_NE(QGuiApplication::platformName(), "offscreen");
  DisplayList page = BarPage();
  PageWidget w(page);
  w.setWindowTitle("graphics screenshot");
  w.resize(900, 650);
  w.move(0, 0);
  w.show();
  Settle(1500);
  ASSERT_GT(w.paints, 0);
  for (QSize size : {QSize(900, 650), QSize(500, 700)}) {
    w.resize(size);
    Settle(800);
    // What the X server shows, not what the widget believes it painted.
    QImage shot = w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    // Names each shot by its width, for example page_900.png and page_500.png.
    std::string name = std::string(dir) + "/page_" + std::to_string(size.width()) + ".png";
    ASSERT_TRUE(shot.save(QString::fromStdString(name))) << name;
    ASSERT_FALSE(shot.isNull());
    std::set<QRgb> colours;
    int ink = 0;
    // Samples every second row and column, a quarter of the pixels, which is enough to find the
    // ink and the colours.
    for (int y = 0; y < shot.height(); y += 2)
      for (int x = 0; x < shot.width(); x += 2) {
        QRgb c = shot.pixel(x, y) & 0xFFFFFF;
        colours.insert(c);
        if (c != 0xFFFFFF) ++ink;
      }
    EXPECT_GT(ink, 500) << name << ": the screenshot is blank";
    // At least white, ink and one fill colour are expected.
    EXPECT_GE(colours.size(), 3u) << name;
    EXPECT_TRUE(colours.count(Rgb(PaletteFillRgb(96)) & 0xFFFFFF)) << name << ": no bar colour";
  }
}

// ---- The default printer ---------------------------------------------------

std::string PdfText(const fs::path& pdf) {
  // Converts the PDF to text in a scratch directory and returns an empty string if pdftotext
  // fails, which the caller treats as "not this file".
  const vask_test::ScratchDir dir("gr_print");
  const fs::path txt = dir / "page.txt";
  if (vask_test::RunProgram({"pdftotext", pdf.string(), txt.string()}) != 0) return {};
  return vask_test::ReadFile(txt);
}

TEST(GrPrint, PageReachesTheDefaultPrinter) {
  const char* dir = std::getenv("VASK_GR_PRINT_DIR");
  if (!dir) GTEST_SKIP() << "needs a CUPS PDF printer: run tests/e2e/gr_print.sh";
  EnsureApp();
  ASSERT_FALSE(qt::DefaultPrinterName().empty());
  // The process id makes the title unique to this run, and the start time set next skips older
  // PDFs, so files from earlier runs are never matched.
  std::string token = "Print check " + std::to_string(getpid());
  auto started = fs::file_time_type::clock::now();
  const common::Status printed = qt::PrintDisplayList(BarPage(token));
  ASSERT_TRUE(printed.ok()) << printed.message();
  // The PDF printer writes its file a moment after the job is queued.
  std::string found;
  // Polls up to 300 times with 100 ms sleeps, about 30 seconds in all.
  for (int i = 0; i < 300 && found.empty(); ++i) {
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable directory from throwing; the scan
    // simply finds nothing and the loop tries again.
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
      if (e.path().extension() != ".pdf" || e.last_write_time() < started) continue;
      std::string text = PdfText(e.path());
      if (text.find(token) != std::string::npos) found = text;
    }
    if (found.empty()) QThread::msleep(100);
  }
  ASSERT_FALSE(found.empty()) << "no PDF with \"" << token << "\" under " << dir;
  EXPECT_NE(found.find("Mass (g/ha)"), std::string::npos);
  // "10" is the last value passed to ipgunits in BarPage.
  EXPECT_NE(found.find("10"), std::string::npos);
}

TEST(GrPrintNone, NoDefaultPrinterIsReportedNotFatal) {
  if (!std::getenv("VASK_GR_NO_PRINTER")) GTEST_SKIP() << "run by tests/e2e/gr_print.sh";
  EnsureApp();
  EXPECT_TRUE(qt::DefaultPrinterName().empty());
  const common::Status printed = qt::PrintDisplayList(BarPage());
  // A missing printer must come back as a refused status with this message, not as a failure that
  // ends the program.
  EXPECT_TRUE(printed.refused());
  EXPECT_EQ(printed.message(), "there is no default printer");
}

}  // namespace
}  // namespace kit
