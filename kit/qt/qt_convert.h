// The kit's values in Qt's form, and back: colours (0xRRGGBB) and UTF-8
// texts. Every part of the Qt backend converts through here.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace kit::qt {

/// A kit colour 0xRRGGBB as a Qt colour.
inline QColor Rgb(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

/// A UTF-8 text as a Qt string.
inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

/// A Qt string as a UTF-8 text.
inline std::string S(const QString& s) { return s.toStdString(); }

}  // namespace kit::qt
