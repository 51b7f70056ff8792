// The dispatcher of the dialog fields: which builder and refresh each kind of
// field has, and what every field widget gets alike (its name, place,
// colours and enabled state).
#include "kit/qt/dialog_fields.h"

#include <QFontMetrics>
#include <QPalette>
#include <QSignalBlocker>

namespace kit::qt {

QFont FittingFont(QFont base, const QString& text, QSize room, int flags) {
  const double start = base.pointSizeF() > 0 ? base.pointSizeF() : 8;
  for (double pt = start; pt >= 5; pt -= 0.5) {
    base.setPointSizeF(pt);
    QRect need = QFontMetrics(base).boundingRect(QRect(0, 0, room.width(), 100000), flags, text);
    if (need.width() <= room.width() && need.height() <= room.height()) break;
  }
  return base;
}

void EventQueue::QueueSimple(int type, int w0, int w1, int w2) {
  Event e;
  e.type = type;
  e.info[kDialogWord] = w0;
  e.info[kCommandWord] = w1;
  e.info[kFieldWord] = w2;
  Queue(e);
}

namespace {

/// How the widget of one kind of field is built and shown.
struct FieldWidget {
  QWidget* (*build)(DialogBuild& dialog, FieldModel& f);
  void (*refresh)(QWidget* widget, FieldModel& f);  // null: nothing beyond the enabled state
};

FieldWidget WidgetOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::kPushButton:
    case FieldKind::kDefaultButton: return {BuildButton, RefreshButton};
    case FieldKind::kPictureButton: return {BuildButton, nullptr};
    case FieldKind::kStatic: return {BuildStatic, RefreshStatic};
    case FieldKind::kPicture: return {BuildPicture, nullptr};
    case FieldKind::kGroupBox: return {BuildGroupBox, RefreshGroupBox};
    case FieldKind::kFrame: return {BuildFrame, nullptr};
    case FieldKind::kEdit: return {BuildEdit, RefreshEdit};
    case FieldKind::kInteger: return {BuildInteger, RefreshInteger};
    case FieldKind::kRadio: return {BuildRadio, RefreshChecked};
    case FieldKind::kCheckBox: return {BuildCheckBox, RefreshChecked};
    case FieldKind::kComboBox: return {BuildComboBox, RefreshComboBox};
    case FieldKind::kListBox: return {BuildListBox, RefreshListBox};
    case FieldKind::kGrid: return {BuildGrid, RefreshGrid};
  }
  return {nullptr, nullptr};
}

/// The text and background colours the resource gives the field, if any.
void ApplyColours(QWidget* widget, const FieldResource& fr) {
  if (fr.colour != 0xFFFFFFFF || fr.background != 0xFFFFFFFF) {
    QPalette pal = widget->palette();
    if (fr.colour != 0xFFFFFFFF) pal.setColor(QPalette::WindowText, Rgb(fr.colour));
    if (fr.background != 0xFFFFFFFF) {
      pal.setColor(QPalette::Window, Rgb(fr.background));
      widget->setAutoFillBackground(true);
    }
    widget->setPalette(pal);
  }
}

}  // namespace

QWidget* BuildField(DialogBuild& dialog, FieldModel& f) {
  const FieldResource& fr = *f.res;
  const FieldWidget kind = WidgetOf(fr.kind);
  QWidget* widget = kind.build ? kind.build(dialog, f) : nullptr;
  if (fr.kind != FieldKind::kRadio) dialog.radio_group = nullptr;
  if (!widget) return nullptr;
  const QRect geometry = dialog.Place(fr);
  widget->setObjectName(QString::number(fr.id));
  widget->setGeometry(geometry);
  // A combo box's resource height includes its drop-down list.
  if (fr.kind == FieldKind::kComboBox)
    widget->setGeometry(geometry.x(), geometry.y(), geometry.width(), widget->sizeHint().height());
  ApplyColours(widget, fr);
  if (fr.kind == FieldKind::kGroupBox || fr.kind == FieldKind::kFrame) widget->lower();
  return widget;
}

void RefreshField(QWidget* widget, FieldModel& f) {
  QSignalBlocker block(widget);
  const bool enabled = f.state != kFieldDisabled;
  widget->setEnabled(enabled);
  if (const FieldWidget kind = WidgetOf(f.kind()); kind.refresh) kind.refresh(widget, f);
}

}  // namespace kit::qt
