// mkdemo DIR: writes a complete demo installation into DIR, which then holds
// the drive folders (run the programs with VASK_DRIVES=DIR):
//
//   C/LUM/noxt.ini                 installation drive
//   C/BLENK/VASK/                  STARTDIR.INI, versionnum.dat, CURDIR.INI, VASK.PRJ
//   C/BLENK/VASK/DRUV/             PLCROP.DAT, SCEN.DAT, LAY-ALL.DAT, CHMNUM.DAT,
//                                  CHMDAT.DAT, the DRUV stand-in (writes the
//                                  execution supervisor files) and ZALP
//   C/BLENK/VASK/MET/              twenty years of daily weather per scenario
//   C/BLENK/VASK/progs/HUNEX.exe   simulation stand-in (writes model results)
//   C/BLENK/VASK/K5M/K5M.exe       the grapher
//   C/TORVEN/K5M/WRITE.EXE         text-viewer stand-in
//   C/BLENKPROJECTS/...            BLENK projects with crop folders and VASK.VSK
//
// Options: --seed N (default 1), --years N (20, 40 or 60: years of results
// the simulation stand-in writes), --with-results (also put model results
// into the first project's Maize crop folder and make it the current project, so
// the grapher can start at once), --bin DIR (where standin and k5m are;
// default: the build tree this tool belongs to).
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/blank_padded.h"
#include "common/blenk_layouts.h"
#include "common/druv_layouts.h"
#include "common/met_layout.h"
#include "common/record_file.h"
#include "common/record_format.h"
#include "common/status.h"
#include "tools/demo_results.h"

namespace fs = std::filesystem;
using common::OutList;
using common::RecordFormat;

namespace {

struct Options {
  fs::path dir;
  uint32_t seed = 1;
  int years = 20;
  bool with_results = false;
  fs::path bin;
};

const char* kMetFiles[4] = {"R1_CHAT.MET", "R2_HAMB.MET", "R3_PIAC.MET", "R4_SEVI.MET"};
const char* kScenarioNames[4] = {"Chate", "Hambu", "Piace", "Sevil"};

void WriteText(const fs::path& path, const std::vector<std::string>& records) {
  fs::create_directories(path.parent_path());
  demo::WriteRecords(path, records);
}

// Twenty years of daily weather from 1 January 1975: a wet/dry chain whose
// chances follow the season, so that there are dry spells and wet periods.
void WriteMetFile(const fs::path& path, int scenario, bool header, uint32_t seed) {
  fs::create_directories(path.parent_path());
  std::mt19937 rng(seed * 104729u + static_cast<uint32_t>(scenario));
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  common::UnitTable units;
  const common::MetLayouts& layout = common::LayoutsOf<common::MetLayouts>();
  units.Open(10, path.string(), common::OpenMode::kOpenOrCreate);
  if (header) {
    units.Write(10, layout.header_text, OutList() << "* synthetic weather, demo installation");
    for (int r = 2; r <= 29; ++r)
      units.Write(10, layout.header_numbered, OutList() << "* header record " << r);
  }
  const float wetness = 0.25f + 0.05f * static_cast<float>(scenario);
  bool wet = false;
  for (int year = 1975; year < 1975 + 20; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const float season = 0.5f + 0.5f * std::cos(static_cast<float>(month - 1) * 0.5236f);
      for (int d = 1; d <= demo::DaysIn(month, year); ++d) {
        const float p_wet = wet ? 0.55f + 0.2f * season : wetness * (0.4f + 0.6f * season);
        wet = unit(rng) < p_wet;
        const float precip = wet ? -std::log(1.0f - unit(rng) * 0.999f) * 0.45f : 0.0f;  // cm
        const float temp = 10.0f - 9.0f * std::cos(static_cast<float>(month - 1) * 0.5236f) +
                           3.0f * (unit(rng) - 0.5f);
        OutList out;
        out << month << d << year % 100 << precip << 0.3f + 0.2f * (1.0f - season) << temp
            << 12.0f + 6.0f * unit(rng) << 2.0f + 3.0f * unit(rng);
        units.Write(10, layout.day_written, out);
      }
    }
  }
  units.Close(10);
}

void WriteCropTable(const fs::path& path) {
  common::UnitTable units;
  units.OpenDirect(10, path.string(), common::OpenMode::kOpenOrCreate, 336);
  for (int n = 1; n <= 25; ++n) {
    demo::Texts texts;
    OutList out;
    const std::string name = "Crop " + std::to_string(n);
    out << texts.Pad(name, 21) << 0.8f << 1.2f << 1.0f << 100.0f << 0.1f << 0.5f << 1.5f;
    for (int s = 0; s < 4; ++s) {
      // Emergence between late March and early May, then the crop stages.
      const int day = 1 + (n * 3 + s * 5) % 28;
      const int month = 3 + (n + s) % 3;
      char buf[8][5];
      std::snprintf(buf[0], sizeof buf[0], "%02d%02d", day, month);
      for (int k = 1; k < 8; ++k) std::snprintf(buf[k], sizeof buf[k], "%02d%02d", 10 + k, 5 + k % 6);
      out << texts.Pad("R" + std::to_string(s + 1), 2);
      out << s + 1 << 25.0f << 1 << 2 << 3;
      for (int k = 0; k < 8; ++k) out << texts.Pad(buf[k], 4);
      out << texts.Pad(kMetFiles[s], 11);
    }
    out << "OK";
    units.WriteRecord(10, n, common::LayoutsOf<common::PlcropLayouts>().crop, out);
  }
  units.Close(10);
}

void WriteScenarioTables(const fs::path& scen, const fs::path& layers) {
  common::UnitTable units;
  units.OpenDirect(10, scen.string(), common::OpenMode::kOpenOrCreate, 116);
  const std::array<std::array<int, 6>, 4> years = {{{1978, 1982, 1986, 1979, 1983, 1987},
                                                    {1977, 1981, 1985, 1980, 1984, 1988},
                                                    {1979, 1983, 1987, 1976, 1980, 1990},
                                                    {1980, 1984, 1988, 1982, 1986, 1990}}};
  for (int s = 0; s < 4; ++s) {
    const std::string name = "R" + std::to_string(s + 1) + " " + demo::kScenarioLabels[s];
    const std::string closing = "end of recR" + std::to_string(s + 1);
    demo::Texts texts;
    OutList out;
    out << texts.Pad(name, 12) << 10.5f << 600.0f;
    out.Section(years[s].data(), 6);
    out << 0.25f << 0.30f << 1.10f << 0.05f << 3 << 1.30f << 20.0f << 0.45f << 120.0f;
    out << 3 << 1 + 3 * s << texts.Pad(closing, 12) << "     ";
    units.WriteRecord(10, s + 1, common::LayoutsOf<common::ScenLayouts>().scenario_written,
                      out);
  }
  units.Close(10);
  units.OpenDirect(11, layers.string(), common::OpenMode::kOpenOrCreate, 82);
  for (int r = 1; r <= 12; ++r) {
    const std::string name = "Layer " + std::to_string(r);
    demo::Texts texts;
    OutList out;
    out << texts.Pad(name, 12) << r << 10.0f * static_cast<float>(r) << 1.4f << 2.0f << 0.3f << 0.1f;
    out << 0.35f << 0.12f << 0.02f << 0.5f << 0.8f << 6.5f << 1.25f;
    units.WriteRecord(11, r, common::LayoutsOf<common::LayAllLayouts>().layer, out);
  }
  units.Close(11);
}

struct Chemical {
  std::string lookup;
  std::array<std::string, 3> names;
  int relationship;   // column 44 (getchm makes it 1)
  float kd;           // partition coefficient of the parent
  float half_life;    // degradation, phase 1
  float mw;           // molecular weight of the parent
  int aging;          // switch 6
};

void WriteChemicals(const fs::path& count_path, const fs::path& data_path) {
  const std::vector<Chemical> chemicals = {
      {"Alphazine", {"Alphazine", "", ""}, 1, 12.5f, 20.0f, 215.7f, 0},
      {"Betanol", {"Betanol", "Betanol acid", ""}, 2, 45.0f, 35.0f, 301.2f, 0},
      {"Gammafos", {"Gammafos", "Gamma-OH", "Gamma diacid"}, 3, 8.0f, 12.0f, 264.3f, 1},
      {"Deltamid", {"Deltamid", "", ""}, 1, 150.0f, 60.0f, 188.1f, 0},
      {"Epsilox", {"Epsilox", "Epsilox-M1", "Epsilox-M2"}, 4, 3.2f, 8.5f, 322.4f, 0},
  };
  common::UnitTable units;
  units.Open(10, count_path.string(), common::OpenMode::kOpenOrCreate);
  units.Write(10, common::LayoutsOf<common::ChmnumLayouts>().count,
              OutList() << static_cast<int>(chemicals.size()));
  units.Close(10);
  units.OpenDirect(10, data_path.string(), common::OpenMode::kOpenOrCreate, 760);
  const common::ChmdatLayouts& layout = common::LayoutsOf<common::ChmdatLayouts>();
  int r = 0;
  for (const Chemical& c : chemicals) {
    demo::Texts texts;
    OutList out;
    out << texts.Pad(c.lookup, 20) << texts.Pad(c.names[0], 20);
    // s1 s2 s3 relationship s7 s5(col 46) mth method type
    out << 1 << 0 << 1 << c.relationship << 0 << 1 << 1 << 4 << 1;
    out << 0 << 1 << c.kd;
    out << c.half_life << 0.9f << 1.0f << 0.0f << 0.05f << 10.0f << 0.0f << 2.2f << 20.0f;
    out << texts.Pad(c.names[1], 20) << 0 << 0 << 0 << 0 << 0 << c.kd * 0.5f;
    out << c.half_life * 2 << 0.9f << 1.0f << 0.0f << 30.0f << 0.0f << 0.0f << 0.0f << 0.05f
        << 10.0f << 0.0f << 2.2f << 20.0f;
    out << texts.Pad(c.names[2], 20) << 1 << 0 << 0 << 0 << 0 << c.kd * 0.2f;
    out << c.half_life * 3 << 0.9f << 1.0f << 0.0f << 20.0f << 0.0f << 0.0f << 0.0f << 10.0f
        << 0.0f << 0.0f << 0.0f << 0.05f << 10.0f << 0.0f << 2.2f << 20.0f;
    out << 1;                                          // s5
    out << 0.7f << 0.7f << 0.7f << 100.0f << 100.0f << 100.0f;
    out << 33.0f << 120.0f << 900.0f;                  // solubility
    out << c.mw << c.mw * 0.8f << c.mw * 0.6f << 0.5f << 0.0f << 0.0f;
    out << 1e-5f << 1e-7f << 1e-8f;                    // vapour pressure
    out << 1 << 1 << 1 << c.aging;
    for (int k = 0; k < 15; ++k) out << (k % 5) + 1;
    for (int k = 0; k < 15; ++k) out << 0.25f * static_cast<float>(k % 5 + 1);
    for (int k = 0; k < 6; ++k) out << 1.0f;
    units.WriteRecord(10, ++r, layout.chemical_written, out);
  }
  units.Close(10);
}

struct Application {
  float rate;
  int cam;
  float depth;
};

struct Project {
  std::string name;
  std::string folder;  // under C:\BLENKPROJECTS
  std::string created;
  struct Crop {
    std::string folder, display, chemical, method;
    int relationship;
    std::array<bool, 4> scenarios;
    std::vector<Application> apps;
    std::array<std::array<int, 3>, 4> windows;  // F, Lst, MI
  };
  std::vector<Crop> crops;
};

std::vector<Project> Projects() {
  return {
      {"Alphazine maize", "Alpha", "2026-11-03 10:15",
       {{"Maize", "Maize", "Alphazine", "ground spray", 1, {true, true, true, true},
         {{1.0f, 1, 0.0f}}, {{{110, 160, 7}, {115, 165, 7}, {105, 150, 7}, {95, 140, 7}}}},
        {"Hops", "Hops", "Deltamid", "air blast", 1, {true, false, true, false},
         {{0.5f, 2, 0.0f}, {0.5f, 2, 0.0f}}, {{{150, 220, 14}, {0, 0, 0}, {150, 220, 14}, {0, 0, 0}}}}}},
      {"Betanol cereals", "Beta", "2026-11-20 14:02",
       {{"Cereals_winter", "Cereals, winter", "Betanol", "ground spray", 2, {true, false, true, false},
         {{0.75f, 1, 0.0f}, {0.5f, 1, 0.0f}}, {{{300, 30, 14}, {0, 0, 0}, {290, 20, 14}, {0, 0, 0}}}}}},
      {"Gammafos vines", "Gamma", "2026-12-01 09:30",
       {{"Vines_late_applns", "Vines, late applns", "Gammafos", "air blast", 3, {false, true, false, true},
         {{0.4f, 2, 0.0f}, {0.4f, 2, 0.0f}, {0.3f, 2, 0.0f}}, {{{0, 0, 0}, {120, 200, 10}, {0, 0, 0}, {130, 210, 10}}}},
        {"Potatoes", "Potatoes", "Epsilox", "soil incorp.", 4, {true, true, true, true},
         {{2.0f, 3, 5.0f}}, {{{100, 140, 7}, {105, 145, 7}, {110, 150, 7}, {90, 130, 7}}}}}},
  };
}

void WriteVsk(const fs::path& path, const Project& project, const Project::Crop& crop) {
  fs::create_directories(path.parent_path());
  common::UnitTable units;
  demo::Texts texts;
  units.Open(10, path.string(), common::OpenMode::kOpenOrCreate);
  const common::VskLayouts& layout = common::LayoutsOf<common::VskLayouts>();
  auto line = [&](const RecordFormat& format, const OutList& out) { units.Write(10, format, out); };
  line(layout.heading, OutList() << "BLENK project import file for VASK");
  line(layout.project_name.write, OutList() << "Project   : " << texts.Pad(project.name, 20));
  line(layout.lookup_name.write, OutList() << "Compound    : " << texts.Pad(crop.chemical, 20));
  line(layout.relationship.write, OutList() << "Relationship:" << crop.relationship);
  line(layout.crop.write, OutList() << "Crop   : " << texts.Pad(crop.display, 30));
  for (int s = 0; s < 4; ++s)
    line(layout.scenario_name.write, OutList() << "R" + std::to_string(s + 1) + " "
                                               << (crop.scenarios[s] ? kScenarioNames[s] : "     "));
  line(layout.heading, OutList() << "Applications");
  line(layout.method.write, OutList() << "Method  : " << texts.Pad(crop.method, 14));
  line(layout.count.write, OutList() << "Number    : " << static_cast<int>(crop.apps.size()));
  for (const Application& a : crop.apps)
    line(layout.application, OutList() << a.rate << a.cam << a.depth << 0.0f << 0.0f);
  for (int s = 0; s < 4; ++s) {
    if (!crop.scenarios[s]) continue;
    line(layout.heading, OutList() << "Window R" + std::to_string(s + 1));
    line(layout.first_day.write, OutList() << "First day   : " << crop.windows[s][0]);
    line(layout.last_day.write, OutList() << "Last day    :" << crop.windows[s][1]);
    line(layout.interval.write, OutList() << "Min interval  : " << crop.windows[s][2]);
  }
  units.Close(10);
}

void Install(const fs::path& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec);
}

fs::path SelfDir() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return fs::current_path();
  buf[n] = '\0';
  return fs::path(buf).parent_path();
}

int Usage() {
  std::fprintf(stderr, "usage: mkdemo DIR [--seed N] [--years 20|40|60] [--with-results] [--bin DIR]\n");
  return 2;
}

/// Reads the command line into `opt`; false when it is not a valid one.
bool ParseOptions(int argc, char** argv, Options& opt) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seed" && i + 1 < argc) opt.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    else if (arg == "--years" && i + 1 < argc) opt.years = std::atoi(argv[++i]);
    else if (arg == "--with-results") opt.with_results = true;
    else if (arg == "--bin" && i + 1 < argc) opt.bin = argv[++i];
    else if (!arg.empty() && arg[0] != '-' && opt.dir.empty()) opt.dir = arg;
    else return false;
  }
  if (opt.dir.empty() || (opt.years != 20 && opt.years != 40 && opt.years != 60)) return false;
  opt.dir = fs::absolute(opt.dir);
  if (opt.bin.empty()) opt.bin = SelfDir().parent_path();
  return true;
}

/// The folders of a demo installation.
struct Layout {
  fs::path c;     // drive C
  fs::path vask;  // C:\BLENK\VASK
  fs::path druv;  // C:\BLENK\VASK\DRUV
};

/// The installation drive, the start and current project (none yet) and the
/// version text.
void WriteSettings(const Layout& at) {
  WriteText(at.c / "LUM" / "noxt.ini", {"C:", "C:"});
  WriteText(at.vask / "STARTDIR.INI", {"Unset"});
  WriteText(at.vask / "versionnum.dat", {"VASK Tools 1.0 demo"});
  WriteText(at.vask / "CURDIR.INI", {"Unset"});
}

/// The crop, scenario, layer and chemical tables, and the weather files.
void WriteTables(const Layout& at, uint32_t seed) {
  fs::create_directories(at.druv);
  WriteCropTable(at.druv / "PLCROP.DAT");
  WriteScenarioTables(at.druv / "SCEN.DAT", at.druv / "LAY-ALL.DAT");
  WriteChemicals(at.druv / "CHMNUM.DAT", at.druv / "CHMDAT.DAT");
  for (int s = 0; s < 4; ++s) WriteMetFile(at.vask / "MET" / kMetFiles[s], s + 1, s % 2 == 1, seed);
}

/// The BLENK projects: one VASK.VSK per crop folder, and the list VASK.PRJ.
void WriteProjects(const Layout& at) {
  common::UnitTable units;
  demo::Texts texts;
  units.Open(10, (at.vask / "VASK.PRJ").string(), common::OpenMode::kOpenOrCreate);
  auto list = [&](std::string_view name, std::string_view location, std::string_view created) {
    units.Write(10, common::LayoutsOf<common::VaskPrjLayouts>().project,
                OutList() << texts.Pad(name, 20) << texts.Pad(location, 80) << texts.Pad(created, 17));
  };
  for (const Project& p : Projects()) {
    list(p.name, "C:\\BLENKPROJECTS\\" + p.folder, p.created);
    for (const Project::Crop& crop : p.crops)
      WriteVsk(at.c / "BLENKPROJECTS" / p.folder / "VASK" / crop.folder / "VASK.VSK", p, crop);
  }
  // A project BLENK lists whose location has no VASK folder: not offered.
  list("Old trial", "C:\\BLENKPROJECTS\\Missing", "2025-01-10 08:00");
  units.Close(10);
}

/// The outside programs: stand-ins, and the real grapher. A failure names
/// them when they are not built.
common::Status InstallPrograms(const Options& opt, const Layout& at) {
  const fs::path standin = opt.bin / "tools" / "standin";
  const fs::path k5m = opt.bin / "PELLIX" / "k5m";
  if (!fs::exists(standin) || !fs::exists(k5m))
    return common::Status::Failed(standin.string() + " or " + k5m.string() +
                                  " is missing; build them first");
  Install(standin, at.druv / "DRUV.exe");
  Install(standin, at.druv / "ZALP.exe");
  Install(standin, at.vask / "progs" / "HUNEX.exe");
  Install(standin, at.c / "TORVEN" / "K5M" / "WRITE.EXE");
  Install(k5m, at.vask / "K5M" / "K5M.exe");
  WriteText(at.vask / "progs" / "hunex.cfg", {std::to_string(opt.years), std::to_string(opt.seed)});
  return common::Status::Ok();
}

/// Model results in the first project's Maize crop folder, made the current
/// project, so that the grapher can start at once.
void WriteCurrentProjectResults(const Options& opt, const Layout& at) {
  // The crop folder itself, spelled as it stands, so the crop list shows
  // it once and the import adopts the folder that holds the results.
  const fs::path project = at.c / "BLENKPROJECTS" / "Alpha" / "VASK" / "Maize";
  fs::create_directories(project);
  // The scenario flags are all the grapher reads of the parameter file.
  WriteText(project / "MASTER.WQX",
            {"Project File Created: 2026-12-14,  12: 0: 0", "", "", "  ",
             "CROP           : 9 1", "SCENARIO       : 1111"});
  for (int s = 1; s <= 4; ++s) {
    demo::ResultSpec spec;
    spec.dir = project;
    spec.scenario = s;
    spec.nchem = 3;
    spec.nyears = opt.years;
    spec.compounds = {"Gammafos", "Gamma-OH", "Gamma diacid"};
    spec.seed = opt.seed;
    demo::WriteResults(spec);
  }
  WriteText(at.vask / "CURDIR.INI",
            {common::BlankPadded("C:\\BLENKPROJECTS\\Alpha\\vask\\maize", 120), "VASK Tools 1.0 demo"});
}

int Run(int argc, char** argv) {
  Options opt;
  if (!ParseOptions(argc, argv, opt)) return Usage();
  Layout at;
  at.c = opt.dir / "C";
  at.vask = at.c / "BLENK" / "VASK";
  at.druv = at.vask / "DRUV";
  WriteSettings(at);
  WriteTables(at, opt.seed);
  WriteProjects(at);
  if (const common::Status installed = InstallPrograms(opt, at); !installed.ok()) {
    std::fprintf(stderr, "mkdemo: %s\n", installed.message().c_str());
    return 1;
  }
  if (opt.with_results) WriteCurrentProjectResults(opt, at);
  std::printf("demo installation written to %s\n", opt.dir.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return common::CatchFatalEnd([&] { return Run(argc, argv); });
}
