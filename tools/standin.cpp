// Stand-in for the outside programs of a demo installation. mkdemo installs
// this one executable under the names the programs start:
//
//   DRUV.exe            writes one execution supervisor file per selected
//                       scenario into the project directory of CURDIR.INI;
//   ZALP.exe            records how it was started, nothing more;
//   HUNEX.exe           writes synthetic model results for the selected
//                       scenarios into the project directory of CURDIR.INI;
//   WRITE.EXE           shows the summary table file it is given in a text
//                       window (fixed pitch, no wrapping) when there is a
//                       display, else on standard output.
//
// Every start is appended to standin.log beside the executable: the name, the
// arguments and the working directory, one line each start. HUNEX and WRITE
// add a line when they are done ("hunex finished: ...", "write finished:
// ..."), so that a watcher knows when the results are complete or whether the
// file could be shown.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/blank_padded.h"
#include "common/install_layouts.h"
#include "common/master_wqx_layout.h"
#include "common/record_file.h"
#include "common/record_format.h"
#include "common/status.h"
#include "kit/kit.h"
#include "kit/paths.h"
#include "kit/qt/qt_kit.h"
#include "tools/demo_results.h"

namespace fs = std::filesystem;

namespace {

fs::path SelfPath() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  buf[n] = '\0';
  return buf;
}

std::string ProgramName(const char* argv0) {
  std::string name = argv0;
  const size_t cut = name.find_last_of("/\\");
  if (cut != std::string::npos) name.erase(0, cut + 1);
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0) name.resize(name.size() - 4);
  return name;
}

void Record(const fs::path& self, const std::string& name, int argc, char** argv) {
  std::ofstream log(self.parent_path() / "standin.log", std::ios::app);
  log << name;
  for (int i = 1; i < argc; ++i) log << " [" << argv[i] << "]";
  log << " cwd=" << fs::current_path().string() << "\n";
}

// The drives folder: VASK_DRIVES, or else the nearest folder above the
// executable that holds C/BLENK/VASK (the stand-ins live at several depths:
// C/BLENK/VASK/progs/HUNEX.exe, C/TORVEN/K5M/WRITE.EXE).
fs::path DrivesFolder(const fs::path& self) {
  if (const char* env = std::getenv("VASK_DRIVES"); env && *env) return env;
  std::error_code ec;
  for (fs::path p = self.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
    if (fs::is_directory(p / "C" / "BLENK" / "VASK", ec)) return p;
  return self.parent_path().parent_path().parent_path().parent_path().parent_path();
}

void Finished(const fs::path& self, const std::string& name, const std::string& what) {
  std::ofstream log(self.parent_path() / "standin.log", std::ios::app);
  log << name << " finished: " << what << "\n";
}

// What the stand-ins take from the current project: its folder (CURDIR.INI)
// and, from its parameter file, the crop, scenario flags and compounds.
struct Project {
  fs::path dir;
  std::string crop;
  std::array<int32_t, 4> flags{};
  int32_t nchem = 1;
  std::array<std::string, 3> names;
};

/// Reads the current project. A failure says why there is none to read.
common::Status ReadProject(const fs::path& self, Project& project) {
  const fs::path vask = DrivesFolder(self) / "C" / "BLENK" / "VASK";
  common::UnitTable units;
  std::string folder(120, ' ');
  if (units.Open(21, (vask / "CURDIR.INI").string(), common::OpenMode::kMustExist,
                 common::Branch::kError) != common::IoStatus::kOk)
    return common::Status::Failed("CURDIR.INI not found");
  const bool read = units.Read(21, common::LayoutsOf<common::CurdirLayouts>().directory,
                               common::InList() >> folder, common::Branch::kEndError) == common::IoStatus::kOk;
  units.Close(21);
  if (!read || common::CompareBlankPadded(folder, "Unset") == 0 || common::Trimmed(folder).empty())
    return common::Status::Refused("no project directory in CURDIR.INI");
  project.dir = kit::MapWindowsPath(common::Trimmed(folder), DrivesFolder(self).string(),
                                    fs::current_path().string());
  std::string crop(21, ' ');
  std::array<std::string, 3> names{std::string(20, ' '), std::string(20, ' '), std::string(20, ' ')};
  if (units.Open(50, (project.dir / "MASTER.WQX").string(), common::OpenMode::kMustExist,
                 common::Branch::kError) != common::IoStatus::kOk)
    return common::Status::Failed(project.dir.string() + " has no MASTER.WQX");
  const common::MasterWqxLayouts& layout = common::LayoutsOf<common::MasterWqxLayouts>();
  const auto next = [&](const common::RecordFormat& format, const common::InList& in) {
    return units.Read(50, format, in, common::Branch::kEndError) == common::IoStatus::kOk;
  };
  bool ok = next(layout.stand_in_crop, common::InList() >> crop);
  common::InList in_flags;
  in_flags.Section(project.flags.data(), 4);
  ok = ok && next(layout.stand_in_scenario_flags, in_flags);
  ok = ok && next(layout.stand_in_compound_count, common::InList() >> project.nchem);
  project.nchem = std::max(1, std::min(3, project.nchem));
  common::InList in_names;
  for (int c = 0; c < project.nchem; ++c) in_names >> names[c];
  ok = ok && next(layout.stand_in_compound_names, in_names);
  units.Close(50);
  if (!ok) return common::Status::Failed("MASTER.WQX is incomplete");
  project.crop = std::string(common::Trimmed(crop));
  for (int c = 0; c < 3; ++c) project.names[c] = std::string(common::Trimmed(names[c]));
  return common::Status::Ok();
}

int Hunex(const fs::path& self) {
  int years = 20;
  uint32_t seed = 1;
  if (std::ifstream cfg(self.parent_path() / "hunex.cfg"); cfg) cfg >> years >> seed;
  Project project;
  if (const common::Status read = ReadProject(self, project); !read.ok()) {
    std::fprintf(stderr, "HUNEX: %s\n", read.message().c_str());
    return 1;
  }
  for (int s = 1; s <= 4; ++s) {
    if (project.flags[s - 1] != 1) continue;
    demo::ResultSpec spec;
    spec.dir = project.dir;
    spec.scenario = s;
    spec.nchem = project.nchem;
    spec.nyears = years;
    spec.crop_label = project.crop;
    spec.compounds = project.names;
    spec.seed = seed;
    demo::WriteResults(spec);
  }
  std::printf("HUNEX: results written to %s\n", project.dir.c_str());
  return 0;
}

// DRUV: with a project (CURDIR.INI and its MASTER.WQX), one execution
// supervisor file per selected scenario, R1VASK.RUN to R4VASK.RUN, the files
// whose presence lets the shell start the simulation from its options dialog.
int Druv(const fs::path& self, int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  Project project;
  if (const common::Status read = ReadProject(self, project); !read.ok()) {
    std::printf("DRUV %s: %s; nothing written\n", mode.c_str(), read.message().c_str());
    Finished(self, "druv", "no supervisor files (" + read.message() + ")");
    return 0;
  }
  int written = 0;
  for (int s = 1; s <= 4; ++s) {
    if (project.flags[s - 1] != 1) continue;
    const std::string name = "R" + std::to_string(s) + "VASK.RUN";
    demo::WriteRecords(project.dir / name,
                       {"execution supervisor file of the demo", "scenario R" + std::to_string(s),
                        "crop " + project.crop, "compounds " + std::to_string(project.nchem),
                        "mode " + mode});
    ++written;
  }
  std::printf("DRUV %s: %d execution supervisor file(s) in %s\n", mode.c_str(), written,
              project.dir.c_str());
  Finished(self, "druv", std::to_string(written) + " supervisor file(s)");
  return 0;
}

int Write(const fs::path& self, int argc, char** argv) {
  if (argc < 2) return 1;
  // The grapher passes the path unquoted: a path with blanks arrives as
  // several words, which together are the one path.
  std::string file = argv[1];
  for (int i = 2; i < argc; ++i) {
    file += ' ';
    file += argv[i];
  }
  const std::string given = file;
  if (!fs::exists(file))
    file = kit::MapWindowsPath(file, DrivesFolder(self).string(), fs::current_path().string());
  const char* display = std::getenv("DISPLAY");
  if (display && *display && std::getenv("VASK_STANDIN_NO_VIEWER") == nullptr) {
    // Shown as a text viewer shows a table: fixed pitch, the record ends as
    // line ends, titled with the name the grapher gave.
    std::ifstream in(file, std::ios::binary);
    if (!in) return 1;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string title = common::IsDriveText(given.substr(0, 2))
                                  ? given
                                  : kit::DriveFormOf(fs::absolute(file).string(), DrivesFolder(self).string());
    if (kit::ShowTextWindow(title, bytes.str())) return 0;
  }
  std::ifstream in(file, std::ios::binary);
  std::cout << in.rdbuf();
  return in ? 0 : 1;
}

int Run(int argc, char** argv) {
  const fs::path self = SelfPath();
  const std::string name = ProgramName(argc > 0 ? argv[0] : "standin");
  Record(self, name, argc, argv);
  if (name == "hunex") {
    const int status = Hunex(self);
    Finished(self, name, status == 0 ? "results written" : "no results");
    return status;
  }
  if (name == "druv") return Druv(self, argc, argv);
  if (name == "write") {
    const int status = Write(self, argc, argv);
    Finished(self, name, status == 0 ? "file shown" : "no file shown");
    return status;
  }
  std::printf("%s started", name.c_str());
  for (int i = 1; i < argc; ++i) std::printf(" %s", argv[i]);
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return common::CatchFatalEnd([&] { return Run(argc, argv); });
}
