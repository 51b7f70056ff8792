// The printer driver (driver 10): one display list, one page on the default
// printer of the system, with no dialog.
#pragma once

#include <string>

#include "kit/display_list.h"

namespace kit::qt {

/// Name of the system's default printer, empty when there is none.
std::string DefaultPrinterName();

/// Prints `page` as one page on the default printer (landscape, the page
/// filling the printable area). False with a short message in `error` when
/// there is no default printer or the job cannot be started.
bool PrintDisplayList(const DisplayList& page, std::string* error);

}  // namespace kit::qt
