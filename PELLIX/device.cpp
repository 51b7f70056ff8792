/*
 * Starts and finishes the output job of a view according to intc.idevice. The printer job starts
 * with no dialog, the metafile job only once the save dialog returns OK, and any other case clears
 * a new screen page. DeviceFinish ends a hardcopy job with "S" for the printer or metafile device.
 */
#include "PELLIX/device.h"

#include "PELLIX/grapher_state.h"
#include "common/blank_padded.h"
#include "kit/draw/graphics.h"
#include "kit/kit.h"

namespace pellix {

std::string MetafileStartName(std::string_view projdir) {
  std::string name(common::Trimmed(projdir));
  name += '\\';
  return common::BlankPadded(name, kPathRoom);
}

void DeviceStart(GrapherState& st, kit::Graphics& gr, std::string_view save_title) {
  if (st.intc.idevice == kPrinterDevice) {
    gr.igrhardcopyselect(1, kit::kDriverPrinter);
    gr.IGrHardCopy(" ");
    return;
  }
  if (st.intc.idevice == kMetafileDevice) {
    st.metafile = MetafileStartName(st.projdir);
    st.kit.WSelectFile(kMetafileFilter, kMetafileDialogOptions, st.metafile, save_title);
    // A cancelled save dialog falls through to NewScreenPage, so nothing is sent to a metafile.
    if (st.kit.winfodialog(kit::kExitButtonCommon) == kit::kCommonOk) {
      gr.igrhardcopyselect(1, kit::kDriverMetafile);
      gr.IGrHardCopy(st.metafile);
      return;
    }
  }
  gr.NewScreenPage();
}

void DeviceFinish(const GrapherState& st, kit::Graphics& gr) {
  if (st.intc.idevice == kPrinterDevice || st.intc.idevice == kMetafileDevice) gr.IGrHardCopy("S");
}

kit::Graphics& Gr(GrapherState& st) { return st.kit.gr(); }

}  // namespace pellix
