#include "PELLIX/summary_tables.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>

#include "common/blank_padded.h"
#include "common/record_format.h"
#include "common/record_items.h"
#include "common/record_layouts.h"

namespace pellix {

namespace {

using common::OutList;
using common::RecordFormat;

/// The summary tables (.TAB) the grapher writes, one per compound.
struct SummaryTableLayouts {
  const RecordFormat version = RecordFormat::Parse("A56");  // a single compound's table only
  // A row: the period's code and name, then the values.
  const RecordFormat conc_row = RecordFormat::Parse("A2,1X,A7,1X,3(G10.4,1X)");
  const RecordFormat mass_row = RecordFormat::Parse("A2,1X,A7,1X,7G10.4");
  const RecordFormat hydro_row = RecordFormat::Parse("A2,1X,A7,1X,5(G10.4,1X)");
  const RecordFormat blank_pair = RecordFormat::Parse("/");  // two empty records
  const RecordFormat text = RecordFormat::Parse("A");  // a text of any length as it stands
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

/// The first four characters of resfile(c). A separator among them (a
/// result file named with a path) becomes "_", so that the table is always
/// written into the project directory itself.
std::string FourCharacters(const GrapherState& st, int c) {
  std::string four = st.resfile(c).substr(0, 4);
  for (char& ch : four)
    if (ch == '\\' || ch == '/') ch = '_';
  return four;
}

/// The table name part of compound c: four characters of resfile(c), and
/// "_c" when an earlier compound's table has the same four characters.
std::string TableStem(const GrapherState& st, int c) {
  const std::string stem = FourCharacters(st, c);
  for (int e = 1; e < c; ++e) {
    if (Lower(FourCharacters(st, e)) == Lower(stem)) return stem + "_" + std::to_string(c);
  }
  return stem;
}

/// Writes one record, the same for every compound's file.
void WriteAll(GrapherState& st, const RecordFormat& format, const OutList& items) {
  for (int c = 1; c <= st.intc.nchem; ++c) st.units.Write(SummaryTableUnit(c), format, items);
}

/// Writes literal records, each as it stands (trailing blanks included).
void WriteTexts(GrapherState& st, std::initializer_list<std::string_view> texts) {
  for (std::string_view text : texts) WriteAll(st, common::LayoutsOf<SummaryTableLayouts>().text, OutList() << text);
}

/// Twenty rows: for each k, compound 1's row, then 2's, then 3's.
template <typename RowFn>
void WriteRows(GrapherState& st, const RecordFormat& format, RowFn row) {
  for (int k = 1; k <= 20; ++k) {
    for (int c = 1; c <= st.intc.nchem; ++c) {
      OutList out;
      out << st.perlabel(k) << st.yearlabel(k);
      row(out, k, c);
      st.units.Write(SummaryTableUnit(c), format, out);
    }
  }
}

}  // namespace

int SummaryTableUnit(int c) { return 61 + c; }

std::string SummaryTablePath(const GrapherState& st, int c) {
  std::string path(common::Trimmed(st.projdir));
  path += '\\';
  path += TableStem(st, c);
  path += ".TAB";
  return path;
}

void OpenSummaryTables(GrapherState& st) {
  for (int c = 1; c <= st.intc.nchem; ++c) {
    st.units.Open(SummaryTableUnit(c), SummaryTablePath(st, c), common::OpenMode::kOpenOrCreate);
  }
}

void CloseSummaryTables(GrapherState& st) {
  for (int c = 1; c <= st.intc.nchem; ++c) st.units.Close(SummaryTableUnit(c));
}

void WriteSummaryTables(GrapherState& st) {
  const SummaryTableLayouts& f = common::LayoutsOf<SummaryTableLayouts>();
  if (st.intc.nchem == 1) st.units.Write(SummaryTableUnit(1), f.version, OutList() << st.version);

  WriteTexts(st, {"Concentration Summary", "(1) Period", "(2) Years", "(3) Conc. (ug/l)   ",
                  "(4) Mass  (g/ha)   ", "(5) Leachate (l/ha)"});
  WriteTexts(st, {"Bottom of Soil Core"});
  WriteRows(st, f.conc_row, [&](OutList& out, int k, int c) {
    out << st.cncval(1, k, c) << st.cncval(2, k, c) << st.cncval(3, k, c);
  });
  WriteTexts(st, {"At 1 Meter"});
  WriteRows(st, f.conc_row, [&](OutList& out, int k, int c) {
    out << st.cncval(4, k, c) << st.cncval(5, k, c) << st.cncval(6, k, c);
  });
  WriteAll(st, f.blank_pair, OutList());

  WriteTexts(st, {"Mass Balance Summary (g/ha)", "(1) Period", "(2) Years", "(3) Applied/Formed",
                  "(4) Runoff", "(5) Volatilized", "(6) Decayed", "(7) Uptake", "(8) Leached",
                  "(9) Remaining"});
  // The sums are kept in kg/ha; the table shows g/ha.
  WriteTexts(st, {"Bottom of Soil Core"});
  WriteRows(st, f.mass_row, [&](OutList& out, int k, int c) {
    for (int t : {12, 1, 2, 3, 4, 5, 6}) out << 1000.0f * st.msbval(t, k, c);
  });
  WriteTexts(st, {"At 1 Meter"});
  WriteRows(st, f.mass_row, [&](OutList& out, int k, int c) {
    for (int t : {12, 1, 7, 8, 9, 10, 11}) out << 1000.0f * st.msbval(t, k, c);
  });
  WriteAll(st, f.blank_pair, OutList());

  WriteTexts(st, {"Hydrology Summary (cm)", "(1) Period", "(2) Years", "(3) Precipitation",
                  "(4) Runoff", "(5) ET", "(6) Leach - At 1 Meter",
                  "(7) Leach - Bottom of Soil Core"});
  // Leachate is kept in l/ha; 1 l/ha is 0.00001 cm.
  WriteRows(st, f.hydro_row, [&](OutList& out, int k, int c) {
    out << st.hydval(1, k) << st.hydval(2, k) << st.hydval(3, k) << 0.00001f * st.cncval(6, k, c)
        << 0.00001f * st.cncval(3, k, c);
  });
}

}  // namespace pellix
