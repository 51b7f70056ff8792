// Inside of the kit, shared by its operations (kit.cpp, dialog_model.cpp,
// common_dialogs.cpp, os_services.cpp) and the two backends: the dialog
// model (the values every field holds), the backend interface and the kit's
// state. No Qt here.
#pragma once

#include <algorithm>
#include <array>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/blank_padded.h"
#include "kit/debug_file.h"
#include "kit/draw/graphics.h"
#include "kit/kit.h"
#include "kit/kit_log.h"
#include "kit/resources.h"

namespace kit {

/// The text without its trailing blanks, as an owned copy (log fields and
/// dialog texts outlive the caller's buffer).
inline std::string TrimRight(std::string_view s) { return std::string(common::Trimmed(s)); }

/// Hands a result text back: a non-empty target keeps its size.
inline void GiveText(std::string& target, std::string_view value) {
  if (target.empty()) {
    target = std::string(value);
    return;
  }
  const size_t size = target.size();
  target = std::string(value.substr(0, std::min(value.size(), size)));
  target.resize(size, ' ');
}

/// Reads a fixed clock "YYYY-MM-DD hh:mm:ss" (VASK_KIT_CLOCK).
bool ParseClock(const std::string& text, std::tm& out);

/// What one field holds. The model is the truth: the program's puts write it,
/// the Qt widgets write it when the user edits, the gets read it.
struct FieldModel {
  const FieldResource* res = nullptr;
  std::string text;                   // caption, label or edited text
  int integer = 0;                    // kInteger
  std::vector<std::string> entries;   // kComboBox, kListBox
  int selected = 0;                   // from 1; 0 none
  bool checked = false;               // kRadio, kCheckBox
  int state = kFieldEnabled;          // kFieldDisabled, kFieldEnabled, kFieldReadOnly
  // kGrid
  int rows = 0;
  std::vector<std::vector<std::string>> cells;  // [row - 1][column - 1]
  int current_row = 1;
  int current_column = 1;

  int id() const { return res->id; }
  FieldKind kind() const { return res->kind; }
  /// The cell text, growing the table when needed.
  std::string& Cell(int row, int column);
};

struct DialogModel {
  const DialogResource* res = nullptr;
  std::string title;
  bool shown = false;
  int show_type = 0;
  std::vector<FieldModel> fields;  // resource order

  int id() const { return res->id; }
  FieldModel* Find(int field);
  /// The radio buttons of the group that `field` begins or belongs to.
  std::vector<FieldModel*> RadioGroup(int field);
};

/// Builds the model of a dialog as loaded from its resource.
DialogModel MakeDialogModel(const DialogResource& res);

/// The windowing side of the kit. The kit calls it after it has updated the
/// model; the backend shows the change, and delivers events and answers.
class Backend : public PageSink {
 public:
  explicit Backend(Kit::Impl& kit) : kit_(kit) {}
  ~Backend() override = default;

  virtual std::string Name() const = 0;
  virtual void OpenRoot(const WindowSpec& spec, const MenuResource* menu) = 0;
  virtual void CloseRoot() = 0;
  virtual void DeleteMenuItem(int id) = 0;
  virtual void OpenChild(int handle, int x, int y, int width, int height,
                         std::string_view title) = 0;
  virtual void CloseChild(int handle) = 0;
  /// Shows `text` (the file's content) read-only in child window `handle`.
  virtual void ShowText(int handle, const std::string& path, const std::string& text) = 0;
  virtual void DialogLoaded(DialogModel& dialog) = 0;
  virtual void ShowDialog(DialogModel& dialog, int x, int y, int field) = 0;
  virtual void HideDialog(DialogModel& dialog) = 0;
  virtual void TitleChanged(DialogModel& dialog) = 0;
  /// The program changed the value, entries or state of a field.
  virtual void FieldChanged(DialogModel& dialog, FieldModel& field) = 0;
  /// Waits for the next event (the kit filters the disabled types).
  virtual Event NextEvent() = 0;
  /// A modal message box; returns the outcome (kCommonOk, kCommonCancel, kCommonCancelOfThree).
  virtual int MessageBox(int buttons, int icon, int default_button, std::string_view message,
                         std::string_view title) = 0;
  /// The file dialog; true on OK with the chosen path (Windows form or host path).
  virtual bool SelectFile(std::string_view filter, int options, const std::string& start,
                          std::string& chosen, std::string_view title) = 0;
  /// The folder dialog; true on OK with the chosen folder (Windows form or host path).
  virtual bool SelectDir(int flags, const std::string& start, std::string& chosen,
                         std::string_view title) = 0;
  /// Whether to create a folder that does not exist (kDirCreate).
  virtual bool ConfirmCreate(const std::string& folder) = 0;
  /// Called before the process ends (flush what is pending).
  virtual void BeforeExit() {}

 protected:
  Kit::Impl& kit_;
};

std::unique_ptr<Backend> MakeHeadlessBackend(Kit::Impl& kit);

struct Kit::Impl {
  Impl(const Resources& res, const KitOptions& opts) : resources(res), options(opts) {}

  const Resources& resources;
  KitOptions options;
  KitLog log;
  KitError error;
  std::string cwd;     // working directory (host)
  std::string drives;  // drives folder (host)
  bool list_folders = false;  // iosdirentrytype "D"
  DebugFile debug;
  std::unique_ptr<Graphics> graphics;
  std::unique_ptr<Backend> backend;
  std::map<int, DialogModel> dialogs;
  int current = 0;
  std::array<bool, 32> enabled{};  // event types reported
  int last_common = 0;             // outcome of the last common dialog or message box
  int next_child = 1;
  int last_child = 0;
  std::set<int> children;
  bool root_open = false;
  bool fixed_clock = false;
  std::tm clock{};

  /// Records a failure in the error state and the log.
  void Fail(std::string_view op, std::string_view text, int code = 1);
  /// Maps a Windows-form path onto the host.
  std::string Map(std::string_view path) const;
  void Log(const LogLine& line) { log.Write(line); }
  DialogModel* Current();
  DialogModel* Dialog(int id);
  /// The field of the current dialog, or null (recorded as a failure).
  FieldModel* CurrentField(std::string_view op, int field);
};

}  // namespace kit
