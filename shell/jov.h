// The timing report JOV.TXT: the inputs and rule parameters of the timing
// rules per scenario and the application dates of each scenario's selected
// year, for the user to read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/intmet.h"

namespace common {
class UnitTable;
}

namespace shell {

inline constexpr int kJovUnit = 60;

/// Date text of Julian day `jd` in the two-digit year `ay` (counted from
/// 1900), like "05-Apr-1976"; eleven blanks when no month of that year holds
/// the day.
std::string JovDate(int32_t jd, int32_t ay);

/// The records of JOV.TXT, each without its line end. For R4, every date in a
/// leap year also gives the debug line "YEARI" with the year.
std::vector<std::string> JovRecords(const TimingRecords& records, const DebugSink& debug);

/// Writes JOV.TXT into the project directory (trailing blanks removed), unit
/// 60, replacing what the file held.
void WriteJovTxt(common::UnitTable& units, std::string_view project_dir,
                 const TimingRecords& records, const DebugSink& debug);

}  // namespace shell
