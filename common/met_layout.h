// The records of a weather (met) file: the shell reads its daily
// precipitation, the demo maker writes the files.
#pragma once

#include "common/record_layouts.h"

namespace common {

/// A met file: an optional header of 29 records whose first starts with
/// "*", then one record per day: month, day, two-digit year and five values.
struct MetLayouts {
  const RecordFormat first = RecordFormat::Parse("(A1)");      // "*": a header follows
  const RecordFormat header = RecordFormat::Parse("(27(/))");  // passes over records 2 to 29
  const RecordFormat day = RecordFormat::Parse("(1X,3I2,5F10.0)");
  // As the demo maker writes them: a text per header record, and the day's
  // values with three decimals, which read back by their explicit point.
  const RecordFormat header_text = RecordFormat::Parse("(A)");
  const RecordFormat header_numbered = RecordFormat::Parse("(A,I2)");  // a text and the record's number
  const RecordFormat day_written = RecordFormat::Parse("(1X,3I2,5F10.3)");
};

}  // namespace common
