// The fields a user picks an entry from: drop-down combo boxes and list
// boxes. The chosen row is the field's selection (from 1), reported as a
// change of the field.
#include <QComboBox>
#include <QListWidget>

#include "kit/qt/dialog_fields.h"

namespace kit::qt {

namespace {

/// A list widget whose `picked` signal (row from 0) selects in the field.
template <typename List, typename Signal>
QWidget* BuildPickList(DialogBuild& dialog, FieldModel& f, Signal picked) {
  auto* l = new List(dialog.window);
  QObject::connect(l, picked, [model = &f, changed = dialog.ReportChangeOf(f)](int row) {
    model->selected = row + 1;
    changed();
  });
  return l;
}

void SelectRow(QComboBox* c, int row) { c->setCurrentIndex(row); }
void SelectRow(QListWidget* l, int row) { l->setCurrentRow(row); }

/// The field's entries in the list widget, its selection the current row.
template <typename List>
void RefreshPickList(QWidget* widget, FieldModel& f) {
  auto* l = static_cast<List*>(widget);
  l->clear();
  for (const std::string& e : f.entries) l->addItem(Q(e));
  SelectRow(l, f.selected - 1);
}

}  // namespace

QWidget* BuildComboBox(DialogBuild& dialog, FieldModel& f) {
  return BuildPickList<QComboBox>(dialog, f, &QComboBox::activated);
}

void RefreshComboBox(QWidget* widget, FieldModel& f) { RefreshPickList<QComboBox>(widget, f); }

QWidget* BuildListBox(DialogBuild& dialog, FieldModel& f) {
  return BuildPickList<QListWidget>(dialog, f, &QListWidget::currentRowChanged);
}

void RefreshListBox(QWidget* widget, FieldModel& f) { RefreshPickList<QListWidget>(widget, f); }

}  // namespace kit::qt
