// The daily series file and the seasonal window: the days from the start
// month of the scenario to the same month a year later.
#pragma once

#include <string>

#include "PELLIX/grapher_state.h"

namespace pellix {

/// Path of the daily series file: the project directory, characters 2 to 7
/// of resfile(1) as they stand, ".ZTS".
std::string DailySeriesPath(const GrapherState& st);

/// Reads the days from the start month to the end of the same month a year
/// later, plus the day after, into dayrec and monday; sets ndays and the
/// seasonal window.
void ReadDailySeries(GrapherState& st);

/// Days of a month; February has 29 days in a year divisible by 4.
int DaysInMonth(int month, int year);

/// Sets winstart and winlen from startyear and startmonth, kept inside the
/// ndays stored day records.
void SetSeasonalWindow(GrapherState& st);

}  // namespace pellix
