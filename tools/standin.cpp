// Stand-in for the outside programs of a demo installation. mkdemo installs
// this one executable under the names the programs start:
//
//   DRUV.exe, ZALP.exe  record how they were started, nothing more;
//   HUNEX.exe           writes synthetic model results for the selected
//                       scenarios into the project directory of CURDIR.INI;
//   WRITE.EXE           shows the summary table file it is given (the
//                       desktop's viewer when there is one, else standard output).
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
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "common/blank_padded.h"
#include "common/record_file.h"
#include "common/record_format.h"
#include "kit/paths.h"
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

int Hunex(const fs::path& self) {
  const fs::path vask = self.parent_path().parent_path();
  const std::string drives = DrivesFolder(self).string();
  int years = 20;
  uint32_t seed = 1;
  if (std::ifstream cfg(self.parent_path() / "hunex.cfg"); cfg) cfg >> years >> seed;

  common::UnitTable units;
  std::string project(120, ' ');
  if (units.Open(21, (vask / "CURDIR.INI").string(), common::OpenMode::kMustExist,
                 common::Branch::kError) != common::IoStatus::kOk) {
    std::fprintf(stderr, "HUNEX: CURDIR.INI not found\n");
    return 1;
  }
  units.Read(21, common::RecordFormat::Parse("(A120)"), common::InList() >> project,
             common::Branch::kEndError);
  units.Close(21);
  if (common::CompareBlankPadded(project, "Unset") == 0) {
    std::fprintf(stderr, "HUNEX: no project directory\n");
    return 1;
  }
  const fs::path dir =
      kit::MapWindowsPath(common::Trimmed(project), drives, fs::current_path().string());
  // The scenario flags and the compounds from the project parameter file.
  std::array<int32_t, 4> flags{};
  int32_t nchem = 1;
  std::array<std::string, 3> names{std::string(20, ' '), std::string(20, ' '), std::string(20, ' ')};
  std::string crop(21, ' ');
  if (units.Open(50, (dir / "MASTER.WQX").string(), common::OpenMode::kMustExist,
                 common::Branch::kError) != common::IoStatus::kOk) {
    std::fprintf(stderr, "HUNEX: %s has no MASTER.WQX\n", dir.c_str());
    return 1;
  }
  const auto read = [&](const char* format, const common::InList& in) {
    return units.Read(50, common::RecordFormat::Parse(format), in, common::Branch::kEndError) ==
           common::IoStatus::kOk;
  };
  bool ok = read("(2(/),62X,A21)", common::InList() >> crop);
  common::InList in_flags;
  in_flags.Section(flags.data(), 4);
  ok = ok && read("(/,/,17X,4I1)", in_flags);
  ok = ok && read("(/,17X,I1)", common::InList() >> nchem);
  nchem = std::max(1, std::min(3, nchem));
  common::InList in_names;
  for (int c = 0; c < nchem; ++c) in_names >> names[c];
  ok = ok && read("(17X,3A20)", in_names);
  units.Close(50);
  if (!ok) {
    std::fprintf(stderr, "HUNEX: MASTER.WQX is incomplete\n");
    return 1;
  }
  for (int s = 1; s <= 4; ++s) {
    if (flags[s - 1] != 1) continue;
    demo::ResultSpec spec;
    spec.dir = dir;
    spec.scenario = s;
    spec.nchem = nchem;
    spec.nyears = years;
    spec.crop_label = std::string(common::Trimmed(crop));
    for (int c = 0; c < 3; ++c) spec.compounds[c] = std::string(common::Trimmed(names[c]));
    spec.seed = seed;
    demo::WriteResults(spec);
  }
  std::printf("HUNEX: results written to %s\n", dir.c_str());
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
  if (!fs::exists(file))
    file = kit::MapWindowsPath(file, DrivesFolder(self).string(), fs::current_path().string());
  const char* display = std::getenv("DISPLAY");
  if (display && *display && std::getenv("VASK_STANDIN_NO_VIEWER") == nullptr) {
    for (const char* viewer : {"xdg-open", "xmessage"}) {
      const pid_t pid = fork();
      if (pid == 0) {
        if (std::string(viewer) == "xmessage")
          execlp(viewer, viewer, "-file", file.c_str(), static_cast<char*>(nullptr));
        else
          execlp(viewer, viewer, file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
      }
      int status = 0;
      if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return 0;
    }
  }
  std::ifstream in(file, std::ios::binary);
  std::cout << in.rdbuf();
  return in ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path self = SelfPath();
  const std::string name = ProgramName(argc > 0 ? argv[0] : "standin");
  Record(self, name, argc, argv);
  if (name == "hunex") {
    const int status = Hunex(self);
    Finished(self, name, status == 0 ? "results written" : "no results");
    return status;
  }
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
