// What a dialog shows without taking input: label texts, pictures, group
// boxes with a caption and plain frames.
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include "kit/qt/dialog_fields.h"
#include "kit/qt/qt_widgets.h"

namespace kit::qt {

QWidget* BuildStatic(DialogBuild& dialog, FieldModel& f) {
  auto* l = new QLabel(Q(f.text), dialog.window);
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

void RefreshStatic(QWidget* widget, FieldModel& f) {
  // A label whose wrapped lines do not fit its box is written smaller.
  auto* l = static_cast<QLabel*>(widget);
  l->setText(Q(f.text));
  const QWidget* dialog = l->parentWidget();
  l->setFont(FittingFont(dialog ? dialog->font() : l->font(), l->text(), l->contentsRect().size(),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap));
}

QWidget* BuildPicture(DialogBuild& dialog, FieldModel& f) {
  const FieldResource& fr = *f.res;
  auto* l = new QLabel(dialog.window);
  if (const PictureResource* pic = dialog.resources.FindPicture(fr.picture))
    l->setPixmap(PictureOf(*pic).scaled(dialog.Place(fr).size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  l->setAlignment(Qt::AlignCenter);
  return l;
}

QWidget* BuildGroupBox(DialogBuild& dialog, FieldModel& f) { return new QGroupBox(Q(f.text), dialog.window); }

void RefreshGroupBox(QWidget* widget, FieldModel& f) { static_cast<QGroupBox*>(widget)->setTitle(Q(f.text)); }

QWidget* BuildFrame(DialogBuild& dialog, FieldModel&) {
  auto* frame = new QFrame(dialog.window);
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  return frame;
}

}  // namespace kit::qt
