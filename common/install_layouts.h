// The records of the installation's own settings files, which the shell and
// the grapher (and the stand-ins of the outside programs) read and write.
#pragma once

#include "common/record_layouts.h"

namespace common {

/// NOXT.INI: the installation drive, then the grapher's second drive.
struct NoxtIniLayouts {
  const RecordFormat drive = RecordFormat::Parse("(A2)");  // "C:"
};

/// STARTDIR.INI: the project directory the shell starts with.
struct StartdirLayouts {
  const RecordFormat directory = RecordFormat::Parse("(A120)");  // or "Unset"
};

/// versionnum.dat: the version text, the shell's caption.
struct VersionnumLayouts {
  const RecordFormat version = RecordFormat::Parse("(A35)");
};

/// CURDIR.INI: the current project directory, "Unset" when there is none,
/// then the version text.
struct CurdirLayouts {
  const RecordFormat directory = RecordFormat::Parse("(A120)");  // alone
  const RecordFormat directory_and_version = RecordFormat::Parse("(A120/A35)");
  /// As the import writes it: the first 100 characters of the directory.
  const RecordFormat imported = RecordFormat::Parse("(A100,/,A35)");
  /// The grapher reads the version record into its 56-character text.
  const RecordFormat version_read = RecordFormat::Parse("(A56)");
};

}  // namespace common
