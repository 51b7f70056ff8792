#include "shell/master_wqx.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>
#include <variant>

#include "common/blank_padded.h"
#include "common/master_wqx_layout.h"
#include "common/record_file.h"
#include "common/record_format.h"
#include "common/record_layouts.h"

namespace shell {
namespace {

using common::InList;
using common::OutList;
using common::RecordFormat;
namespace wqx = common::master_wqx;

// The general writer's pause: the caller's, else the record layer's.
void PauseAfter(const common::UnitTable& units, const MasterHooks& hooks, std::string_view label) {
  if (hooks.pause) {
    hooks.pause(label);
  } else {
    units.Pause(label);
  }
}

// Where value i of a line lives in the data; r is the compound of a line of
// the degradation-factor block, which repeats per compound, else 0.
using Place = InList::Target;
using PlaceOf = Place (*)(MasterData& data, int r, int i);

// Counts of values that follow the data instead of being fixed.
constexpr int kPerCompound = -1;     // one value per compound, nchem
constexpr int kPerApplication = -2;  // one value per application, n x 20

// One labelled line of the file, as the general writer writes it and mastrd
// reads it; the import's writer differs on three lines.
struct Line {
  std::string_view label;  // columns 1 to 16
  std::string_view items;  // edit items of the values
  int count;               // how many values, or kPerCompound, kPerApplication
  PlaceOf place;
  std::string_view read_items = {};    // mastrd's items where they differ
  std::string_view import_items = {};  // the import's items where they differ
  int import_count = 0;                // the import's count where it differs
  /// The general writer's debug line after this line (then it pauses), and
  /// which of the line's values it shows.
  std::string_view debug = {};
  int debug_value = 0;
};

Place CropPlace(MasterData& d, int, int i) {
  // The import's file carries a constant 1 after the crop number; mastrd
  // does not read it back.
  static int32_t constant_one = 1;
  return i == 0 ? &d.crop_number : &constant_one;
}
Place ScenarioPlace(MasterData& d, int, int i) {
  if (i < 4) return &d.scenario_flags[static_cast<size_t>(i)];
  return &d.scenario_names[static_cast<size_t>(i - 4)];
}
Place RelationshipPlace(MasterData& d, int, int i) {
  return i == 0 ? &d.relationship : &d.relationship_word;
}
Place ChemicalPlace(MasterData& d, int, int i) {
  if (i == 0) return &d.nchem;
  return &d.chemical.switches[static_cast<size_t>(i - 1)];
}
Place ApplicationPlace(MasterData& d, int, int i) {
  if (i == 0) return &d.n;
  if (i == 1) return &d.method_code;
  return &d.chemical.application_type;
}
template <auto Member>
Place CompoundPlace(MasterData& d, int, int i) {
  return &(d.chemical.compounds[static_cast<size_t>(i)].*Member);
}
template <auto Member>
Place ChemicalColumnPlace(MasterData& d, int, int i) {
  return &(d.chemical.*Member)[static_cast<size_t>(i)];
}
template <auto Member>
Place SchedulePlace(MasterData& d, int, int i) {
  return &(d.*Member)[static_cast<size_t>(i)];
}
template <auto Member, size_t S>
Place ScenarioSchedulePlace(MasterData& d, int, int i) {
  return &(d.*Member)[S][static_cast<size_t>(i)];
}
template <size_t S>
Place SelectedYearPlace(MasterData& d, int, int i) {
  if (i == 0) return &d.selected_year[S];
  if (i == 1) return &d.season_class[S];
  return &d.season_word[S];
}
template <size_t L>
Place DegradationPlace(MasterData& d, int c, int i) {
  return &d.degradation[static_cast<size_t>(c)][L][static_cast<size_t>(i)];
}
template <size_t C>
Place AgingPlace(MasterData& d, int, int i) {
  CompoundProperties& p = d.chemical.compounds[C];
  if (i < 5) return &p.aging_integers[static_cast<size_t>(i)];
  return &p.aging_reals[static_cast<size_t>(i - 5)];
}

using P = CompoundProperties;
using D = MasterData;

// The lines after the title records, in file order.
constexpr Line kLines[] = {
    {.label = "CROP           :", .items = "I2", .count = 1, .place = CropPlace,
     .import_items = "I2,I2", .import_count = 2},
    {.label = "SCENARIO       :", .items = wqx::kScenarioFlagItems, .count = 4,
     .place = ScenarioPlace, .import_items = "4I1,1X,4(A5,1X)", .import_count = 8},
    {"RELATIONSHIP   :", "2I1", 2, RelationshipPlace},
    {"CHEMICAL       :", "I1,1X,7I1", 8, ChemicalPlace},
    {"  Chemical Name:", "3A20", kPerCompound, CompoundPlace<&P::name>},
    {"  Molecular Wgt:", "3F10.3", kPerCompound, CompoundPlace<&P::molecular_wgt>},
    {"  Plant Upt Fct:", "3F10.3", kPerCompound, CompoundPlace<&P::plant_upt_fct>},
    {"  Part Cff Mth :", "3I10", kPerCompound, CompoundPlace<&P::part_cff_mth>},
    {.label = "  Part Cff Fct :", .items = "3E10.4", .count = kPerCompound,
     .place = CompoundPlace<&P::part_cff_fct>, .read_items = "3E10.0", .debug = "kd"},
    {"  Freund Exp   :", "3F10.3", kPerCompound, CompoundPlace<&P::freund_exp>},
    {"  Vapor Pres   :", "3E10.4", kPerCompound, CompoundPlace<&P::vapor_pres>},
    {"  Solubility   :", "3E10.4", kPerCompound, CompoundPlace<&P::solubility>},
    {"  Degr. PH1    :", "3F10.3", kPerCompound, CompoundPlace<&P::degr_ph1>},
    {"  Degr. PH2    :", "3F10.3", kPerCompound, CompoundPlace<&P::degr_ph2>},
    {"  % Degr. PH1  :", "3F10.3", 3, ChemicalColumnPlace<&ChemicalRecord::percent_ph1>},
    {"  % Degr. PH2  :", "3F10.3", 3, ChemicalColumnPlace<&ChemicalRecord::percent_ph2>},
    {"  Bi-Phase     :", "3I10", kPerCompound, CompoundPlace<&P::bi_phase>},
    {"  Q10 FAC      :", "3F10.3", kPerCompound, CompoundPlace<&P::q10_fac>},
    {"  Q10 Temp     :", "3F10.3", kPerCompound, CompoundPlace<&P::q10_temp>},
    {"  Moisture Exp :", "3F10.3", kPerCompound, CompoundPlace<&P::moisture_exp>},
    {"  Moisture Cnt :", "3F10.3", kPerCompound, CompoundPlace<&P::moisture_cnt>},
    {"  Moisture Type:", "3I10", 3, CompoundPlace<&P::moisture_type>},
    {"  Foliar 1/2   :", "3F10.3", kPerCompound, CompoundPlace<&P::foliar_half>},
    {"  Foliar Wash. :", "3F10.3", kPerCompound, CompoundPlace<&P::foliar_wash>},
    {"APPLICATION    :", "3I1", 3, ApplicationPlace},
    {"  Julian Day R1:", "500I8", kPerApplication, ScenarioSchedulePlace<&D::julian_day, 0>},
    {"  App Year   R1:", "500I8", kPerApplication, ScenarioSchedulePlace<&D::app_year, 0>},
    {"  Julian Day R2:", "500I8", kPerApplication, ScenarioSchedulePlace<&D::julian_day, 1>},
    {"  App Year   R2:", "500I8", kPerApplication, ScenarioSchedulePlace<&D::app_year, 1>},
    {"  Julian Day R3:", "500I8", kPerApplication, ScenarioSchedulePlace<&D::julian_day, 2>},
    {"  App Year   R3:", "500I8", kPerApplication, ScenarioSchedulePlace<&D::app_year, 2>},
    {"  Julian Day R4:", "500I8", kPerApplication, ScenarioSchedulePlace<&D::julian_day, 3>},
    {"  App Year   R4:", "500I8", kPerApplication, ScenarioSchedulePlace<&D::app_year, 3>},
    {"  CAM          :", "500I8", kPerApplication, SchedulePlace<&D::cam>},
    {"  Depi         :", "500F8.3", kPerApplication, SchedulePlace<&D::depth>},
    {.label = "  Rate         :", .items = "500F8.3", .count = kPerApplication,
     .place = SchedulePlace<&D::rate>, .import_items = "500F8.4"},
    {"  Drift        :", "500F8.3", kPerApplication, SchedulePlace<&D::drift>},
    {"  Eff          :", "500F8.3", kPerApplication, SchedulePlace<&D::efficiency>},
    {"  Sel. Year R1 :", "3I5", 3, SelectedYearPlace<0>},
    {"  Sel. Year R2 :", "3I5", 3, SelectedYearPlace<1>},
    {"  Sel. Year R3 :", "3I5", 3, SelectedYearPlace<2>},
    {.label = "  Sel. Year R4 :", .items = "3I5", .count = 3, .place = SelectedYearPlace<3>,
     .debug = "APPCODM", .debug_value = 2},
};

// Written when s4 is 1: the header, then these nine lines for each compound.
constexpr std::string_view kDegradationHeader = "DEGR. FACTORS  :";
constexpr Line kDegradationLines[kDegradationLocations] = {
    {"  Ch\xE2teaudun   :", "7F10.3", kDegradationFactors, DegradationPlace<0>},
    {"  Hamburg      :", "7F10.3", kDegradationFactors, DegradationPlace<1>},
    {"  Jokioken     :", "7F10.3", kDegradationFactors, DegradationPlace<2>},
    {"  Kremsm\xFCnster :", "7F10.3", kDegradationFactors, DegradationPlace<3>},
    {"  Okehampton   :", "7F10.3", kDegradationFactors, DegradationPlace<4>},
    {"  Piacenza     :", "7F10.3", kDegradationFactors, DegradationPlace<5>},
    {"  Porto        :", "7F10.3", kDegradationFactors, DegradationPlace<6>},
    {"  Sevilla      :", "7F10.3", kDegradationFactors, DegradationPlace<7>},
    {"  Thiva        :", "7F10.3", kDegradationFactors, DegradationPlace<8>},
};

// Written when s6 is 1: the header, then the line of each of the three compounds.
constexpr std::string_view kAgingHeader = "AGING FACTORS  :";
constexpr Line kAgingLines[] = {
    {"  CHemical 1   :", "5I10,5F10.3", 10, AgingPlace<0>},
    {"  CHemical 2   :", "5I10,5F10.3", 10, AgingPlace<1>},
    {"  CHemical 3   :", "5I10,5F10.3", 10, AgingPlace<2>},
};

constexpr bool LabelsFit(std::span<const Line> lines) {
  for (const Line& line : lines)
    if (line.label.size() != wqx::kLabelWidth) return false;
  return true;
}
static_assert(LabelsFit(kLines) && LabelsFit(kDegradationLines) && LabelsFit(kAgingLines) &&
              kDegradationHeader.size() == wqx::kLabelWidth &&
              kAgingHeader.size() == wqx::kLabelWidth);
// The grapher finds the scenario flags by their record number.
static_assert(kLines[wqx::kScenarioRecord - wqx::kTitleRecords - 1].label ==
              "SCENARIO       :");

int ValueCount(const Line& line, const MasterData& data, bool import) {
  if (import && line.import_count > 0) return line.import_count;
  if (line.count == kPerCompound) return std::clamp(data.nchem, 0, 3);
  if (line.count == kPerApplication) return std::clamp(data.ValueCount(), 0, kMasterApplications);
  return line.count;
}

// The layouts of one labelled line, from its items.
struct LineFormats {
  RecordFormat write;         // the general writer's
  RecordFormat import_write;  // the import's writer's
  RecordFormat read;          // mastrd's
};

LineFormats FormatsOf(const Line& line) {
  auto layout = [](std::string_view label, std::string_view items, std::string_view own) {
    return RecordFormat::Parse("(" + std::string(label) + "," +
                               std::string(own.empty() ? items : own) + ")");
  };
  return {layout(wqx::kLabelItems, line.items, {}),
          layout(wqx::kLabelItems, line.items, line.import_items),
          layout(wqx::kLabelSkip, line.items, line.read_items)};
}

template <size_t N>
std::array<LineFormats, N> FormatsOf(const Line (&lines)[N]) {
  return [&]<size_t... I>(std::index_sequence<I...>) {
    return std::array<LineFormats, N>{FormatsOf(lines[I])...};
  }(std::make_index_sequence<N>());
}

/// The layouts of the labelled lines, parsed once, in the order of their tables.
struct LabelledLineLayouts {
  const std::array<LineFormats, std::size(kLines)> lines = FormatsOf(kLines);
  const std::array<LineFormats, std::size(kDegradationLines)> degradation =
      FormatsOf(kDegradationLines);
  const std::array<LineFormats, std::size(kAgingLines)> aging = FormatsOf(kAgingLines);
};

// Walks the labelled lines in file order: the lines of kLines, then the
// degradation-factor block when s4 is 1 and the aging block when s6 is 1.
// A reader fills `data` as the walk goes, so the counts and switches a line
// depends on are those read before it.
template <class OnHeader, class OnLine>
void EachLabelledLine(const MasterData& data, OnHeader on_header, OnLine on_line) {
  const LabelledLineLayouts& formats = common::LayoutsOf<LabelledLineLayouts>();
  for (size_t i = 0; i < std::size(kLines); ++i) on_line(kLines[i], formats.lines[i], 0);
  if (data.Switch(4) == 1) {
    on_header(kDegradationHeader);
    for (int c = 0; c < std::clamp(data.nchem, 0, 3); ++c)
      for (size_t i = 0; i < std::size(kDegradationLines); ++i)
        on_line(kDegradationLines[i], formats.degradation[i], c);
  }
  if (data.Switch(6) == 1) {
    on_header(kAgingHeader);
    for (size_t i = 0; i < std::size(kAgingLines); ++i) on_line(kAgingLines[i], formats.aging[i], 0);
  }
}

// The general writer's debug line of `line`, then its pause.
void DebugAfter(const common::UnitTable& units, const MasterHooks& hooks, const Line& line, Place value) {
  if (float* const* real = std::get_if<float*>(&value)) {
    if (hooks.debug_real) hooks.debug_real(line.debug, **real, "(E10.4)");
  } else if (int32_t* const* integer = std::get_if<int32_t*>(&value)) {
    if (hooks.debug_integer) hooks.debug_integer(line.debug, **integer);
  }
  PauseAfter(units, hooks, line.debug);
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
  const bool import = layout == MasterLayout::kImport;
  const common::MasterWqxLayouts& records = common::LayoutsOf<common::MasterWqxLayouts>();
  units.Open(kMasterUnit, path, common::OpenMode::kOpenOrCreate);

  {
    OutList out;
    out << data.year << data.month << data.day << data.hour << data.minute << data.second;
    units.Write(kMasterUnit, records.created, out);
  }
  {
    OutList out;
    out << std::string_view(data.title);
    units.Write(kMasterUnit, records.title, out);
  }
  {
    // A 35-character text right-justified in 50 columns.
    const std::string tail = data.title_tail + common::BlankPadded(data.crop_name, 21) +
                             std::string(8, ' ');
    OutList out;
    out << std::string_view(data.chemical.Compound(1).name) << std::string_view(tail);
    units.Write(kMasterUnit, records.parent, out);
  }
  units.Write(kMasterUnit, records.blank, OutList());

  // The places are only read here.
  MasterData& places = const_cast<MasterData&>(data);
  EachLabelledLine(
      data,
      [&](std::string_view header) {
        OutList out;
        out << header;
        units.Write(kMasterUnit, records.header, out);
      },
      [&](const Line& line, const LineFormats& formats, int r) {
        OutList out;
        out << line.label;
        const int count = ValueCount(line, data, import);
        for (int i = 0; i < count; ++i)
          std::visit([&](auto* value) { out << *value; }, line.place(places, r, i));
        units.Write(kMasterUnit, import ? formats.import_write : formats.write, out);
        if (!import && !line.debug.empty())
          DebugAfter(units, hooks, line, line.place(places, r, line.debug_value));
      });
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
  const common::MasterWqxLayouts& records = common::LayoutsOf<common::MasterWqxLayouts>();
  units.Open(kMasterUnit, BaseMasterPath(base_dir), common::OpenMode::kOpenOrCreate);
  std::string dropped(80, ' ');
  for (int r = 1; r <= wqx::kTitleRecords; ++r) {
    InList in;
    in >> dropped;
    units.Read(kMasterUnit, records.title, in);
  }
  std::string header(20, ' ');
  EachLabelledLine(
      data,
      [&](std::string_view) {
        InList in;
        in >> header;
        units.Read(kMasterUnit, records.header_read, in);
      },
      [&](const Line& line, const LineFormats& formats, int r) {
        InList in;
        const int count = ValueCount(line, data, false);
        for (int i = 0; i < count; ++i)
          std::visit([&](auto* target) { in >> *target; }, line.place(data, r, i));
        units.Read(kMasterUnit, formats.read, in);
      });
  units.Close(kMasterUnit);

  const ChemicalRecord& chem = data.chemical;
  const int values = std::clamp(data.ValueCount(), 0, kMasterApplications);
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
