// The push buttons of a dialog: text buttons (the default one pressed by
// Enter) and picture buttons. Each press reports a push-button event.
#include <QIcon>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "kit/qt/dialog_fields.h"
#include "kit/qt/qt_widgets.h"

namespace kit::qt {

namespace {

/// A push button whose text, when it does not sit comfortably on one line,
/// wraps onto more lines and, if they still do not fit, is drawn smaller.
/// The button's text itself stays whole.
class WrapButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    QFontMetricsF fm(font());
    // Room for about one character of air on each side.
    const double comfortable = room.width() - 2 * fm.averageCharWidth();
    if (opt.text.isEmpty() || !opt.icon.isNull() || fm.horizontalAdvance(opt.text) <= comfortable) {
      p.drawControl(QStyle::CE_PushButton, opt);
      return;
    }
    const QString text = opt.text;
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    QRect box = room;
    box.setWidth(std::max(1, static_cast<int>(comfortable)));
    box.moveCenter(room.center());
    p.setFont(FittingFont(font(), text, QSize(box.width(), room.height()), flags));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(box.adjusted(0, 0, 0, 0), flags, text);
  }
};

}  // namespace

QWidget* BuildButton(DialogBuild& dialog, FieldModel& f) {
  const FieldResource& fr = *f.res;
  auto* b = new WrapButton(dialog.window);
  if (fr.kind == FieldKind::kPictureButton) {
    if (const PictureResource* pic = dialog.resources.FindPicture(fr.picture)) {
      QPixmap pm = PictureOf(*pic);
      b->setIcon(QIcon(pm));
      b->setIconSize(dialog.Place(fr).size() - QSize(6, 6));
    }
    b->setToolTip(Q(fr.text));
  } else {
    b->setText(Q(f.text));
  }
  b->setDefault(fr.kind == FieldKind::kDefaultButton);
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, [events = &dialog.events, dialog_id = dialog.id, field = fr.id]() {
    events->QueueSimple(kPushButton, dialog_id, field);
  });
  return b;
}

void RefreshButton(QWidget* widget, FieldModel& f) { static_cast<QPushButton*>(widget)->setText(Q(f.text)); }

}  // namespace kit::qt
