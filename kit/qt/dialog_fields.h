// The fields of a dialog as Qt widgets, inside the Qt backend: one builder
// per kind of field and the refresh that shows a field's model in its widget
// (a file for each family of kinds: dialog_buttons.cpp, dialog_labels.cpp,
// dialog_edits.cpp, dialog_checks.cpp, dialog_lists.cpp, dialog_grid.cpp),
// and the dispatcher that picks both by kind (dialog_fields.cpp).
#pragma once

#include <QButtonGroup>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include "kit/kit_impl.h"
#include "kit/qt/qt_convert.h"

namespace kit::qt {

/// `base`, made smaller in half points (down to 5) until `text`, wrapped
/// at words, fits in `room`.
QFont FittingFont(QFont base, const QString& text, QSize room, int flags);

/// Where the widgets of the Qt windows report what the user did: the
/// backend's event queue.
class EventQueue {
 public:
  virtual void Queue(const Event& e) = 0;
  /// Queues an event of `type` with its first three words.
  void QueueSimple(int type, int w0, int w1 = 0, int w2 = 0);

 protected:
  ~EventQueue() = default;
};

/// Reports a change the user made to a field: a kFieldChanged event.
struct ChangeReport {
  EventQueue* events;
  int dialog;
  int field;
  void operator()() const { events->QueueSimple(kFieldChanged, dialog, 0, field); }
};

/// The dialog whose field widgets are being built.
struct DialogBuild {
  QWidget* window;              // the dialog's window, parent of the fields
  int id;                       // the dialog, as its events name it
  QSizeF unit;                  // pixels of one dialog unit
  const Resources& resources;   // the pictures
  EventQueue& events;
  QButtonGroup* radio_group = nullptr;  // the group the radio button before joined

  /// Dialog units (x, y) in pixels.
  QPoint Pixels(int x, int y) const { return QPoint(qRound(x * unit.width()), qRound(y * unit.height())); }
  /// The place of a field in the window, in pixels.
  QRect Place(const FieldResource& fr) const {
    return QRect(Pixels(fr.x, fr.y), QSize(qRound(fr.width * unit.width()), qRound(fr.height * unit.height())));
  }
  ChangeReport ReportChangeOf(const FieldModel& f) const { return {&events, id, f.id()}; }
};

/// The widget of field `f`, placed and coloured, before its first refresh;
/// null for a kind without one.
QWidget* BuildField(DialogBuild& dialog, FieldModel& f);
/// Shows the model's value, entries and state in the field's widget.
void RefreshField(QWidget* widget, FieldModel& f);

// The builders and refreshes of each kind; the dispatcher calls them.
QWidget* BuildButton(DialogBuild& dialog, FieldModel& f);  // push, default, picture
void RefreshButton(QWidget* widget, FieldModel& f);
QWidget* BuildStatic(DialogBuild& dialog, FieldModel& f);
void RefreshStatic(QWidget* widget, FieldModel& f);
QWidget* BuildPicture(DialogBuild& dialog, FieldModel& f);
QWidget* BuildGroupBox(DialogBuild& dialog, FieldModel& f);
void RefreshGroupBox(QWidget* widget, FieldModel& f);
QWidget* BuildFrame(DialogBuild& dialog, FieldModel& f);
QWidget* BuildEdit(DialogBuild& dialog, FieldModel& f);
void RefreshEdit(QWidget* widget, FieldModel& f);
QWidget* BuildInteger(DialogBuild& dialog, FieldModel& f);
void RefreshInteger(QWidget* widget, FieldModel& f);
QWidget* BuildRadio(DialogBuild& dialog, FieldModel& f);
QWidget* BuildCheckBox(DialogBuild& dialog, FieldModel& f);
void RefreshChecked(QWidget* widget, FieldModel& f);  // radio button, check box
QWidget* BuildComboBox(DialogBuild& dialog, FieldModel& f);
void RefreshComboBox(QWidget* widget, FieldModel& f);
QWidget* BuildListBox(DialogBuild& dialog, FieldModel& f);
void RefreshListBox(QWidget* widget, FieldModel& f);
QWidget* BuildGrid(DialogBuild& dialog, FieldModel& f);
void RefreshGrid(QWidget* widget, FieldModel& f);

}  // namespace kit::qt
