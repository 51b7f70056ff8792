#include "shell/jov.h"

#include <algorithm>
#include <array>

#include "common/blank_padded.h"
#include "common/record_file.h"
#include "common/record_layouts.h"

namespace shell {
namespace {

constexpr int kLabelWidth = 50;
constexpr size_t kDateWidth = 11;

/// Cumulative days before each month and at the end of the year.
constexpr int32_t kMonthEnds[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};
constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";

using common::RecordFormat;

/// The records of JOV.TXT: labels of 50 columns, then a column per scenario.
struct JovLayouts {
  const RecordFormat title = RecordFormat::Parse("(\"JOV input values\")");  // the first record
  const RecordFormat scenarios =
      RecordFormat::Parse("(A50,3X,8X,\"R1\",10X,\"R2\",10X,\"R3\",10X,\"R4\")");
  const RecordFormat integers = RecordFormat::Parse("(A50,3X,4(I10,2X))");  // a value per scenario
  const RecordFormat reals = RecordFormat::Parse("(A50,3X,4(F10.2,2X))");
  const RecordFormat blank = RecordFormat::Parse("(\" \")");
  const RecordFormat rules = RecordFormat::Parse("(\"Final rules used by JOV to select dates\")");
  const RecordFormat rule1 = RecordFormat::Parse("(\"  Rule 1: Prec<A mm +/- B DAT\")");
  const RecordFormat rule2 = RecordFormat::Parse("(\"  Rule 2: Prec<C mm +/- D DAT\")");
  const RecordFormat dates = RecordFormat::Parse("(A50,2X,4(A11,1X))");  // an application's dates
  const RecordFormat record = RecordFormat::Parse("(A)");  // a finished record, as it stands
};

/// One record written through its layout.
std::string Record(const RecordFormat& layout, const common::OutList& values) {
  const std::vector<std::string> lines = common::FormatRecords(layout, values);
  return lines.empty() ? std::string() : lines.front();
}

std::string Label(std::string_view text) { return common::BlankPadded(text, kLabelWidth); }

std::string IntegerLine(std::string_view label, const std::array<int32_t, kTimingScenarios>& v) {
  const std::string padded = Label(label);
  common::OutList out;
  out << padded;
  out.Section(v.data(), kTimingScenarios);
  return Record(common::LayoutsOf<JovLayouts>().integers, out);
}

std::string RealLine(std::string_view label, const std::array<float, kTimingScenarios>& v) {
  const std::string padded = Label(label);
  common::OutList out;
  out << padded;
  out.Section(v.data(), kTimingScenarios);
  return Record(common::LayoutsOf<JovLayouts>().reals, out);
}

}  // namespace

std::string JovDate(int32_t jd, int32_t ay) {
  const int32_t year = ay + 1900;
  const int32_t* ends = kMonthEnds[year % 4 == 0 ? 1 : 0];
  for (int m = 1; m <= 12; ++m) {
    if (ends[m - 1] < jd && jd <= ends[m]) {
      std::string text;
      common::WriteInteger(text, jd - ends[m - 1], 2, 2);
      text += '-';
      text += kMonths.substr(static_cast<size_t>(3 * (m - 1)), 3);
      text += '-';
      common::WriteInteger(text, year, 4);
      return text;
    }
  }
  return std::string(kDateWidth, ' ');
}

namespace {

/// Records 1 to 10: the column heads, the inputs of the rules per scenario
/// and two blank records.
void AppendInputRecords(const TimingRecords& rec, std::vector<std::string>& lines) {
  std::array<int32_t, kTimingScenarios> first{}, window{}, interval{}, count{};
  for (size_t s = 0; s < kTimingScenarios; ++s) {
    first[s] = rec.int01[s].first;
    window[s] = rec.rules[s].w;
    interval[s] = rec.rules[s].mi;
    count[s] = rec.i1prop;
  }
  const JovLayouts& layout = common::LayoutsOf<JovLayouts>();
  lines.push_back(Record(layout.title, {}));
  const std::string label = Label("  Scenario");
  common::OutList out;
  out << label;
  lines.push_back(Record(layout.scenarios, out));
  lines.push_back(IntegerLine("  Crop emergence day", rec.emergence));
  lines.push_back(IntegerLine("  First possible appln date (days after emergence)", rec.dae));
  lines.push_back(IntegerLine("  First possible appln date (julian day)", first));
  lines.push_back(IntegerLine("  Maximum application window (days)", window));
  lines.push_back(IntegerLine("  Minimum interval between applications (days)", interval));
  lines.push_back(IntegerLine("  Number of applications", count));
  lines.push_back(Record(layout.blank, {}));
  lines.push_back(Record(layout.blank, {}));
}

/// Records 11 to 20: the parameters of the two rules per scenario, A and C
/// in mm, and two blank records.
void AppendRuleRecords(const TimingRecords& rec, std::vector<std::string>& lines) {
  std::array<int32_t, kTimingScenarios> b{}, d{};
  std::array<float, kTimingScenarios> a_mm{}, c_mm{};
  for (size_t s = 0; s < kTimingScenarios; ++s) {
    a_mm[s] = rec.rules[s].a * 10.0f;  // cm to mm, in single precision
    c_mm[s] = rec.rules[s].c * 10.0f;
    b[s] = rec.rules[s].b;
    d[s] = rec.rules[s].d;
  }
  const JovLayouts& layout = common::LayoutsOf<JovLayouts>();
  lines.push_back(Record(layout.rules, {}));
  lines.push_back(Record(layout.rule1, {}));
  lines.push_back(RealLine("    A value from JOV (mm)", a_mm));
  lines.push_back(IntegerLine("    B value from JOV (days)", b));
  lines.push_back(Record(layout.blank, {}));
  lines.push_back(Record(layout.rule2, {}));
  lines.push_back(RealLine("    C value from JOV (mm)", c_mm));
  lines.push_back(IntegerLine("    D value from JOV (days)", d));
  lines.push_back(Record(layout.blank, {}));
  lines.push_back(Record(layout.blank, {}));
}

/// Each scenario's date texts, by application number.
using DateTexts = std::array<std::vector<std::string>, kTimingScenarios>;

/// The first `texts` date texts of every scenario (all twenty years), blank
/// for a scenario that is not selected.
DateTexts DatesOf(const TimingRecords& rec, int texts, const DebugSink& debug) {
  DateTexts dates;
  for (size_t s = 0; s < kTimingScenarios; ++s) {
    dates[s].assign(static_cast<size_t>(texts), std::string(kDateWidth, ' '));
    if (rec.i1scen[s] != 1) continue;
    for (int c = 1; c <= texts; ++c) {
      const int32_t ay = rec.ay[static_cast<size_t>(c - 1)][s];
      if (s == 3 && (ay + 1900) % 4 == 0 && debug) debug("YEARI", ay + 1900);
      dates[s][static_cast<size_t>(c - 1)] = JovDate(rec.jd[s][static_cast<size_t>(c - 1)], ay);
    }
  }
  return dates;
}

/// Records 21 to 20 + n: the dates of the selected year of each scenario,
/// one record per application.
void AppendDateRecords(const TimingRecords& rec, const DebugSink& debug, std::vector<std::string>& lines) {
  const int32_t n = rec.i1prop;
  // Date texts of all twenty years; only the selected year's are shown.
  const int texts = n >= 1 ? kTimingYears * std::min(n, kMaxAppsPerYear) : 0;
  const DateTexts dates = DatesOf(rec, texts, debug);
  // A selected year outside the twenty searched shows blank dates.
  const std::string blank(kDateWidth, ' ');
  auto date_of = [&](size_t s, int r) -> const std::string& {
    const int32_t sel = rec.sel[s];
    if (sel < 1 || sel > kTimingYears) return blank;
    const int index = (sel - 1) * n + r;
    return index >= 1 && index <= texts ? dates[s][static_cast<size_t>(index - 1)] : blank;
  };
  for (int r = 1; r <= n; ++r) {
    const std::string label = Label(r == 1 ? "Application dates selected by JOV" : "");
    common::OutList out;
    out << label;
    for (size_t s = 0; s < kTimingScenarios; ++s) out << date_of(s, r);
    lines.push_back(Record(common::LayoutsOf<JovLayouts>().dates, out));
  }
}

}  // namespace

std::vector<std::string> JovRecords(const TimingRecords& rec, const DebugSink& debug) {
  std::vector<std::string> lines;
  AppendInputRecords(rec, lines);
  AppendRuleRecords(rec, lines);
  AppendDateRecords(rec, debug, lines);
  return lines;
}

void WriteJovTxt(common::UnitTable& units, std::string_view project_dir,
                 const TimingRecords& records, const DebugSink& debug) {
  const std::vector<std::string> lines = JovRecords(records, debug);
  const std::string path = std::string(common::Trimmed(project_dir)) + "\\JOV.TXT";
  units.Open(kJovUnit, path, common::OpenMode::kOpenOrCreate);
  for (const std::string& line : lines) {
    common::OutList out;
    out << line;
    units.Write(kJovUnit, common::LayoutsOf<JovLayouts>().record, out);
  }
  units.Close(kJovUnit);
}

}  // namespace shell
