// The scenario loader: the scenario file, its annual result files, the twenty
// period rows, their labels, the summary tables and the daily records.
#pragma once

#include <string>
#include <string_view>

#include "PELLIX/grapher_state.h"
#include "common/status.h"

namespace pellix {

/// Loads the scenario file named by scnpath with all its result files into
/// the period, percentile and day records, and writes the summary tables.
/// A missing or short file ends the program through the record layer. A
/// scenario with a compound count outside 1..3 or a year count other than
/// 20, 40, 60 is refused before anything is changed: not ok, a refusal with
/// the message for the user.
common::Status readin(GrapherState& st);

/// Averaging period for a year count: 1, 2, 3 for 20, 40, 60; else 0.
int PeriodForYears(int nyears);

/// A number as two right-justified characters ("**" when it does not fit).
std::string TwoDigits(int value);

/// Centres a text within its own length: the text without its outer blanks,
/// of length L, gets (size - L) / 2 blanks on its left, the rest on its right.
std::string CentreText(std::string_view text);

/// Sets perlabel, yearlabel and peryear for the loaded nchem, nyears and
/// the given averaging period.
void SetPeriodLabels(GrapherState& st, int iperiod);

/// Reduces the loader's annual values to the twenty period rows of cncval,
/// msbval and hydval for compounds 1..nchem.
void ComputePeriods(GrapherState& st, int iperiod);

}  // namespace pellix
