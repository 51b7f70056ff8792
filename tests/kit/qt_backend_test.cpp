// The Qt backend under the offscreen platform: widgets built from the
// resources, program puts shown, user actions turned into kit events.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "kit/qt/qt_kit.h"
#include "kit/qt/qt_widgets.h"
#include "kit_test_util.h"

namespace kit {
namespace {

using namespace testing;

// Each test builds a kit on the "qt" backend in a scratch directory from the sample resources,
// loads dialog 101 and keeps that dialog's widget in dialog_ for the checks.
class QtKitTest : public ::testing::Test {
 protected:
  // Starts from the headless options, switches the backend to "qt" and clears the script, so
  // events come only from what each test does to the widgets.
  void SetUp() override {
    options_ = HeadlessOptions(dir_, "");
    options_.backend = "qt";
    options_.script.clear();
    kit_ = CreateWindowedKit(resources_, options_);
    kit_->WDialogLoad(101);
    // Asking for the widget builds the window of the loaded dialog, so dialog_ is non-null from
    // here on.
    dialog_ = qt::DialogWidgetOf(*kit_, 101);
  }

  // Controls are found by object name, which is the decimal control id: Field<QLineEdit>(1014)
  // looks for a QLineEdit child named "1014". It returns null when no child of type W has that
  // name.
  template <class W>
  W* Field(int id) {
    return dialog_->findChild<W*>(QString::number(id));
  }

  /// C:\PROJ\master.wqx in the viewer of a new child window.
  QPlainTextEdit* ShowMaster(int& handle) {
    // WindowOpenChild writes the new child's handle into `handle`, which later tests compare with
    // the close event.
    kit_->WindowOpenChild(handle);
    kit_->WEditFile("C:\\PROJ\\master.wqx", kEditViewOnly, 772, 4, 8);
    QPlainTextEdit* viewer = nullptr;
    // Every top-level widget is scanned, and the last visible one holding a QPlainTextEdit wins.
    // The result is null when none is found.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible())
        if (auto* v = w->findChild<QPlainTextEdit*>()) viewer = v;
    return viewer;
  }

  ScratchDir dir_;
  Resources resources_ = SampleResources();
  KitOptions options_;
  std::unique_ptr<Kit> kit_;
  // Null until SetUp; tests that show the dialog again fetch it anew, because a reload replaces
  // the window.
  QWidget* dialog_ = nullptr;
};

TEST_F(QtKitTest, DialogBuiltFromResources) {
  ASSERT_NE(dialog_, nullptr);
  EXPECT_EQ(kit_->BackendName(), "qt");
  EXPECT_EQ(dialog_->windowTitle(), "Sample");
  ASSERT_NE(Field<QPushButton>(1), nullptr);
  EXPECT_EQ(Field<QPushButton>(2)->text(), "Cancel");
  EXPECT_EQ(Field<QLabel>(1030)->text(), "Current Project Directory:");
  EXPECT_EQ(Field<QComboBox>(1026)->count(), 3);
  EXPECT_EQ(Field<QComboBox>(1026)->currentText(), "D:");
  EXPECT_TRUE(Field<QRadioButton>(1007)->isChecked());
  // Dialog units: 200 x 160 units make a dialog wider than tall, about 1.5
  // pixels a unit across.
  EXPECT_GT(dialog_->width(), dialog_->height());
  // 200 dialog units across giving more than 200 pixels means a unit is wider than one pixel.
  EXPECT_GT(dialog_->width(), 200);
  auto* grid = Field<QTableWidget>(1017);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Status");
}

TEST_F(QtKitTest, PutsReachTheWidgets) {
  kit_->WDialogSelect(101);
  kit_->WDialogTitle("Version text");
  kit_->WDialogPutString(1014, "C:\\proj");
  kit_->WDialogPutInteger(1020, 12);
  // The list gets only 2 of the 3 entries, and selection 2 becomes row 1, so both the count and
  // the selection are taken counting from 1.
  kit_->WDialogPutMenu(1027, {"A", "B", "C"}, 2, 2);
  kit_->WDialogFieldState(1014, kFieldReadOnly);
  // The same read-only state leaves a line edit enabled but read-only, and it disables a push
  // button.
  kit_->WDialogFieldState(2, kFieldReadOnly);
  // Putting 1009 also unchecks 1007, which was checked from the resources.
  kit_->WDialogPutRadioButton(1009);
  // Grid puts take column then row, both counting from 1: column 1, row 2 lands in item(1, 0).
  kit_->WGridPutString(1017, 1, 2, "Bentazon");
  EXPECT_EQ(dialog_->windowTitle(), "Version text");
  EXPECT_EQ(Field<QLineEdit>(1014)->text(), "C:\\proj");
  EXPECT_TRUE(Field<QLineEdit>(1014)->isReadOnly());
  EXPECT_TRUE(Field<QLineEdit>(1014)->isEnabled());
  EXPECT_FALSE(Field<QPushButton>(2)->isEnabled());
  EXPECT_EQ(Field<QSpinBox>(1020)->value(), 12);
  EXPECT_EQ(Field<QListWidget>(1027)->count(), 2);
  EXPECT_EQ(Field<QListWidget>(1027)->currentRow(), 1);
  EXPECT_TRUE(Field<QRadioButton>(1009)->isChecked());
  EXPECT_FALSE(Field<QRadioButton>(1007)->isChecked());
  EXPECT_EQ(Field<QTableWidget>(1017)->item(1, 0)->text(), "Bentazon");
}

// A loaded dialog gets its window only when it is first shown or asked for;
// what the program put before that shows in the window as it is built.
TEST_F(QtKitTest, PutsBeforeTheFirstShowReachTheWindowBuiltLater) {
  // Counted so that the reload below can be shown to drop one window without building a new one.
  const qsizetype windows = QApplication::topLevelWidgets().size();
  kit_->WDialogLoad(101);  // the window of the earlier load goes
  kit_->WDialogSelect(101);
  kit_->WDialogTitle("Put before the show");
  kit_->WDialogPutString(1014, "C:\\early");
  kit_->WDialogFieldState(2, kFieldDisabled);
  kit_->WDialogPutRadioButton(1009);
  kit_->WGridPutString(1017, 1, 2, "Bentazon");
  // One window fewer: the earlier load's window went, and none of the puts since built a new one.
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows - 1);
  kit_->WDialogShow(-1, -1, 0, kModeless);
  // The widget is fetched again because the earlier dialog_ belonged to the window that went.
  dialog_ = qt::DialogWidgetOf(*kit_, 101);
  ASSERT_NE(dialog_, nullptr);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(dialog_->windowTitle(), "Put before the show");
  EXPECT_EQ(Field<QLineEdit>(1014)->text(), "C:\\early");
  EXPECT_FALSE(Field<QPushButton>(2)->isEnabled());
  EXPECT_TRUE(Field<QRadioButton>(1009)->isChecked());
  EXPECT_EQ(Field<QTableWidget>(1017)->item(1, 0)->text(), "Bentazon");
  kit_->WDialogHide();
  EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(QtKitTest, LongTextsShowTheirStartAndStayWhole) {
  kit_->WDialogSelect(101);
  // A blank-padded directory: its text shows, not the trailing blanks; a
  // long one shows its end (the last folder), the whole path as tooltip.
  const std::string dir = "C:\\PROJECTS\\MAIZE" + std::string(240, ' ');
  kit_->WDialogPutString(1014, dir);
  kit_->WDialogFieldState(1014, kFieldReadOnly);
  auto* edit = Field<QLineEdit>(1014);
  // The line edit keeps the blanks, so its text is all 257 characters long.
  EXPECT_EQ(edit->text().size(), static_cast<qsizetype>(dir.size()));
  // The cursor sits at 17, the end of the non-blank text. The tooltip holds only that text,
  // without the blanks.
  EXPECT_EQ(edit->cursorPosition(), 17);
  EXPECT_EQ(edit->toolTip(), "C:\\PROJECTS\\MAIZE");
  // 17 + 90 + 17 = 124 characters; with 100 blanks appended, the cursor goes to 124, so the view
  // shows the last folder.
  const std::string long_dir = "C:\\BLENKPROJECTS\\" + std::string(90, 'x') + "\\VASK\\maize\\step4";
  kit_->WDialogPutString(1014, long_dir + std::string(100, ' '));
  EXPECT_EQ(edit->cursorPosition(), static_cast<int>(long_dir.size()));
  EXPECT_EQ(edit->toolTip().toStdString(), long_dir);
  // A button text far wider than the button is drawn wrapped and smaller;
  // the button's own text stays whole.
  const std::string long_text = "Restore existing project parameters and delete all other files";
  kit_->WDialogPutString(2, long_text);
  EXPECT_EQ(Field<QPushButton>(2)->text().toStdString(), long_text);
  // A non-null grab shows that the button with the long text still draws.
  EXPECT_FALSE(Field<QPushButton>(2)->grab().isNull());
}

TEST_F(QtKitTest, ButtonsEscapeAndCloseBoxGiveEvents) {
  // A semi-modeless show makes the widget modal.
  kit_->WDialogShow(-1, -1, 2, kSemiModeless);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_TRUE(dialog_->isModal());
  Field<QPushButton>(1)->click();
  // info[0] is the dialog id and info[1] the button id.
  Event e = kit_->wmessage();
  EXPECT_EQ(e.type, kPushButton);
  EXPECT_EQ(e.info[0], 101);
  EXPECT_EQ(e.info[1], 1);

  // Escape reports as button 2 (Cancel) and leaves the dialog shown.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(dialog_, &escape);
  e = kit_->wmessage();
  EXPECT_EQ(e.type, kPushButton);
  EXPECT_EQ(e.info[1], 2);
  EXPECT_TRUE(dialog_->isVisible()) << "the program hides the dialog, not the kit";

  // The close box also reports button 2; only WDialogHide hides the dialog.
  dialog_->close();
  e = kit_->wmessage();
  EXPECT_EQ(e.info[1], 2);
  kit_->WDialogHide();
  EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(QtKitTest, UserEditsReachTheModelAndFieldEvents) {
  kit_->WDialogShow(-1, -1, 0, kModeless);
  // Field-change events stay off until they are enabled here, as FieldEventsOffUntilEnabled shows.
  kit_->wmessageenable(kFieldChanged, 1);
  auto* edit = Field<QLineEdit>(1014);
  edit->setFocus();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(edit, &key);
  Event e = kit_->wmessage();
  EXPECT_EQ(e.type, kFieldChanged);
  // info[2] carries the id of the field that changed.
  EXPECT_EQ(e.info[2], 1014);
  std::string text;
  kit_->WDialogGetString(1014, text);
  EXPECT_EQ(text, "a");

  kit_->WDialogPutMenu(1027, {"P1", "P2", "P3"}, 3, 1);
  Field<QListWidget>(1027)->setCurrentRow(2);
  e = kit_->wmessage();
  EXPECT_EQ(e.type, kFieldChanged);
  EXPECT_EQ(e.info[0], 101);
  EXPECT_EQ(e.info[2], 1027);
  int selected = 0;
  kit_->WDialogGetMenu(1027, selected);
  // Row 2 is read back as 3: menu selections count from 1.
  EXPECT_EQ(selected, 3);

  Field<QRadioButton>(1008)->click();
  e = kit_->wmessage();
  int choice = 0;
  kit_->WDialogGetRadioButton(1007, choice);
  // With 1008 clicked, the group asked for by its first button 1007 reports choice 2.
  EXPECT_EQ(choice, 2);

  auto* grid = Field<QTableWidget>(1017);
  grid->setCurrentCell(2, 2);
  e = kit_->wmessage();
  EXPECT_EQ(e.type, kFieldChanged);
  EXPECT_EQ(e.info[2], 1017);
  int column = 0, row = 0;
  // info[6] encodes the cell; wgridpos turns setCurrentCell(2, 2) into column 3, row 3, counting
  // from 1.
  kit_->wgridpos(e.info[6], column, row);
  EXPECT_EQ(column, 3);
  EXPECT_EQ(row, 3);
  grid->item(2, 2)->setText("typed note");
  // The Status column holds a combo box as the cell widget in row 0.
  auto* status = qobject_cast<QComboBox*>(grid->cellWidget(0, 1));
  ASSERT_NE(status, nullptr);
  status->setCurrentIndex(2);
  // setCurrentIndex does not emit activated in Qt, so the signal is sent by hand, as a user's
  // choice would send it.
  emit status->activated(2);
  std::vector<std::string> notes;
  int rows = 200;
  // Reads column 3: only row 3 holds the typed note.
  kit_->WGridGetString(1017, 3, notes, rows);
  EXPECT_EQ(notes, (std::vector<std::string>{"", "", "typed note"}));
  std::vector<int> choices;
  rows = 200;
  kit_->WGridGetMenu(1017, 2, choices, rows);
  // Column 2 gives 1-based choices: index 2 in row 1 reads as 3, and the untouched rows read as 1.
  EXPECT_EQ(choices, (std::vector<int>{3, 1, 1}));
}

TEST_F(QtKitTest, FieldEventsOffUntilEnabled) {
  kit_->WDialogShow(-1, -1, 0, kModeless);
  kit_->WDialogPutMenu(1027, {"P1", "P2"}, 2, 1);
  // This change of row raises no event, because field events were never enabled, so the next
  // message is the button click.
  Field<QListWidget>(1027)->setCurrentRow(1);  // not reported
  Field<QPushButton>(2)->click();
  EXPECT_EQ(kit_->wmessage().type, kPushButton);
}

TEST_F(QtKitTest, RootWindowMenuAndClose) {
  // The trailing blanks of the title are dropped, as the title check below shows.
  kit_->WindowOpen({39, -1, -1, 0, 0, 30001, "KIRVA VASK Output Generator   "});
  auto* root = qobject_cast<QMainWindow*>(qt::RootWidgetOf(*kit_));
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->isVisible());
  EXPECT_EQ(root->windowTitle(), "KIRVA VASK Output Generator");
  // Showing the root window queues an expose event first.
  EXPECT_EQ(kit_->wmessage().type, kExpose);  // shown
  QAction* r2 = nullptr;
  QAction* exit = nullptr;
  // Menu actions are matched by their text; "E&xit" keeps its mnemonic ampersand.
  for (QAction* a : root->menuBar()->findChildren<QAction*>()) {
    if (a->text() == "R2") r2 = a;
    if (a->text() == "E&xit") exit = a;
  }
  ASSERT_NE(r2, nullptr);
  ASSERT_NE(exit, nullptr);
  exit->trigger();
  Event e;
  // Resize and expose events can come before the menu event and are skipped.
  do e = kit_->wmessage(); while (e.type == kResize || e.type == kExpose);
  EXPECT_EQ(e.type, kMenuSelect);
  EXPECT_EQ(e.info[1], 40002);

  // Deleting item 40035 hides the R2 action; the action object itself is still there to be asked.
  kit_->WMenuItemDelete(40035);
  EXPECT_FALSE(r2->isVisible());

  root->close();
  do e = kit_->wmessage(); while (e.type == kResize || e.type == kExpose);
  EXPECT_EQ(e.type, kCloseRequest);
  // The root window reports handle 0, and it stays up until windowclose.
  EXPECT_EQ(e.info[0], 0);
  EXPECT_TRUE(root->isVisible()) << "the program closes the window itself";
  kit_->windowclose();
  EXPECT_FALSE(root->isVisible());
}

TEST_F(QtKitTest, HiddenRootWindow) {
  kit_->WindowOpen({kWindowHidden, -1, -1, 0, 0, 0, ""});
  EXPECT_FALSE(qt::RootWidgetOf(*kit_)->isVisible());
}

TEST_F(QtKitTest, ViewerChildWindow) {
  // The file is written at C/proj/MASTER.WQX but opened as C:\PROJ\master.wqx, so the lookup
  // ignores the case of the names.
  WriteFile(options_.drives + "/C/proj/MASTER.WQX", "Project File Created: 1999- 3- 7\r\n");
  int handle = 0;
  QPlainTextEdit* viewer = ShowMaster(handle);
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isReadOnly());
  EXPECT_TRUE(viewer->toPlainText().startsWith("Project File Created"));
  viewer->window()->close();
  Event e = kit_->wmessage();
  EXPECT_EQ(e.type, kCloseRequest);
  // A child's close request carries its handle in info[0].
  EXPECT_EQ(e.info[0], handle);
  kit_->WindowCloseChild(handle);
  // Queued events are processed before the window's visibility is checked.
  QApplication::processEvents();
  EXPECT_FALSE(viewer->window()->isVisible());
}

// Fixed-column files show as they stand: a long record stays one line (the
// view scrolls sideways), NUL bytes are blanks, columns line up in a
// fixed-pitch face, and the title names the file in drive form.
TEST_F(QtKitTest, ViewerShowsFixedColumnRecordsAsTheyStand) {
  const std::string long_record = "Appl. Date R1 :" + std::string(200, '7');
  WriteFile(options_.drives + "/C/proj/MASTER.WQX",
            std::string("Project File Created\r\n") + std::string("ab\0\0cd\r\n", 8) + long_record + "\r\n");
  int handle = 0;
  QPlainTextEdit* viewer = ShowMaster(handle);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_TRUE(QFontInfo(viewer->font()).fixedPitch());
  const QStringList lines = viewer->toPlainText().split('\n');
  ASSERT_GE(lines.size(), 3);
  // Each NUL shows as one blank, so the columns keep their places.
  EXPECT_EQ(lines[1], "ab  cd");
  EXPECT_EQ(lines[2].toStdString(), long_record);
  // The title is the name as given to WEditFile, not the host file's spelling.
  EXPECT_EQ(viewer->window()->windowTitle(), "C:\\PROJ\\master.wqx");
  viewer->window()->close();
  kit_->WindowCloseChild(handle);
}

// The viewer-only window (the demo's WRITE.EXE): a summary table as a text
// viewer shows it, no "^M" at the line ends, fixed pitch, no wrapping.
TEST(QtTextWindowTest, ShowsATableAsATextViewerDoes) {
  const std::string table = "VASK Tools 1.0 demo\r\n  Period   Conc.\r\n     1   0.1234E-02\r\n";
  QStringList lines;
  bool fixed = false, nowrap = false;
  QString title;
  // ShowTextWindow returns only after its window closes, so this timer runs inside its event loop,
  // records what the viewer shows, and closes it.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* v = qobject_cast<QPlainTextEdit*>(w); v && v->objectName() == "text-window") {
        lines = v->toPlainText().split('\n');
        fixed = QFontInfo(v->font()).fixedPitch();
        nowrap = v->lineWrapMode() == QPlainTextEdit::NoWrap;
        title = v->windowTitle();
        v->close();
      }
  });
  // The \r\n line ends come out without a trailing \r on any line.
  ASSERT_TRUE(ShowTextWindow("C:\\PROJ\\R1C1.TAB", table));
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], "VASK Tools 1.0 demo");
  EXPECT_EQ(lines[2], "     1   0.1234E-02");
  EXPECT_TRUE(fixed);
  EXPECT_TRUE(nowrap);
  EXPECT_EQ(title, "C:\\PROJ\\R1C1.TAB");
}

// The file dialog shows the folder in drive form and lists the tables with
// readable columns; a typed name comes back in drive form with the filter's
// extension.
TEST_F(QtKitTest, FileDialogShowsTheDriveForm) {
  WriteFile(options_.drives + "/C/proj/R1C1.TAB", "table\r\n");
  WriteFile(options_.drives + "/C/proj/other.txt", "x\r\n");
  QString folder;
  QStringList names;
  bool readable = true;
  // The timer fires while WSelectFile waits; the dialog is found by its children named "folder",
  // "entries" and "name".
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* line = w->findChild<QLineEdit*>("folder");
      auto* list = w->findChild<QTreeWidget*>("entries");
      auto* name = w->findChild<QLineEdit*>("name");
      if (!w->isVisible() || !line || !list || !name) continue;
      folder = line->text();
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        names << item->text(0);
        for (int c = 0; c < list->columnCount(); ++c)
          if (list->fontMetrics().horizontalAdvance(item->text(c)) > list->columnWidth(c)) readable = false;
      }
      name->setText("VIEW");
      static_cast<QDialog*>(w)->accept();
    }
  });
  std::string name = "C:\\PROJ\\";
  // The name is passed as a 99-character blank-padded buffer that holds the starting folder.
  name.resize(99, ' ');
  kit_->WSelectFile("Windows Metafile |*.WMF|Summary Tables |*.TAB|", kSaveDialog | kAppendExtension, name,
                    "Save a Table");
  EXPECT_EQ(folder, "C:\\proj");
  EXPECT_EQ(names, QStringList{"R1C1.TAB"});
  EXPECT_TRUE(readable);
  // After the trailing blanks are trimmed, the result has the folder in its host spelling, the
  // typed name and the .WMF extension.
  EXPECT_EQ(name.substr(0, name.find_last_not_of(' ') + 1), "C:\\proj\\VIEW.WMF");
}

TEST_F(QtKitTest, MessageBoxIsModalAndReportsOk) {
  bool was_modal = false;
  QString text;
  // The 50 ms timer runs while WMessageBox holds its modal loop and clicks Ok for the user.
  QTimer::singleShot(50, [&]() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    was_modal = true;
    text = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  kit_->WMessageBox(kOkOnly, kExclamationIcon, 1, "Please select Project Directory", "Warning");
  EXPECT_TRUE(was_modal);
  EXPECT_EQ(text, "Please select Project Directory");
  // The button the user pressed is read back afterwards through winfodialog.
  EXPECT_EQ(kit_->winfodialog(kExitButtonCommon), kCommonOk);
}

TEST(QtHelpersTest, FilterPatternsAndPictures) {
  // No fixture makes an application object for this test, so the helpers get one here.
  qt::EnsureApplication();
  // Each pattern comes back in its given and its lower-case form; an empty filter gives "*".
  EXPECT_EQ(qt::FilterPatterns("Summary Tables |*.TAB|"), (QStringList{"*.TAB", "*.tab"}));
  EXPECT_EQ(qt::FilterPatterns("Windows Metafile |*.WMF|"), (QStringList{"*.WMF", "*.wmf"}));
  EXPECT_EQ(qt::FilterPatterns(""), QStringList{"*"});
  PictureResource pic;
  pic.width = 16;
  pic.height = 8;
  // Colours are 0xRRGGBB: 0x0000FF reads back as blue (0, 0, 255).
  pic.background = 0x0000FF;
  pic.shapes.push_back({PictureShape::Kind::kRect, 2, 2, 6, 6, 0xFF0000, 0xFF0000, ""});
  QImage image = qt::PictureOf(pic).toImage();
  EXPECT_EQ(image.size(), QSize(16, 8));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 255));
  // The red rectangle spans 2 to 6, so (4, 4) is red and (0, 0) keeps the background.
  EXPECT_EQ(image.pixelColor(4, 4), QColor(255, 0, 0));
}

}  // namespace
}  // namespace kit
