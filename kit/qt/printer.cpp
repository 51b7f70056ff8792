#include "kit/qt/printer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "kit/qt/paint_display_list.h"

namespace kit::qt {

std::string DefaultPrinterName() {
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return {};
  return info.printerName().toStdString();
}

bool PrintDisplayList(const DisplayList& page, std::string* error) {
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    if (error) *error = "no default printer";
    return false;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QStringLiteral("VASK page"));
  QPainter painter;
  if (!painter.begin(&printer)) {
    if (error) *error = "cannot start a job on printer " + info.printerName().toStdString();
    return false;
  }
  // The page fills the printable area, laid out in fractions as on screen.
  QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
  area.moveTo(0, 0);
  PaintDisplayList(painter, page, area);
  if (!painter.end()) {
    if (error) *error = "printer job on " + info.printerName().toStdString() + " failed";
    return false;
  }
  return true;
}

}  // namespace kit::qt
