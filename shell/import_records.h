// The records an import fills from BLENK's project list, the chemical
// database and the input generator's tables.
#pragma once

#include <cstdint>

#include "shell/chemical.h"
#include "shell/druv_tables.h"
#include "shell/project_select.h"

namespace shell {

/// Kept projects and crop folders, the chemical lookup and record, and the
/// input generator's tables, with the crop number they are read for.
struct ImportRecords {
  ProjectLists char1;        // kept projects and crop folders of dialog 108
  ChemicalLookup lookup;     // lookup name, count, found flag, record number
  ChemicalRecord chemical;   // the chemical record as getchm leaves it
  int32_t crop_number = 0;   // the crop whose PLCROP.DAT record is read (first word of int1)
  DruvTables tables;         // crop, scenario and soil-layer records
};

}  // namespace shell
