// The scenario manager's register as the shell keeps it.
#pragma once

#include <string>
#include <vector>

namespace shell {

/// Most rows of the register (grid rows and lists).
inline constexpr int kMaxScenarios = 200;

/// One row of SCENMAN.DAT.
struct ScenarioRow {
  std::string chemical = std::string(20, ' ');
  std::string location = std::string(80, ' ');
  std::string type = std::string(20, ' ');
  std::string annotation = std::string(150, ' ');
  std::string created = std::string(20, ' ');
};

/// The register lists, and the directory a recall adopts (char0).
struct ScenarioRegister {
  std::vector<ScenarioRow> rows;                        // rows 1..count as loaded
  std::string recalled_dir = std::string(100, ' ');     // location of the selected row
  int selected_row = 1;                                 // field 1020
};

}  // namespace shell
