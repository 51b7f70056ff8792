// Message boxes and the file and folder dialogs: the outcome the backend
// reports, handed back as the programs read it.
#include "kit/kit.h"

#include <filesystem>

#include "common/record_file.h"
#include "kit/kit_impl.h"
#include "kit/os.h"
#include "kit/paths.h"

namespace kit {

namespace fs = std::filesystem;

// --- message boxes and common dialogs ---------------------------------------

void Kit::WMessageBox(int buttons, int icon, int default_button, std::string_view message,
                      std::string_view title) {
  Impl& k = *impl_;
  // The backend's answer is kept in last_common so that a later winfodialog(kExitButtonCommon) can
  // hand it back; the file and folder dialogs set the same slot.
  const int outcome = k.backend->MessageBox(buttons, icon, default_button, message, title);
  k.last_common = outcome;
  k.Log(LogLine("message").Str("title", TrimRight(title)).Str("text", message)
            .Int("buttons", buttons).Int("icon", icon).Int("answer", outcome));
}

// Only the exit button of the last message box or dialog is reported; any other query gets 0.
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
    // A path the backend returns in host form, starting with '/', is turned back into drive form
    // through the kit's drive table before the program sees it.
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
      // A name rooted without a drive, such as \data, is put on drive C:.
      if (chosen.front() == '\\') {
        chosen = "C:" + chosen;
      } else {
        // The base is the starting folder when it is already in drive form; otherwise the starting
        // folder, or "." when none was given, is mapped to the host and back to drive form.
        const std::string base = start.empty() || !common::IsDriveText(start.substr(0, 2)) ? DriveFormOf(k.Map(start.empty() ? "." : start), k.drives) : start;
        chosen = DriveFormOf(k.Map(JoinPath(base, chosen)), k.drives);
      }
    }
    if (!chosen.empty() && chosen.front() == '/') chosen = DriveFormOf(chosen, k.drives);
    host = k.Map(chosen);
    // Without an edit box, a missing folder is refused. With an edit box, it is made only when
    // kDirCreate is set and the user confirms. With an edit box but no kDirCreate, it is handed
    // back as typed.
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
    // The working directory moves only when kDirChange is set and the folder now exists, which
    // includes a folder just made.
    if ((flags & kDirChange) && fs::is_directory(host)) k.cwd = host;
    line.Str("answer", "ok").Str("result", chosen).Str("cwd", k.cwd);
  } else {
    k.last_common = kCommonCancel;
    line.Str("answer", "cancel");
  }
  k.Log(line);
}

}  // namespace kit
