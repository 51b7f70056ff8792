/*
 * Prints a display list as one landscape page on the system's default printer, painted over the
 * printable area by PaintDisplayList; with no default printer the name is empty and printing is
 * refused.
 */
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

common::Status PrintDisplayList(const DisplayList& page) {
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return common::Status::Refused("there is no default printer");
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QStringLiteral("VASK page"));
  QPainter painter;
  if (!painter.begin(&printer))
    return common::Status::Failed("the printer " + info.printerName().toStdString() +
                                  " did not take the job");
  // The page fills the printable area, laid out in fractions as on screen.
  QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
  // The painter's origin already sits at the printable area's corner, while paintRectPixels
  // measures from the paper's corner, so the area is moved to 0,0.
  area.moveTo(0, 0);
  // on_white stays false, so leading white clears are painted too.
  PaintDisplayList(painter, page, area);
  // end() finishes the job; its failure is reported after the page was painted.
  if (!painter.end())
    return common::Status::Failed("the job on the printer " + info.printerName().toStdString() +
                                  " failed");
  return common::Status::Ok();
}

}  // namespace kit::qt
