// The summary table files: one plain-text file per compound with the twenty
// period rows of concentration, mass balance and hydrology.
#pragma once

#include <string>

#include "PELLIX/grapher_state.h"

namespace pellix {

/// Unit of the summary table file of compound c (1..3).
int SummaryTableUnit(int c);

/// Path of compound c's summary table file: the project directory, the first
/// four characters of resfile(c) as they stand, ".TAB". When an earlier
/// compound's table already takes that name (letter case ignored), compound
/// c writes to the four characters, "_", its index and ".TAB" instead.
std::string SummaryTablePath(const GrapherState& st, int c);

/// Opens (open-or-create) the table files of compounds 1..nchem.
void OpenSummaryTables(GrapherState& st);

/// Writes every record of the tables of compounds 1..nchem, side by side.
void WriteSummaryTables(GrapherState& st);

/// Closes the table files of compounds 1..nchem.
void CloseSummaryTables(GrapherState& st);

}  // namespace pellix
