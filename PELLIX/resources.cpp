#include "PELLIX/resources.h"

namespace pellix {

namespace {

kit::MenuResource Menu30001() {
  kit::MenuResource menu;
  menu.id = IDR_MENU1;
  menu.entries = {
      {"&Scenario", ID_SCENARIO_MENU,
       {{"R1", ID_SCENARIO_R1, {}},
        {"R2", ID_SCENARIO_R2, {}},
        {"R3", ID_SCENARIO_R3, {}},
        {"R4", ID_SCENARIO_R4, {}}}},
      {"&Graphs", ID_GRAPHS_MENU,
       {{"Mass Balance", ID_GRAPHS_MASS_BALANCE, {}},
        {"Hydrology Summary", ID_GRAPHS_HYDROLOGY, {}},
        {"Seasonal VASK Loading to ZEBROL", ID_GRAPHS_SEASONAL, {}}}},
      {"&Tables", ID_TABLES_MENU,
       {{"Mass Balance Summary", ID_TABLES_MASS_BALANCE, {}},
        {"Hydrology Summary", ID_TABLES_HYDROLOGY, {}},
        {"Mass Balance, Hydrology (selected Year)", ID_TABLES_SELECTED_YEAR, {}}}},
      {"&Chemical", ID_CHEMICAL, {}},
      {"&Print", ID_PRINT, {}},
      {"DOS-Tables", ID_DOS_TABLES, {}},
      {"Export", ID_EXPORT, {}},
      {"E&xit", ID_EXIT, {}},
  };
  return menu;
}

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

kit::DialogResource Dialog101() {
  using kit::FieldKind;
  kit::DialogResource d;
  d.id = IDD_SELECT_CHEMICAL;
  d.caption = "Select Chemical";
  d.width = 136;
  d.height = 125;
  d.font = "System";
  d.font_size = 8;
  d.fields.push_back(Field(IDC_VIEW_GROUP, FieldKind::kGroupBox, "View", 10, 8, 114, 80));
  kit::FieldResource parent = Field(IDC_PARENT, FieldKind::kRadio, "Parent", 26, 24, 70, 14);
  parent.first_in_group = true;
  parent.checked = true;
  d.fields.push_back(parent);
  d.fields.push_back(Field(IDC_METABOLITE1, FieldKind::kRadio, "Metabolite 1", 26, 44, 70, 14));
  d.fields.push_back(Field(IDC_METABOLITE2, FieldKind::kRadio, "Metabolite 2", 26, 64, 70, 14));
  d.fields.push_back(Field(IDOK, FieldKind::kDefaultButton, "OK", 18, 96, 40, 14));
  d.fields.push_back(Field(IDCANCEL, FieldKind::kPushButton, "Cancel", 72, 96, 40, 14));
  return d;
}

}  // namespace

kit::Resources PellixResources() {
  kit::Resources r;
  r.menus.push_back(Menu30001());
  r.dialogs.push_back(Dialog101());
  return r;
}

}  // namespace pellix
