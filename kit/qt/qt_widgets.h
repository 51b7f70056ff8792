// Qt helpers of the kit's Qt backend, open to the kit's Qt tests and the
// screenshot tool.
#pragma once

#include <QApplication>
#include <QFont>
#include <QString>
#include <QPixmap>
#include <QSizeF>
#include <QStringList>
#include <QWidget>
#include <string_view>

#include "kit/kit.h"
#include "kit/resources.h"

namespace kit::qt {

/// The application object, made on first use (the kit's Qt side needs one).
QApplication* EnsureApplication();

/// The picture of a resource: PNG data, XPM lines, or its shapes drawn.
QPixmap PictureOf(const PictureResource& picture);
/// Pixels of one dialog unit (x, y) for the dialog's font.
QSizeF DialogUnit(const DialogResource& dialog);
/// The file dialog's name patterns for a filter text, each in its own, lower
/// and upper letter case ("Summary Tables |*.TAB|" gives "*.TAB", "*.tab");
/// "*" when the text names none.
QStringList FilterPatterns(std::string_view filter);
/// The text viewer's face: fixed pitch, so the columns of a record line up.
QFont ViewerFont();
/// A file's bytes as the text viewer shows them: one record a line (CR LF,
/// CR or LF end it), every other control byte a blank, one byte one column.
QString ViewerText(std::string_view bytes);
/// The window of loaded dialog `id` (null when not loaded or not Qt).
QWidget* DialogWidgetOf(Kit& kit, int id);
/// The root window (null before WindowOpen or when not Qt).
QWidget* RootWidgetOf(Kit& kit);

}  // namespace kit::qt
