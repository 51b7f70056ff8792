/*
 * Loads one scenario in stages. The scenario file is first read into a ScenarioFile without
 * touching the state, and it is refused if its compound count is outside 1..3 or its year count is
 * not 20, 40 or 60. Only then are its values copied into the state. Next the annual result files
 * and the summary tables are opened, one record per file is read for each year, the years are
 * reduced to at most twenty period rows, those rows are labelled and written to the tables, and
 * everything is closed. The percentile file and the daily series are read last.
 */
#include "PELLIX/readin.h"

#include <array>
#include <string>

#include "PELLIX/daily_series.h"
#include "PELLIX/percentile.h"
#include "PELLIX/summary_tables.h"
#include "common/blank_padded.h"
#include "common/record_format.h"
#include "common/result_layouts.h"
#include "common/record_items.h"

namespace pellix {

namespace {

using common::InList;

// Units of the scenario file and the annual files: element c-1 of each array belongs to compound
// c.
constexpr int kScenarioUnit = 23;
constexpr std::array<int, 3> kConcUnits = {30, 33, 35};
constexpr std::array<int, 3> kMassUnits = {31, 34, 36};
constexpr int kHydroUnit = 32;

/// What the scenario file says, read before any record is changed.
struct ScenarioFile {
  int nchem = 0;
  int startyear = 0;
  int startmonth = 0;
  int nyears = 0;
  std::array<std::string, 2> labels{std::string(20, ' '), std::string(20, ' ')};
  std::array<std::string, 3> compounds{std::string(20, ' '), std::string(20, ' '),
                                       std::string(20, ' ')};
  std::string chemtext = std::string(45, ' ');
  // A position not read for this nchem stays empty, and Adopt then keeps the earlier resfile entry
  // there.
  std::array<std::string, 10> names{};  // by resfile position; empty when not given
};

/// resfile positions of the file-name records, in file order, per nchem.
const std::vector<int>& NamePositions(int nchem) {
  static const std::vector<int> one = {1, 4, 7, 8};
  static const std::vector<int> two = {1, 2, 4, 5, 7, 8, 9};
  static const std::vector<int> three = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  return nchem == 1 ? one : nchem == 2 ? two : three;
}

// Both parts are trimmed before they are joined with a backslash.
std::string Join(std::string_view dir, std::string_view name) {
  std::string path(common::Trimmed(dir));
  path += '\\';
  path += common::Trimmed(name);
  return path;
}

/// Reads the scenario file; not ok, a refusal with its message, when it is
/// not usable.
common::Status ReadScenarioFile(GrapherState& st, ScenarioFile& sf) {
  const common::ScenarioFileLayouts& f = common::LayoutsOf<common::ScenarioFileLayouts>();
  common::UnitTable& u = st.units;
  const std::string path(common::Trimmed(st.scnpath));
  u.Open(kScenarioUnit, path, common::OpenMode::kMustExist);

  // The two real items sit between the start year and the start month; they are read only to reach
  // startmonth.
  float unused1 = 0, unused2 = 0;
  u.Read(kScenarioUnit, f.head.read,
         InList() >> sf.nchem >> sf.startyear >> unused1 >> unused2 >> sf.startmonth);
  // The unit is closed here because the early return skips the Close further down.
  if (sf.nchem < 1 || sf.nchem > 3) {
    u.Close(kScenarioUnit);
    return common::Status::Refused(
        "The scenario file " + path + " gives " + std::to_string(sf.nchem) +
        " compounds; a scenario has 1 to 3. The scenario was not loaded.");
  }
  // The comment records are read only to skip past them.
  int ncomment = 0;
  u.Read(kScenarioUnit, f.comment_count.read, InList() >> ncomment);
  std::string comment(28, ' ');
  for (int i = 0; i < ncomment; ++i) u.Read(kScenarioUnit, f.comment, InList() >> comment);
  u.Read(kScenarioUnit, f.years.read, InList() >> sf.nyears);

  std::string label(20, ' '), text(45, ' ');
  // There are always three label records, and only the first two are kept: labels(1) is the
  // scenario and labels(2) is the crop.
  for (int i = 0; i < 3; ++i) {
    u.Read(kScenarioUnit, f.label.read, InList() >> label >> text);
    if (i < 2) sf.labels[i] = label;
  }
  // There is one record per compound, and only compound 1's text becomes chemtext.
  for (int c = 0; c < sf.nchem; ++c) {
    u.Read(kScenarioUnit, f.label.read, InList() >> sf.compounds[c] >> text);
    if (c == 0) sf.chemtext = text;
  }
  for (int pos : NamePositions(sf.nchem)) {
    std::string name(12, ' ');
    u.Read(kScenarioUnit, f.file_name, InList() >> name);
    sf.names[pos - 1] = name;
  }
  u.Close(kScenarioUnit);

  // The year check comes after the whole file has been read, but still before Adopt, so a refusal
  // leaves the state unchanged.
  if (PeriodForYears(sf.nyears) == 0) {
    return common::Status::Refused(
        "The scenario file " + path + " gives " + std::to_string(sf.nyears) +
        " simulated years; a scenario has 20, 40 or 60. The scenario was not loaded.");
  }
  return common::Status::Ok();
}

// Compound names go into labels(3..2+nchem). Higher label slots, and resfile entries not read,
// keep their earlier values.
void Adopt(GrapherState& st, const ScenarioFile& sf) {
  st.intc.nchem = sf.nchem;
  st.intc.nyears = sf.nyears;
  st.startyear = sf.startyear;
  st.startmonth = sf.startmonth;
  st.labels(1) = sf.labels[0];
  st.labels(2) = sf.labels[1];
  for (int c = 1; c <= sf.nchem; ++c) st.labels(2 + c) = sf.compounds[c - 1];
  st.chemtext = sf.chemtext;
  for (int i = 1; i <= 10; ++i) {
    if (!sf.names[i - 1].empty()) st.resfile(i) = sf.names[i - 1];
  }
}

// Concentration files come from resfile(1..nchem), mass-balance files from resfile(4..3+nchem) and
// hydrology from resfile(7). Each must already exist.
void OpenAnnualFiles(GrapherState& st) {
  const int nchem = st.intc.nchem;
  for (int c = 1; c <= nchem; ++c) {
    st.units.Open(kConcUnits[c - 1], Join(st.projdir, st.resfile(c)), common::OpenMode::kMustExist);
  }
  for (int c = 1; c <= nchem; ++c) {
    st.units.Open(kMassUnits[c - 1], Join(st.projdir, st.resfile(3 + c)),
                  common::OpenMode::kMustExist);
  }
  st.units.Open(kHydroUnit, Join(st.projdir, st.resfile(7)), common::OpenMode::kMustExist);
}

// For each year in order, this reads one record per open file: 6 values into cncann(1..6,y,c), 13
// into msbann(1..13,y,c) and 4 into hydann(1..4,y).
void ReadAnnualFiles(GrapherState& st) {
  const common::AnnualLayouts& f = common::LayoutsOf<common::AnnualLayouts>();
  LoaderStore& ls = st.loader;
  const int nchem = st.intc.nchem;
  for (int y = 1; y <= st.intc.nyears; ++y) {
    for (int c = 1; c <= nchem; ++c) {
      st.units.Read(kConcUnits[c - 1], f.concentration, InList().Section(ls.cncann.at(1, y, c), 6));
    }
    for (int c = 1; c <= nchem; ++c) {
      st.units.Read(kMassUnits[c - 1], f.mass_balance, InList().Section(ls.msbann.at(1, y, c), 13));
    }
    st.units.Read(kHydroUnit, f.hydrology, InList().Section(ls.hydann.at(1, y), 4));
  }
}

// Closes exactly the units that OpenAnnualFiles opened for this nchem.
void CloseAnnualFiles(GrapherState& st) {
  for (int c = 1; c <= st.intc.nchem; ++c) {
    st.units.Close(kConcUnits[c - 1]);
    st.units.Close(kMassUnits[c - 1]);
  }
  st.units.Close(kHydroUnit);
}

/// The mean factor of a period: 1, 0.5, or the single-precision third.
double MeanFactor(int iperiod) {
  if (iperiod == 2) return 0.5;
  if (iperiod == 3) return static_cast<double>(0.33333334f);
  return 1.0;
}

}  // namespace

// For example, 40 years gives period 2, which ReadScenarioFile relies on to refuse any other
// count.
int PeriodForYears(int nyears) {
  switch (nyears) {
    case 20: return 1;
    case 40: return 2;
    case 60: return 3;
    default: return 0;
  }
}

// WriteInteger with width 2 does the right-justifying and any overflow marking.
std::string TwoDigits(int value) {
  std::string out;
  common::WriteInteger(out, value, 2);
  return out;
}

// For example, "ab     " (size 7, two text characters) gets (7-2)/2 = 2 blanks on its left: "  ab
// ". An all-blank text comes back as blanks of the same size.
std::string CentreText(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string(text.size(), ' ');
  const size_t last = text.find_last_not_of(' ');
  const size_t len = last - first + 1;
  const size_t left = (text.size() - len) / 2;
  std::string out(text.size(), ' ');
  out.replace(left, len, text.substr(first, len));
  return out;
}

void SetPeriodLabels(GrapherState& st, int iperiod) {
  const int nchem = st.intc.nchem;
  for (int k = 1; k <= 20; ++k) {
    // Row codes run 75..94 for one compound and 1..20 otherwise.
    st.perlabel(k) = TwoDigits(nchem == 1 ? 74 + k : k);
    std::string built(7, ' ');
    if (iperiod == 1) {
      // Row years run 7..26 for three compounds and 81..100 otherwise.
      const int year = nchem == 3 ? 6 + k : 80 + k;
      // Row 20 of a one- or two-compound scenario is year 100, which the
      // two-column form cannot hold: it is written in three columns.
      const std::string digits = year > 99 ? std::to_string(year) : TwoDigits(year);
      built.replace(0, digits.size(), digits);
    } else {
      // Multi-year rows do not depend on nchem. For period 2, row 1 spans 7-8 and row 20 spans
      // 45-46; for period 3, row 1 spans 7-9 and row 20 spans 64-66.
      const int from = iperiod == 2 ? 2 * k + 5 : 3 * k + 4;
      const int to = iperiod == 2 ? 2 * k + 6 : 3 * k + 6;
      built = TwoDigits(from) + " - " + TwoDigits(to);
    }
    st.yearlabel(k) = CentreText(built);
    st.peryear(k) = nchem == 1 ? 80 + k : 6 + k;
  }
  // Years past 20 exist only for 40 or 60 years. For one compound, year 21 maps to 95; otherwise
  // year y maps to y.
  for (int y = 21; y <= st.intc.nyears; ++y) st.peryear(y) = nchem == 1 ? 74 + y : y;
}

void ComputePeriods(GrapherState& st, int iperiod) {
  const LoaderStore& ls = st.loader;
  const double mean = MeanFactor(iperiod);
  // This is the row count rounded up. 20/1, 40/2 and 60/3 all give 20, and the k <= 20 bound caps
  // any larger count.
  const int nrows = (st.intc.nyears + iperiod - 1) / iperiod;
  for (int k = 1; k <= nrows && k <= 20; ++k) {
    // Row k sums years y0..y1. For example, period 3 and k = 2 sum years 4..6.
    const int y0 = iperiod * (k - 1) + 1;
    const int y1 = iperiod * k;
    for (int c = 1; c <= st.intc.nchem; ++c) {
      // s is indexed 1..6 to match cncann's first index, so s[0] stays unused.
      std::array<double, 7> s{};
      for (int y = y0; y <= y1; ++y) {
        for (int v = 1; v <= 6; ++v) s[v] += ls.cncann(v, y, c);
      }
      // This is a ratio of period sums scaled by 1e6, so the mean factor cancels out. It is 0 when
      // the divisor sum is 0. For example, s[2] = 0.002 and s[3] = 1000 give 2.
      st.cncval(1, k, c) = s[3] == 0.0 ? 0.0f : static_cast<float>(1000000.0 * s[2] / s[3]);
      st.cncval(2, k, c) = static_cast<float>(s[2] * mean);
      st.cncval(3, k, c) = static_cast<float>(s[3] * mean);
      st.cncval(4, k, c) = s[6] == 0.0 ? 0.0f : static_cast<float>(1000000.0 * s[5] / s[6]);
      st.cncval(5, k, c) = static_cast<float>(s[5] * mean);
      st.cncval(6, k, c) = static_cast<float>(s[6] * mean);
      // Mass-balance values are stored as period totals; no mean factor is applied.
      for (int t = 1; t <= 13; ++t) {
        double sum = 0.0;
        for (int y = y0; y <= y1; ++y) sum += ls.msbann(t, y, c);
        st.msbval(t, k, c) = static_cast<float>(sum);
      }
    }
    for (int i = 1; i <= 4; ++i) {
      double sum = 0.0;
      for (int y = y0; y <= y1; ++y) sum += ls.hydann(i, y);
      st.hydval(i, k) = static_cast<float>(sum * mean);
    }
  }
}

// Because a refusal returns before Adopt, the earlier scenario stays fully loaded. After a
// success, iperiod is 1, 2 or 3.
common::Status readin(GrapherState& st) {
  ScenarioFile sf;
  if (common::Status status = ReadScenarioFile(st, sf); !status.ok()) return status;
  Adopt(st, sf);

  LoaderStore& ls = st.loader;
  ls.iperiod = PeriodForYears(st.intc.nyears);

  // The order matters. Periods and labels need the annual values, and WriteSummaryTables writes
  // perlabel, yearlabel, cncval, msbval and hydval.
  OpenAnnualFiles(st);
  OpenSummaryTables(st);
  ReadAnnualFiles(st);
  ComputePeriods(st, ls.iperiod);
  SetPeriodLabels(st, ls.iperiod);
  WriteSummaryTables(st);
  CloseAnnualFiles(st);
  CloseSummaryTables(st);

  ReadPercentileFile(st);
  ReadDailySeries(st);
  return common::Status::Ok();
}

}  // namespace pellix
