// The records of the input generator's tables in the DRUV folder: the shell
// reads them, the demo maker writes them. Where the demo maker's record
// differs from the one the shell reads, both stand side by side.
#pragma once

#include <string>
#include <string_view>

#include "common/record_layouts.h"

namespace common {

/// PLCROP.DAT, a direct-access table of crops. Date 1 of each scenario
/// block, the emergence date, reads as text (as the demo maker writes it) or
/// as day and month (for the timing rules).
struct PlcropLayouts {
  const RecordFormat crop = RecordFormat::Parse(Crop("1X,A4"));  // date 1 as text
  const RecordFormat crop_emergence_integers = RecordFormat::Parse(Crop("1X,I2,I2"));  // day, month

 private:
  static std::string Crop(std::string_view first_date) {
    return "(A21,F5.2,F5.2,F3.0,F4.0,3F5.1,4(1X,A2,I2,F4.0,3I3," + std::string(first_date) +
           ",7(1X,A4),1X,A11),1X,A2)";
  }
};

/// SCEN.DAT, a direct-access table of scenarios.
struct ScenLayouts {
  const RecordFormat scenario = RecordFormat::Parse("(" + std::string(kScenarioItems) + ")");  // whole
  /// The six selected years alone.
  const RecordFormat years = RecordFormat::Parse("(21X,6I5)");
  /// The demo maker's record: five blank columns more.
  const RecordFormat scenario_written = RecordFormat::Parse("(" + std::string(kScenarioItems) + ",A5)");

 private:
  static constexpr std::string_view kScenarioItems =
      "A12,F4.1,F5.1,6I5,4F5.2,I2,F5.2,F5.1,F5.2,F6.1,I2,I3,A12";
};

/// LAY-ALL.DAT, a direct-access table of soil layers; a scenario names its
/// first layer and their count.
struct LayAllLayouts {
  const RecordFormat layer = RecordFormat::Parse("(A12,I3,F6.1,2F6.1,2F5.2,5F6.3,F4.1,F5.2)");  // a layer
};

/// CHMNUM.DAT: the number of chemicals in CHMDAT.DAT.
struct ChmnumLayouts {
  const RecordFormat count = RecordFormat::Parse("(I3)");  // the one record
};

/// CHMDAT.DAT, a direct-access table of chemicals.
struct ChmdatLayouts {
  /// The lookup name and the parent compound's name alone.
  const RecordFormat names = RecordFormat::Parse("(A20,A20)");
  const RecordFormat chemical = RecordFormat::Parse(Chemical("E10.0"));
  /// The demo maker writes the partition coefficient of metabolite 1 in
  /// E10.4 form; it reads back through E10.0 by its explicit point.
  const RecordFormat chemical_written = RecordFormat::Parse(Chemical("E10.4"));

 private:
  // The parent compound, metabolite 1, metabolite 2, then the common values.
  static std::string Chemical(std::string_view metabolite1_kd) {
    return "(A20,A20,9(I1),I3,I2,E10.4,9(F7.2),"
           "A20,3(I1),I3,I2," + std::string(metabolite1_kd) + ",13(F7.2),"
           "A20,3(I1),I3,I2,E10.4,17(F7.2),"
           "I1,6(F7.3),3(E10.4),6(F7.3),3(E10.4),4I1,15I5,15F5.2,6F8.3)";
  }
};

}  // namespace common
