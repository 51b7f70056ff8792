// The records of the files BLENK writes for VASK: the shell reads them, the
// demo maker writes them.
#pragma once

#include "common/record_layouts.h"

namespace common {

/// VASK.PRJ, the list of BLENK projects, a record each.
struct VaskPrjLayouts {
  const RecordFormat project = RecordFormat::Parse("(A20,A80,A17)");  // name, location, created
};

/// VASK.VSK, the project import file of a crop folder. A labelled record's
/// label is passed over by the import and written by the demo maker.
struct VskLayouts {
  /// The title line, the "Applications" line and each window's heading:
  /// written as they stand, passed over by the import.
  const RecordFormat heading = RecordFormat::Parse("(A)");
  const LabelledFormat project_name{"(A12,A20)"};
  const LabelledFormat lookup_name{"(A14,A20)"};  // the parent compound
  const LabelledFormat relationship{"(A13,I1)"};  // of the compounds, 1 to 4
  const LabelledFormat crop{"(A9,A30)"};          // its display name
  /// One line for each of R1 to R4; five blanks: the scenario is not selected.
  const LabelledFormat scenario_name{"(A3,A5)"};
  const LabelledFormat method{"(A10,A14)"};  // of application
  const LabelledFormat count{"(A12,I3)"};    // applications per year
  /// Rate, application code, depth and two values the import does not use.
  const RecordFormat application = RecordFormat::Parse("(2X,F7.4,2X,I1,4X,F5.2,2X,F4.1,4X,F4.1)");
  // The application window of each selected scenario, after its heading.
  const LabelledFormat first_day{"(A14,I3)"};
  const LabelledFormat last_day{"(A13,I3)"};
  const LabelledFormat interval{"(A16,I3)"};  // the least between applications
};

}  // namespace common
