// Program-wide records of the project shell.
#pragma once

#include "shell/import_records.h"

namespace shell {

/// Everything the shell keeps for the life of the process.
struct ShellState {
  ImportRecords import_records;  // project lists, chemical record, input-generator tables
};

}  // namespace shell
