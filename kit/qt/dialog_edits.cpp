// The fields a user types into: one-line texts and integers. Each edit is
// stored in the field's model and reported as a change of the field.
#include <QLineEdit>
#include <QSpinBox>

#include "kit/qt/dialog_fields.h"

namespace kit::qt {

QWidget* BuildEdit(DialogBuild& dialog, FieldModel& f) {
  auto* e = new QLineEdit(dialog.window);  // its text comes with the first refresh
  QObject::connect(e, &QLineEdit::textEdited, [model = &f, changed = dialog.ReportChangeOf(f)](const QString& t) {
    model->text = S(t);
    changed();
  });
  return e;
}

void RefreshEdit(QWidget* widget, FieldModel& f) {
  auto* e = static_cast<QLineEdit*>(widget);
  // Show the end of the text without its trailing blanks (a long
  // blank-padded value would otherwise show only blanks, and a long
  // path would hide its last folder); the whole text as a tooltip.
  if (e->text() != Q(f.text)) {
    const QString text = Q(f.text);
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    e->setText(text);
    e->setCursorPosition(0);
    e->setCursorPosition(static_cast<int>(end));
    e->setToolTip(text.left(end));
  }
  e->setReadOnly(f.state == kFieldReadOnly);
}

QWidget* BuildInteger(DialogBuild& dialog, FieldModel& f) {
  const FieldResource& fr = *f.res;
  auto* s = new QSpinBox(dialog.window);
  s->setRange(fr.max > fr.min ? fr.min : -999999999, fr.max > fr.min ? fr.max : 999999999);
  s->setValue(f.integer);
  QObject::connect(s, &QSpinBox::valueChanged, [model = &f, changed = dialog.ReportChangeOf(f)](int v) {
    model->integer = v;
    model->text = std::to_string(v);
    changed();
  });
  return s;
}

void RefreshInteger(QWidget* widget, FieldModel& f) {
  auto* s = static_cast<QSpinBox*>(widget);
  s->setValue(f.integer);
  s->setReadOnly(f.state == kFieldReadOnly);
}

}  // namespace kit::qt
