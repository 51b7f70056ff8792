// Small helpers of the kit's tests: a headless kit over a script in a scratch
// folder, and a dialog of every kind of field.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "kit/resources.h"
#include "tests/support/test_support.h"

namespace kit::testing {

using vask_test::ReadFile;
using vask_test::ScratchDir;
using vask_test::WriteFile;

/// Options of a headless kit whose files live in `dir`: drives in dir/drives,
/// working directory dir/work, the script dir/script.txt, the log dir/log.jsonl.
inline KitOptions HeadlessOptions(const ScratchDir& dir, const std::string& script) {
  KitOptions o;
  o.backend = "headless";
  o.drives = (dir / "drives").string();
  o.working_dir = (dir / "work").string();
  std::filesystem::create_directories(o.drives);
  std::filesystem::create_directories(o.working_dir);
  o.script = (dir / "script.txt").string();
  WriteFile(o.script, script);
  o.log = (dir / "log.jsonl").string();
  return o;
}

/// A small dialog with one field of every kind the programs use.
inline Resources SampleResources() {
  Resources r;
  DialogResource d;
  d.id = 101;
  d.caption = "Sample";
  d.width = 200;
  d.height = 160;
  auto field = [&](int id, FieldKind kind, std::string text, int x, int y, int w, int h) {
    FieldResource f;
    f.id = id;
    f.kind = kind;
    f.text = std::move(text);
    f.x = x, f.y = y, f.width = w, f.height = h;
    d.fields.push_back(f);
    return &d.fields.back();
  };
  field(1006, FieldKind::kGroupBox, "View", 5, 5, 90, 60);
  field(1007, FieldKind::kRadio, "Parent", 10, 15, 70, 12)->first_in_group = true;
  d.fields.back().checked = true;
  field(1008, FieldKind::kRadio, "Metabolite 1", 10, 30, 70, 12);
  field(1009, FieldKind::kRadio, "Metabolite 2", 10, 45, 70, 12);
  field(1014, FieldKind::kEdit, "", 100, 10, 90, 12);
  field(1020, FieldKind::kInteger, "1", 100, 25, 40, 12);
  field(1026, FieldKind::kComboBox, "", 100, 40, 90, 60)->entries = {"D:", "E:", "F:"};
  d.fields.back().selected = 1;
  field(1027, FieldKind::kListBox, "", 100, 55, 90, 30);
  field(1030, FieldKind::kStatic, "Current Project Directory:", 5, 70, 150, 10);
  FieldResource* grid = field(1017, FieldKind::kGrid, "", 5, 85, 190, 50);
  grid->grid.rows = 3;
  grid->grid.row_labels = {"1", "2", "3"};
  grid->grid.columns = {{"Chem. Name", 40, GridCell::kReadOnlyText, 20, {}},
                        {"Status", 30, GridCell::kDropDown, 0, {"Status", "Keep", "Delete"}},
                        {"Annotation", 80, GridCell::kText, 150, {}}};
  field(1, FieldKind::kDefaultButton, "OK", 40, 140, 40, 14);
  field(2, FieldKind::kPushButton, "Cancel", 100, 140, 40, 14);
  r.dialogs.push_back(d);

  MenuResource m;
  m.id = 30001;
  m.entries = {{"&Scenario", 40033, {{"R1", 40034, {}}, {"R2", 40035, {}}}},
               {"E&xit", 40002, {}}};
  r.menus.push_back(m);
  return r;
}

}  // namespace kit::testing
