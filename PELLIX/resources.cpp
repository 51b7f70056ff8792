/*
 * Builds the grapher's menu and dialog in memory, tagged with the identifiers of resources.h. The
 * main menu has three pull-downs (Scenario, Graphs, Tables) and five direct commands. The Select
 * Chemical dialog holds a group box, three radio buttons, OK and Cancel.
 */
#include "PELLIX/resources.h"

namespace pellix {

namespace {

// Entries with an empty list are direct commands; the others open a pull-down. An "&" marks the
// entry's keyboard mnemonic.
kit::MenuResource MainMenu() {
  kit::MenuResource menu;
  menu.id = kMainMenu;
  menu.entries = {
      {"&Scenario", kScenarioMenu,
       {{"R1", kScenarioR1Command, {}},
        {"R2", kScenarioR2Command, {}},
        {"R3", kScenarioR3Command, {}},
        {"R4", kScenarioR4Command, {}}}},
      {"&Graphs", kGraphsMenu,
       {{"Mass Balance", kMassBalanceGraphCommand, {}},
        {"Hydrology Summary", kHydrologyGraphCommand, {}},
        {"Seasonal VASK Loading to ZEBROL", kSeasonalGraphCommand, {}}}},
      {"&Tables", kTablesMenu,
       {{"Mass Balance Summary", kMassBalanceTableCommand, {}},
        {"Hydrology Summary", kHydrologyTableCommand, {}},
        {"Mass Balance, Hydrology (selected Year)", kSelectedYearTableCommand, {}}}},
      {"&Chemical", kChemicalCommand, {}},
      {"&Print", kPrintCommand, {}},
      {"DOS-Tables", kDosTablesCommand, {}},
      {"Export", kExportCommand, {}},
      {"E&xit", kExitCommand, {}},
  };
  return menu;
}

// Sets only the id, kind, text and position; flags such as first_in_group or checked keep their
// defaults unless the caller sets them.
kit::FieldResource Field(int id, kit::FieldKind kind, const char* text, int x, int y, int w,
                         int h) {
  kit::FieldResource f;
  f.id = id;
  f.kind = kind;
  f.text = text;
  f.x = x;
  f.y = y;
  f.width = w;
  f.height = h;
  return f;
}

kit::DialogResource SelectChemicalDialog() {
  using kit::FieldKind;
  kit::DialogResource d;
  d.id = kSelectChemicalDialog;
  d.caption = "Select Chemical";
  d.width = 136;
  d.height = 125;
  d.font = "System";
  d.font_size = 8;
  d.fields.push_back(Field(kViewGroupBox, FieldKind::kGroupBox, "View", 10, 8, 114, 80));
  // Parent opens the radio group and starts checked, so one choice is always selected. The two
  // metabolite radios follow it in the same group.
  kit::FieldResource parent = Field(kParentRadio, FieldKind::kRadio, "Parent", 26, 24, 70, 14);
  parent.first_in_group = true;
  parent.checked = true;
  d.fields.push_back(parent);
  d.fields.push_back(Field(kMetabolite1Radio, FieldKind::kRadio, "Metabolite 1", 26, 44, 70, 14));
  d.fields.push_back(Field(kMetabolite2Radio, FieldKind::kRadio, "Metabolite 2", 26, 64, 70, 14));
  // The group box spans y 8..88 around the radios at 24, 44 and 64; the buttons sit below it at
  // 96.
  d.fields.push_back(Field(kOkButton, FieldKind::kDefaultButton, "OK", 18, 96, 40, 14));
  d.fields.push_back(Field(kCancelButton, FieldKind::kPushButton, "Cancel", 72, 96, 40, 14));
  return d;
}

}  // namespace

kit::Resources PellixResources() {
  kit::Resources r;
  r.menus.push_back(MainMenu());
  r.dialogs.push_back(SelectChemicalDialog());
  return r;
}

}  // namespace pellix
