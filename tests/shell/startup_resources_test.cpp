// The shell's resources hold every dialog, field and picture that the code
// works with.
#include <gtest/gtest.h>

#include <set>

#include "shell/project_select.h"
#include "shell/resources.h"

namespace {

using kit::FieldKind;

// Returns the first field of `dialog` whose id is `field`, or null when either the dialog or the
// field is absent.
const kit::FieldResource* FindField(int dialog, int field) {
  const kit::DialogResource* d = shell::ShellResources().FindDialog(dialog);
  if (!d) return nullptr;
  for (const kit::FieldResource& f : d->fields)
    if (f.id == field) return &f;
  return nullptr;
}

// Each row pairs a dialog and field id that the shell code refers to with the kind it expects.
// kCancelButton appears under both 102 and 103, so an id need only be unique within its own
// dialog. Field 1026 is named by number in dialogs 109 and 110.
TEST(ShellResources, EveryFieldTheCodeUsesExistsWithItsKind) {
  struct Use {
    int dialog;
    int field;
    FieldKind kind;
  } uses[] = {
      {101, shell::kMainImportBlenk, FieldKind::kPushButton},
      {101, shell::kMainSelectDir, FieldKind::kPushButton},
      {101, shell::kMainImportVask, FieldKind::kPushButton},
      {101, shell::kMainInputGenerator, FieldKind::kPictureButton},
      {101, shell::kMainSimulation, FieldKind::kPictureButton},
      {101, shell::kMainGrapher, FieldKind::kPictureButton},
      {101, shell::kMainZalp, FieldKind::kPictureButton},
      {101, shell::kMainProjectDir, FieldKind::kEdit},
      {102, shell::kOptCopy, FieldKind::kPushButton},
      {102, shell::kOptRestore, FieldKind::kPushButton},
      {102, shell::kOptChooseAgain, FieldKind::kPushButton},
      {102, shell::kOptBrowse, FieldKind::kPushButton},
      {102, shell::kOptGrapher, FieldKind::kPushButton},
      {102, shell::kOptSimulation, FieldKind::kPushButton},
      {102, shell::kCancelButton, FieldKind::kPushButton},
      {103, shell::kScenarioGrid, FieldKind::kGrid},
      {103, shell::kScenarioRowField, FieldKind::kInteger},
      {103, shell::kScenarioRecall, FieldKind::kPushButton},
      {103, shell::kScenarioMaintain, FieldKind::kPushButton},
      {103, shell::kCancelButton, FieldKind::kPushButton},
      {108, shell::kProjectList, FieldKind::kComboBox},
      {108, shell::kCropList, FieldKind::kComboBox},
      {108, shell::kProjectLocation, FieldKind::kEdit},
      {108, shell::kProjectCreated, FieldKind::kEdit},
      {108, shell::kProjectIndexField, FieldKind::kInteger},
      {108, shell::kStep3Radio, FieldKind::kRadio},
      {108, shell::kStep4Radio, FieldKind::kRadio},
      {108, shell::kOkButton, FieldKind::kDefaultButton},
      {109, 1026, FieldKind::kComboBox},
      {110, 1026, FieldKind::kListBox},
  };
  for (const Use& u : uses) {
    const kit::FieldResource* f = FindField(u.dialog, u.field);
    // ASSERT rather than EXPECT, because the next line dereferences `f`; the first missing field
    // stops the test.
    ASSERT_NE(f, nullptr) << "dialog " << u.dialog << " field " << u.field;
    EXPECT_EQ(f->kind, u.kind) << "dialog " << u.dialog << " field " << u.field;
  }
}

// A fresh id set is made for each dialog, so the same id in two dialogs passes. Only repeats
// within one dialog fail, when insert's second member is false.
TEST(ShellResources, FieldIdentifiersAreUniqueAndPicturesExist) {
  for (const kit::DialogResource& d : shell::ShellResources().dialogs) {
    std::set<int> ids;
    for (const kit::FieldResource& f : d.fields) {
      EXPECT_TRUE(ids.insert(f.id).second) << "dialog " << d.id << " repeats field " << f.id;
      if (f.kind == FieldKind::kPicture || f.kind == FieldKind::kPictureButton) {
        EXPECT_NE(shell::ShellResources().FindPicture(f.picture), nullptr) << "picture " << f.picture;
      }
      // Every field lies inside its dialog (a combo box's height includes its
      // dropped-down list, which may reach beyond).
      EXPECT_LE(f.x + f.width, d.width) << "dialog " << d.id << " field " << f.id;
      if (f.kind != FieldKind::kComboBox) {
        EXPECT_LE(f.y + f.height, d.height) << "dialog " << d.id << " field " << f.id;
      }
    }
  }
}

// Pins the exact sizes, captions and start states that the shell relies on. Dialog 108 has an
// empty caption, and dialog 102 has no title bar.
TEST(ShellResources, DialogSizesAndStartStates) {
  const auto& r = shell::ShellResources();
  // Only dialog 101 is asserted present; the later lookups are dereferenced directly.
  ASSERT_NE(r.FindDialog(101), nullptr);
  EXPECT_EQ(r.FindDialog(101)->width, 380);
  EXPECT_EQ(r.FindDialog(101)->height, 272);
  EXPECT_EQ(r.FindDialog(102)->width, 190);
  EXPECT_EQ(r.FindDialog(102)->height, 264);
  EXPECT_FALSE(r.FindDialog(102)->title_bar);
  EXPECT_EQ(r.FindDialog(103)->width, 502);
  EXPECT_EQ(r.FindDialog(103)->height, 273);
  EXPECT_EQ(r.FindDialog(103)->caption, "Scenario Manager");
  EXPECT_EQ(r.FindDialog(105)->caption, "Import BLENK Project File");
  EXPECT_TRUE(r.FindDialog(108)->caption.empty());
  const kit::FieldResource* grid = FindField(103, shell::kScenarioGrid);
  EXPECT_EQ(grid->grid.rows, 200);
  EXPECT_EQ(grid->grid.row_labels.size(), 12u);
  EXPECT_EQ(grid->grid.row_template, 104);
  ASSERT_EQ(grid->grid.columns.size(), 6u);
  EXPECT_EQ(grid->grid.columns[1].choices, (std::vector<std::string>{"Status", "Keep", "Delete"}));
  const kit::FieldResource* drives = FindField(109, 1026);
  // The drive combo lists 23 entries, D: through Z:, with C: not among them.
  ASSERT_EQ(drives->entries.size(), 23u);
  EXPECT_EQ(drives->entries.front(), "D:");
  EXPECT_EQ(drives->entries.back(), "Z:");
  EXPECT_EQ(drives->selected, 1);
  EXPECT_TRUE(FindField(108, shell::kStep3Radio)->checked);
}

}  // namespace
