// MASTER.WQX, the project parameter file of a project directory: the crop,
// the selected scenarios, the chemical properties of up to three compounds,
// the application schedule of twenty years per scenario and the selected
// years, as labelled text lines. The input generator reads it; the grapher
// reads only the scenario flags.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "shell/chemical.h"

namespace common {
class UnitTable;
}

namespace shell {

inline constexpr int kMasterUnit = 50;
inline constexpr int kMasterApplications = 500;  // values a per-application line holds
inline constexpr int kDegradationLocations = 9;
inline constexpr int kDegradationFactors = 7;

/// Everything a MASTER.WQX file carries. Scenario Rs is index s-1,
/// application c is index c-1, compound c is index c-1.
struct MasterData {
  // Record 1: when the file was made.
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  /// Record 2: the project title (two title fields of 56 and 24 characters
  /// that the shell never fills: zero bytes).
  std::string title = std::string(80, '\0');
  /// Record 3: a further title field the shell never fills (6 zero bytes),
  /// followed by the 21-character crop name.
  std::string title_tail = std::string(6, '\0');
  std::string crop_name = std::string(21, ' ');

  int32_t crop_number = 0;
  std::array<int32_t, 4> scenario_flags{};
  std::array<std::string, 4> scenario_names{std::string(5, ' '), std::string(5, ' '),
                                            std::string(5, ' '), std::string(5, ' ')};
  int32_t relationship = 0;
  int32_t relationship_word = 1;  // the second value of "RELATIONSHIP   :"
  int32_t nchem = 1;
  /// The compound properties, switches s1 to s7, application type and
  /// aging values, as the chemical record gives them.
  ChemicalRecord chemical;

  int32_t n = 0;            // applications per year
  int32_t method_code = 0;  // application method 1 to 5

  /// Application days and two-digit years of every application per scenario.
  std::array<std::array<int32_t, kMasterApplications>, 4> julian_day{};
  std::array<std::array<int32_t, kMasterApplications>, 4> app_year{};
  std::array<int32_t, kMasterApplications> cam{};
  std::array<float, kMasterApplications> depth{};
  std::array<float, kMasterApplications> rate{};
  std::array<float, kMasterApplications> drift{};
  std::array<float, kMasterApplications> efficiency{};

  /// "Sel. Year Rs :": the selected calendar year, the season class and the
  /// word after it.
  std::array<int32_t, 4> selected_year{};
  std::array<int32_t, 4> season_class{};
  std::array<int32_t, 4> season_word{};

  /// Seven degradation factors per compound and climate location (written
  /// only when switch s4 is 1).
  std::array<std::array<std::array<float, kDegradationFactors>, kDegradationLocations>, 3>
      degradation{};

  int32_t Switch(int k) const { return chemical.Switch(k); }
  int32_t ValueCount() const { return n * 20; }
};

/// Which writer's layout: the import's file, or the general writer's, which
/// has three-decimal rates and no scenario names or second crop value.
enum class MasterLayout { kImport, kGeneral };

/// Debug lines and pauses of the general writer ("kd", "APPCODM"). Without a
/// pause of its own the writer pauses through the record layer.
struct MasterHooks {
  std::function<void(std::string_view label, double value, std::string_view format)> debug_real;
  std::function<void(std::string_view label, int32_t value)> debug_integer;
  std::function<void(std::string_view message)> pause;
};

/// "<project directory without trailing blanks>\MASTER.WQX".
std::string MasterPath(std::string_view project_dir);

/// nchem of a compound relationship: 1 gives 1, 2 gives 2, 3 and 4 give 3.
int32_t CompoundCount(int32_t relationship);

/// Writes `data` into `path` (open-or-create, cut after the last record).
/// The degradation-factor block is written when s4 is 1, the aging block
/// when s6 is 1.
void WriteMaster(common::UnitTable& units, std::string_view path, const MasterData& data,
                 MasterLayout layout, const MasterHooks& hooks = {});

/// The input generator's per-application records that a read converts the
/// schedule into (i2chem, r2chem) and the molecular-weight ratios (r0soil).
struct DruvApplications {
  /// Ten words per application; the first four hold the days of R1 to R4,
  /// words 5 to 8 the second day array with application type 5.
  std::array<std::array<int32_t, 10>, kMasterApplications> days{};
  /// Three slots per application; the first holds the value.
  std::array<std::array<float, 3>, kMasterApplications> cam{}, depth{}, rate{};
  /// Drift and efficiency as fractions.
  std::array<std::array<float, 3>, kMasterApplications> drift{}, efficiency{};
  /// Metabolite 1 / parent, metabolite 2 / parent, metabolite 2 / metabolite 1.
  float ratio_m1_parent = 0, ratio_m2_parent = 0, ratio_m2_m1 = 0;
};

/// mastwr: writes the general layout from the values as they stand into
/// "<first 100 characters of base_dir>\MASTER.WQX".
void mastwr(common::UnitTable& units, std::string_view base_dir, const MasterData& data,
            const MasterHooks& hooks);

/// mastrd: reads "<first 100 characters of base_dir>\MASTER.WQX" into
/// `data` and converts its schedule into `druv`. `second_days` is the
/// further day array copied with application type 5.
void mastrd(common::UnitTable& units, std::string_view base_dir, MasterData& data,
            DruvApplications& druv,
            const std::array<int32_t, kMasterApplications>& second_days = {});

}  // namespace shell
