// Project and crop selection: VASK.PRJ read, projects kept by their VASK
// folder, crop folders recognised, dialog 108 filled, and the project change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/blank_padded.h"
#include "common/record_file.h"
#include "kit/kit.h"
#include "shell/crop_names.h"
#include "shell/project_select.h"
#include "shell/resources.h"
#include "shell/shell_state.h"
#include "test_support.h"

namespace shell {
namespace {

// One VASK.PRJ record: name (A20), location (A80), creation date (A17).
std::string ProjectRecord(std::string_view name, std::string_view location,
                          std::string_view created) {
  return common::BlankPadded(name, 20) + common::BlankPadded(location, 80) +
         common::BlankPadded(created, 17) + "\r\n";
}

// The puts of field `field` of dialog 108 in the log, as the entries of a
// list ("a|b") or the value of a text or integer field.
std::vector<std::string> PutsOf(const std::vector<vask_test::Json>& log, int field) {
  std::vector<std::string> out;
  for (const vask_test::Json& e : vask_test::EventsOf(log, "put")) {
    if (e["dialog"].Int() != kImportDialog || e["field"].Int() != field) continue;
    if (e.Has("entries")) {
      std::string joined;
      for (const std::string& entry : e["entries"].Strings()) {
        joined += (joined.empty() ? "" : "|") + entry;
      }
      out.push_back(joined + " #" + std::to_string(e["selected"].Int()));
    } else if (e["value"].IsNumber()) {
      out.push_back(std::to_string(e["value"].Int()));
    } else {
      out.push_back(e["value"].Str());
    }
  }
  return out;
}

class ProjectSelectTest : public ::testing::Test {
 protected:
  ProjectSelectTest() : shell_(tree_, "") {
    kit().WDialogLoad(kMainDialog);
    kit().WDialogLoad(kImportDialog);
    kit().WDialogSelect(kMainDialog);
    state().cdrv.drive = "C:";
  }

  kit::Kit& kit() { return shell_.kit(); }
  ShellState& state() { return shell_.state(); }

  // A folder under drive C (Windows form).
  void MakeFolder(std::string_view path) { tree_.MakeDir("C:\\" + std::string(path)); }
  void WriteProjectList(const std::string& records) {
    tree_.Write("C:\\BLENK\\VASK\\VASK.PRJ", records);
  }

  // Four projects: ONE with Maize, Hops, "Maize 2" and a stray folder; TWO
  // without a VASK folder; THREE with an empty one; FOUR with MAIZE and the
  // long crop folder names.
  void WriteFourProjects() {
    for (const char* f : {"PRJ\\ONE\\VASK\\Maize", "PRJ\\ONE\\VASK\\Hops",
                          "PRJ\\ONE\\VASK\\Maize 2", "PRJ\\ONE\\VASK\\notes", "PRJ\\TWO",
                          "PRJ\\THREE\\VASK", "PRJ\\FOUR\\VASK\\MAIZE",
                          "PRJ\\FOUR\\VASK\\Vines_late_applns",
                          "PRJ\\FOUR\\VASK\\Pome_stone_fruit_early_applns"}) {
      MakeFolder(f);
    }
    WriteProjectList(ProjectRecord("One", "C:\\PRJ\\ONE", "01-02-2003 04:05") +
                     ProjectRecord("Two", "C:\\PRJ\\TWO", "02-02-2003 04:05") +
                     ProjectRecord("Three", "C:\\PRJ\\THREE", "03-02-2003 04:05") +
                     ProjectRecord("Four", "c:\\prj\\four", "04-02-2003 04:05"));
  }

  std::string FieldText(int field) {
    kit().WDialogSelect(kImportDialog);
    std::string text;
    kit().WDialogGetString(field, text);
    return text;
  }
  std::vector<std::string> CropFolders() {
    const ProjectLists& lists = state().import_records.char1;
    return {lists.crop_folders.begin(), lists.crop_folders.begin() + lists.crop_count};
  }
  // The user picks entry `entry` of the project list.
  void Pick(int entry) {
    kit().WDialogSelect(kImportDialog);
    std::vector<std::string> names;
    for (const KeptProject& p : state().import_records.char1.projects) names.push_back(p.name);
    kit().WDialogPutMenu(kProjectList, names, state().import_records.char1.project_count, entry);
    kit().WDialogSelect(kMainDialog);  // the handler selects dialog 108 itself
    ProjectListChanged(state(), kProjectList);
  }

  shell_test::InstallTree tree_;
  shell_test::InProcessShell shell_;
};

std::string Padded30(std::string_view text) { return common::BlankPadded(text, 30); }

TEST_F(ProjectSelectTest, KeepsProjectsWithAVaskFolderAndListsTheirCrops) {
  WriteFourProjects();
  ptprj(state());
  const ProjectLists& lists = state().import_records.char1;
  ASSERT_EQ(lists.project_count, 3);  // TWO has no VASK folder
  EXPECT_EQ(lists.projects[0].name, common::BlankPadded("One", 20));
  EXPECT_EQ(lists.projects[1].location, common::BlankPadded("C:\\PRJ\\THREE", 80));
  EXPECT_EQ(lists.projects[2].created, "04-02-2003 04:05 ");
  // Lower case, in listing order; "Maize 2" and "notes" are no crop folders.
  EXPECT_EQ(CropFolders(), (std::vector<std::string>{Padded30("hops"), Padded30("maize")}));
  EXPECT_EQ(kit().CurrentDialog(), kImportDialog);
  EXPECT_EQ(FieldText(kProjectLocation), common::BlankPadded("C:\\PRJ\\ONE", 80));
  EXPECT_EQ(FieldText(kProjectCreated), "01-02-2003 04:05 ");
  std::string picked;
  kit().WDialogGetString(kProjectList, picked);
  EXPECT_EQ(picked, "One");
  picked.clear();  // a non-empty text would keep its length
  kit().WDialogGetString(kCropList, picked);
  EXPECT_EQ(picked, "hops");
  const std::vector<vask_test::Json> log = shell_.Log();
  EXPECT_EQ(PutsOf(log, kProjectList), (std::vector<std::string>{"One|Three|Four #1"}));
  EXPECT_EQ(PutsOf(log, kCropList), (std::vector<std::string>{"hops|maize #1"}));
  const std::vector<vask_test::Json> shows = vask_test::EventsOf(log, "show");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0]["dialog"].Int(), kImportDialog);
  EXPECT_EQ(shows[0]["x"].Int(), -1);  // centred
  EXPECT_EQ(shows[0]["y"].Int(), -1);
  EXPECT_EQ(shows[0]["field"].Int(), 0);
  EXPECT_EQ(shows[0]["type"].Int(), kit::kSemiModeless);
}

TEST_F(ProjectSelectTest, PickingAnotherProjectRefillsTheCropList) {
  WriteFourProjects();
  ptprj(state());
  Pick(3);
  EXPECT_EQ(state().int01.project_index, 3);
  EXPECT_EQ(FieldText(kProjectLocation), common::BlankPadded("c:\\prj\\four", 80));
  EXPECT_EQ(FieldText(kProjectCreated), "04-02-2003 04:05 ");
  int index = 0;
  kit().WDialogGetInteger(kProjectIndexField, index);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(PutsOf(shell_.Log(), kProjectIndexField), (std::vector<std::string>{"3"}));
  // MAIZE is recognised as the Maize row; folders come back in table spelling, lower-cased.
  EXPECT_EQ(CropFolders(), (std::vector<std::string>{Padded30("maize"),
                                                     Padded30("pome_stone_fruit_early_applns"),
                                                     Padded30("vines_late_applns")}));
  Pick(2);  // the empty VASK folder: listed, with no crops
  EXPECT_EQ(state().int01.project_index, 2);
  EXPECT_TRUE(CropFolders().empty());
  EXPECT_EQ(PutsOf(shell_.Log(), kCropList).back(), " #0");
}

TEST_F(ProjectSelectTest, OtherFieldsOfTheDialogChangeNothing) {
  WriteFourProjects();
  ptprj(state());
  kit().WDialogSelect(kImportDialog);
  kit().WDialogPutMenu(kProjectList, {"One", "Three", "Four"}, 3, 2);
  ProjectListChanged(state(), kCropList);
  EXPECT_EQ(state().int01.project_index, 1);
  EXPECT_EQ(CropFolders().size(), 2u);
}

TEST_F(ProjectSelectTest, NoProjectKeptShowsNothing) {
  MakeFolder("PRJ\\TWO");
  WriteProjectList(ProjectRecord("Two", "C:\\PRJ\\TWO", "02-02-2003 04:05"));
  ptprj(state());
  EXPECT_EQ(state().import_records.char1.project_count, 0);
  EXPECT_EQ(kit().CurrentDialog(), kMainDialog);
  EXPECT_TRUE(vask_test::EventsOf(shell_.Log(), "show").empty());
  EXPECT_FALSE(state().units.IsConnected(20));
}

TEST_F(ProjectSelectTest, CropListFollowsTheCurrentProjectIndex) {
  WriteFourProjects();
  state().int01.project_index = 3;  // left by an earlier pick
  ptprj(state());
  // Fields and the project list start at kept project 1, the crops do not.
  EXPECT_EQ(FieldText(kProjectLocation), common::BlankPadded("C:\\PRJ\\ONE", 80));
  EXPECT_EQ(CropFolders().size(), 3u);
  EXPECT_EQ(CropFolders()[0], Padded30("maize"));
}

TEST_F(ProjectSelectTest, ListingCapacitiesLimitTheCropsSeen) {
  // All 27 crop folders: 28 candidates fit the first listing, 23 a change.
  for (const CropName& crop : kCropNames) MakeFolder("PRJ\\ALL\\VASK\\" + std::string(crop.folder));
  WriteProjectList(ProjectRecord("All", "C:\\PRJ\\ALL", "01-01-2001 00:00"));
  ptprj(state());
  EXPECT_EQ(state().import_records.char1.crop_count, 27);
  Pick(1);
  EXPECT_EQ(state().import_records.char1.crop_count, 23);
}

TEST_F(ProjectSelectTest, AtMost2500ProjectsAreRead) {
  MakeFolder("PRJ\\ONE\\VASK");
  std::string records;
  for (int k = 1; k <= 2501; ++k) {
    records += ProjectRecord("P" + std::to_string(k), "C:\\PRJ\\ONE", "01-01-2001 00:00");
  }
  WriteProjectList(records);
  ptprj(state());
  EXPECT_EQ(state().import_records.char1.project_count, 2500);
  EXPECT_EQ(state().import_records.char1.projects[2499].name, common::BlankPadded("P2500", 20));
}

TEST(CropNameTest, CropNumbersAndNames) {
  struct Case {
    const char* display;
    int row, crop;
    const char* druv_name;
  };
  const Case cases[] = {
      {"Cereals, spring", 1, 1, "Cereals, spring"},
      {"Grass/alfalfa", 6, 6, "Grass/Alfalfa"},  // letter case differs from the display name
      {"Oil seed rape, winter", 11, 11, "Oil Seed Rape, winter"},
      {"Pome/stone fruit, early applns", 13, 13, "Pome/stone fruit"},
      {"Pome/stone fruit, late applns", 14, 13, "Pome/stone fruit"},
      {"Potatoes", 15, 14, "Potatoes"},
      {"Vines, early applns", 26, 25, "Vines"},
      {"Vines, late applns", 27, 25, "Vines"},
      {"vines, late applns", 0, 0, ""},  // the display name is compared exactly
      {"Maize 2", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(CropRowOfDisplayName(c.display), c.row);
    EXPECT_EQ(CropNumberOfDisplayName(common::BlankPadded(c.display, 30)), c.crop);
    EXPECT_EQ(DruvCropName(c.crop), common::BlankPadded(c.druv_name, 21));
  }
  EXPECT_EQ(kCropNames[12].display.size(), 30u);  // fills all 30 characters
  for (int row = 1; row <= kCropRows; ++row) {
    // Rows 1-13 keep their number, 14-26 give one less, 27 gives 25.
    const int expected = row <= 13 ? row : (row <= 26 ? row - 1 : 25);
    EXPECT_EQ(CropNumberOfRow(row), expected) << row;
  }
}

TEST(CropNameTest, FolderNamesCompareLowerCaseAndBlankPadded) {
  struct Case {
    const char* folder;
    int row;
  };
  const Case cases[] = {
      {"Maize", 9}, {"MAIZE", 9}, {"maize   ", 9}, {"Maize 2", 0}, {"Maiz", 0},
      {"grass_alfalfa", 6}, {"Pome_stone_fruit_late_applns", 14}, {"Vines_late_applns", 27},
      {".", 0}, {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CropRowOfFolder(c.folder), c.row) << '"' << c.folder << '"';
  }
  EXPECT_EQ(LowerCaseFolderName(6), Padded30("grass_alfalfa"));
}

}  // namespace
}  // namespace shell
