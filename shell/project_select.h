// Project and crop selection before an import: the kept BLENK projects, the
// crop folders of the current project and dialog 108.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/resources.h"

namespace common {
class UnitTable;
}
namespace kit {
class Kit;
}

namespace shell {

struct ShellState;

/// Dialog 108 (its controls are in shell/resources.h).
inline constexpr int kProjectDialog = kImportDialog;

/// Most projects read from VASK.PRJ.
inline constexpr int kMaxProjects = 2500;
/// Folder-listing capacities: when the dialog is filled, and on a project change.
inline constexpr int kFirstListingCapacity = 30;
inline constexpr int kChangeListingCapacity = 25;

/// One project of VASK.PRJ whose location holds a VASK folder.
struct KeptProject {
  std::string name = std::string(20, ' ');      // A20
  std::string location = std::string(80, ' ');  // A80, a folder path
  std::string created = std::string(17, ' ');   // A17, shown unchanged
};

/// char1: the kept projects and the crop folders of the current project.
/// The lists keep entries beyond their counts from earlier calls; only the
/// first `project_count` and `crop_count` entries are current.
struct ProjectLists {
  /// Kept projects: entry k-1 is project k of the project list.
  std::vector<KeptProject> projects;
  int project_count = 0;
  /// Recognised crop folders (30 characters, lower case), in listing order:
  /// entry k-1 is what the import appends for entry k of the crop list.
  std::vector<std::string> crop_folders;
  int crop_count = 0;
};

/// ptprj: reads VASK.PRJ, keeps the projects that have a VASK folder, fills
/// dialog 108 and shows it semi-modeless; nothing is shown when none is kept.
void ptprj(ShellState& state);

/// ptcrp: refills the crop-folder list and list 1026 for the current project.
void ptcrp(ShellState& state);

/// Field-changed event of dialog 108: another entry picked in the project
/// list (field 1027) makes it the current project; other fields are ignored.
void ProjectListChanged(ShellState& state, int field);

/// ptprj on explicit parts of the state: the kit, the units, the
/// installation drive, the project index and the lists it fills.
void ptprj(kit::Kit& kit, common::UnitTable& units, std::string_view drive, int project_index,
           ProjectLists& lists);

/// Lists the folders of `<location>\VASK` (up to `capacity` entries, "." and
/// ".." first) and keeps the recognised crop folders, lower-cased.
void ListCropFolders(kit::Kit& kit, std::string_view location, int capacity,
                     ProjectLists& lists);

}  // namespace shell
