// The platform layer as the programs see it: windows, dialogs, menus, the
// event wait, message boxes, common dialogs, the text viewer, the grid, the
// debug file and the operating-system services. No Qt in this header: the
// backend (Qt windows or the scripted headless one) hides behind it.
//
// Conventions that every operation follows:
// - Texts go in as std::string_view. A text that comes back goes into a
//   std::string: when that string is not empty on entry it is a blank-padded
//   text and keeps its size (the result is cut or padded with blanks); when it
//   is empty it receives the result exactly.
// - Values that an operation hands back are reference parameters, as in the
//   calls the programs make (`WDialogGetInteger(1020, row)`).
// - Paths are Windows-form texts ("C:\BLENK\VASK\CURDIR.INI") mapped onto the
//   host when used (see kit/paths.h). Trailing blanks of a path are ignored.
// - Failures of the operations that the programs never check (copy, delete,
//   start, viewer, folder make/remove) go into the kit's error state and the
//   log; they never stop the program.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace common {
struct UnitEnvironment;  // what a unit table is told by its program (common/record_file.h)
}

namespace kit {

class Graphics;      // drawing, presentation graphics, hardcopy (kit/draw/graphics.h)
struct Resources;    // dialogs, menus and pictures of a program (kit/resources.h)
class Backend;       // the windowing side: Qt or headless (internal)

// ---------------------------------------------------------------------------
// Events

/// Event types that the event wait returns.
enum EventType : int {
  kKeyDown = 1,
  kMenuSelect = 2,
  kPushButton = 3,
  kMouseButDown = 4,
  kMouseButUp = 5,
  kMouseMove = 6,
  kExpose = 7,
  kResize = 8,
  kCloseRequest = 9,
  kFieldChanged = 10,
  kTabChanged = 11,
  kTitleBarMouse = 12,
  kTimerExpired = 13,
};

/// One event: its type and sixteen words. Word 0 is the dialog or window
/// (0 the root window), word 1 the menu command or push button, word 2 the
/// changed field, word 6 the packed grid cell of a field-changed grid event.
struct Event {
  int type = 0;
  std::array<int, 16> info{};
};

/// The words of an event's info that carry something: the dialog or window,
/// the push button or menu command, the changed field, and the grid cell
/// (packed by GridPack) of a change in a grid.
inline constexpr std::size_t kDialogWord = 0;
inline constexpr std::size_t kCommandWord = 1;
inline constexpr std::size_t kFieldWord = 2;
inline constexpr std::size_t kGridCellWord = 6;

/// Packs a grid cell into one event word and unpacks it again (`wgridpos`).
constexpr int GridPack(int column, int row) { return column * 65536 + row; }

// ---------------------------------------------------------------------------
// Argument values

/// Root-window flags (several may be added).
inline constexpr int kWindowHidden = 128;  // created hidden, never shown

/// How a dialog is shown (`WDialogShow` type).
inline constexpr int kModal = 1;         // waits inside WDialogShow until a button hides it
inline constexpr int kModeless = 2;      // control returns at once, other windows usable
inline constexpr int kSemiModeless = 3;  // control returns at once, other windows blocked

/// Field states (`WDialogFieldState`). For an edit field 2 is read-only; for
/// a button or any other field 2 disables it.
inline constexpr int kFieldDisabled = 0;
inline constexpr int kFieldEnabled = 1;
inline constexpr int kFieldReadOnly = 2;

/// Message-box buttons and icons (`WMessageBox`).
inline constexpr int kOkOnly = 0;
inline constexpr int kOkCancel = 1;
inline constexpr int kYesNo = 2;
inline constexpr int kYesNoCancel = 3;
inline constexpr int kInformationIcon = 1;
inline constexpr int kExclamationIcon = 2;
inline constexpr int kStopIcon = 3;
inline constexpr int kQuestionIcon = 4;
/// The default button of a message box: its first.
inline constexpr int kFirstButton = 1;

/// `winfodialog` queries.
inline constexpr int kExitButtonCommon = 4;  // outcome of the last common dialog or message box
/// Outcomes: 1 OK (or Yes), 2 Cancel (or No), 3 Cancel of a Yes/No/Cancel box.
inline constexpr int kCommonOk = 1;
inline constexpr int kCommonCancel = 2;
inline constexpr int kCommonCancelOfThree = 3;

/// The push button a dialog reports when Escape or its close box dismisses
/// it: its Cancel button.
inline constexpr int kDismissButton = 2;

/// `WSelectFile` options (added): save form, and add the filter's extension
/// to a typed name that has none. 0 is the open-file dialog.
inline constexpr int kSaveDialog = 1;
inline constexpr int kAppendExtension = 32;

/// `WSelectDir` flags (added); 76 = all three.
inline constexpr int kDirEditBox = 4;   // a typed folder that does not exist is accepted
inline constexpr int kDirCreate = 8;    // ... and the dialog asks whether to create it
inline constexpr int kDirChange = 64;   // the chosen folder becomes the working directory

/// `WEditFile` modes and flags.
inline constexpr int kEditViewOnly = 3;

/// Root-window description handed to `WindowOpen`.
struct WindowSpec {
  int flags = 0;          // kWindowHidden, or the program's option value
  int x = -1;             // -1: the kit's default place
  int y = -1;
  int width = 0;          // 0: the kit's default size
  int height = 0;
  int menu_id = 0;        // menu of the resources, 0 none
  std::string title;      // caption (trailing blanks ignored)
};

/// The last failure of an operation whose outcome the programs never read.
struct KitError {
  int code = 0;           // 0 none; otherwise errno or a kit code
  std::string op;         // the operation, e.g. "IOsCopyFile"
  std::string text;       // what failed, e.g. the path
};

// ---------------------------------------------------------------------------
// Platform settings

/// What the kit is told by the platform (normally the environment).
struct KitOptions {
  std::string backend = "qt";   // VASK_KIT: "qt" or "headless" (anything else ends the program)
  std::string script;           // VASK_KIT_SCRIPT: headless steps file
  std::string log;              // VASK_KIT_LOG: JSON-lines log ("" none)
  std::string drives;           // VASK_DRIVES: folder holding the drive folders
  std::string clock;            // VASK_KIT_CLOCK: "YYYY-MM-DD hh:mm:ss" fixed time, "" real time
  std::string working_dir;      // start working directory ("" the process's)
};

/// The settings from VASK_KIT, VASK_KIT_SCRIPT, VASK_KIT_LOG, VASK_DRIVES and
/// VASK_KIT_CLOCK (VASK_DRIVES defaults to $HOME/.local/share/vask/drives).
KitOptions KitOptionsFromEnvironment();

/// How a program ends: Exit() throws it, and it unwinds to the program's
/// main, which returns the status (see ExitStatusOf). On the way every
/// object the program owns goes as at any end: a unit table puts its files
/// in place.
struct KitExit {
  int status = 0;
};

/// Exit status of a program whose VASK_KIT names no backend (the kit ends it
/// before any window).
inline constexpr int kUnknownBackendStatus = 2;
/// Exit status of a headless program whose script has no step left when it
/// waits for an event, so that a hung test fails at once.
inline constexpr int kScriptExhaustedStatus = 3;

/// Runs a program's work and returns its exit status: the status of the
/// Exit that ended it, kFatalExitStatus when a fatal file condition whose
/// handler returned ended it, 0 when the work returned.
int ExitStatusOf(const std::function<void()>& program);

// ---------------------------------------------------------------------------

/// The kit: one per process. Operation names are those the programs call.
class Backend;  // what shows the program's windows and dialogs (kit_impl.h)

class Kit {
 public:
  struct Impl;  // shared state of the kit (kit_impl.h)
  /// Makes the backend of real windows (the Qt one, kit/qt/qt_kit.h).
  using WindowBackendMaker = std::unique_ptr<Backend> (*)(Impl& kit);

  /// A kit with the backend `options` name: "headless", or "qt" made by
  /// `windows`. A program made without windows ends on "qt" as on an unknown
  /// backend.
  Kit(const Resources& resources, const KitOptions& options, WindowBackendMaker windows = nullptr);
  ~Kit();
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;

  /// What a unit table of the program is made with: program paths map onto
  /// this kit's drives and working directory, a fatal condition shows this
  /// kit's message box and ends through Exit(1), a pause shows its message
  /// box. No sync (the program chooses). The table must go before the kit.
  common::UnitEnvironment RecordEnvironment();

  // --- start, root window, end

  /// Initialises the kit (`name` is the settings file, blank for the default).
  void winitialise(std::string_view name = " ");
  /// Opens the root window (hidden with kWindowHidden) with its menu.
  void WindowOpen(const WindowSpec& spec);
  /// Closes the root window and every dialog; the kit ends.
  void windowclose();
  /// Ends the program with `status` (logs "exit"): throws KitExit, which
  /// unwinds to the program's main.
  [[noreturn]] void Exit(int status);

  // --- child windows and the text viewer

  /// Opens a child window; `handle` receives its identifier (1, 2, ...).
  void WindowOpenChild(int& handle, int x = -1, int y = -1, int width = 0, int height = 0,
                       std::string_view title = "");
  /// Closes child window `handle` (an unknown handle does nothing).
  void WindowCloseChild(int handle);
  /// Shows the text file `path` in the child window opened last (mode 3: view
  /// only). A missing file goes into the error state and the log.
  void WEditFile(std::string_view path, int mode = kEditViewOnly, int flags = 0, int font = 0,
                 int size = 0);

  // --- dialogs

  /// Loads dialog `id` from the resources (hidden); it becomes current.
  void WDialogLoad(int id);
  /// Makes loaded dialog `id` the current dialog.
  void WDialogSelect(int id);
  /// Shows the current dialog at x, y (-1, -1 centred); `field` receives the
  /// keyboard first (0 none); `type` kModal, kModeless or kSemiModeless.
  void WDialogShow(int x, int y, int field, int type);
  /// Hides the current dialog.
  void WDialogHide();
  /// Sets the caption of the current dialog.
  void WDialogTitle(std::string_view title);
  void WDialogPutString(int field, std::string_view text);
  void WDialogGetString(int field, std::string& text);
  void WDialogPutInteger(int field, int value);
  void WDialogGetInteger(int field, int& value);
  /// Fills a list or combo field with the first `count` entries, entry
  /// `selected` (from 1; 0 none) selected.
  void WDialogPutMenu(int field, const std::vector<std::string>& entries, int count, int selected);
  /// The entry selected in a list or combo field (from 1; 0 none).
  void WDialogGetMenu(int field, int& selected);
  /// Checks radio button `field` (the others of its group are unchecked).
  void WDialogPutRadioButton(int field);
  /// `choice` = 1, 2, ... for the checked button of the group that begins at `field`.
  void WDialogGetRadioButton(int field, int& choice);
  /// kFieldDisabled, kFieldEnabled, or kFieldReadOnly (disabled for a button).
  void WDialogFieldState(int field, int state);

  // --- grid fields of the current dialog

  /// Sets the number of rows of the grid.
  void WGridRows(int field, int rows);
  /// One cell (column and row from 1).
  void WGridPutString(int field, int column, int row, std::string_view text);
  /// A column: rows 1 to `count` from `texts`.
  void WGridPutString(int field, int column, const std::vector<std::string>& texts, int count);
  void WGridGetString(int field, int column, int row, std::string& text);
  /// A column: `count` in = capacity, out = rows read (each text keeps the
  /// caller's width when not empty).
  void WGridGetString(int field, int column, std::vector<std::string>& texts, int& count);
  /// The choices (from 1) of a drop-down column; `count` in = capacity, out = rows read.
  void WGridGetMenu(int field, int column, std::vector<int>& choices, int& count);
  /// Unpacks word 6 of a grid event into column and row.
  void wgridpos(int packed, int& column, int& row);

  // --- menus and events

  /// Removes the menu entry `id` of the root window's menu.
  void WMenuItemDelete(int id);
  /// Switches the reporting of one event type on (1) or off (0). Field-changed
  /// events are off until enabled.
  void wmessageenable(int type, int enable);
  /// Waits for the next event.
  Event wmessage();
  /// The same, into a type and a record as the programs keep them.
  void wmessage(int& type, Event& event);

  // --- message boxes and common dialogs

  /// A modal message box; its outcome is read with winfodialog(kExitButtonCommon).
  void WMessageBox(int buttons, int icon, int default_button, std::string_view message,
                   std::string_view title);
  /// Information about the last common dialog (kExitButtonCommon: 1 OK).
  int winfodialog(int what);
  /// The file dialog: `filter` as "Summary Tables |*.TAB|"; `name` the start
  /// name on entry and the chosen name (Windows form) on return.
  void WSelectFile(std::string_view filter, int options, std::string& name,
                   std::string_view title);
  /// The folder dialog: `dir` the start folder on entry and the chosen folder
  /// on return (drive form when under a mapped drive).
  void WSelectDir(int flags, std::string& dir, std::string_view title);

  // --- operating-system services

  /// Starts a command line without waiting: no shell, words split on blanks
  /// (a double-quoted part stays one word, blanks included),
  /// the first resolved through the path mapping, working directory the kit's.
  void IOsCommand(std::string_view command, int flags = 0);
  void IOsCopyFile(std::string_view from, std::string_view to);
  /// Deletes a file; the name part may hold the wildcards * and ?.
  void IOsDeleteFile(std::string_view path);
  /// Makes a folder (an existing folder is no error).
  void IOsDirMake(std::string_view path);
  /// Removes a folder that holds no sub-folders and no files.
  void IOsDirDelete(std::string_view path);
  /// Size of a file in bytes; -1 when it does not exist.
  void iosfileinfo(std::string_view path, int& size);
  /// Files of `folder` matching `filter` ("" or "*.*" all), sorted by name
  /// without regard to case; `count` in = capacity, out = names stored.
  void iosdirlist(std::string_view folder, std::string_view filter,
                  std::vector<std::string>& names, int& count);
  /// Entry kind that IOsDirInfo lists: "D" folders, "F" files (the default).
  void iosdirentrytype(std::string_view type);
  /// Entries of `folder` of the kind set by iosdirentrytype; folders come with
  /// "." and ".." first. `count` in = capacity, out = entries stored.
  void IOsDirInfo(std::string_view folder, std::string_view filter,
                  std::vector<std::string>& names, int& count);
  void iosdate(int& year, int& month, int& day);
  void iostime(int& hour, int& minute, int& second);

  // --- debug file (in the working directory, created afresh by the first line)

  void idebug(std::string_view text);
  /// "LABEL=value" with the integer without leading blanks.
  void idebuginteger(std::string_view label, int value);
  /// "LABEL=value" with the value written through `format` (e.g. "(E12.4)")
  /// without leading blanks.
  void idebugreal(std::string_view label, double value, std::string_view format = "(G14.6)");

  // --- kit state

  /// The drawing side (owned by the kit).
  Graphics& gr();
  /// The last recorded failure, and clearing it.
  const KitError& LastError() const;
  void ClearError();
  /// The kit's working directory (host path).
  std::string WorkingDirectory() const;
  /// Maps a Windows-form path as the kit does (host path).
  std::string HostPath(std::string_view path, bool for_create = false) const;
  /// The current dialog (0 none).
  int CurrentDialog() const;
  /// The backend in use ("qt" or "headless").
  std::string BackendName() const;

  /// The shared state (the backends and the kit's own tests only).
  Impl& internals() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

/// A kit without windows, its backend "headless" (tests and tools). The
/// programs make theirs with CreateWindowedKit (kit/qt/qt_kit.h).
std::unique_ptr<Kit> CreateKit(const Resources& resources, const KitOptions& options);

}  // namespace kit
