// Placeholder implementation so that programs link while the kit is built.
#include "kit/kit.h"

#include <cstdlib>

#include "kit/resources.h"

namespace kit {

struct Kit::Impl {
  KitOptions options;
  KitError error;
};

KitOptions KitOptionsFromEnvironment() { return {}; }

Kit::Kit(const Resources&, const KitOptions& options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
}
Kit::~Kit() = default;

void Kit::winitialise(std::string_view) {}
void Kit::WindowOpen(const WindowSpec&) {}
void Kit::windowclose() {}
void Kit::Exit(int status) { std::exit(status); }
void Kit::WindowOpenChild(int& handle, int, int, int, int, std::string_view) { handle = 1; }
void Kit::WindowCloseChild(int) {}
void Kit::WEditFile(std::string_view, int, int, int, int) {}
void Kit::WDialogLoad(int) {}
void Kit::WDialogSelect(int) {}
void Kit::WDialogShow(int, int, int, int) {}
void Kit::WDialogHide() {}
void Kit::WDialogTitle(std::string_view) {}
void Kit::WDialogPutString(int, std::string_view) {}
void Kit::WDialogGetString(int, std::string&) {}
void Kit::WDialogPutInteger(int, int) {}
void Kit::WDialogGetInteger(int, int&) {}
void Kit::WDialogPutMenu(int, const std::vector<std::string>&, int, int) {}
void Kit::WDialogGetMenu(int, int&) {}
void Kit::WDialogPutRadioButton(int) {}
void Kit::WDialogGetRadioButton(int, int&) {}
void Kit::WDialogFieldState(int, int) {}
void Kit::WGridRows(int, int) {}
void Kit::WGridPutString(int, int, int, std::string_view) {}
void Kit::WGridPutString(int, int, const std::vector<std::string>&, int) {}
void Kit::WGridGetString(int, int, int, std::string&) {}
void Kit::WGridGetString(int, int, std::vector<std::string>&, int& count) { count = 0; }
void Kit::WGridGetMenu(int, int, std::vector<int>&, int& count) { count = 0; }
void Kit::wgridpos(int packed, int& column, int& row) {
  column = packed / 65536;
  row = packed % 65536;
}
void Kit::WMenuItemDelete(int) {}
void Kit::wmessageenable(int, int) {}
Event Kit::wmessage() { Exit(3); }
void Kit::wmessage(int& type, Event& event) {
  event = wmessage();
  type = event.type;
}
void Kit::WMessageBox(int, int, int, std::string_view, std::string_view) {}
int Kit::winfodialog(int) { return 2; }
void Kit::WSelectFile(std::string_view, int, std::string&, std::string_view) {}
void Kit::WSelectDir(int, std::string&, std::string_view) {}
void Kit::IOsCommand(std::string_view, int) {}
void Kit::IOsCopyFile(std::string_view, std::string_view) {}
void Kit::IOsDeleteFile(std::string_view) {}
void Kit::IOsDirMake(std::string_view) {}
void Kit::IOsDirDelete(std::string_view) {}
void Kit::iosfileinfo(std::string_view, int& size) { size = -1; }
void Kit::iosdirlist(std::string_view, std::string_view, std::vector<std::string>&, int& count) {
  count = 0;
}
void Kit::iosdirentrytype(std::string_view) {}
void Kit::IOsDirInfo(std::string_view, std::string_view, std::vector<std::string>&, int& count) {
  count = 0;
}
void Kit::iosdate(int& year, int& month, int& day) { year = 2000, month = 1, day = 1; }
void Kit::iostime(int& hour, int& minute, int& second) { hour = minute = second = 0; }
void Kit::idebug(std::string_view) {}
void Kit::idebuginteger(std::string_view, int) {}
void Kit::idebugreal(std::string_view, double, std::string_view) {}
Graphics& Kit::gr() { std::abort(); }
const KitError& Kit::LastError() const { return impl_->error; }
void Kit::ClearError() { impl_->error = {}; }
std::string Kit::WorkingDirectory() const { return "."; }
std::string Kit::HostPath(std::string_view path, bool) const { return std::string(path); }
int Kit::CurrentDialog() const { return 0; }
std::string Kit::BackendName() const { return impl_->options.backend; }

std::unique_ptr<Kit> CreateKit(const Resources& resources) {
  return CreateKit(resources, KitOptionsFromEnvironment());
}
std::unique_ptr<Kit> CreateKit(const Resources& resources, const KitOptions& options) {
  return std::make_unique<Kit>(resources, options);
}

}  // namespace kit
