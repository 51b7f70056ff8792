// Import of one crop of a BLENK project: the crop folder (or its step4
// sub-folder) becomes the project directory, VASK.VSK is read, the chemical
// is looked up, the application dates are chosen, and CURDIR.INI and
// MASTER.WQX are written; then the input generator is started.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/status.h"
#include "shell/master_wqx.h"

namespace shell {

struct ShellState;

inline constexpr int kVskUnit = 20;
inline constexpr int kMaxVskApplications = 9;  // more do not fit the count of MASTER.WQX
/// Largest rate and depth of an application line that can be imported: what
/// the F7.4 and F5.2 fields hold written without an exponent.
inline constexpr float kMaxVskRate = 999.9999f;
inline constexpr float kMaxVskDepth = 999.99f;
/// Largest first possible application day: the last day of a leap year.
inline constexpr int32_t kLastVskDay = 366;
/// The imported directory: what CURDIR.INI and the shell keep of the project directory.
inline constexpr size_t kImportedDirLength = 100;

/// The calculation steps of dialog 108's radio group: Step 3 (the default)
/// in the crop folder, Step 4 in its new step4 sub-folder.
inline constexpr int kStep3Calculation = 1;
inline constexpr int kStep4Calculation = 2;

/// The five application method texts and their codes 1 to 5.
inline constexpr std::array<std::string_view, 5> kMethodTexts = {
    "aerial appl.", "air blast", "granular appl.", "ground spray", "soil incorp."};

/// The project import file VASK.VSK of a crop folder, as read.
struct VskFile {
  std::string project_name = std::string(20, ' ');
  std::string lookup_name = std::string(20, ' ');
  int32_t relationship = 0;
  std::string crop = std::string(30, ' ');
  std::array<std::string, 4> scenario_names{std::string(5, ' '), std::string(5, ' '),
                                            std::string(5, ' '), std::string(5, ' ')};
  std::string method = std::string(14, ' ');
  int32_t n = 0;
  std::array<float, kMaxVskApplications> rate{};
  std::array<int32_t, kMaxVskApplications> cam{};
  std::array<float, kMaxVskApplications> depth{};
  /// F, Lst and MI of each scenario; only selected scenarios are present.
  std::array<std::array<int32_t, 3>, 4> windows{};
};

/// Reads VASK.VSK at `path` into `vsk`. Not ok, with the message for the
/// user, when the file is missing, shorter than its records or unreadable (a
/// failure) or holds a count of applications outside 1 to 9 (a refusal); the
/// file is closed in every case.
common::Status ReadVsk(common::UnitTable& units, std::string_view path, VskFile& vsk);

/// The title of the message box that tells why the import did not go on:
/// "Warning" for a refusal, "Error" for a failure (an import file that
/// cannot be read).
std::string_view MessageTitle(const common::Status& status);

/// Code 1 to 5 of a method text (exact, letter case and blanks count, as 14
/// characters); 0 when none matches.
int32_t MethodCode(std::string_view method);

/// What an import sets besides the chemical record and the timing records
/// (int1, i1prop, i2prop, r1prop, i1chem, char0).
struct ImportValues {
  int32_t relationship = 0;       // compound relationship of VASK.VSK
  int32_t relationship_word = 1;  // second value of "RELATIONSHIP   :"
  std::array<std::string, 4> scenario_names{std::string(5, ' '), std::string(5, ' '),
                                            std::string(5, ' '), std::string(5, ' ')};
  /// The application schedule of twenty years.
  std::array<float, kMasterApplications> rate{};
  std::array<int32_t, kMasterApplications> cam{};
  std::array<float, kMasterApplications> depth{};
  std::array<float, kMasterApplications> drift{};
  std::array<float, kMasterApplications> efficiency{};
  /// char0: the base directory (location + "\vask\") and the first 100
  /// characters of the imported project directory.
  std::string base_dir = std::string(255, ' ');
  std::string imported_dir = std::string(100, ' ');
};

/// rdvsk: imports crop folder `crop_index` of the current project with the
/// Step 3 or Step 4 calculation (`step`): JOV.TXT, field 1014, CURDIR.INI
/// and MASTER.WQX (any other step runs no timing rules, so no JOV.TXT, and
/// leaves field 1014). Returns false, after telling the user why, when the
/// project cannot be imported; no file is written and no record changed then.
bool rdvsk(ShellState& state, int crop_index, int step);

/// Assembles MASTER.WQX's values from what the import left in the state.
MasterData ImportMasterData(const ShellState& state);

/// OK (push button 1) of dialog 108: imports the picked crop and starts
/// the input generator, or reports that no crop is available.
void OnImportOk(ShellState& state);

}  // namespace shell
