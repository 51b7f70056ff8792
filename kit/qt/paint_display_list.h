// Painting a display list with a QPainter, at any size: the screen window,
// the printer page and off-screen images all go through here.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>

#include "kit/draw/display_list.h"

namespace kit::qt {

/// Paints `list` into `target` (device coordinates, y downwards): page x 0..1
/// maps to target's left..right and page y 0..1 to its bottom..top. The
/// background is not painted; clear primitives paint their own boxes.
/// `on_white`: the target is white already (a window or image cleared just
/// before), so white clears at the start of the list, which would change no
/// pixel, are passed over: at 3840 x 2160 each is 33 MB written for nothing.
void PaintDisplayList(QPainter& painter, const DisplayList& list, const QRectF& target,
                      bool on_white = false);

/// A white image of `size` with `list` painted over all of it.
QImage RenderDisplayList(const DisplayList& list, QSize size);

}  // namespace kit::qt
