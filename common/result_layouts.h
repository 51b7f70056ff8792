// The records of the simulation's result files in a project directory: the
// simulation writes them (its stand-in through tools/demo_results.h), the
// grapher reads them. A labelled record's label is written by the
// simulation and passed over by the grapher.
#pragma once

#include "common/record_layouts.h"

namespace common {

/// The scenario file RnVASK.SCN: what was simulated and the names of the
/// result files.
struct ScenarioFileLayouts {
  /// Compounds, start year, two values the grapher does not use, start month.
  const LabelledFormat head{"(A20,I2,1X,I4,1X,F4.2,1X,F4.2,I2)"};
  const LabelledFormat comment_count{"(A18,I2)"};
  const RecordFormat comment = RecordFormat::Parse("(A28)");
  const LabelledFormat years{"(A20,I2)"};
  /// A value and its description: scenario, crop, model, then a compound each.
  const LabelledFormat label{"(A20,A20,2X,A45)"};
  const RecordFormat file_name = RecordFormat::Parse("(A12)");
};

/// The annual files: a record a simulated year.
struct AnnualLayouts {
  const RecordFormat concentration = RecordFormat::Parse("(6E12.4)");  // .ACN
  const RecordFormat mass_balance = RecordFormat::Parse("(13E12.4)");  // .AMB
  const RecordFormat hydrology = RecordFormat::Parse("(4E12.4)");      // .AHY
};

/// CNC-80.ANN, the 80th percentile concentrations of a project directory.
struct PercentileLayouts {
  /// Two title records before the count, four more after it.
  const RecordFormat heading = RecordFormat::Parse("(A)");
  const LabelledFormat count{"(A14,I2)"};
  /// Three groups of 62 columns: code, period and three values each.
  const LabelledFormat row{"(3(A20,1X,A1,1X,I2,1X,3(E12.4)))"};
};

/// The daily series file (.ZTS): three title records, then one a day.
struct DailySeriesLayouts {
  const RecordFormat heading = RecordFormat::Parse("(A)");
  /// Year, month, day and up to eleven values.
  const LabelledFormat day{"(A10,I4,1X,I2,1X,I2,10X,11E14.4)"};
};

}  // namespace common
