// The kit's operations: everything that both backends share (the dialog
// model, event filtering, common-dialog outcomes, OS services, debug file,
// log, the record layer's environment).
#include "kit/kit.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/blank_padded.h"
#include "common/record_file.h"
#include "kit/kit_impl.h"
#include "kit/os.h"
#include "kit/paths.h"
#include "kit/text_util.h"

namespace kit {

namespace fs = std::filesystem;

namespace {

/// The text without its trailing blanks, as an owned copy (log fields and
/// dialog texts outlive the caller's buffer).
std::string TrimRight(std::string_view s) { return std::string(common::Trimmed(s)); }

/// Hands a result text back: a non-empty target keeps its size.
void GiveText(std::string& target, std::string_view value) {
  if (target.empty()) {
    target = std::string(value);
    return;
  }
  const size_t size = target.size();
  target = std::string(value.substr(0, std::min(value.size(), size)));
  target.resize(size, ' ');
}

std::string GetEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool ParseClock(const std::string& text, std::tm& out) {
  std::tm tm{};
  int y, mo, d, h, mi, s;
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return false;
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  out = tm;
  return true;
}

/// How the user knows a file the program named: a path with a drive as the
/// program wrote it, any other by where it lies ("C:\..." under a drive).
std::string DriveFormOfPath(std::string_view given, const std::string& host,
                            const std::string& drives) {
  const std::string trimmed = TrimRight(given);
  if (common::IsDriveText(trimmed.substr(0, 2))) return trimmed;
  return DriveFormOf(host, drives);
}

}  // namespace

// --- model ------------------------------------------------------------------

std::string& FieldModel::Cell(int row, int column) {
  if (row < 1) row = 1;
  if (column < 1) column = 1;
  if (static_cast<int>(cells.size()) < row) cells.resize(static_cast<size_t>(row));
  auto& r = cells[static_cast<size_t>(row - 1)];
  if (static_cast<int>(r.size()) < column) r.resize(static_cast<size_t>(column));
  return r[static_cast<size_t>(column - 1)];
}

FieldModel* DialogModel::Find(int field) {
  for (FieldModel& f : fields)
    if (f.id() == field) return &f;
  return nullptr;
}

std::vector<FieldModel*> DialogModel::RadioGroup(int field) {
  std::vector<FieldModel*> group;
  size_t start = fields.size();
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].id() == field) start = i;
  if (start == fields.size() || fields[start].kind() != FieldKind::kRadio) return group;
  // Back to the first button of the group the field belongs to.
  while (start > 0 && !fields[start].res->first_in_group &&
         fields[start - 1].kind() == FieldKind::kRadio)
    --start;
  for (size_t i = start; i < fields.size(); ++i) {
    if (fields[i].kind() != FieldKind::kRadio) break;
    if (i > start && fields[i].res->first_in_group) break;
    group.push_back(&fields[i]);
  }
  return group;
}

DialogModel MakeDialogModel(const DialogResource& res) {
  DialogModel d;
  d.res = &res;
  d.title = res.caption;
  for (const FieldResource& fr : res.fields) {
    FieldModel f;
    f.res = &fr;
    f.text = fr.text;
    f.entries = fr.entries;
    f.selected = fr.selected;
    f.checked = fr.checked;
    f.state = fr.disabled ? kFieldDisabled : (fr.read_only ? kFieldReadOnly : kFieldEnabled);
    if (fr.kind == FieldKind::kInteger) f.integer = std::atoi(fr.text.c_str());
    if (fr.kind == FieldKind::kGrid) {
      f.rows = fr.grid.rows;
      for (int r = 1; r <= f.rows; ++r)
        for (int c = 1; c <= static_cast<int>(fr.grid.columns.size()); ++c) {
          const GridColumn& col = fr.grid.columns[static_cast<size_t>(c - 1)];
          f.Cell(r, c) = col.cell == GridCell::kDropDown && !col.choices.empty() ? col.choices[0]
                                                                                 : std::string();
        }
    }
    d.fields.push_back(std::move(f));
  }
  return d;
}

// --- Impl -------------------------------------------------------------------

void Kit::Impl::Fail(std::string_view op, std::string_view text, int code) {
  error.code = code;
  error.op = std::string(op);
  error.text = std::string(text);
  Log(LogLine("error").Str("op", op).Str("text", text));
}

std::string Kit::Impl::Map(std::string_view path) const {
  return MapWindowsPath(path, drives, cwd);
}

DialogModel* Kit::Impl::Dialog(int id) {
  auto it = dialogs.find(id);
  return it == dialogs.end() ? nullptr : &it->second;
}

DialogModel* Kit::Impl::Current() { return Dialog(current); }

FieldModel* Kit::Impl::CurrentField(std::string_view op, int field) {
  DialogModel* d = Current();
  if (!d) {
    Fail(op, "no current dialog");
    return nullptr;
  }
  FieldModel* f = d->Find(field);
  if (!f) Fail(op, "no field " + std::to_string(field) + " in dialog " + std::to_string(d->id()));
  return f;
}

// --- settings ---------------------------------------------------------------

KitOptions KitOptionsFromEnvironment() {
  KitOptions o;
  std::string backend = GetEnv("VASK_KIT");
  if (!backend.empty()) o.backend = backend;
  o.script = GetEnv("VASK_KIT_SCRIPT");
  o.log = GetEnv("VASK_KIT_LOG");
  o.drives = GetEnv("VASK_DRIVES");
  if (o.drives.empty()) {
    std::string home = GetEnv("HOME");
    o.drives = (home.empty() ? std::string("/tmp") : home) + "/.local/share/vask/drives";
  }
  o.clock = GetEnv("VASK_KIT_CLOCK");
  return o;
}

Kit::Kit(const Resources& resources, const KitOptions& options, WindowBackendMaker windows)
    : impl_(std::make_unique<Impl>(resources, options)) {
  if (options.backend != "qt" && options.backend != "headless") {
    // A misspelt backend would otherwise open the other one's windows, or
    // none where a test expects a script to run: the value is named and the
    // program ends before it shows anything.
    std::fprintf(stderr, "kit: unknown VASK_KIT value \"%s\": use \"qt\" or \"headless\"\n",
                 options.backend.c_str());
    throw KitExit{kUnknownBackendStatus};
  }
  if (options.backend == "qt" && !windows) {
    std::fprintf(stderr, "kit: this program has no windows: use VASK_KIT=headless\n");
    throw KitExit{kUnknownBackendStatus};
  }
  Impl& k = *impl_;
  k.drives = options.drives;
  if (!options.working_dir.empty()) {
    k.cwd = options.working_dir;
  } else {
    std::error_code ec;
    k.cwd = fs::current_path(ec).string();
  }
  if (!options.clock.empty()) k.fixed_clock = ParseClock(options.clock, k.clock);
  k.enabled.fill(true);
  k.enabled[kFieldChanged] = false;  // on request only
  k.enabled[kMouseMove] = false;
  k.enabled[kTimerExpired] = false;
  if (!k.log.Open(options.log)) std::fprintf(stderr, "kit: cannot write log %s\n", options.log.c_str());
  k.graphics = std::make_unique<Graphics>();
  k.backend = options.backend == "headless" ? MakeHeadlessBackend(k) : windows(k);
  k.graphics->SetPageSink(k.backend.get());
  if (!options.clock.empty() && !k.fixed_clock)
    k.Fail("VASK_KIT_CLOCK", "not of the form YYYY-MM-DD hh:mm:ss: " + options.clock);
}

Kit::~Kit() {
  if (impl_->graphics) impl_->graphics->SetPageSink(nullptr);
}

common::UnitEnvironment Kit::RecordEnvironment() {
  common::UnitEnvironment environment;
  environment.map_path = [this](std::string_view path, bool) { return impl_->Map(path); };
  // The message box, then the end of the program as every end goes: the
  // handler never returns to the record layer.
  environment.fatal = [this](std::string_view caption, std::string_view message) {
    WMessageBox(kOkOnly, kStopIcon, kFirstButton, message, caption);
    Exit(common::kFatalExitStatus);
  };
  environment.pause = [this](std::string_view message) {
    WMessageBox(kOkOnly, kInformationIcon, kFirstButton, message, common::kPauseCaption);
  };
  return environment;
}

// --- start, root window, end -----------------------------------------------

void Kit::winitialise(std::string_view name) {
  impl_->Log(LogLine("init").Str("settings", TrimRight(name)).Str("backend", BackendName()));
}

void Kit::WindowOpen(const WindowSpec& spec) {
  Impl& k = *impl_;
  const MenuResource* menu = spec.menu_id ? k.resources.FindMenu(spec.menu_id) : nullptr;
  if (spec.menu_id && !menu) k.Fail("WindowOpen", "no menu " + std::to_string(spec.menu_id));
  k.root_open = true;
  k.Log(LogLine("window")
            .Int("flags", spec.flags)
            .Int("menu", spec.menu_id)
            .Str("title", TrimRight(spec.title))
            .Bool("hidden", (spec.flags & kWindowHidden) != 0));
  k.backend->OpenRoot(spec, menu);
}

void Kit::windowclose() {
  Impl& k = *impl_;
  for (auto& [id, d] : k.dialogs)
    if (d.shown) {
      d.shown = false;
      k.backend->HideDialog(d);
    }
  for (int handle : k.children) k.backend->CloseChild(handle);
  k.children.clear();
  k.root_open = false;
  k.backend->CloseRoot();
  k.Log(LogLine("windowclose"));
}

void Kit::Exit(int status) {
  impl_->backend->BeforeExit();
  impl_->Log(LogLine("exit").Int("status", status));
  std::fflush(nullptr);
  throw KitExit{status};
}

int ExitStatusOf(const std::function<void()>& program) {
  return common::CatchFatalEnd([&program] {
    try {
      program();
    } catch (const KitExit& end) {
      return end.status;
    }
    return 0;
  });
}

// --- child windows ----------------------------------------------------------

void Kit::WindowOpenChild(int& handle, int x, int y, int width, int height,
                          std::string_view title) {
  Impl& k = *impl_;
  handle = k.next_child++;
  k.children.insert(handle);
  k.last_child = handle;
  k.Log(LogLine("child-open").Int("window", handle).Str("title", TrimRight(title)));
  k.backend->OpenChild(handle, x, y, width, height, TrimRight(title));
}

void Kit::WindowCloseChild(int handle) {
  Impl& k = *impl_;
  if (!k.children.erase(handle)) return;
  k.Log(LogLine("child-close").Int("window", handle));
  k.backend->CloseChild(handle);
}

void Kit::WEditFile(std::string_view path, int mode, int flags, int font, int size) {
  Impl& k = *impl_;
  const std::string host = k.Map(path);
  LogLine line("viewer");
  line.Int("window", k.last_child).Str("file", TrimRight(path)).Str("host", host)
      .Int("mode", mode).Int("flags", flags).Int("font", font).Int("size", size);
  std::ifstream in(host, std::ios::binary);
  if (!in || k.children.count(k.last_child) == 0) {
    k.Log(line.Bool("ok", false));
    k.Fail("WEditFile", in ? "no child window open" : "cannot open " + host);
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The title names the file as the user knows it: in drive form, whole.
  const std::string title = DriveFormOfPath(path, host, k.drives);
  k.Log(line.Str("title", title).Bool("ok", true));
  k.backend->ShowText(k.last_child, title, text.str());
}

// --- dialogs ----------------------------------------------------------------

void Kit::WDialogLoad(int id) {
  Impl& k = *impl_;
  const DialogResource* res = k.resources.FindDialog(id);
  if (!res) {
    k.Fail("WDialogLoad", "no dialog " + std::to_string(id));
    return;
  }
  if (DialogModel* old = k.Dialog(id); old && old->shown) k.backend->HideDialog(*old);
  k.dialogs[id] = MakeDialogModel(*res);
  k.current = id;
  k.Log(LogLine("load").Int("dialog", id));
  k.backend->DialogLoaded(k.dialogs[id]);
}

void Kit::WDialogSelect(int id) {
  Impl& k = *impl_;
  if (!k.Dialog(id)) {
    k.Fail("WDialogSelect", "dialog " + std::to_string(id) + " not loaded");
    return;
  }
  k.current = id;
}

void Kit::WDialogShow(int x, int y, int field, int type) {
  Impl& k = *impl_;
  DialogModel* d = k.Current();
  if (!d) {
    k.Fail("WDialogShow", "no current dialog");
    return;
  }
  d->shown = true;
  d->show_type = type;
  k.Log(LogLine("show").Int("dialog", d->id()).Int("x", x).Int("y", y).Int("field", field)
            .Int("type", type).Str("title", TrimRight(d->title)));
  k.backend->ShowDialog(*d, x, y, field);
}

void Kit::WDialogHide() {
  Impl& k = *impl_;
  DialogModel* d = k.Current();
  if (!d) {
    k.Fail("WDialogHide", "no current dialog");
    return;
  }
  d->shown = false;
  k.Log(LogLine("hide").Int("dialog", d->id()));
  k.backend->HideDialog(*d);
}

void Kit::WDialogTitle(std::string_view title) {
  Impl& k = *impl_;
  DialogModel* d = k.Current();
  if (!d) {
    k.Fail("WDialogTitle", "no current dialog");
    return;
  }
  d->title = TrimRight(title);
  k.Log(LogLine("title").Int("dialog", d->id()).Str("text", d->title));
  k.backend->TitleChanged(*d);
}

void Kit::WDialogPutString(int field, std::string_view text) {
  Impl& k = *impl_;
  FieldModel* f = k.CurrentField("WDialogPutString", field);
  if (!f) return;
  f->text = std::string(text);
  if (f->kind() == FieldKind::kInteger) f->integer = std::atoi(f->text.c_str());
  k.Log(LogLine("put").Int("dialog", k.current).Int("field", field).Str("value", text));
  k.backend->FieldChanged(*k.Current(), *f);
}

void Kit::WDialogGetString(int field, std::string& text) {
  Impl& k = *impl_;
  FieldModel* f = k.CurrentField("WDialogGetString", field);
  if (!f) return;
  if (f->kind() == FieldKind::kComboBox || f->kind() == FieldKind::kListBox) {
    const bool valid = f->selected >= 1 && f->selected <= static_cast<int>(f->entries.size());
    GiveText(text, valid ? f->entries[static_cast<size_t>(f->selected - 1)] : std::string());
    return;
  }
  GiveText(text, f->text);
}

void Kit::WDialogPutInteger(int field, int value) {
  Impl& k = *impl_;
  FieldModel* f = k.CurrentField("WDialogPutInteger", field);
  if (!f) return;
  f->integer = value;
  f->text = std::to_string(value);
  k.Log(LogLine("put").Int("dialog", k.current).Int("field", field).Int("value", value));
  k.backend->FieldChanged(*k.Current(), *f);
}

void Kit::WDialogGetInteger(int field, int& value) {
  Impl& k = *impl_;
  FieldModel* f = k.CurrentField("WDialogGetInteger", field);
  if (!f) return;
  if (f->kind() == FieldKind::kInteger) {
    value = f->integer;
    return;
  }
  char* end = nullptr;
  long v = std::strtol(f->text.c_str(), &end, 10);
  if (end != f->text.c_str()) value = static_cast<int>(v);
}

void Kit::WDialogPutMenu(int field, const std::vector<std::string>& entries, int count,
                         int selected) {
  Impl& k = *impl_;
  FieldModel* f = k.CurrentField("WDialogPutMenu", field);
  if (!f) return;
  if (count < 0) count = 0;
  if (count > static_cast<int>(entries.size())) count = static_cast<int>(entries.size());
  f->entries.clear();
  for (int i = 0; i < count; ++i) f->entries.push_back(TrimRight(entries[static_cast<size_t>(i)]));
  f->selected = (selected >= 1 && selected <= count) ? selected : 0;
  k.Log(LogLine("put").Int("dialog", k.current).Int("field", field)
            .Raw("entries", JsonStrings(f->entries)).Int("selected", f->selected));
  k.backend->FieldChanged(*k.Current(), *f);
}

void Kit::WDialogGetMenu(int field, int& selected) {
  Impl& k = *impl_;
  FieldModel* f = k.CurrentField("WDialogGetMenu", field);
  if (!f) return;
  selected = f->selected;
}

void Kit::WDialogPutRadioButton(int field) {
  Impl& k = *impl_;
  FieldModel* f = k.CurrentField("WDialogPutRadioButton", field);
  if (!f) return;
  for (FieldModel* b : k.Current()->RadioGroup(field)) {
    b->checked = (b == f);
    k.backend->FieldChanged(*k.Current(), *b);
  }
  k.Log(LogLine("put").Int("dialog", k.current).Int("field", field).Bool("checked", true));
}

void Kit::WDialogGetRadioButton(int field, int& choice) {
  Impl& k = *impl_;
  if (!k.CurrentField("WDialogGetRadioButton", field)) return;
  std::vector<FieldModel*> group = k.Current()->RadioGroup(field);
  choice = 0;
  for (size_t i = 0; i < group.size(); ++i)
    if (group[i]->checked) choice = static_cast<int>(i) + 1;
}

void Kit::WDialogFieldState(int field, int state) {
  Impl& k = *impl_;
  FieldModel* f = k.CurrentField("WDialogFieldState", field);
  if (!f) return;
  // Only text fields can be read-only; anything else is disabled by 2.
  if (state == kFieldReadOnly && f->kind() != FieldKind::kEdit && f->kind() != FieldKind::kInteger)
    state = kFieldDisabled;
  f->state = state;
  k.Log(LogLine("state").Int("dialog", k.current).Int("field", field).Int("state", state));
  k.backend->FieldChanged(*k.Current(), *f);
}

// --- grid -------------------------------------------------------------------

namespace {
FieldModel* GridField(Kit::Impl& k, std::string_view op, int field) {
  FieldModel* f = k.CurrentField(op, field);
  if (f && f->kind() != FieldKind::kGrid) {
    k.Fail(op, "field " + std::to_string(field) + " is not a grid");
    return nullptr;
  }
  return f;
}

int ColumnCount(const FieldModel& f) { return static_cast<int>(f.res->grid.columns.size()); }
}  // namespace

void Kit::WGridRows(int field, int rows) {
  Impl& k = *impl_;
  FieldModel* f = GridField(k, "WGridRows", field);
  if (!f) return;
  if (rows < 0) rows = 0;
  for (int r = f->rows + 1; r <= rows; ++r)
    for (int c = 1; c <= ColumnCount(*f); ++c) {
      const GridColumn& col = f->res->grid.columns[static_cast<size_t>(c - 1)];
      std::string& cell = f->Cell(r, c);
      if (cell.empty() && col.cell == GridCell::kDropDown && !col.choices.empty())
        cell = col.choices[0];
    }
  f->rows = rows;
  k.Log(LogLine("grid-rows").Int("dialog", k.current).Int("field", field).Int("rows", rows));
  k.backend->FieldChanged(*k.Current(), *f);
}

void Kit::WGridPutString(int field, int column, int row, std::string_view text) {
  Impl& k = *impl_;
  FieldModel* f = GridField(k, "WGridPutString", field);
  if (!f) return;
  if (column < 1 || column > ColumnCount(*f) || row < 1 || row > f->rows) {
    k.Fail("WGridPutString", "no cell " + std::to_string(column) + "," + std::to_string(row));
    return;
  }
  f->Cell(row, column) = TrimRight(text);
  k.Log(LogLine("grid").Int("dialog", k.current).Int("field", field).Int("column", column)
            .Int("row", row).Str("value", TrimRight(text)));
  k.backend->FieldChanged(*k.Current(), *f);
}

void Kit::WGridPutString(int field, int column, const std::vector<std::string>& texts,
                         int count) {
  Impl& k = *impl_;
  FieldModel* f = GridField(k, "WGridPutString", field);
  if (!f) return;
  if (column < 1 || column > ColumnCount(*f)) {
    k.Fail("WGridPutString", "no column " + std::to_string(column));
    return;
  }
  count = std::min({count, f->rows, static_cast<int>(texts.size())});
  std::vector<std::string> values;
  for (int r = 1; r <= count; ++r) {
    f->Cell(r, column) = TrimRight(texts[static_cast<size_t>(r - 1)]);
    values.push_back(f->Cell(r, column));
  }
  k.Log(LogLine("grid").Int("dialog", k.current).Int("field", field).Int("column", column)
            .Raw("rows", JsonStrings(values)));
  k.backend->FieldChanged(*k.Current(), *f);
}

void Kit::WGridGetString(int field, int column, int row, std::string& text) {
  Impl& k = *impl_;
  FieldModel* f = GridField(k, "WGridGetString", field);
  if (!f) return;
  if (column < 1 || column > ColumnCount(*f) || row < 1 || row > f->rows) {
    k.Fail("WGridGetString", "no cell " + std::to_string(column) + "," + std::to_string(row));
    return;
  }
  GiveText(text, f->Cell(row, column));
}

void Kit::WGridGetString(int field, int column, std::vector<std::string>& texts, int& count) {
  Impl& k = *impl_;
  FieldModel* f = GridField(k, "WGridGetString", field);
  if (!f) return;
  const int n = std::max(0, std::min(count, f->rows));
  if (static_cast<int>(texts.size()) < n)
    texts.resize(static_cast<size_t>(n), texts.empty() ? std::string() : std::string(texts[0].size(), ' '));
  for (int r = 1; r <= n; ++r) GiveText(texts[static_cast<size_t>(r - 1)], f->Cell(r, column));
  count = n;
}

void Kit::WGridGetMenu(int field, int column, std::vector<int>& choices, int& count) {
  Impl& k = *impl_;
  FieldModel* f = GridField(k, "WGridGetMenu", field);
  if (!f) return;
  if (column < 1 || column > ColumnCount(*f)) {
    k.Fail("WGridGetMenu", "no column " + std::to_string(column));
    count = 0;
    return;
  }
  const GridColumn& col = f->res->grid.columns[static_cast<size_t>(column - 1)];
  const int n = std::max(0, std::min(count, f->rows));
  if (static_cast<int>(choices.size()) < n) choices.resize(static_cast<size_t>(n));
  for (int r = 1; r <= n; ++r) {
    int choice = 0;
    for (size_t i = 0; i < col.choices.size(); ++i)
      if (col.choices[i] == f->Cell(r, column)) choice = static_cast<int>(i) + 1;
    choices[static_cast<size_t>(r - 1)] = choice;
  }
  count = n;
}

void Kit::wgridpos(int packed, int& column, int& row) {
  column = packed / 65536;
  row = packed % 65536;
}

// --- menus and events -------------------------------------------------------

void Kit::WMenuItemDelete(int id) {
  impl_->Log(LogLine("menu-delete").Int("id", id));
  impl_->backend->DeleteMenuItem(id);
}

void Kit::wmessageenable(int type, int enable) {
  if (type >= 0 && type < static_cast<int>(impl_->enabled.size()))
    impl_->enabled[static_cast<size_t>(type)] = enable != 0;
}

Event Kit::wmessage() {
  Impl& k = *impl_;
  for (;;) {
    Event e = k.backend->NextEvent();
    const bool on = e.type >= 0 && e.type < static_cast<int>(k.enabled.size()) &&
                    k.enabled[static_cast<size_t>(e.type)];
    std::vector<int> info(e.info.begin(), e.info.end());
    k.Log(LogLine(on ? "event" : "event-ignored").Int("type", e.type).Raw("info", JsonInts(info)));
    if (on) return e;
  }
}

void Kit::wmessage(int& type, Event& event) {
  event = wmessage();
  type = event.type;
}

// --- message boxes and common dialogs ---------------------------------------

void Kit::WMessageBox(int buttons, int icon, int default_button, std::string_view message,
                      std::string_view title) {
  Impl& k = *impl_;
  const int outcome = k.backend->MessageBox(buttons, icon, default_button, message, title);
  k.last_common = outcome;
  k.Log(LogLine("message").Str("title", TrimRight(title)).Str("text", message)
            .Int("buttons", buttons).Int("icon", icon).Int("answer", outcome));
}

int Kit::winfodialog(int what) {
  if (what == kExitButtonCommon) return impl_->last_common;
  return 0;
}

void Kit::WSelectFile(std::string_view filter, int options, std::string& name,
                      std::string_view title) {
  Impl& k = *impl_;
  const std::string start = TrimRight(name);
  std::string chosen;
  const bool ok = k.backend->SelectFile(filter, options, start, chosen, title);
  LogLine line("dialog");
  line.Str("kind", (options & kSaveDialog) ? "save" : "open").Str("title", TrimRight(title))
      .Str("filter", filter).Str("name", start);
  if (ok) {
    if (!chosen.empty() && chosen.front() == '/') chosen = DriveFormOf(chosen, k.drives);
    if ((options & kAppendExtension) && !HasExtension(chosen)) chosen += FilterExtension(filter);
    GiveText(name, chosen);
    k.last_common = kCommonOk;
    line.Str("answer", "ok").Str("result", chosen);
  } else {
    k.last_common = kCommonCancel;
    line.Str("answer", "cancel");
  }
  k.Log(line);
}

void Kit::WSelectDir(int flags, std::string& dir, std::string_view title) {
  Impl& k = *impl_;
  const std::string start = TrimRight(dir);
  std::string chosen;
  bool ok = k.backend->SelectDir(flags, start, chosen, title);
  LogLine line("dialog");
  line.Str("kind", "folder").Str("title", TrimRight(title)).Int("flags", flags).Str("name", start);
  std::string host;
  if (ok) {
    chosen = TrimRight(chosen);
    while (chosen.size() > 3 && (chosen.back() == '\\' || chosen.back() == '/')) chosen.pop_back();
    // The folder goes back as a full path in drive form: a relative name is
    // taken inside the folder the dialog showed, so it names the same folder
    // after the working directory has moved into it.
    if (!chosen.empty() && chosen.front() != '/' && !common::IsDriveText(chosen.substr(0, 2))) {
      if (chosen.front() == '\\') {
        chosen = "C:" + chosen;
      } else {
        const std::string base = start.empty() || !common::IsDriveText(start.substr(0, 2)) ? DriveFormOf(k.Map(start.empty() ? "." : start), k.drives) : start;
        chosen = DriveFormOf(k.Map(JoinPath(base, chosen)), k.drives);
      }
    }
    if (!chosen.empty() && chosen.front() == '/') chosen = DriveFormOf(chosen, k.drives);
    host = k.Map(chosen);
    if (os::FileSize(host) < 0 || !fs::is_directory(host)) {
      if (!(flags & kDirEditBox)) {
        ok = false;
        k.Fail("WSelectDir", "no such folder: " + host);
      } else if ((flags & kDirCreate) && k.backend->ConfirmCreate(chosen)) {
        if (const common::Status made = os::MakeFolder(host); !made.ok()) {
          ok = false;
          k.Fail("WSelectDir", made.message());
        } else {
          line.Bool("created", true);
        }
      } else if (flags & kDirCreate) {
        ok = false;  // the user did not want it made
      }
    }
  }
  if (ok) {
    GiveText(dir, chosen);
    k.last_common = kCommonOk;
    if ((flags & kDirChange) && fs::is_directory(host)) k.cwd = host;
    line.Str("answer", "ok").Str("result", chosen).Str("cwd", k.cwd);
  } else {
    k.last_common = kCommonCancel;
    line.Str("answer", "cancel");
  }
  k.Log(line);
}

// --- operating-system services ----------------------------------------------

void Kit::IOsCommand(std::string_view command, int flags) {
  Impl& k = *impl_;
  const std::string line_text = TrimRight(command);
  std::vector<std::string> argv = os::SplitCommandLine(line_text);
  LogLine line("spawn");
  line.Str("command", line_text).Int("flags", flags);
  if (argv.empty()) {
    k.Log(line.Bool("ok", false));
    k.Fail("IOsCommand", "empty command line");
    return;
  }
  const std::string word = argv[0];
  std::string program = k.Map(word);
  if (os::FileSize(program) < 0 && word.size() > 4) {
    std::string tail = word.substr(word.size() - 4);
    ilowercase(tail);
    if (tail == ".exe") {
      std::string bare = k.Map(word.substr(0, word.size() - 4));
      if (os::FileSize(bare) >= 0) program = bare;
    }
  }
  argv[0] = program;
  const common::Status started = os::SpawnDetached(argv, k.cwd);
  line.Raw("argv", JsonStrings(argv)).Str("cwd", k.cwd).Bool("ok", started.ok());
  if (!started.ok()) line.Str("error", started.message());
  k.Log(line);
  if (!started.ok()) k.Fail("IOsCommand", started.message());
}

void Kit::IOsCopyFile(std::string_view from, std::string_view to) {
  Impl& k = *impl_;
  const std::string a = k.Map(from), b = k.Map(to);
  const common::Status copied = os::CopyFile(a, b);
  k.Log(LogLine("copy").Str("from", TrimRight(from)).Str("to", TrimRight(to))
            .Bool("ok", copied.ok()));
  if (!copied.ok()) k.Fail("IOsCopyFile", copied.message());
}

void Kit::IOsDeleteFile(std::string_view path) {
  Impl& k = *impl_;
  std::string folder, name;
  SplitLast(TrimRight(path), folder, name);
  std::string host_folder = folder.empty() ? k.cwd : k.Map(folder);
  if (name.find_first_of("*?") == std::string::npos) {
    // One file: its name is matched without regard to case like any path.
    const fs::path host(k.Map(path));
    host_folder = host.parent_path().string();
    name = host.filename().string();
  }
  const common::Status deleted = os::DeleteFiles(host_folder, name);
  k.Log(LogLine("delete").Str("path", TrimRight(path)).Bool("ok", deleted.ok()));
  if (!deleted.ok()) k.Fail("IOsDeleteFile", deleted.message());
}

void Kit::IOsDirMake(std::string_view path) {
  Impl& k = *impl_;
  const common::Status made = os::MakeFolder(k.Map(path));
  k.Log(LogLine("mkdir").Str("path", TrimRight(path)).Bool("ok", made.ok()));
  if (!made.ok()) k.Fail("IOsDirMake", made.message());
}

void Kit::IOsDirDelete(std::string_view path) {
  Impl& k = *impl_;
  const common::Status removed = os::RemoveFolder(k.Map(path));
  k.Log(LogLine("rmdir").Str("path", TrimRight(path)).Bool("ok", removed.ok()));
  if (!removed.ok()) k.Fail("IOsDirDelete", removed.message());
}

void Kit::iosfileinfo(std::string_view path, int& size) {
  const long long s = os::FileSize(impl_->Map(path));
  size = s > 0x7fffffffLL ? 0x7fffffff : static_cast<int>(s);
}

namespace {
void StoreNames(const std::vector<std::string>& found, std::vector<std::string>& names,
                int& count) {
  const int capacity = std::max(0, count);
  const int n = std::min(capacity, static_cast<int>(found.size()));
  if (static_cast<int>(names.size()) < n)
    names.resize(static_cast<size_t>(n),
                 names.empty() ? std::string() : std::string(names[0].size(), ' '));
  for (int i = 0; i < n; ++i) GiveText(names[static_cast<size_t>(i)], found[static_cast<size_t>(i)]);
  count = n;
}
}  // namespace

void Kit::iosdirlist(std::string_view folder, std::string_view filter,
                     std::vector<std::string>& names, int& count) {
  std::vector<std::string> found;
  os::ListEntries(impl_->Map(folder), TrimRight(filter), false, found);
  StoreNames(found, names, count);
}

void Kit::iosdirentrytype(std::string_view type) {
  impl_->list_folders = !type.empty() && (type[0] == 'D' || type[0] == 'd');
}

void Kit::IOsDirInfo(std::string_view folder, std::string_view filter,
                     std::vector<std::string>& names, int& count) {
  std::vector<std::string> found;
  os::ListEntries(impl_->Map(folder), TrimRight(filter), impl_->list_folders, found);
  StoreNames(found, names, count);
}

void Kit::iosdate(int& year, int& month, int& day) {
  std::tm tm = impl_->clock;
  if (!impl_->fixed_clock) {
    std::time_t now = std::time(nullptr);
    localtime_r(&now, &tm);
  }
  year = tm.tm_year + 1900;
  month = tm.tm_mon + 1;
  day = tm.tm_mday;
}

void Kit::iostime(int& hour, int& minute, int& second) {
  std::tm tm = impl_->clock;
  if (!impl_->fixed_clock) {
    std::time_t now = std::time(nullptr);
    localtime_r(&now, &tm);
  }
  hour = tm.tm_hour;
  minute = tm.tm_min;
  second = tm.tm_sec;
}

// --- debug file -------------------------------------------------------------

void Kit::idebug(std::string_view text) {
  if (!impl_->debug.Line(impl_->cwd, text))
    impl_->Fail("idebug", "cannot write the debug file in " + impl_->cwd);
}

void Kit::idebuginteger(std::string_view label, int value) { idebug(DebugIntegerLine(label, value)); }

void Kit::idebugreal(std::string_view label, double value, std::string_view format) {
  idebug(DebugRealLine(label, value, format));
}

// --- kit state --------------------------------------------------------------

Graphics& Kit::gr() { return *impl_->graphics; }
const KitError& Kit::LastError() const { return impl_->error; }
void Kit::ClearError() { impl_->error = {}; }
std::string Kit::WorkingDirectory() const { return impl_->cwd; }
std::string Kit::HostPath(std::string_view path, bool) const { return impl_->Map(path); }
int Kit::CurrentDialog() const { return impl_->current; }
std::string Kit::BackendName() const { return impl_->backend ? impl_->backend->Name() : ""; }

std::unique_ptr<Kit> CreateKit(const Resources& resources, const KitOptions& options) {
  return std::make_unique<Kit>(resources, options);
}

}  // namespace kit
