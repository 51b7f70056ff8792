/*
 * Reads the project's CNC-80.ANN into nrec80, per80, val80 and code80. Two heading records are
 * skipped, then the stated record count is read and clamped, four more headings are skipped, and
 * each row is read as three groups of a code, a percentile and a block of values. A row read that
 * meets end of file ends the loop early, and the unit is closed either way.
 */
#include "PELLIX/percentile.h"

#include <algorithm>
#include <string>

#include "common/blank_padded.h"
#include "common/record_format.h"
#include "common/result_layouts.h"
#include "common/record_items.h"

namespace pellix {

namespace {

using common::InList;

// Unit under which the unit table holds CNC-80.ANN, from the Open below to the Close at the end.
constexpr int kPercentileUnit = 40;

}  // namespace

void ReadPercentileFile(GrapherState& st) {
  const common::PercentileLayouts& f = common::LayoutsOf<common::PercentileLayouts>();
  common::UnitTable& u = st.units;
  std::string path(common::Trimmed(st.projdir));
  path += "\\CNC-80.ANN";
  u.Open(kPercentileUnit, path, common::OpenMode::kMustExist);

  // Heading records are read into this 12-character buffer and then dropped.
  std::string skipped(12, ' ');
  for (int i = 0; i < 2; ++i) u.Read(kPercentileUnit, f.heading, InList() >> skipped);
  int stated = 0;
  u.Read(kPercentileUnit, f.count.read, InList() >> stated);
  // Only nine records have a place; a larger count reads the first nine.
  st.nrec80 = std::clamp(stated, 0, kMaxPercentileRecords);
  for (int i = 0; i < 4; ++i) u.Read(kPercentileUnit, f.heading, InList() >> skipped);

  std::string code2(4, ' '), code3(4, ' ');
  for (int r = 1; r <= st.nrec80; ++r) {
    // The code is read into a copy and stored only after the row read succeeds, so a row cut off
    // by end of file leaves code80(r) as an earlier load left it.
    std::string code1 = st.code80(r);
    InList in;
    in >> code1 >> st.per80(r, 1);
    in.Section(st.val80.at(r, 1, 1), 3, 9);
    in >> code2 >> st.per80(r, 2);
    in.Section(st.val80.at(r, 1, 2), 3, 9);
    in >> code3 >> st.per80(r, 3);
    in.Section(st.val80.at(r, 1, 3), 3, 9);
    // The list is bound first and filled by this single read; on end of file the loop stops before
    // code1 is stored.
    if (u.Read(kPercentileUnit, f.row.read, in, common::Branch::kEnd) == common::IoStatus::kEndOfFile) {
      break;
    }
    st.code80(r) = code1;
  }
  u.Close(kPercentileUnit);
}

}  // namespace pellix
