// A model result set for the grapher's fuzz targets: written once per process
// by the demo's result writer (three compounds, twenty years, scenario R1),
// kept in memory and laid into C:\PROJ before each input, with one file
// replaced by the input.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "PELLIX/grapher_state.h"
#include "PELLIX/resources.h"
#include "common/record_file.h"
#include "kit/resources.h"
#include "common/blank_padded.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/test_support.h"
#include "tools/demo_results.h"

namespace vask_fuzz {

/// A grapher state on the fuzz kit with a fresh unit table of the drives;
/// used like a pointer to the state.
class GrapherRun {
 public:
  GrapherRun()
      : units_(std::make_unique<common::UnitTable>(Drives::Get().Environment())),
        state_(std::make_unique<pellix::GrapherState>(HeadlessKit(Resources()), *units_)) {}

  pellix::GrapherState& operator*() const { return *state_; }
  pellix::GrapherState* operator->() const { return state_.get(); }

 private:
  static const kit::Resources& Resources() {
    static const kit::Resources* resources = new kit::Resources(pellix::PellixResources());
    return *resources;
  }

  std::unique_ptr<common::UnitTable> units_;
  std::unique_ptr<pellix::GrapherState> state_;
};

class ResultSet {
 public:
  static const ResultSet& Get() {
    static const ResultSet* set = new ResultSet;
    return *set;
  }

  /// Writes every file into C:\PROJ, `replaced` (a file name) holding `content`.
  void Lay(std::string_view replaced, std::string_view content) const {
    const Drives& drives = Drives::Get();
    for (const auto& [name, text] : files_) {
      drives.Write("C:\\PROJ\\" + name, name == replaced ? content : std::string_view(text));
    }
    drives.Remove("C:\\PROJ\\R1C1.TAB");
    drives.Remove("C:\\PROJ\\R1C2.TAB");
    drives.Remove("C:\\PROJ\\R1C3.TAB");
  }

  /// A grapher state on C:\PROJ whose next load is the scenario file.
  static GrapherRun State() {
    GrapherRun st;
    common::AssignBlankPadded(st->projdir, "C:\\PROJ");
    st->scnpath = "C:\\PROJ\\" + ScenarioName();
    st->version = common::BlankPadded("K5M fuzz version", 56);
    return st;
  }

  static std::string ScenarioName() { return "R1VASK.SCN"; }
  static std::string ConcName() { return demo::ResultFileNames(1, 3)[0]; }
  static std::string MassName() { return demo::ResultFileNames(1, 3)[3]; }
  static std::string HydroName() { return demo::ResultFileNames(1, 3)[6]; }
  static std::string PercentileName() { return "CNC-80.ANN"; }
  static std::string DailyName() { return demo::DailySeriesName(1); }

 private:
  ResultSet() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(Drives::Get().root()) / "template";
    fs::create_directories(dir);
    demo::ResultSpec spec;
    spec.dir = dir;
    spec.nchem = 3;
    spec.nyears = 20;
    demo::WriteResults(spec);
    for (const auto& entry : fs::directory_iterator(dir))
      files_[entry.path().filename().string()] = vask_test::ReadFile(entry.path());
    // The loader reads the daily series only up to a year after the start
    // month: two years of days are enough and keep each input quick.
    std::string& daily = files_[DailyName()];
    size_t at = 0;
    for (int line = 0; line < 3 + 2 * 366 && at != std::string::npos; ++line) {
      at = daily.find('\n', at);
      if (at != std::string::npos) ++at;
    }
    if (at != std::string::npos) daily.resize(at);
  }

  std::map<std::string, std::string> files_;
};

}  // namespace vask_fuzz
