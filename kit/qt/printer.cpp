#include "kit/qt/printer.h"

namespace kit::qt {

std::string DefaultPrinterName() { return {}; }
bool PrintDisplayList(const DisplayList&, std::string* error) {
  if (error) *error = "no default printer";
  return false;
}

}  // namespace kit::qt
