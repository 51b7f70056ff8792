#include "kit/qt/paint_display_list.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kit/qt/qt_convert.h"

namespace kit::qt {

namespace {

// Qt draws a text from its glyph cache only up to a pixel size (64 by
// default) and from the glyph outlines above that, every time: a page's
// titles on a 4K screen then cost more than the rest of the page. The limit
// is read once, at the first text Qt draws anywhere in the process, so it is
// raised when this code is loaded, before main; a limit set in the
// environment stays as it is.
[[maybe_unused]] const bool kGlyphCacheLimitRaised = [] {
  ::setenv("QT_MAX_CACHED_GLYPH_SIZE", "256", 0);
  return true;
}();

// Hatch patterns come at the angles Qt offers; an angle picks the nearest.
Qt::BrushStyle HatchStyle(FillPattern p, double angle) {
  double a = std::fmod(std::fmod(angle, 180.0) + 180.0, 180.0);
  if (p == FillPattern::kCrossHatch) {
    return (a < 22.5 || a >= 157.5 || (a >= 67.5 && a < 112.5)) ? Qt::CrossPattern
                                                                 : Qt::DiagCrossPattern;
  }
  if (a < 22.5 || a >= 157.5) return Qt::HorPattern;
  if (a < 67.5) return Qt::BDiagPattern;
  if (a < 112.5) return Qt::VerPattern;
  return Qt::FDiagPattern;
}

QString FamilyName(const std::string& family) {
  if (family == "mono") return QStringLiteral("DejaVu Sans Mono");
  if (family == "serif") return QStringLiteral("DejaVu Serif");
  return QStringLiteral("DejaVu Sans");
}

class Painter {
 public:
  Painter(QPainter& p, const QRectF& target) : p_(p), t_(target) {
    // Whole pixels, and rules set on pixel centres (Snap): every rule of one
    // kind comes out the same weight at any window size, never 1 px here
    // and 2 px there.
    line_width_ = std::max(1.0, std::round(t_.height() / 700.0));
  }

  /// A device coordinate of a rule, on the pixel grid for the line width.
  double Snap(double c) const {
    return static_cast<long>(line_width_) % 2 == 1 ? std::floor(c) + 0.5 : std::round(c);
  }
  QPointF Snap(const QPointF& q) const { return {Snap(q.x()), Snap(q.y())}; }

  QPointF Map(const PagePoint& q) const {
    return {t_.left() + q.x * t_.width(), t_.top() + (1 - q.y) * t_.height()};
  }
  QRectF Map(const PageBox& b) const {
    return QRectF(Map(PagePoint{b.x1, b.y2}), Map(PagePoint{b.x2, b.y1})).normalized();
  }

  void SetClip(const PageBox& clip) {
    if (have_clip_ && clip == clip_) return;
    have_clip_ = true;
    clip_ = clip;
    if (clip == kWholePage) {
      p_.setClipRect(t_);
    } else {
      p_.setClipRect(Map(clip));
    }
  }

  QPen Pen(std::uint32_t rgb) const {
    QPen pen(Rgb(rgb));
    pen.setWidthF(line_width_);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
  }

  void operator()(const ClearPrim& c) {
    SetClip(kWholePage);
    p_.fillRect(Map(c.box), Rgb(c.colour));
  }
  void operator()(const LinePrim& l) {
    SetClip(l.clip);
    p_.setPen(Pen(l.colour));
    QPointF a = Map(l.from), b = Map(l.to);
    // Rules across or upright sit on the pixel grid; slanted lines as drawn.
    if (a.x() == b.x() || a.y() == b.y()) a = Snap(a), b = Snap(b);
    p_.drawLine(a, b);
  }
  void operator()(const PolylinePrim& l) {
    SetClip(l.clip);
    QPolygonF poly;
    poly.reserve(static_cast<int>(l.points.size()));
    for (const PagePoint& q : l.points) poly << Map(q);
    p_.setPen(Pen(l.colour));
    p_.setBrush(Qt::NoBrush);
    p_.drawPolyline(poly);
  }
  void operator()(const RectPrim& r) {
    SetClip(r.clip);
    QRectF box = Map(r.box);
    if (r.pattern == FillPattern::kSolid) {
      p_.fillRect(box, Rgb(r.fill_colour));
    } else if (r.pattern != FillPattern::kHollow) {
      p_.fillRect(box, QBrush(Rgb(r.fill_colour), HatchStyle(r.pattern, r.pattern_angle)));
    }
    if (r.outline) {
      p_.setPen(Pen(r.colour));
      p_.setBrush(Qt::NoBrush);
      p_.drawRect(QRectF(Snap(box.topLeft()), Snap(box.bottomRight())));
    }
  }
  void operator()(const TextPrim& t) {
    if (t.text.empty()) return;
    SetClip(t.clip);
    QFont font(FamilyName(t.family));
    double px = std::isfinite(t.height) ? std::clamp(t.height, 0.0, 1.0) * t_.height() : 0;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    if (t.fixed_pitch || t.family == "mono") {
      font.setFixedPitch(true);
      font.setStyleHint(QFont::Monospace);
    }
    QString text = QString::fromLatin1(t.text.data(), static_cast<qsizetype>(t.text.size()));
    double width = QFontMetricsF(font).horizontalAdvance(text);
    // The list fits texts by approximate advances at a nominal page shape;
    // with the real face at the real size a text that would still run past
    // its clip box is drawn smaller, so it shows whole.
    double room = Room(t);
    double stretch = t.stretch > 0 ? t.stretch : 1;
    if (room > 0 && width * stretch > room) {
      font.setPixelSize(std::max(1, static_cast<int>(std::floor(font.pixelSize() * room / (width * stretch)))));
      width = QFontMetricsF(font).horizontalAdvance(text);
    }
    QFontMetricsF fm(font);
    double dx = t.justify == 'C' ? -width / 2 : t.justify == 'R' ? -width : 0;
    // The anchor is the middle of the character cell.
    double baseline = (fm.ascent() - fm.descent()) / 2;
    p_.save();
    p_.translate(Map(t.at));
    if (t.rotation != 0) p_.rotate(-t.rotation);
    if (t.stretch > 0 && t.stretch != 1) p_.scale(t.stretch, 1);
    p_.setFont(font);
    p_.setPen(Rgb(t.colour));
    p_.drawText(QPointF(dx, baseline), text);
    p_.restore();
  }

 private:
  // Pixels along a text's line from its anchor to the edges of its clip box
  // that its justification leaves it (0: no limit, for texts on the whole
  // page, turned at other angles, or anchored outside their box).
  double Room(const TextPrim& t) const {
    if (t.clip == kWholePage) return 0;
    const QRectF box = Map(t.clip);
    const QPointF at = Map(t.at);
    if (!box.contains(at)) return 0;
    double before = 0;
    double after = 0;
    if (t.rotation == 0) {
      before = at.x() - box.left();
      after = box.right() - at.x();
    } else if (t.rotation == 90) {
      before = box.bottom() - at.y();
      after = at.y() - box.top();
    } else {
      return 0;
    }
    // A little air between the text's ends and the box's edges.
    constexpr double kShare = 0.96;
    if (t.justify == 'L') return kShare * after;
    if (t.justify == 'R') return kShare * before;
    return kShare * 2 * std::min(before, after);
  }

  QPainter& p_;
  QRectF t_;
  double line_width_ = 1;
  bool have_clip_ = false;
  PageBox clip_;
};

}  // namespace

void PaintDisplayList(QPainter& painter, const DisplayList& list, const QRectF& target, bool on_white) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  Painter p(painter, target);
  auto it = list.items.begin();
  if (on_white) {
    for (; it != list.items.end(); ++it) {
      const auto* clear = std::get_if<ClearPrim>(&*it);
      if (!clear || (clear->colour & 0xFFFFFF) != 0xFFFFFF) break;
    }
  }
  for (; it != list.items.end(); ++it) std::visit(p, *it);
  painter.restore();
}

QImage RenderDisplayList(const DisplayList& list, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintDisplayList(painter, list, QRectF(0, 0, size.width(), size.height()), true);
  painter.end();
  return image;
}

}  // namespace kit::qt
