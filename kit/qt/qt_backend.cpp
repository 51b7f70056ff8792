// The Qt backend: the root window with its menu and drawing, dialogs built
// from the resources (their fields by the builders of dialog_fields.h),
// child windows with the text viewer, message boxes and the file and folder
// dialogs. The event wait runs Qt's loop until the kit's own queue holds an
// event.
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QDateTime>
#include <QFileInfo>
#include <QStyle>
#include <QLocale>
#include <QDir>
#include <QTreeWidget>
#include <deque>
#include <map>

#include "common/record_file.h"
#include "kit/draw/display_list_json.h"
#include "kit/emf_file.h"
#include "kit/kit_impl.h"
#include "kit/paths.h"
#include "kit/qt/dialog_fields.h"
#include "kit/qt/paint_display_list.h"
#include "kit/qt/printer.h"
#include "kit/qt/qt_kit.h"
#include "kit/qt/qt_widgets.h"

namespace kit {

namespace {

using qt::Q;
using qt::S;

}  // namespace

namespace qt {

// Returns the running QApplication, or makes one that lives for the rest of the process. argc and
// argv are static because a QApplication needs them to stay valid for its whole life.
QApplication* EnsureApplication() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return app;
  static int argc = 1;
  static char name[] = "vask";
  static char* argv[] = {name, nullptr};
  return new QApplication(argc, argv);
}

// Tries the PNG bytes first, then the XPM lines, then draws the shapes. PNG or XPM data that does
// not decode gives a null pixmap and falls through to the next form, so a picture with broken data
// still shows its shapes on its background.
QPixmap PictureOf(const PictureResource& pic) {
  QPixmap pixmap;
  if (!pic.png.empty()) {
    pixmap.loadFromData(pic.png.data(), static_cast<uint>(pic.png.size()), "PNG");
    if (!pixmap.isNull()) return pixmap;
  }
  if (!pic.xpm.empty()) {
    // The XPM constructor takes an array of C strings; the pointers into pic.xpm stay valid for
    // the call because the vector is not changed meanwhile.
    std::vector<const char*> lines;
    for (const std::string& l : pic.xpm) lines.push_back(l.c_str());
    pixmap = QPixmap(lines.data());
    if (!pixmap.isNull()) return pixmap;
  }
  // Each side is at least 1 pixel, so a zero or negative size still gives a pixmap that can be
  // painted.
  pixmap = QPixmap(std::max(1, pic.width), std::max(1, pic.height));
  pixmap.fill(Rgb(pic.background));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  for (const PictureShape& s : pic.shapes) {
    p.setPen(Rgb(s.colour));
    // A fill of all ones means no fill, so the shape is only outlined; any other value fills it in
    // that colour.
    p.setBrush(s.fill == 0xFFFFFFFF ? QBrush(Qt::NoBrush) : QBrush(Rgb(s.fill)));
    // QRect from two corner points includes both corners, so x1 = 0 and x2 = 9 give a width of 10
    // pixels.
    const QRect r(QPoint(s.x1, s.y1), QPoint(s.x2, s.y2));
    switch (s.kind) {
      case PictureShape::Kind::kRect: p.drawRect(r); break;
      case PictureShape::Kind::kEllipse: p.drawEllipse(r); break;
      case PictureShape::Kind::kLine: p.drawLine(s.x1, s.y1, s.x2, s.y2); break;
      // Text is centred in the shape's rectangle and wrapped at word breaks.
      case PictureShape::Kind::kText: p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, Q(s.text)); break;
    }
  }
  return pixmap;
}

// An x unit is a quarter of the average character width and a y unit an eighth of the line height;
// a font size of 0 or less falls back to 8 points. For example, an average width of 6 and a height
// of 13 give 1.5 and 1.625 pixels per unit.
QSizeF DialogUnit(const DialogResource& res) {
  QFont font = QApplication::font();
  font.setPointSize(res.font_size > 0 ? res.font_size : 8);
  QFontMetricsF m(font);
  return QSizeF(m.averageCharWidth() / 4.0, m.height() / 8.0);
}

}  // namespace qt

namespace {

/// The drawing area of the root window: repaints the screen display list.
class Canvas : public QWidget {
 public:
  explicit Canvas(Kit::Impl& kit) : kit_(kit) {
    // The widget declares that it paints every pixel itself, so Qt does not clear the background
    // first; paintEvent fills it white for that reason.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Until the kit has graphics the canvas is plain white.
    if (kit_.graphics) qt::PaintDisplayList(p, kit_.graphics->screen(), QRectF(rect()), true);
  }

 private:
  Kit::Impl& kit_;
};

class QtBackend;

/// The file and folder dialogs: paths in the drive form the programs use
/// ("C:\BLENKPROJECTS\Alpha"), never the host folders behind the drives,
/// and a list whose columns (name, size, date) are wide enough to read.
class DriveBrowser : public QDialog {
 public:
  // kFolder lists folders only and has no name line, so name_ stays null; every handler uses that
  // null to tell folder mode from the file modes.
  enum class Mode { kOpen, kSave, kFolder };

  DriveBrowser(Kit::Impl& kit, Mode mode, QStringList patterns, std::string_view title)
      : kit_(kit), mode_(mode), patterns_(std::move(patterns)) {
    setWindowTitle(Q(title).trimmed());
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Folder:", this));
    folder_ = new QLineEdit(this);
    folder_->setObjectName("folder");
    top->addWidget(folder_, 1);
    auto* up = new QPushButton("Up", this);
    // Without this, Return in a line edit could press Up instead of the dialog's OK.
    up->setAutoDefault(false);
    top->addWidget(up);
    layout->addLayout(top);
    list_ = new QTreeWidget(this);
    list_->setObjectName("entries");
    list_->setRootIsDecorated(false);
    // Folder mode has no size column, so the date goes in column 1 there and in column 2 in the
    // file modes; Show writes it accordingly.
    list_->setHeaderLabels(mode_ == Mode::kFolder ? QStringList{"Name", "Modified"}
                                                   : QStringList{"Name", "Size", "Modified"});
    list_->setMinimumSize(560, 300);
    layout->addWidget(list_, 1);
    if (mode_ != Mode::kFolder) {
      auto* row = new QHBoxLayout;
      row->addWidget(new QLabel("File name:", this));
      name_ = new QLineEdit(this);
      name_->setObjectName("name");
      row->addWidget(name_, 1);
      layout->addLayout(row);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(up, &QPushButton::clicked, this, [this] { Show(Parent(folder_->text())); });
    // In folder mode the typed folder is listed at once; in the file modes Return reaches
    // accept(), which lists it instead.
    connect(folder_, &QLineEdit::returnPressed, this, [this] { if (!name_) Show(folder_->text()); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
      const QString entry = item->text(0);
      // The UserRole flag is true for folders: a folder opens, a file in a file mode becomes the
      // name and ends the dialog.
      if (item->data(0, Qt::UserRole).toBool()) {
        Show(Join(folder_->text(), entry));
      } else if (name_) {
        name_->setText(entry);
        accept();
      }
    });
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
      // A single click on a file copies its name; a click on a folder leaves the name line as it
      // was.
      if (name_ && !item->data(0, Qt::UserRole).toBool()) name_->setText(item->text(0));
    });
  }

  /// Opens in `folder` (drive form) with `name` in the name line.
  void Start(const QString& folder, const QString& name) {
    // Listing first puts the folder line in its normalized drive form before the name is set and
    // focused.
    Show(folder);
    if (name_) {
      name_->setText(name);
      name_->setFocus();
    }
  }

  /// Return in the folder line of a file dialog opens that folder; it does
  /// not take the (still empty) file name.
  void accept() override {
    // Only when the folder line has focus, and only in the file modes; elsewhere OK or Return ends
    // the dialog normally.
    if (name_ && focusWidget() == folder_) {
      Show(folder_->text());
      name_->setFocus();
      return;
    }
    QDialog::accept();
  }

  /// The chosen file (drive form), or the folder in the folder line.
  QString Result() const {
    // Folder mode returns the folder line; in the file modes an empty name gives an empty result,
    // which the callers treat as nothing chosen.
    if (!name_) return folder_->text().trimmed();
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) return {};
    // A name with a drive or a leading separator stands for itself.
    if (common::IsDriveText(S(name.left(2))) || name.startsWith('\\') || name.startsWith('/')) return name;
    // A plain name is joined to the folder line, e.g. "X.TAB" in "C:\DATA" gives "C:\DATA\X.TAB".
    return Join(folder_->text().trimmed(), name);
  }

 private:
  // A backslash is added only when the folder lacks one: "C:\" with "A" gives "C:\A", "C:\DATA"
  // with "A" gives "C:\DATA\A".
  static QString Join(const QString& folder, const QString& name) {
    return folder.endsWith('\\') ? folder + name : folder + '\\' + name;
  }
  // Trailing backslashes are dropped, but never below three characters, and a cut at index 2 or
  // less keeps the drive root. Traces: "C:\DATA\SUB\" gives "C:\DATA", "C:\DATA" gives "C:\",
  // "C:\" stays "C:\", and text without a backslash comes back unchanged.
  static QString Parent(const QString& folder) {
    QString f = folder.trimmed();
    while (f.size() > 3 && f.endsWith('\\')) f.chop(1);
    const qsizetype cut = f.lastIndexOf('\\');
    if (cut < 0) return f;
    return cut <= 2 ? f.left(3) : f.left(cut);
  }

  void Show(const QString& folder) {
    // The typed folder is mapped to its host path and shown back in drive form, so the line always
    // holds the normalized form; a bare drive gets a backslash ("C:" becomes "C:\") so that Join
    // and Parent work on it.
    const std::string host = kit_.Map(S(folder.trimmed()));
    QString shown = Q(DriveFormOf(host, kit_.drives));
    if (common::IsDriveText(S(shown))) shown += '\\';
    folder_->setText(shown);
    list_->clear();
    QDir dir(Q(host));
    const QLocale locale;
    // Folders come first, then files, each sorted by name ignoring letter case; a host folder that
    // does not exist lists nothing.
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : folders) {
      auto* item = new QTreeWidgetItem(list_);
      item->setText(0, f.fileName());
      item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
      // The folder flag here is what the click and double-click handlers test.
      item->setData(0, Qt::UserRole, true);
      item->setText(mode_ == Mode::kFolder ? 1 : 2, locale.toString(f.lastModified(), QLocale::ShortFormat));
    }
    // Only the file modes list files, and only those matching the filter patterns.
    if (mode_ != Mode::kFolder) {
      QStringList name_filters;
      for (const QString& p : patterns_) name_filters << p;
      const QFileInfoList files = dir.entryInfoList(name_filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
      for (const QFileInfo& f : files) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, f.fileName());
        item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        item->setData(0, Qt::UserRole, false);
        // Sizes use base 1024 with one decimal and are right-aligned so the digits line up.
        item->setText(1, locale.formattedDataSize(f.size(), 1, QLocale::DataSizeTraditionalFormat));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, locale.toString(f.lastModified(), QLocale::ShortFormat));
      }
    }
    for (int c = 0; c < list_->columnCount(); ++c) list_->resizeColumnToContents(c);
    // The name column gets 24 pixels beyond its contents but never less than 240: contents of 100
    // give 240, contents of 300 give 324.
    list_->setColumnWidth(0, std::max(list_->columnWidth(0) + 24, 240));
  }

  Kit::Impl& kit_;
  Mode mode_;
  QStringList patterns_;
  QLineEdit* folder_ = nullptr;
  QLineEdit* name_ = nullptr;
  QTreeWidget* list_ = nullptr;
};

// Turns window-system events of the root window into kit events; its handlers are defined after
// QtBackend because they need its full type.
class RootWindow : public QMainWindow {
 public:
  explicit RootWindow(QtBackend& backend) : backend_(backend) {}

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  QtBackend& backend_;
};

// A text-viewer window known to the program by its handle; closing it only reports a close request
// with that handle.
class ChildWindow : public QWidget {
 public:
  ChildWindow(QtBackend& backend, int handle) : backend_(backend), handle_(handle) {}
  // Set by OpenChild; ShowText writes into it.
  QPlainTextEdit* viewer = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QtBackend& backend_;
  int handle_;
};

/// A dialog built from its resource. Escape and the close box report its
/// Cancel button (kDismissButton); the program hides the dialog itself.
class DialogWindow : public QDialog {
 public:
  DialogWindow(QtBackend& backend, int id) : backend_(backend), id_(id) {}
  // Field id to the widget built for it, filled by BuildDialog; used to set focus and refresh
  // fields, and fields without a widget have no entry.
  std::map<int, QWidget*> widgets;

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QtBackend& backend_;
  int id_;
};

// Also serves as the event queue handed to the dialog field builders, so their widgets queue
// events here. The constructor makes the application object before any widget can exist.
class QtBackend final : public Backend, public qt::EventQueue {
 public:
  explicit QtBackend(Kit::Impl& kit) : Backend(kit) { qt::EnsureApplication(); }

  // Windows already passed to deleteLater by CloseChild are out of children_, so they are not
  // deleted twice here.
  ~QtBackend() override {
    for (auto& [id, w] : dialogs_) delete w;
    for (auto& [h, w] : children_) delete w;
    delete root_;
  }

  std::string Name() const override { return "qt"; }

  void Queue(const Event& e) override {
    // Consecutive resizes of the root window count once.
    if (e.type == kResize && !queue_.empty() && queue_.back().type == kResize &&
        queue_.back().info[kDialogWord] == e.info[kDialogWord])
      return;
    queue_.push_back(e);
  }

  // False before OpenRoot and after CloseRoot hides the window.
  bool root_visible() const { return root_ && root_->isVisible(); }

  // --- root window -------------------------------------------------------

  void OpenRoot(const WindowSpec& spec, const MenuResource* menu) override {
    // The root window and canvas are made once; later calls only retitle, rebuild the menu, resize
    // and move the same window.
    if (!root_) {
      root_ = new RootWindow(*this);
      canvas_ = new Canvas(kit_);
      root_->setCentralWidget(canvas_);
    }
    root_->setWindowTitle(Q(spec.title).trimmed());
    if (menu) BuildMenu(*menu);
    // Without a primary screen a 1024×768 area is assumed. A width or height of 0 or less takes
    // three quarters of the area (1920×1040 gives 1440×780), and a negative x or y centres the
    // window.
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    const int w = spec.width > 0 ? spec.width : screen.width() * 3 / 4;
    const int h = spec.height > 0 ? spec.height : screen.height() * 3 / 4;
    root_->resize(w, h);
    if (spec.x >= 0 && spec.y >= 0)
      root_->move(spec.x, spec.y);
    else
      root_->move(screen.center() - QPoint(w / 2, h / 2));
    // A window opened hidden queues no expose until it is shown.
    if (!(spec.flags & kWindowHidden)) root_->show();
  }

  void CloseRoot() override {
    // The window is hidden, not deleted, so a later OpenRoot reuses it; processing events lets the
    // hide take effect before returning.
    if (root_) root_->hide();
    QCoreApplication::processEvents();
  }

  void DeleteMenuItem(int id) override {
    // An unknown id is ignored. The action is taken out of its menu and the menu bar and hidden as
    // well, and its id forgotten; this code does not delete the QAction.
    auto it = actions_.find(id);
    if (it == actions_.end()) return;
    QAction* a = it->second;
    if (QMenu* m = qobject_cast<QMenu*>(a->parent())) m->removeAction(a);
    if (root_) root_->menuBar()->removeAction(a);
    a->setVisible(false);
    actions_.erase(it);
  }

  // --- child windows -----------------------------------------------------

  void OpenChild(int handle, int x, int y, int width, int height, std::string_view title) override {
    // A width or height of 0 or less gives 640 by 480; the window is moved only when both x and y
    // are 0 or more.
    auto* w = new ChildWindow(*this, handle);
    w->setWindowTitle(Q(title));
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    w->viewer = new QPlainTextEdit(w);
    w->viewer->setReadOnly(true);
    // Fixed-column files show as they are: one record a line at a fixed
    // pitch, scrolled sideways rather than wrapped.
    w->viewer->setFont(qt::ViewerFont());
    w->viewer->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(w->viewer);
    w->resize(width > 0 ? width : 640, height > 0 ? height : 480);
    if (x >= 0 && y >= 0) w->move(x, y);
    children_[handle] = w;
    w->show();
  }

  void CloseChild(int handle) override {
    auto it = children_.find(handle);
    if (it == children_.end()) return;
    it->second->hide();
    // deleteLater defers the deletion until control returns to Qt's event loop; the handle is
    // forgotten at once, so later calls with it are ignored.
    it->second->deleteLater();
    children_.erase(it);
  }

  void ShowText(int handle, const std::string& path, const std::string& text) override {
    // An unknown handle is ignored; the path becomes the title only when the window has none, and
    // the bytes pass through ViewerText.
    auto it = children_.find(handle);
    if (it == children_.end()) return;
    if (it->second->windowTitle().isEmpty()) it->second->setWindowTitle(Q(path));
    it->second->viewer->setPlainText(qt::ViewerText(text));
  }

  // --- dialogs -----------------------------------------------------------

  // A program loads all its dialogs at start-up and shows few of them: the
  // Qt window of a dialog is built from its model when it is first shown or
  // asked for, and until then changes to the model need no window.
  void DialogLoaded(DialogModel& d) override {
    // Loading a dialog again discards any window built for it; only the model's pointer is stored,
    // and the next Window call builds from it afresh.
    if (auto it = dialogs_.find(d.id()); it != dialogs_.end()) {
      delete it->second;
      dialogs_.erase(it);
    }
    unbuilt_[d.id()] = &d;
  }

  void ShowDialog(DialogModel& d, int x, int y, int field) override {
    // The window is built here if needed; an id never loaded shows nothing.
    DialogWindow* w = Window(d.id());
    if (!w) return;
    // Modeless dialogs are non-modal, every other show type application-modal; show does not
    // block, since events reach the program through NextEvent.
    w->setWindowModality(d.show_type == kModeless ? Qt::NonModal : Qt::ApplicationModal);
    w->adjustSize();
    // Fixing the size after adjustSize keeps the user from resizing the dialog.
    w->setFixedSize(w->size());
    if (x >= 0 && y >= 0) {
      w->move(x, y);
    } else if (QScreen* s = QGuiApplication::primaryScreen()) {
      w->move(s->availableGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
    }
    w->show();
    w->raise();
    w->activateWindow();
    // Focus moves only for a nonzero field id that has a widget.
    if (auto it = w->widgets.find(field); field != 0 && it != w->widgets.end()) it->second->setFocus();
  }

  void HideDialog(DialogModel& d) override {
    // Hiding, retitling and refreshing touch built windows only; an unbuilt dialog takes its title
    // and field states from the model when BuildDialog runs, so nothing is lost.
    if (DialogWindow* w = Built(d.id())) w->hide();
  }

  void TitleChanged(DialogModel& d) override {
    if (DialogWindow* w = Built(d.id())) w->setWindowTitle(Q(d.title));
  }

  void FieldChanged(DialogModel& d, FieldModel& f) override {
    DialogWindow* w = Built(d.id());
    if (!w) return;
    auto it = w->widgets.find(f.id());
    if (it == w->widgets.end()) return;
    qt::RefreshField(it->second, f);
  }

  // --- events ------------------------------------------------------------

  Event NextEvent() override {
    while (queue_.empty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Events leave in the order they were queued.
    Event e = queue_.front();
    queue_.pop_front();
    return e;
  }

  // The result is the pressed button's position from 1 in the order list: kYesNoCancel with No
  // pressed gives 2. An unknown button set gives OK alone, an unknown icon no icon, and a default
  // outside 1 to the button count leaves Qt's choice.
  int MessageBox(int buttons, int icon, int default_button, std::string_view message,
                 std::string_view title) override {
    QMessageBox box;
    box.setWindowTitle(Q(title).trimmed());
    box.setText(Q(message));
    switch (icon) {
      case kInformationIcon: box.setIcon(QMessageBox::Information); break;
      case kExclamationIcon: box.setIcon(QMessageBox::Warning); break;
      case kStopIcon: box.setIcon(QMessageBox::Critical); break;
      case kQuestionIcon: box.setIcon(QMessageBox::Question); break;
      default: break;
    }
    std::vector<QMessageBox::StandardButton> order;
    switch (buttons) {
      case kOkCancel: order = {QMessageBox::Ok, QMessageBox::Cancel}; break;
      case kYesNo: order = {QMessageBox::Yes, QMessageBox::No}; break;
      case kYesNoCancel: order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
      default: order = {QMessageBox::Ok}; break;
    }
    for (auto b : order) box.addButton(b);
    if (default_button >= 1 && default_button <= static_cast<int>(order.size()))
      box.setDefaultButton(order[static_cast<size_t>(default_button - 1)]);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == pressed) return static_cast<int>(i) + 1;
    // Reached only when the pressed button is not in the list.
    return buttons == kOkOnly ? kCommonOk : kCommonCancel;
  }

  bool SelectFile(std::string_view filter, int options, const std::string& start,
                  std::string& chosen, std::string_view title) override {
    DriveBrowser dialog(kit_, (options & kSaveDialog) ? DriveBrowser::Mode::kSave : DriveBrowser::Mode::kOpen,
                        qt::FilterPatterns(filter), title);
    // An empty start opens in the kit's working folder. A start that is a folder opens with an
    // empty name; otherwise the dialog opens in its folder with its file name filled in.
    const std::string host = start.empty() ? kit_.cwd : kit_.Map(start);
    QFileInfo info(Q(host));
    if (info.isDir()) {
      dialog.Start(Q(DriveFormOf(info.absoluteFilePath().toStdString(), kit_.drives)), "");
    } else {
      const QString folder = info.absolutePath().isEmpty() ? Q(kit_.cwd) : info.absolutePath();
      dialog.Start(Q(DriveFormOf(S(folder), kit_.drives)), start.empty() ? QString() : info.fileName());
    }
    // Cancel or an empty result returns false and leaves chosen unchanged; a chosen name is in
    // drive form, not a host path.
    if (dialog.exec() != QDialog::Accepted || dialog.Result().isEmpty()) return false;
    chosen = S(dialog.Result());
    return true;
  }

  bool SelectDir(int, const std::string& start, std::string& chosen, std::string_view title) override {
    // A typed folder need not exist: a line with the path and a browse button.
    QDialog dialog;
    dialog.setWindowTitle(Q(title).trimmed());
    auto* layout = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName("folder");
    edit->setMinimumWidth(420);
    edit->setText(Q(start));
    auto* browse = new QPushButton("Browse...", &dialog);
    row->addWidget(edit);
    row->addWidget(browse);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The captures refer to edit, the dialog and title, which outlive the nested exec. The browser
    // starts from the typed folder, or the working folder in drive form when the line is blank,
    // and on OK replaces the line with its result.
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&]() {
      const QString from = edit->text().trimmed().isEmpty() ? Q(DriveFormOf(kit_.cwd, kit_.drives))
                                                            : edit->text().trimmed();
      DriveBrowser browser(kit_, DriveBrowser::Mode::kFolder, {}, title);
      browser.Start(from, "");
      if (browser.exec() == QDialog::Accepted && !browser.Result().isEmpty()) edit->setText(browser.Result());
    });
    // The typed text is returned trimmed, without checking that it exists.
    if (dialog.exec() != QDialog::Accepted || edit->text().trimmed().isEmpty()) return false;
    chosen = S(edit->text().trimmed());
    return true;
  }

  bool ConfirmCreate(const std::string& folder) override {
    // Only Yes gives true.
    return QMessageBox::question(nullptr, "Create Folder",
                                 Q("The folder " + folder + " does not exist. Create it?"),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  }

  // --- PageSink ----------------------------------------------------------

  void ScreenChanged() override {
    // update schedules a repaint, and paintEvent draws whatever the screen list holds then.
    if (canvas_) canvas_->update();
  }

  common::Status PrintPage(const DisplayList& page) override {
    const common::Status printed = qt::PrintDisplayList(page);
    // The log line is written whether or not printing succeeded; its file field is empty because a
    // printer has none.
    if (kit_.log.enabled())
      kit_.Log(LogLine("page").Str("device", "printer").Str("file", "").Bool("ok", printed.ok())
                   .Raw("list", DisplayListToJson(page)));
    return printed;
  }

  common::Status WriteMetafile(std::string_view file_name, const DisplayList& page) override {
    // The program's file name is mapped to a host path, and the log records both.
    const std::string host = kit_.Map(file_name);
    const common::Status written = WriteEnhancedMetafile(host, page);
    if (kit_.log.enabled())
      kit_.Log(LogLine("page").Str("device", "metafile").Str("file", file_name).Str("host", host)
                   .Bool("ok", written.ok()).Raw("list", DisplayListToJson(page)));
    return written;
  }

  void ReportError(std::string_view text) override { kit_.Fail("graphics", text); }

  /// The Qt window of a loaded dialog, built now if it was not yet (also for
  /// the tests and the screenshot tool).
  DialogWindow* Window(int id) {
    // An unbuilt model is taken out of unbuilt_ before building, so each dialog is built at most
    // once until it is loaded again.
    if (DialogWindow* w = Built(id)) return w;
    auto it = unbuilt_.find(id);
    if (it == unbuilt_.end()) return nullptr;
    DialogModel& d = *it->second;
    unbuilt_.erase(it);
    return dialogs_[id] = BuildDialog(d);
  }
  /// The Qt window of a dialog if it has been built.
  DialogWindow* Built(int id) {
    // Never builds; HideDialog, TitleChanged and FieldChanged use it so that unbuilt dialogs stay
    // unbuilt.
    auto it = dialogs_.find(id);
    return it == dialogs_.end() ? nullptr : it->second;
  }
  QWidget* RootWidget() { return root_; }

 private:
  void BuildMenu(const MenuResource& menu) {
    QMenuBar* bar = root_->menuBar();
    // Clearing the bar and the id map first makes a later menu replace the earlier one entirely.
    bar->clear();
    actions_.clear();
    for (const MenuEntry& e : menu.entries) AddEntry(bar, nullptr, e);
  }

  void AddEntry(QMenuBar* bar, QMenu* parent, const MenuEntry& e) {
    // An entry with subentries becomes a pull-down (null parent: on the bar), and a nonzero id
    // maps to its menu action so DeleteMenuItem can remove the whole pull-down. A leaf becomes an
    // action that queues its id as a menu selection; a repeated id maps to the last entry built.
    if (!e.entries.empty()) {
      QMenu* sub = parent ? parent->addMenu(Q(e.text)) : bar->addMenu(Q(e.text));
      for (const MenuEntry& child : e.entries) AddEntry(bar, sub, child);
      if (e.id) actions_[e.id] = sub->menuAction();
      return;
    }
    QAction* a = parent ? parent->addAction(Q(e.text)) : bar->addAction(Q(e.text));
    const int id = e.id;
    QObject::connect(a, &QAction::triggered, [this, id]() { QueueSimple(kMenuSelect, 0, id); });
    actions_[id] = a;
  }

  DialogWindow* BuildDialog(DialogModel& d) {
    // The window title comes from the model's title, not the resource's caption; a dialog without
    // a title bar is made frameless.
    const DialogResource& res = *d.res;
    auto* w = new DialogWindow(*this, d.id());
    if (!res.title_bar) w->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    w->setWindowTitle(Q(d.title));
    qt::DialogBuild build{w, d.id(), qt::DialogUnit(res), kit_.resources, *this};
    const QPoint size = build.Pixels(res.width, res.height);
    // The resource's size in dialog units, turned into pixels, fixes the window size.
    w->setFixedSize(size.x(), size.y());
    for (FieldModel& f : d.fields) {
      QWidget* widget = qt::BuildField(build, f);
      // A field for which no widget is built is skipped.
      if (!widget) continue;
      w->widgets[f.id()] = widget;
      // Refreshing from the model applies any changes made before the window existed.
      qt::RefreshField(widget, f);
    }
    return w;
  }

  RootWindow* root_ = nullptr;
  Canvas* canvas_ = nullptr;
  std::map<int, QAction*> actions_;
  std::map<int, DialogWindow*> dialogs_;
  std::map<int, DialogModel*> unbuilt_;  // loaded, window not built yet
  std::map<int, ChildWindow*> children_;
  std::deque<Event> queue_;
};

void RootWindow::closeEvent(QCloseEvent* e) {
  // The event is ignored, so the window stays open; the program decides what to do with the close
  // request, handle 0 standing for the root.
  e->ignore();
  backend_.QueueSimple(kCloseRequest, 0);
}

void RootWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // Resizes while the window is hidden are not reported.
  if (isVisible()) backend_.QueueSimple(kResize, 0);
}

void RootWindow::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Each time the window is shown it reports an expose.
  backend_.QueueSimple(kExpose, 0);
}

void RootWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // Restoring or maximizing reports an expose; minimizing does not.
  if (e->type() == QEvent::WindowStateChange && !isMinimized() && isVisible())
    backend_.QueueSimple(kExpose, 0);
}

void ChildWindow::closeEvent(QCloseEvent* e) {
  // The window stays open; the program closes it through CloseChild.
  e->ignore();
  backend_.QueueSimple(kCloseRequest, handle_);
}

void DialogWindow::reject() { backend_.QueueSimple(kPushButton, id_, kDismissButton); }

void DialogWindow::closeEvent(QCloseEvent* e) {
  e->ignore();
  backend_.QueueSimple(kPushButton, id_, kDismissButton);
}

// The factory the Kit is given for making a Qt backend.
std::unique_ptr<Backend> MakeQtBackend(Kit::Impl& kit) { return std::make_unique<QtBackend>(kit); }

}  // namespace

std::unique_ptr<Kit> CreateWindowedKit(const Resources& resources) {
  // The settings come from the environment.
  return CreateWindowedKit(resources, KitOptionsFromEnvironment());
}

std::unique_ptr<Kit> CreateWindowedKit(const Resources& resources, const KitOptions& options) {
  return std::make_unique<Kit>(resources, options, &MakeQtBackend);
}

// Runs the application's own event loop; closing the viewer, which quits on close, ends exec, and
// the call then returns true.
bool ShowTextWindow(std::string_view title, std::string_view bytes) {
  if (!qt::EnsureApplication()) return false;
  QPlainTextEdit viewer;
  viewer.setObjectName("text-window");
  viewer.setReadOnly(true);
  viewer.setFont(qt::ViewerFont());
  viewer.setLineWrapMode(QPlainTextEdit::NoWrap);
  viewer.setPlainText(qt::ViewerText(bytes));
  viewer.setWindowTitle(Q(title));
  viewer.resize(760, 520);
  viewer.setAttribute(Qt::WA_QuitOnClose, true);
  viewer.show();
  QApplication::exec();
  return true;
}

namespace qt {

// Each pattern appears as given, in lower case and in upper case, with repeats dropped: "*.TAB"
// gives "*.TAB" and "*.tab", while "*.Tab" gives three patterns. A filter naming no pattern gives
// "*".
QStringList FilterPatterns(std::string_view filter) {
  QStringList out;
  for (const std::string& p : kit::FilterPatterns(filter)) {
    const QString pattern = Q(p);
    out << pattern << pattern.toLower() << pattern.toUpper();
  }
  out.removeDuplicates();
  if (out.isEmpty()) out << "*";
  return out;
}

QFont ViewerFont() {
  // The monospace style hint lets Qt pick another fixed-pitch face when this one is missing.
  QFont font("DejaVu Sans Mono");
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSize(10);
  return font;
}

// CR LF gives one line break, a lone CR or LF one as well; other bytes below 0x20 and 0x7F become
// blanks, and every other byte is one character of the same code, so a UTF-8 sequence shows as
// several characters. "A\r\nB\tC" gives "A\nB C".
QString ViewerText(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r') {
      out += '\n';
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += '\n';
    } else if (c < 0x20 || c == 0x7f) {
      out += ' ';
    } else {
      out += QChar(c);  // one byte, one column (Latin-1)
    }
  }
  return out;
}

QWidget* DialogWidgetOf(Kit& kit, int id) {
  // The cast gives null when the kit's backend is not the Qt one; a loaded dialog not yet built is
  // built by this call.
  auto* b = dynamic_cast<QtBackend*>(kit.internals().backend.get());
  return b ? b->Window(id) : nullptr;
}

QWidget* RootWidgetOf(Kit& kit) {
  // Null before OpenRoot has made the root window.
  auto* b = dynamic_cast<QtBackend*>(kit.internals().backend.get());
  return b ? b->RootWidget() : nullptr;
}

}  // namespace qt

}  // namespace kit
