/*
 * Fills dialog 108 from VASK.PRJ and from the folder listings under each project's VASK folder,
 * and keeps the crop list in step with the picked project. ptprj reads the project records and
 * keeps those whose VASK folder lists anything. It then fills the crop list, the project list and
 * the fields of project 1, and shows the dialog. ptcrp and ProjectListChanged refill the crop list
 * for the index in state.int01. Both lists live in state.import_records.char1 and only grow, so
 * their counts, not their sizes, mark the current entries.
 */
#include "shell/project_select.h"

#include "common/blank_padded.h"
#include "common/blenk_layouts.h"
#include "common/record_file.h"
#include "common/record_format.h"
#include "common/record_items.h"
#include "kit/kit.h"
#include "shell/crop_names.h"
#include "shell/shell_state.h"

namespace shell {

namespace {

constexpr int kProjectListUnit = 20;
constexpr size_t kListingNameLength = 255;

/// Folders of <location>\VASK; `count` in = capacity, out = entries returned.
std::vector<std::string> ListVaskFolders(kit::Kit& kit, std::string_view location, int& count) {
  std::string folder(common::Trimmed(location));
  folder += "\\VASK";
  // Each slot starts as 255 blanks; count goes in as the capacity and comes back as the number of
  // entries returned, which callers use rather than names.size().
  std::vector<std::string> names(static_cast<size_t>(count), std::string(kListingNameLength, ' '));
  kit.iosdirentrytype("D");
  kit.IOsDirInfo(folder, "*.*", names, count);
  return names;
}

template <typename T>
void Store(std::vector<T>& list, int index, T value) {
  // Grows the list to index+1 when needed and never shrinks it: storing at index 3 in a list of 2
  // resizes it to 4, and a shorter later listing leaves older entries past the count.
  if (list.size() <= static_cast<size_t>(index)) list.resize(static_cast<size_t>(index) + 1);
  list[static_cast<size_t>(index)] = std::move(value);
}

/// Crop listing of project `index`; a project no call has kept has no crops.
void ListCropsOf(kit::Kit& kit, int index, int capacity, ProjectLists& lists) {
  // project_index counts from 1; 0, or an index past the kept projects, clears only crop_count and
  // leaves crop_folders as they were.
  if (index < 1 || static_cast<size_t>(index) > lists.projects.size()) {
    lists.crop_count = 0;
    return;
  }
  ListCropFolders(kit, lists.projects[static_cast<size_t>(index) - 1].location, capacity, lists);
}

void PutCropList(kit::Kit& kit, const ProjectLists& lists) {
  kit.WDialogPutMenu(kCropList, lists.crop_folders, lists.crop_count, 1);
}

}  // namespace

void ListCropFolders(kit::Kit& kit, std::string_view location, int capacity,
                     ProjectLists& lists) {
  int count = capacity;
  std::vector<std::string> names = ListVaskFolders(kit, location, count);
  lists.crop_count = 0;
  // The first two entries are "." and "..".
  for (int k = 3; k <= count && k <= static_cast<int>(names.size()); ++k) {
    const int row = CropRowOfFolder(names[static_cast<size_t>(k) - 1]);
    if (row == 0) continue;
    Store(lists.crop_folders, lists.crop_count, LowerCaseFolderName(row));
    ++lists.crop_count;
  }
}

void ptprj(kit::Kit& kit, common::UnitTable& units, std::string_view drive, int project_index,
           ProjectLists& lists) {
  std::string path(drive);
  path += "\\BLENK\\VASK\\VASK.PRJ";
  units.Open(kProjectListUnit, path, common::OpenMode::kMustExist);

  lists.project_count = 0;
  for (int record = 1; record <= kMaxProjects; ++record) {
    KeptProject project;
    common::InList in;
    in >> project.name >> project.location >> project.created;
    // Any status but kOk, the end of the file included, stops the reading, so a file of fewer than
    // kMaxProjects records simply gives fewer projects.
    if (units.Read(kProjectListUnit, common::LayoutsOf<common::VaskPrjLayouts>().project, in,
                   common::Branch::kEnd) != common::IoStatus::kOk) {
      break;
    }
    // An existing folder, even an empty one, lists at least "." and "..".
    int count = kFirstListingCapacity;
    // The names are dropped; only the returned count tests that <location>\VASK exists, and a
    // project failing it has its record read but not kept.
    ListVaskFolders(kit, project.location, count);
    if (count < 1) continue;
    Store(lists.projects, lists.project_count, std::move(project));
    ++lists.project_count;
  }
  units.Close(kProjectListUnit);

  // With no project kept the dialog is neither filled nor shown, and lists.projects[0] is never
  // read.
  if (lists.project_count == 0) return;

  kit.WDialogSelect(kProjectDialog);
  // The crop list follows project_index, while the location and date fields below show project 1.
  ListCropsOf(kit, project_index, kFirstListingCapacity, lists);
  PutCropList(kit, lists);
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(lists.project_count));
  for (int k = 0; k < lists.project_count; ++k) names.push_back(lists.projects[k].name);
  kit.WDialogPutMenu(kProjectList, names, lists.project_count, 1);
  kit.WDialogPutString(kProjectLocation, lists.projects[0].location);
  kit.WDialogPutString(kProjectCreated, lists.projects[0].created);
  kit.WDialogShow(-1, -1, 0, kit::kSemiModeless);
}

void ptprj(ShellState& state) {
  ptprj(state.kit, state.units, state.cdrv.drive, state.int01.project_index,
        state.import_records.char1);
}

void ptcrp(ShellState& state) {
  ProjectLists& lists = state.import_records.char1;
  // A project change lists at most 25 entries, against 30 when ptprj fills the dialog.
  ListCropsOf(state.kit, state.int01.project_index, kChangeListingCapacity, lists);
  PutCropList(state.kit, lists);
}

void ProjectListChanged(ShellState& state, int field) {
  if (field != kProjectList) return;
  kit::Kit& kit = state.kit;
  const ProjectLists& lists = state.import_records.char1;
  kit.WDialogSelect(kProjectDialog);
  int picked = 0;
  kit.WDialogGetMenu(kProjectList, picked);
  // Only a listed project can become current.
  if (picked < 1 || picked > lists.project_count) return;
  // ptcrp reads project_index, so it must run after this assignment for the crop list to follow
  // the picked entry.
  state.int01.project_index = picked;
  const KeptProject& project = lists.projects[static_cast<size_t>(picked) - 1];
  kit.WDialogPutString(kProjectLocation, project.location);
  kit.WDialogPutString(kProjectCreated, project.created);
  kit.WDialogPutInteger(kProjectIndexField, picked);
  ptcrp(state);
}

}  // namespace shell
