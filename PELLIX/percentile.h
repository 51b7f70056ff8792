// The percentile file CNC-80.ANN of the project directory.
#pragma once

#include "PELLIX/grapher_state.h"

namespace pellix {

/// Most percentile records kept; later records of the file are not read.
constexpr int kMaxPercentileRecords = 9;

/// Reads CNC-80.ANN of the project directory into nrec80, per80, val80 and
/// code80. Fewer records than stated stop the reading quietly and leave the
/// later entries as an earlier load left them.
void ReadPercentileFile(GrapherState& st);

}  // namespace pellix
