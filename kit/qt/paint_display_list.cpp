#include "kit/qt/paint_display_list.h"

namespace kit::qt {

void PaintDisplayList(QPainter&, const DisplayList&, const QRectF&) {}
QImage RenderDisplayList(const DisplayList&, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

}  // namespace kit::qt
