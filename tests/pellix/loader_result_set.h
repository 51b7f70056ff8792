// Small model result sets written by the loader tests: a drives folder in a
// scratch folder with a project directory C:\PROJ holding a scenario
// file, its annual files, CNC-80.ANN and a daily series file.
#pragma once

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PELLIX/grapher_state.h"
#include "common/blank_padded.h"
#include "common/record_file.h"
#include "kit/paths.h"
#include "tests/pellix/test_grapher.h"
#include "tests/support/test_support.h"

namespace pellix::testing {

namespace fs = std::filesystem;

/// A drives folder in a scratch folder; C:\PROJ is the project directory. A
/// state from NewState(drives) maps the program's paths onto it.
class TempDrives {
 public:
  TempDrives() { fs::create_directories(root_ / "C" / "PROJ"); }

  const fs::path& root() const { return root_; }
  fs::path Host(const std::string& rel) const { return root_ / "C" / "PROJ" / rel; }

  void Write(const std::string& rel, const std::string& content) const {
    vask_test::WriteFile(Host(rel), content);
  }
  std::string Read(const std::string& rel) const { return vask_test::ReadFile(Host(rel)); }
  bool Exists(const std::string& rel) const { return fs::exists(Host(rel)); }

 private:
  vask_test::ScratchDir scratch_{"k5m_loader"};
  fs::path root_ = scratch_.path();
};

/// Text helpers for fixed-column records.
inline std::string Pad(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}
inline std::string Right(const std::string& s, size_t n) {
  return s.size() >= n ? s : std::string(n - s.size(), ' ') + s;
}
inline std::string Num(int v, size_t n) { return Right(std::to_string(v), n); }
/// A real in an exponent field of `w` columns, exact for the values the
/// tests use.
inline std::string Real(double v, int w) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*E", w, w - 8, v);
  return buf;
}

inline std::string PercentileText(int stated, int rows);
inline std::string DailyText(int first_year, int last_year, int fields = 11);

/// One scenario with its annual files; every value defaults to 0.
struct ResultSet {
  int nchem = 1;
  int nyears = 20;
  int startyear = 1975;
  int startmonth = 5;
  std::vector<std::string> comments = {"first comment", "second comment"};
  std::array<std::string, 3> labels = {"Scenario R1", "Crop Maize", "third label"};
  std::array<std::string, 3> compounds = {"PARENT-A", "METAB-B", "METAB-C"};
  std::string chemtext = "Text of the first compound";
  /// Names of the file-name records in resfile positions 1..10.
  /// The daily series file is characters 2 to 7 of the first name: R1MAIZ.ZTS;
  /// the summary tables are CR1M.TAB, DR1M.TAB and ER1M.TAB.
  std::array<std::string, 10> names = {"CR1MAIZE.CNC", "DR1MAIZE.CNC", "ER1MAIZE.CNC",
                                        "CR1MAIZE.MSB", "DR1MAIZE.MSB", "ER1MAIZE.MSB",
                                        "R1MAIZE.HYD",  "R1MAIZE.P8",   "R1MAIZE.P9",
                                        "R1MAIZE.P10"};
  // Annual values, 1-based: conc[c][y][v], msb[c][y][t], hyd[y][i].
  std::map<int, std::map<int, std::map<int, double>>> conc, msb;
  std::map<int, std::map<int, double>> hyd;

  std::string ScenarioText() const {
    std::string s;
    s += "Compounds and start " + Num(nchem, 2) + " " + Num(startyear, 4) + " 1.00 2.50" +
         Num(startmonth, 2) + "\r\n";
    s += "Comment records:  " + Num(static_cast<int>(comments.size()), 2) + "\r\n";
    for (const std::string& c : comments) s += c + "\r\n";
    s += "Simulated years:    " + Num(nyears, 2) + "\r\n";
    for (const std::string& l : labels) s += Pad("Label", 20) + Pad(l, 20) + "  " + "label text\r\n";
    for (int c = 0; c < nchem; ++c) {
      s += Pad("Compound", 20) + Pad(compounds[c], 20) + "  " + (c == 0 ? chemtext : "other") +
           "\r\n";
    }
    static const std::vector<int> p1 = {1, 4, 7, 8}, p2 = {1, 2, 4, 5, 7, 8, 9},
                                  p3 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int pos : nchem == 1 ? p1 : nchem == 2 ? p2 : p3) s += names[pos - 1] + "\r\n";
    return s;
  }

  static double At(const std::map<int, std::map<int, std::map<int, double>>>& m, int c, int y,
                   int v) {
    auto a = m.find(c);
    if (a == m.end()) return 0;
    auto b = a->second.find(y);
    if (b == a->second.end()) return 0;
    auto d = b->second.find(v);
    return d == b->second.end() ? 0 : d->second;
  }

  std::string AnnualText(const std::map<int, std::map<int, std::map<int, double>>>& m, int c,
                         int nvalues, int years) const {
    std::string s;
    for (int y = 1; y <= years; ++y) {
      for (int v = 1; v <= nvalues; ++v) s += Real(At(m, c, y, v), 12);
      s += "\r\n";
    }
    return s;
  }

  /// Writes the scenario file `scn` and the annual files into C:\PROJ;
  /// `years` records per annual file (nyears when 0).
  void WriteTo(const TempDrives& d, const std::string& scn, int years = 0) const {
    WriteInto(d.Host(""), scn, years);
  }
  /// The same into the host folder `folder`.
  void WriteInto(const fs::path& folder, const std::string& scn, int years = 0) const {
    if (years == 0) years = nyears;
    auto write = [&](const std::string& rel, const std::string& text) {
      vask_test::WriteFile(folder / rel, text);
    };
    write(scn, ScenarioText());
    for (int c = 1; c <= nchem; ++c) {
      write(Trim(names[c - 1]), AnnualText(conc, c, 6, years));
      write(Trim(names[2 + c]), AnnualText(msb, c, 13, years));
    }
    std::map<int, std::map<int, std::map<int, double>>> h;
    h[1] = {};
    for (auto& [y, vals] : hyd) h[1][y] = vals;
    write(Trim(names[6]), AnnualText(h, 1, 4, years));
    if (with_second_half) {
      write("CNC-80.ANN", PercentileText(2, 2));
      write(names[0].substr(1, 6) + ".ZTS", DailyText(startyear, startyear + 2));
    }
  }
  /// Also writes CNC-80.ANN and the daily series file.
  bool with_second_half = true;

  static std::string Trim(const std::string& s) { return std::string(common::Trimmed(s)); }
};

/// A CNC-80.ANN with `rows` records of three groups; record r, group g has
/// code 'A'+r-1 (group 1), period r*10+g and values r*100+g*10+v.
inline std::string PercentileText(int stated, int rows) {
  std::string s = "CNC-80 header one\r\nheader two\r\n";
  s += "Record count: " + Num(stated, 2) + "\r\n";
  s += "h4\r\nh5\r\nh6\r\nh7\r\n";
  for (int r = 1; r <= rows; ++r) {
    for (int g = 1; g <= 3; ++g) {
      s += std::string(20, '-') + " " + std::string(1, static_cast<char>(g == 1 ? 'A' + r - 1 : 'x')) +
           " " + Num(r * 10 + g, 2) + " ";
      for (int v = 1; v <= 3; ++v) s += Real(r * 100 + g * 10 + v, 12);
    }
    s += "\r\n";
  }
  return s;
}

/// Days of a month with the every-fourth-year rule.
inline int MonthDays(int month, int year) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && year % 4 == 0 ? 29 : days[month - 1];
}

/// Value field f (1-based) of the day record of a date: W(1) encodes the
/// date as yymmdd, the others are f * 1000 + the day of the month.
inline double DayValue(int year, int month, int day, int f) {
  if (f == 1) return (year - 1900) * 10000 + month * 100 + day;
  return f * 1000 + day;
}

/// A daily series file from 1 January of `first_year` through `last_year`,
/// with `fields` value fields per record.
inline std::string DailyText(int first_year, int last_year, int fields) {
  std::string s = "daily header 1\r\ndaily header 2\r\ndaily header 3\r\n";
  for (int y = first_year; y <= last_year; ++y) {
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= MonthDays(m, y); ++d) {
        s += "DAY       " + Num(y, 4) + "/" + Num(m, 2) + "/" + Num(d, 2) + std::string(10, ' ');
        for (int f = 1; f <= fields; ++f) s += Real(DayValue(y, m, d, f), 14);
        s += "\r\n";
      }
    }
  }
  return s;
}

/// A fresh state on `drives` whose project directory is C:\PROJ and scenario
/// `scn`; a fatal condition calls `fatal`, else ends the process as the
/// program does.
inline TestGrapher NewState(const TempDrives& drives, const std::string& scn = "R1TEST.SCN",
                            common::FatalHandler fatal = {}) {
  TestGrapher st(drives.root().string(), std::move(fatal));
  common::AssignBlankPadded(st->projdir, "C:\\PROJ");
  st->scnpath = "C:\\PROJ\\" + scn;
  common::AssignBlankPadded(st->version, "VASK version 9.9, test build");
  return st;
}

}  // namespace pellix::testing
