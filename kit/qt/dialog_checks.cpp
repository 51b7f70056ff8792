// The fields a user turns on and off: radio buttons, a group of which holds
// one choice, and check boxes.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

#include "kit/qt/dialog_fields.h"

namespace kit::qt {

QWidget* BuildRadio(DialogBuild& dialog, FieldModel& f) {
  auto* r = new QRadioButton(Q(f.text), dialog.window);
  // A radio button joins the group of the one before it unless it opens a
  // group of its own.
  if (f.res->first_in_group || !dialog.radio_group) dialog.radio_group = new QButtonGroup(dialog.window);
  dialog.radio_group->addButton(r);
  r->setChecked(f.checked);
  QObject::connect(r, &QRadioButton::toggled, [model = &f](bool on) { model->checked = on; });
  QObject::connect(r, &QRadioButton::clicked, dialog.ReportChangeOf(f));
  return r;
}

QWidget* BuildCheckBox(DialogBuild& dialog, FieldModel& f) {
  auto* c = new QCheckBox(Q(f.text), dialog.window);
  c->setChecked(f.checked);
  QObject::connect(c, &QCheckBox::toggled, [model = &f, changed = dialog.ReportChangeOf(f)](bool on) {
    model->checked = on;
    changed();
  });
  return c;
}

void RefreshChecked(QWidget* widget, FieldModel& f) { static_cast<QAbstractButton*>(widget)->setChecked(f.checked); }

}  // namespace kit::qt
