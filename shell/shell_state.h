// Program-wide records of the project shell.
#pragma once

#include <string>

#include "common/record_file.h"
#include "kit/kit.h"
#include "shell/import.h"
#include "shell/import_records.h"
#include "shell/intmet.h"
#include "shell/scenario_records.h"

namespace shell {

/// The text that marks "no project directory chosen".
inline constexpr std::string_view kUnset = "Unset";

/// Widths of the texts the shell keeps.
inline constexpr size_t kProjectDirLength = 255;
inline constexpr size_t kVersionLength = 35;

/// cdrv: the installation drive, the current project directory and the copy
/// of the version text that the import publishes.
struct Cdrv {
  std::string drive = std::string(2, ' ');                         // "C:"
  std::string project_dir = std::string(kProjectDirLength, ' ');   // or "Unset"
  std::string version = std::string(kVersionLength, ' ');          // version-text copy
};

/// int01: the project picked in dialog 108.
struct Int01 {
  int project_index = 1;
};

/// What the event loop keeps between events.
struct LoopState {
  std::string previous_project_dir = std::string(kProjectDirLength, ' ');
  int viewer_window = 0;   // child window showing MASTER.WQX (0 none)
  bool finished = false;   // set by the shut-down; the loop then returns
};

/// Everything the shell keeps for the life of the process.
struct ShellState {
  ShellState(kit::Kit& kit_ref, common::UnitTable& units_ref) : kit(kit_ref), units(units_ref) {}

  kit::Kit& kit;
  common::UnitTable& units;
  Cdrv cdrv;
  std::string version = std::string(kVersionLength, ' ');  // caption of dialog 101
  Int01 int01;
  LoopState loop;
  ImportRecords import_records;  // project lists, chemical record, input-generator tables
  ImportValues imported;  // relationship, scenario names, schedule, imported directory
  TimingRecords timing;  // windows, rule parameters, application days and years, season classes
  ScenarioRegister scenman;      // the scenario manager's register lists
};

/// True when the project directory is "Unset" (exactly, blanks after it only).
bool IsUnset(std::string_view project_dir);

/// Puts a project directory into field 1014 of the current dialog (101),
/// without its trailing blanks so that the field shows its beginning.
void PutProjectDir(ShellState& state, std::string_view project_dir);

/// The installation folder path with `suffix` appended ("C:" + "\BLENK\VASK" + suffix).
std::string InstallPath(const ShellState& state, std::string_view suffix);

}  // namespace shell
