#include "shell/master_wqx.h"

#include <algorithm>
#include <map>
#include <string>

#include "common/blank_padded.h"
#include "common/record_file.h"
#include "common/record_format.h"

namespace shell {
namespace {

using common::OutList;
using common::RecordFormat;

const RecordFormat& Fmt(std::string_view spec) {
  // Layouts are parsed once; the map's nodes stay where they are, so a
  // format handed out earlier remains valid while others are added.
  static std::map<std::string, RecordFormat, std::less<>> cache;
  auto it = cache.find(spec);
  if (it == cache.end()) it = cache.emplace(std::string(spec), RecordFormat::Parse(spec)).first;
  return it->second;
}

// The general writer's pause: the caller's, else the record layer's.
void PauseAfter(const MasterHooks& hooks, std::string_view label) {
  if (hooks.pause) {
    hooks.pause(label);
  } else {
    common::Pause(label);
  }
}

constexpr std::array<std::string_view, 9> kLocations = {
    "Ch\xE2teaudun   :", "Hamburg      :", "Jokioken     :", "Kremsm\xFCnster :",
    "Okehampton   :",    "Piacenza     :", "Porto        :", "Sevilla      :",
    "Thiva        :"};

constexpr std::array<std::string_view, 4> kScenarioSuffix = {"R1", "R2", "R3", "R4"};

// One labelled line of compound values: two blanks, the label, a blank, then
// one value per compound.
template <typename T, typename Get>
void WriteCompoundLine(common::UnitTable& units, const char* format, std::string_view label,
                       int count, Get get) {
  OutList out;
  out << label;
  for (int c = 1; c <= count; ++c) out << static_cast<T>(get(c));
  units.Write(kMasterUnit, Fmt(format), out);
}

std::string ApplicationLabel(std::string_view head, int s) {
  return std::string(head) + std::string(kScenarioSuffix[s]) + ":";
}

}  // namespace

std::string MasterPath(std::string_view project_dir) {
  return std::string(common::Trimmed(project_dir)) + "\\MASTER.WQX";
}

int32_t CompoundCount(int32_t relationship) {
  if (relationship <= 1) return 1;
  if (relationship == 2) return 2;
  return 3;
}

void WriteMaster(common::UnitTable& units, std::string_view path, const MasterData& data,
                 MasterLayout layout, const MasterHooks& hooks) {
  const bool general = layout == MasterLayout::kGeneral;
  const ChemicalRecord& chem = data.chemical;
  const int nchem = std::clamp(data.nchem, 0, 3);
  const int values = std::clamp(data.ValueCount(), 0, kMasterApplications);

  units.Open(kMasterUnit, path, common::OpenMode::kOpenOrCreate);

  {
    OutList out;
    out << data.year << data.month << data.day << data.hour << data.minute << data.second;
    units.Write(kMasterUnit,
                Fmt("(\"Project File Created: \",I4,\"-\",I2,\"-\",I2,\",  \",I2,\":\",I2,\":\",I2)"),
                out);
  }
  {
    OutList out;
    out << std::string_view(data.title);
    units.Write(kMasterUnit, Fmt("(A80)"), out);
  }
  {
    // A 35-character text right-justified in 50 columns.
    const std::string tail = data.title_tail + common::BlankPadded(data.crop_name, 21) +
                             std::string(8, ' ');
    OutList out;
    out << std::string_view(chem.Compound(1).name) << std::string_view(tail);
    units.Write(kMasterUnit, Fmt("(\"Parent Compound: \",A20,4X,A50)"), out);
  }
  units.Write(kMasterUnit, Fmt("(\"  \")"), OutList());
  {
    OutList out;
    out << data.crop_number;
    if (!general) out << int32_t{1};
    units.Write(kMasterUnit, Fmt(general ? "(\"CROP           :\",1X,I2)"
                                         : "(\"CROP           :\",1X,I2,I2)"),
                out);
  }
  {
    OutList out;
    out.Section(data.scenario_flags.data(), 4);
    if (!general)
      for (const std::string& name : data.scenario_names) out << std::string_view(name);
    units.Write(kMasterUnit, Fmt(general ? "(\"SCENARIO       :\",1X,4I1)"
                                         : "(\"SCENARIO       :\",1X,4I1,1X,4(A5,1X))"),
                out);
  }
  {
    OutList out;
    out << data.relationship << data.relationship_word;
    units.Write(kMasterUnit, Fmt("(\"RELATIONSHIP   :\",1X,2I1)"), out);
  }
  {
    OutList out;
    out << data.nchem;
    out.Section(chem.switches.data(), 7);
    units.Write(kMasterUnit, Fmt("(\"CHEMICAL       :\",1X,I1,1X,7I1)"), out);
  }

  const char* kNames = "(2X,A14,1X,3A20)";
  const char* kReals = "(2X,A14,1X,3F10.3)";
  const char* kInts = "(2X,A14,1X,3I10)";
  const char* kExps = "(2X,A14,1X,3E10.4)";
  auto compound = [&](int c) -> const CompoundProperties& { return chem.Compound(c); };

  {
    OutList out;
    out << std::string_view("Chemical Name:");
    for (int c = 1; c <= nchem; ++c) out << std::string_view(compound(c).name);
    units.Write(kMasterUnit, Fmt(kNames), out);
  }
  WriteCompoundLine<float>(units, kReals, "Molecular Wgt:", nchem,
                           [&](int c) { return compound(c).molecular_wgt; });
  WriteCompoundLine<float>(units, kReals, "Plant Upt Fct:", nchem,
                           [&](int c) { return compound(c).plant_upt_fct; });
  WriteCompoundLine<int32_t>(units, kInts, "Part Cff Mth :", nchem,
                             [&](int c) { return compound(c).part_cff_mth; });
  WriteCompoundLine<float>(units, kExps, "Part Cff Fct :", nchem,
                           [&](int c) { return compound(c).part_cff_fct; });
  if (general) {
    if (hooks.debug_real) hooks.debug_real("kd", compound(1).part_cff_fct, "(E10.4)");
    PauseAfter(hooks, "kd");
  }
  WriteCompoundLine<float>(units, kReals, "Freund Exp   :", nchem,
                           [&](int c) { return compound(c).freund_exp; });
  WriteCompoundLine<float>(units, kExps, "Vapor Pres   :", nchem,
                           [&](int c) { return compound(c).vapor_pres; });
  WriteCompoundLine<float>(units, kExps, "Solubility   :", nchem,
                           [&](int c) { return compound(c).solubility; });
  WriteCompoundLine<float>(units, kReals, "Degr. PH1    :", nchem,
                           [&](int c) { return compound(c).degr_ph1; });
  WriteCompoundLine<float>(units, kReals, "Degr. PH2    :", nchem,
                           [&](int c) { return compound(c).degr_ph2; });
  WriteCompoundLine<float>(units, kReals, "% Degr. PH1  :", 3,
                           [&](int c) { return chem.percent_ph1[c - 1]; });
  WriteCompoundLine<float>(units, kReals, "% Degr. PH2  :", 3,
                           [&](int c) { return chem.percent_ph2[c - 1]; });
  WriteCompoundLine<int32_t>(units, kInts, "Bi-Phase     :", nchem,
                             [&](int c) { return compound(c).bi_phase; });
  WriteCompoundLine<float>(units, kReals, "Q10 FAC      :", nchem,
                           [&](int c) { return compound(c).q10_fac; });
  WriteCompoundLine<float>(units, kReals, "Q10 Temp     :", nchem,
                           [&](int c) { return compound(c).q10_temp; });
  WriteCompoundLine<float>(units, kReals, "Moisture Exp :", nchem,
                           [&](int c) { return compound(c).moisture_exp; });
  WriteCompoundLine<float>(units, kReals, "Moisture Cnt :", nchem,
                           [&](int c) { return compound(c).moisture_cnt; });
  WriteCompoundLine<int32_t>(units, kInts, "Moisture Type:", 3,
                             [&](int c) { return compound(c).moisture_type; });
  WriteCompoundLine<float>(units, kReals, "Foliar 1/2   :", nchem,
                           [&](int c) { return compound(c).foliar_half; });
  WriteCompoundLine<float>(units, kReals, "Foliar Wash. :", nchem,
                           [&](int c) { return compound(c).foliar_wash; });

  {
    OutList out;
    out << data.n << data.method_code << chem.application_type;
    units.Write(kMasterUnit, Fmt("(\"APPLICATION    :\",1X,3I1)"), out);
  }

  const char* kIntApps = "(2X,A14,1X,500I8)";
  for (int s = 0; s < 4; ++s) {
    const std::string day_label = ApplicationLabel("Julian Day ", s);
    const std::string year_label = ApplicationLabel("App Year   ", s);
    OutList days;
    days << std::string_view(day_label);
    days.Section(data.julian_day[s].data(), values);
    units.Write(kMasterUnit, Fmt(kIntApps), days);
    OutList years;
    years << std::string_view(year_label);
    years.Section(data.app_year[s].data(), values);
    units.Write(kMasterUnit, Fmt(kIntApps), years);
  }
  {
    OutList out;
    out << std::string_view("CAM          :");
    out.Section(data.cam.data(), values);
    units.Write(kMasterUnit, Fmt(kIntApps), out);
  }
  auto real_apps = [&](std::string_view label, const std::array<float, kMasterApplications>& v,
                       const char* format) {
    OutList out;
    out << label;
    out.Section(v.data(), values);
    units.Write(kMasterUnit, Fmt(format), out);
  };
  real_apps("Depi         :", data.depth, "(2X,A14,1X,500F8.3)");
  real_apps("Rate         :", data.rate, general ? "(2X,A14,1X,500F8.3)" : "(2X,A14,1X,500F8.4)");
  real_apps("Drift        :", data.drift, "(2X,A14,1X,500F8.3)");
  real_apps("Eff          :", data.efficiency, "(2X,A14,1X,500F8.3)");

  for (int s = 0; s < 4; ++s) {
    const std::string label = "Sel. Year " + std::string(kScenarioSuffix[s]) + " :";
    OutList out;
    out << std::string_view(label) << data.selected_year[s] << data.season_class[s]
        << data.season_word[s];
    units.Write(kMasterUnit, Fmt("(2X,A14,1X,3I5)"), out);
  }
  if (general) {
    if (hooks.debug_integer) hooks.debug_integer("APPCODM", data.season_word[3]);
    PauseAfter(hooks, "APPCODM");
  }

  if (data.Switch(4) == 1) {
    units.Write(kMasterUnit, Fmt("(\"DEGR. FACTORS  :\")"), OutList());
    for (int c = 0; c < nchem; ++c) {
      for (int l = 0; l < kDegradationLocations; ++l) {
        OutList out;
        out << kLocations[l];
        out.Section(data.degradation[c][l].data(), kDegradationFactors);
        units.Write(kMasterUnit, Fmt("(2X,A14,1X,7F10.3)"), out);
      }
    }
  }
  if (data.Switch(6) == 1) {
    units.Write(kMasterUnit, Fmt("(\"AGING FACTORS  :\")"), OutList());
    for (int c = 1; c <= 3; ++c) {
      const std::string label = "CHemical " + std::to_string(c) + "   :";
      OutList out;
      out << std::string_view(label);
      out.Section(compound(c).aging_integers.data(), 5);
      out.Section(compound(c).aging_reals.data(), 5);
      units.Write(kMasterUnit, Fmt("(2X,A14,1X,5I10,5F10.3)"), out);
    }
  }
  units.Close(kMasterUnit);
}

namespace {

std::string BaseMasterPath(std::string_view base_dir) {
  return MasterPath(base_dir.substr(0, std::min<size_t>(100, base_dir.size())));
}

}  // namespace

void mastwr(common::UnitTable& units, std::string_view base_dir, const MasterData& data,
            const MasterHooks& hooks) {
  WriteMaster(units, BaseMasterPath(base_dir), data, MasterLayout::kGeneral, hooks);
}

void mastrd(common::UnitTable& units, std::string_view base_dir, MasterData& data,
            DruvApplications& druv, const std::array<int32_t, kMasterApplications>& second_days) {
  using common::InList;
  units.Open(kMasterUnit, BaseMasterPath(base_dir), common::OpenMode::kOpenOrCreate);
  std::string dropped(80, ' ');
  for (int r = 1; r <= 4; ++r) {
    InList in;
    in >> dropped;
    units.Read(kMasterUnit, Fmt("(A80)"), in);
  }
  auto read = [&](const char* format, InList in) { units.Read(kMasterUnit, Fmt(format), in); };
  ChemicalRecord& chem = data.chemical;
  read("(17X,I2)", InList() >> data.crop_number);
  {
    InList in;
    in.Section(data.scenario_flags.data(), 4);
    read("(17X,4I1)", in);
  }
  read("(17X,2I1)", InList() >> data.relationship >> data.relationship_word);
  {
    InList in;
    in >> data.nchem;
    in.Section(chem.switches.data(), 7);
    read("(17X,I1,1X,7I1)", in);
  }
  const int nchem = std::clamp(data.nchem, 0, 3);
  auto compounds = [&](const char* format, int count, auto member) {
    InList in;
    for (int c = 0; c < count; ++c) in >> member(chem.compounds[c]);
    read(format, in);
  };
  compounds("(17X,3A20)", nchem, [](CompoundProperties& p) -> std::string& { return p.name; });
  compounds("(17X,3F10.3)", nchem, [](CompoundProperties& p) -> float& { return p.molecular_wgt; });
  compounds("(17X,3F10.3)", nchem, [](CompoundProperties& p) -> float& { return p.plant_upt_fct; });
  compounds("(17X,3I10)", nchem, [](CompoundProperties& p) -> int32_t& { return p.part_cff_mth; });
  compounds("(17X,3E10.0)", nchem, [](CompoundProperties& p) -> float& { return p.part_cff_fct; });
  compounds("(17X,3F10.3)", nchem, [](CompoundProperties& p) -> float& { return p.freund_exp; });
  compounds("(17X,3E10.4)", nchem, [](CompoundProperties& p) -> float& { return p.vapor_pres; });
  compounds("(17X,3E10.4)", nchem, [](CompoundProperties& p) -> float& { return p.solubility; });
  compounds("(17X,3F10.3)", nchem, [](CompoundProperties& p) -> float& { return p.degr_ph1; });
  compounds("(17X,3F10.3)", nchem, [](CompoundProperties& p) -> float& { return p.degr_ph2; });
  {
    InList in;
    in.Section(chem.percent_ph1.data(), 3);
    read("(17X,3F10.3)", in);
  }
  {
    InList in;
    in.Section(chem.percent_ph2.data(), 3);
    read("(17X,3F10.3)", in);
  }
  compounds("(17X,3I10)", nchem, [](CompoundProperties& p) -> int32_t& { return p.bi_phase; });
  compounds("(17X,3F10.3)", nchem, [](CompoundProperties& p) -> float& { return p.q10_fac; });
  compounds("(17X,3F10.3)", nchem, [](CompoundProperties& p) -> float& { return p.q10_temp; });
  compounds("(17X,3F10.3)", nchem, [](CompoundProperties& p) -> float& { return p.moisture_exp; });
  compounds("(17X,3F10.3)", nchem, [](CompoundProperties& p) -> float& { return p.moisture_cnt; });
  compounds("(17X,3I10)", 3, [](CompoundProperties& p) -> int32_t& { return p.moisture_type; });
  compounds("(17X,3F10.3)", nchem, [](CompoundProperties& p) -> float& { return p.foliar_half; });
  compounds("(17X,3F10.3)", nchem, [](CompoundProperties& p) -> float& { return p.foliar_wash; });
  read("(17X,3I1)", InList() >> data.n >> data.method_code >> chem.application_type);

  const int values = std::clamp(data.ValueCount(), 0, kMasterApplications);
  auto ints = [&](std::array<int32_t, kMasterApplications>& v) {
    InList in;
    in.Section(v.data(), values);
    read("(17X,500I8)", in);
  };
  auto reals = [&](std::array<float, kMasterApplications>& v) {
    InList in;
    in.Section(v.data(), values);
    read("(17X,500F8.3)", in);
  };
  for (int s = 0; s < 4; ++s) {
    ints(data.julian_day[s]);
    ints(data.app_year[s]);
  }
  ints(data.cam);
  reals(data.depth);
  reals(data.rate);
  reals(data.drift);
  reals(data.efficiency);
  for (int s = 0; s < 4; ++s)
    read("(17X,3I5)",
         InList() >> data.selected_year[s] >> data.season_class[s] >> data.season_word[s]);

  std::string header(20, ' ');
  if (data.Switch(4) == 1) {
    read("(17X,A20)", InList() >> header);
    for (int c = 0; c < nchem; ++c)
      for (int l = 0; l < kDegradationLocations; ++l) {
        InList in;
        in.Section(data.degradation[c][l].data(), kDegradationFactors);
        read("(17X,7F10.3)", in);
      }
  }
  if (data.Switch(6) == 1) {
    read("(17X,A20)", InList() >> header);
    for (int c = 0; c < 3; ++c) {
      InList in;
      in.Section(chem.compounds[c].aging_integers.data(), 5);
      in.Section(chem.compounds[c].aging_reals.data(), 5);
      read("(17X,5I10,5F10.3)", in);
    }
  }
  units.Close(kMasterUnit);

  // The schedule in the input generator's per-application records.
  if (chem.application_type <= 5) {
    for (int c = 0; c < values; ++c) {
      for (int s = 0; s < 4; ++s) druv.days[c][s] = data.julian_day[s][c];
      druv.cam[c][0] = static_cast<float>(data.cam[c]);
      druv.depth[c][0] = data.depth[c];
      druv.rate[c][0] = data.rate[c];
      druv.drift[c][0] = data.drift[c] * 0.01f;
      druv.efficiency[c][0] = data.efficiency[c] * 0.01f;
      if (chem.application_type == 5) druv.days[c][4] = second_days[c];
    }
  }

  // Molecular-weight ratios; a divisor that is 0 or negative gives 1.0.
  auto ratio = [](float num, float den) { return den > 0 ? num / den : 1.0f; };
  const float mw1 = chem.Compound(1).molecular_wgt;
  const float mw2 = chem.Compound(2).molecular_wgt;
  const float mw3 = chem.Compound(3).molecular_wgt;
  switch (data.relationship) {
    case 2:
      druv.ratio_m1_parent = ratio(mw2, mw1);
      break;
    case 3:
      druv.ratio_m1_parent = ratio(mw2, mw1);
      druv.ratio_m2_parent = ratio(mw3, mw1);
      break;
    case 4:
      druv.ratio_m1_parent = ratio(mw2, mw1);
      druv.ratio_m2_m1 = ratio(mw3, mw2);
      break;
    default:
      break;
  }
}

}  // namespace shell
