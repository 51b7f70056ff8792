// The kit itself: its making and end, the root and child windows, the
// event wait and its filter, the record layer's environment and the kit's
// error state. The dialog model, the common dialogs and the OS services
// have files of their own.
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

/// How the user knows a file the program named: a path with a drive as the
/// program wrote it, any other by where it lies ("C:\..." under a drive).
std::string DriveFormOfPath(std::string_view given, const std::string& host,
                            const std::string& drives) {
  // Names arrive blank-padded, so trailing blanks go first; a name starting with drive text such
  // as "C:" is shown as the program wrote it.
  const std::string trimmed = TrimRight(given);
  if (common::IsDriveText(trimmed.substr(0, 2))) return trimmed;
  return DriveFormOf(host, drives);
}

}  // namespace

// --- Impl -------------------------------------------------------------------

void Kit::Impl::Fail(std::string_view op, std::string_view text, int code) {
  // Only the last failure is kept: each call overwrites the code, operation and text, and also
  // logs it.
  error.code = code;
  error.op = std::string(op);
  error.text = std::string(text);
  Log(LogLine("error").Str("op", op).Str("text", text));
}

std::string Kit::Impl::Map(std::string_view path) const {
  // Relative paths are taken against cwd and drive letters through drives.
  return MapWindowsPath(path, drives, cwd);
}

DialogModel* Kit::Impl::Dialog(int id) {
  // Gives null for an unknown id; the pointer points into dialogs and is valid while that entry
  // stays there.
  auto it = dialogs.find(id);
  return it == dialogs.end() ? nullptr : &it->second;
}

DialogModel* Kit::Impl::Current() { return Dialog(current); }

FieldModel* Kit::Impl::CurrentField(std::string_view op, int field) {
  // Both ways of failing record an error under op and give null, so callers only check the
  // pointer.
  DialogModel* d = Current();
  if (!d) {
    Fail(op, "no current dialog");
    return nullptr;
  }
  FieldModel* f = d->Find(field);
  if (!f) Fail(op, "no field " + std::to_string(field) + " in dialog " + std::to_string(d->id()));
  return f;
}

// --- the kit -----------------------------------------------------------------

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
  // The window maker is needed only for "qt"; "headless" builds its own backend.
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
    // The error_code form gives an empty path instead of throwing when the current directory
    // cannot be read.
    k.cwd = fs::current_path(ec).string();
  }
  if (!options.clock.empty()) k.fixed_clock = ParseClock(options.clock, k.clock);
  // Every event type is delivered except field changes, mouse moves and timers, which wait for
  // wmessageenable.
  k.enabled.fill(true);
  k.enabled[kFieldChanged] = false;  // on request only
  k.enabled[kMouseMove] = false;
  k.enabled[kTimerExpired] = false;
  // A log that cannot be opened is reported on stderr and the kit goes on.
  if (!k.log.Open(options.log)) std::fprintf(stderr, "kit: cannot write log %s\n", options.log.c_str());
  k.graphics = std::make_unique<Graphics>();
  k.backend = options.backend == "headless" ? MakeHeadlessBackend(k) : windows(k);
  // The backend receives drawn pages and screen changes from the graphics object.
  k.graphics->SetPageSink(k.backend.get());
  // The clock error is recorded only here, after the log is open, so it is logged as well.
  if (!options.clock.empty() && !k.fixed_clock)
    k.Fail("VASK_KIT_CLOCK", "not of the form YYYY-MM-DD hh:mm:ss: " + options.clock);
}

Kit::~Kit() {
  // The graphics object is detached from the backend before Impl, which owns both, is destroyed.
  if (impl_->graphics) impl_->graphics->SetPageSink(nullptr);
}

common::UnitEnvironment Kit::RecordEnvironment() {
  common::UnitEnvironment environment;
  // The second argument is not used; every path goes through the same mapping.
  environment.map_path = [this](std::string_view path, bool) { return impl_->Map(path); };
  // The message box, then the end of the program as every end goes: the
  // handler never returns to the record layer.
  environment.fatal = [this](std::string_view caption, std::string_view message) {
    WMessageBox(kOkOnly, kStopIcon, kFirstButton, message, caption);
    // Exit throws KitExit, so this handler never returns to the record layer.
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
  // A menu id of 0 means no menu; an unknown id is recorded as an error but the window still
  // opens, without a menu.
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
  // Shown dialogs are hidden first, then the child windows, then the root, and only then is the
  // close logged.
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
  // The backend finishes first (the headless one logs a pending screen), then the exit is logged
  // and the streams flushed before the throw.
  impl_->backend->BeforeExit();
  impl_->Log(LogLine("exit").Int("status", status));
  std::fflush(nullptr);
  throw KitExit{status};
}

int ExitStatusOf(const std::function<void()>& program) {
  // A program that returns gives 0, and one ended by Exit gives the status it carried.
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
  // Handles only grow, so a closed child's handle is never handed out again; the newest child is
  // the one WEditFile writes to.
  handle = k.next_child++;
  k.children.insert(handle);
  k.last_child = handle;
  k.Log(LogLine("child-open").Int("window", handle).Str("title", TrimRight(title)));
  k.backend->OpenChild(handle, x, y, width, height, TrimRight(title));
}

void Kit::WindowCloseChild(int handle) {
  Impl& k = *impl_;
  // An unknown or already closed handle is ignored and not logged.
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
  // Needs both a readable file and the last opened child still open; when the file opened, the
  // failure names the missing window.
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

// --- menus and events -------------------------------------------------------

void Kit::WMenuItemDelete(int id) {
  impl_->Log(LogLine("menu-delete").Int("id", id));
  impl_->backend->DeleteMenuItem(id);
}

void Kit::wmessageenable(int type, int enable) {
  // Types outside the table are ignored.
  if (type >= 0 && type < static_cast<int>(impl_->enabled.size()))
    impl_->enabled[static_cast<size_t>(type)] = enable != 0;
}

Event Kit::wmessage() {
  Impl& k = *impl_;
  // Disabled events are logged as ignored and the wait goes on, so only an enabled event returns.
  for (;;) {
    Event e = k.backend->NextEvent();
    const bool on = e.type >= 0 && e.type < static_cast<int>(k.enabled.size()) &&
                    k.enabled[static_cast<size_t>(e.type)];
    // Copied into a vector because JsonInts takes one.
    std::vector<int> info(e.info.begin(), e.info.end());
    k.Log(LogLine(on ? "event" : "event-ignored").Int("type", e.type).Raw("info", JsonInts(info)));
    if (on) return e;
  }
}

void Kit::wmessage(int& type, Event& event) {
  event = wmessage();
  type = event.type;
}

// --- kit state --------------------------------------------------------------

Graphics& Kit::gr() { return *impl_->graphics; }
const KitError& Kit::LastError() const { return impl_->error; }
void Kit::ClearError() { impl_->error = {}; }
std::string Kit::WorkingDirectory() const { return impl_->cwd; }
std::string Kit::HostPath(std::string_view path, bool) const { return impl_->Map(path); }
int Kit::CurrentDialog() const { return impl_->current; }
std::string Kit::BackendName() const { return impl_->backend ? impl_->backend->Name() : ""; }

// No window maker is passed, so a "qt" backend ends the program in the constructor and only
// "headless" runs.
std::unique_ptr<Kit> CreateKit(const Resources& resources, const KitOptions& options) {
  return std::make_unique<Kit>(resources, options);
}

}  // namespace kit
