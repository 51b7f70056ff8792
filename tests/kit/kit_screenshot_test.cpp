// A dialog built from resources, shown on a real X server and photographed.
// Runs only when VASK_SCREENSHOT names the image to write (tests/e2e/
// kit_screenshot.sh starts Xvfb and sets it); skipped otherwise.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

#include "kit/kit.h"
#include "kit/qt/qt_kit.h"
#include "kit/qt/qt_widgets.h"
#include "kit_test_util.h"

namespace kit {
namespace {

using namespace testing;

TEST(KitScreenshot, DialogFromResources) {
  const char* out = std::getenv("VASK_SCREENSHOT");
  if (!out || !*out) GTEST_SKIP() << "VASK_SCREENSHOT not set";
  ScratchDir dir;
  KitOptions options = HeadlessOptions(dir, "");
  options.backend = "qt";
  Resources resources = SampleResources();
  auto kit = CreateWindowedKit(resources, options);
  kit->winitialise(" ");
  kit->WindowOpen({kWindowHidden, -1, -1, 0, 0, 0, ""});
  kit->WDialogLoad(101);
  kit->WDialogSelect(101);
  kit->WDialogTitle("Screenshot of a resource dialog");
  kit->WDialogPutString(1014, "C:\\BLENKPROJECTS\\maize");
  kit->WDialogPutMenu(1027, {"Project A", "Project B"}, 2, 1);
  kit->WGridPutString(1017, 1, {"Atrazine", "Bentazon", "Cyan"}, 3);
  kit->WDialogShow(-1, -1, 1, kSemiModeless);

  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 1500) QApplication::processEvents(QEventLoop::AllEvents, 50);

  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  QImage shot = screen->grabWindow(0).toImage();
  ASSERT_FALSE(shot.isNull());
  ASSERT_TRUE(shot.save(QString::fromLocal8Bit(out)));
  // A blank screen has one colour; the dialog brings frames, text and buttons.
  std::set<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
  EXPECT_GT(colours.size(), 3u) << "the screenshot is blank";
}

}  // namespace
}  // namespace kit
