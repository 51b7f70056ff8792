// The printer driver (driver 10): one display list, one page on the default
// printer of the system, with no dialog.
#pragma once

#include <string>

#include "common/status.h"
#include "kit/draw/display_list.h"

namespace kit::qt {

/// Name of the system's default printer, empty when there is none.
std::string DefaultPrinterName();

/// Prints `page` as one page on the default printer (landscape, the page
/// filling the printable area). Refused when there is no default printer,
/// failed when the job cannot be started or finished; the message is the
/// reason in plain words, naming the printer.
common::Status PrintDisplayList(const DisplayList& page);

}  // namespace kit::qt
