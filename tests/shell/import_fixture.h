// Installation trees for end-to-end runs of the project import: BLENK's
// project list and crop folders with their VASK.VSK, the chemical database,
// the crop and scenario tables, twenty years of dry weather per scenario, and
// stand-ins of DRUV and K5M that keep their command line and CURDIR.INI as
// they found it. noxt runs headless on such a tree with a fixed clock.
#pragma once

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "druv_fixture.h"
#include "test_support.h"


namespace shell_test {

/// The date and time every import run reads (record 1 of MASTER.WQX).
inline constexpr std::string_view kImportClock = "2031-03-05 09:05:07";
inline constexpr std::string_view kImportVersion = "NOXT import test 2.1";
/// The project directory the shell starts with; start-up publishes it.
inline constexpr std::string_view kStartDir = "C:\\OLDPROJ";
// The project the import fixtures install, and its maize crop folder.
inline const std::string kAlpha = "C:\\PRJ\\ALPHA";
inline const std::string kCrop = kAlpha + "\\VASK\\Maize";

/// One application line of VASK.VSK: rate (F7.4), code (I1), depth (F5.2),
/// as texts, so that implied decimals can be written.
struct VskApplication {
  std::string rate;   // columns 3-9
  char cam;           // column 12
  std::string depth;  // columns 17-21
};

/// What a VASK.VSK holds. A blank scenario name is an unselected scenario;
/// windows[s] = F, Lst, MI of scenario s (written only when selected).
struct VskSpec {
  std::string project = "Alpha";
  std::string lookup = "METAZOL";
  std::string relationship = "3";
  std::string crop = "Maize";
  std::array<std::string, 4> scenarios = {"Chate", "", "Porto", ""};
  std::string method = "ground spray";
  std::string count = "2";  // I3, right-justified
  std::vector<VskApplication> applications = {{"5000", '2', "250"}, {"1.0", '1', "1.00"}};
  std::array<std::array<int, 3>, 4> windows = {{{300, 30, 70}, {0, 0, 0}, {100, 100, 30}, {0, 0, 0}}};
};

inline std::string Right(std::string_view text, size_t width) {
  std::string out(width > text.size() ? width - text.size() : 0, ' ');
  return out + std::string(text);
}

/// The records of a VASK.VSK as BLENK lays them out.
inline std::vector<std::string> VskRecords(const VskSpec& v) {
  std::vector<std::string> r;
  r.push_back("BLENK project import file");
  r.push_back("Project   : " + v.project);          // 12X, A20
  r.push_back("Compound    : " + v.lookup);         // 14X, A20
  r.push_back("Relationship:" + v.relationship);    // 13X, I1
  r.push_back("Crop   : " + v.crop);                // 9X, A30
  for (int s = 0; s < 4; ++s)
    r.push_back("R" + std::to_string(s + 1) + " " + v.scenarios[static_cast<size_t>(s)]);  // 3X, A5
  r.push_back("Applications");
  r.push_back("Method    " + v.method);             // 10X, A14
  r.push_back("Per year   :" + Right(v.count, 3));  // 12X, I3
  for (const VskApplication& a : v.applications)
    r.push_back("  " + Right(a.rate, 7) + "  " + a.cam + "    " + Right(a.depth, 5) + "  12.5     0.0");
  for (int s = 0; s < 4; ++s) {
    if (v.scenarios[static_cast<size_t>(s)].find_first_not_of(' ') == std::string::npos) continue;
    const auto& w = v.windows[static_cast<size_t>(s)];
    r.push_back("Scenario R" + std::to_string(s + 1));
    r.push_back("First day   : " + Right(std::to_string(w[0]), 3));   // 14X, I3
    r.push_back("Last day    :" + Right(std::to_string(w[1]), 3));    // 13X, I3
    r.push_back("Min. interval : " + Right(std::to_string(w[2]), 3)); // 16X, I3
  }
  return r;
}

/// Twenty calendar years from 1975 of dry days, one met record a day
/// (1X, 3I2, 5F10.0); `years` complete years.
inline std::string DryMetFile(int years = 20) {
  static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::string text;
  for (int y = 1975; y < 1975 + years; ++y)
    for (int m = 1; m <= 12; ++m) {
      const int length = kLengths[m - 1] + (m == 2 && y % 4 == 0 ? 1 : 0);
      for (int d = 1; d <= length; ++d) {
        char line[80];
        std::snprintf(line, sizeof line, " %2d%2d%2d%10s%10s%10s%10s%10s\r\n", m, d, y % 100, "0.00",
                      "12.5", "-3.1", "0.0", "250.0");
        text += line;
      }
    }
  return text;
}

/// The chemical record of METAZOL, a parent with two metabolites, column by
/// column (the MASTER.WQX expected in tests/shell/data follows from it).
inline std::string MetazolRecord() {
  std::string r(760, ' ');
  Put(r, 1, "METAZOL");
  Put(r, 21, "Metazol");
  // s1 s2 s3 relationship s7 s5(col 46) pcm1 method type
  Put(r, 41, "101301121");
  PutRight(r, 50, 52, "0");
  PutRight(r, 53, 54, "1");
  Put(r, 55, "0.1250E+02");
  Put(r, 65, "  20.00   0.90   0.00  30.50   0.05  10.00   0.00   2.20  20.00");
  Put(r, 128, "Metazol-OH");
  Put(r, 148, "000");  // Part Cff Mth 0 reads as 1
  PutRight(r, 151, 153, "1");
  PutRight(r, 156, 165, "45.25");  // E10.0
  Put(r, 166, "  15.00   0.85   0.00   0.00  25.00   0.00   0.00   0.00   0.00   0.00   0.00"
              "   2.20  20.00");
  Put(r, 257, "Metazol acid");
  Put(r, 277, "200");
  PutRight(r, 280, 282, "0");
  Put(r, 285, "0.3000E+01");
  Put(r, 295, "   8.50   1.00   0.00   0.00  40.00   0.00   0.00   0.00  12.50   0.00   0.00"
              "   0.00   0.00   0.00   0.00   2.20  20.00");
  Put(r, 414, "1");
  Put(r, 415, "  0.700  0.700  0.700100.000100.000100.000");
  Put(r, 457, "0.3300E+020.1000E+040.5000E+03");
  Put(r, 487, "215.700231.700201.200  0.500  0.000  0.000");
  Put(r, 529, "0.1000E-040.2500E-060.0000E+00");
  Put(r, 559, "1111");  // moisture types 1 1 1, switch 6 = 1
  Put(r, 563, "   10   20   30    0    1    0    0    0    0    0    7    0    0    0    0");
  Put(r, 638, " 0.50 1.25 0.0099.99 2.00 0.00 0.00 0.00 0.00 0.00 0.01 0.00 0.00 0.00 0.00");
  return r;
}

/// An installation tree ready for imports: configuration (start directory
/// kStartDir, CURDIR.INI published by start-up), stand-ins, DRUV's tables and
/// chemical database (OTHERCHEM, METAZOL), dry met files R1.MET to R4.MET.
class ImportTree {
 public:
  ImportTree() {
    tree_.WriteConfig(kStartDir, kImportVersion);
    tree_.WriteStandIns();
    for (const char* program : {"\\DRUV\\DRUV.exe", "\\K5M\\K5M.exe"}) WriteStandIn(program);
    WriteTables();
    std::string other(760, ' ');
    Put(other, 1, "OTHERCHEM");
    Put(other, 21, "Other");
    tree_.Write(kDruv + "\\CHMNUM.DAT", "  2\r\n");
    tree_.Write(kDruv + "\\CHMDAT.DAT", other + MetazolRecord());
    const std::string met = DryMetFile();
    for (int s = 1; s <= 4; ++s) tree_.Write(MetPath(s), met);
  }

  InstallTree& tree() { return tree_; }
  const InstallTree& tree() const { return tree_; }

  /// VASK.PRJ with one record per (name, location); each location gets a
  /// VASK folder.
  void WriteProjects(const std::vector<std::pair<std::string, std::string>>& projects) {
    std::vector<std::string> records;
    for (const auto& [name, location] : projects) {
      records.push_back(Padded(name, 20) + Padded(location, 80) + "12-01-2031 10:00 ");
      tree_.MakeDir(location + "\\VASK");
    }
    tree_.WriteRecords("C:\\BLENK\\VASK\\VASK.PRJ", records);
  }

  /// A crop folder <location>\VASK\<folder> holding `vsk` (none when empty).
  void WriteCrop(const std::string& location, const std::string& folder,
                 const std::optional<VskSpec>& vsk) {
    tree_.MakeDir(location + "\\VASK\\" + folder);
    if (vsk) tree_.WriteRecords(location + "\\VASK\\" + folder + "\\VASK.VSK", VskRecords(*vsk));
  }

  static std::string MetPath(int s) { return "C:\\BLENK\\VASK\\MET\\R" + std::to_string(s) + ".MET"; }

  /// CURDIR.INI as start-up leaves it: the start directory and the version.
  static std::string StartCurdir() {
    return Padded(kStartDir, 120) + "\r\n" + Padded(kImportVersion, 35) + "\r\n";
  }
  /// CURDIR.INI as an import writes it: A100 and A35.
  static std::string ImportedCurdir(std::string_view project_dir) {
    return Padded(project_dir, 100) + "\r\n" + Padded(kImportVersion, 35) + "\r\n";
  }

  /// What the stand-in `name` ("DRUV.exe", "K5M.exe") recorded: its command
  /// line, a line end, then CURDIR.INI as it found it. Waits for it (at most
  /// ten seconds); "" when it never ran.
  std::string Started(std::string_view name) const {
    const std::filesystem::path path = tree_.Scratch(std::string(name) + ".started");
    for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return vask_test::ReadFile(path);
  }

  /// The debug file of the run (in its working directory), or "" when none.
  std::string DebugFile() const { return vask_test::ReadFile(tree_.Scratch("debug.txt")); }
  bool HasDebugFile() const { return std::filesystem::exists(tree_.Scratch("debug.txt")); }

  /// Runs noxt headless on the tree with the steps of `script` and the clock
  /// kImportClock; waits at most `timeout_seconds`.
  RunResult Run(std::string_view script, int timeout_seconds = 60) const {
    return RunHeadless(NoxtProgram(), tree_, script, timeout_seconds,
                       {"VASK_KIT_CLOCK=" + std::string(kImportClock)});
  }

 private:
  inline static const std::string kDruv = "C:\\BLENK\\VASK\\DRUV";

  void WriteStandIn(const std::string& program) {
    const std::string path = "C:\\BLENK\\VASK" + program;
    const std::string curdir = tree_.Host("C:\\BLENK\\VASK\\CURDIR.INI").string();
    const std::string out = tree_.Scratch("").string();
    tree_.Write(path, "#!/bin/sh\nexec 2>/dev/null\nn=$(basename \"$0\")\n{ echo \"$n $*\"; cat '" + curdir +
                          "'; } > '" + out + "/'\"$n.tmp\" && mv '" + out + "/'\"$n.tmp\" '" + out +
                          "/'\"$n.started\"\n");
    std::filesystem::permissions(tree_.Host(path), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
  }

  // PLCROP.DAT: 25 crop records, every scenario block with emergence on
  // 1 April and met file R<s>.MET. SCEN.DAT: scenario s has the selected
  // years 1975 + s, 1980 + s, 1985 + s, 1990, 1991, 1992.
  void WriteTables() {
    std::string crops;
    for (int n = 1; n <= 25; ++n) {
      std::string crop(336, ' ');
      Put(crop, 1, "Crop " + std::to_string(n));
      for (int s = 0; s < 4; ++s) {
        const int b = 54 + 70 * s;
        Put(crop, b + 19, "0104");
        Put(crop, b + 59, "R" + std::to_string(s + 1) + ".MET");
      }
      crops += crop;
    }
    tree_.Write(kDruv + "\\PLCROP.DAT", crops);
    std::string scen;
    for (int s = 1; s <= 4; ++s) {
      std::string record(116, ' ');
      Put(record, 1, "R" + std::to_string(s));
      const int years[6] = {1975 + s, 1980 + s, 1985 + s, 1990, 1991, 1992};
      for (int k = 0; k < 6; ++k) PutRight(record, 22 + 5 * k, 26 + 5 * k, std::to_string(years[k]));
      scen += record;
    }
    tree_.Write(kDruv + "\\SCEN.DAT", scen);
  }

  InstallTree tree_;
};

/// Steps: open dialog 108, pick crop entry `crop` and the step (1 or 2), OK.
inline std::string ImportSteps(int crop = 1, int step = 1) {
  std::string s = "push 101 1016\n";
  if (crop != 1) s += "set 108 1026 " + std::to_string(crop) + "\n";
  if (step != 1) s += "set 108 1029 " + std::to_string(step) + "\n";
  return s + "push 108 1\n";
}

}  // namespace shell_test
