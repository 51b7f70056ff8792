// The grid field: a table of cells in columns of text the user types, text
// shown only, or a choice from a drop-down list. Edits are stored in the
// field's model; moving to another cell reports a change of the field with
// the cell.
#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>
#include <QTableWidget>

#include "kit/qt/dialog_fields.h"

namespace kit::qt {

QWidget* BuildGrid(DialogBuild& dialog, FieldModel& f) {
  auto* t = new QTableWidget(dialog.window);
  const GridResource& g = f.res->grid;
  t->setColumnCount(static_cast<int>(g.columns.size()));
  QStringList headers;
  for (const GridColumn& c : g.columns) headers << Q(c.header);
  t->setHorizontalHeaderLabels(headers);
  const QSizeF du = dialog.unit;
  for (size_t c = 0; c < g.columns.size(); ++c)
    t->setColumnWidth(static_cast<int>(c), qRound(g.columns[c].width * du.width()));
  FieldModel* model = &f;
  const int id = f.id();
  QObject::connect(t, &QTableWidget::itemChanged, [model](QTableWidgetItem* item) {
    model->Cell(item->row() + 1, item->column() + 1) = S(item->text());
  });
  QObject::connect(t, &QTableWidget::currentCellChanged,
                   [events = &dialog.events, model, dialog_id = dialog.id, id](int row, int column, int, int) {
    if (row < 0 || column < 0) return;
    model->current_row = row + 1;
    model->current_column = column + 1;
    Event e;
    e.type = kFieldChanged;
    e.info[kDialogWord] = dialog_id;
    e.info[kFieldWord] = id;
    e.info[kGridCellWord] = GridPack(column + 1, row + 1);
    events->Queue(e);
  });
  return t;
}

namespace {

/// A cell of a drop-down column: its list is made on first use, and a
/// choice from it is stored in the cell.
void ShowDropDownCell(QTableWidget* t, FieldModel* model, int r, int c, const GridColumn& col, const QString& text) {
  auto* combo = qobject_cast<QComboBox*>(t->cellWidget(r - 1, c - 1));
  if (!combo) {
    combo = new QComboBox(t);
    for (const std::string& ch : col.choices) combo->addItem(Q(ch));
    QObject::connect(combo, &QComboBox::activated, [model, r, c, combo](int) {
      model->Cell(r, c) = S(combo->currentText());
    });
    t->setCellWidget(r - 1, c - 1, combo);
  }
  QSignalBlocker block(combo);
  combo->setCurrentIndex(combo->findText(text));
}

/// A cell of a text column: the user may change it only in an editable one.
void ShowTextCell(QTableWidget* t, int r, int c, const GridColumn& col, const QString& text) {
  QTableWidgetItem* item = t->item(r - 1, c - 1);
  if (!item) {
    item = new QTableWidgetItem;
    t->setItem(r - 1, c - 1, item);
  }
  item->setText(text);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (col.cell == GridCell::kText) flags |= Qt::ItemIsEditable;
  item->setFlags(flags);
}

}  // namespace

void RefreshGrid(QWidget* widget, FieldModel& f) {
  auto* t = static_cast<QTableWidget*>(widget);
  const GridResource& g = f.res->grid;
  t->setRowCount(f.rows);
  QStringList labels;
  for (int r = 1; r <= f.rows; ++r)
    labels << (r <= static_cast<int>(g.row_labels.size()) ? Q(g.row_labels[static_cast<size_t>(r - 1)]) : QString());
  t->setVerticalHeaderLabels(labels);
  for (int r = 1; r <= f.rows; ++r)
    for (int c = 1; c <= static_cast<int>(g.columns.size()); ++c) {
      const GridColumn& col = g.columns[static_cast<size_t>(c - 1)];
      const QString text = Q(f.Cell(r, c));
      if (col.cell == GridCell::kDropDown)
        ShowDropDownCell(t, &f, r, c, col, text);
      else
        ShowTextCell(t, r, c, col, text);
    }
}

}  // namespace kit::qt
