/*
 * Reads the chemical database. putchm reads the record count from CHMNUM.DAT, loads the lookup
 * name of each CHMDAT.DAT record and searches them for the wanted name. getchm then reads the
 * record at lookup.record into a ChemicalRecord and applies defaults. The four Add*Block helpers
 * only queue destinations on an InList in column order, and one ReadRecord fills them all, so each
 * >> chain must follow the record layout field by field. The ShellState overloads pass the
 * installation drive and the import records.
 */
#include "shell/chemical.h"

#include <algorithm>

#include "common/blank_padded.h"
#include "common/druv_layouts.h"
#include "common/record_file.h"
#include "common/record_format.h"
#include "common/record_items.h"
#include "shell/shell_state.h"

namespace shell {

namespace {

using common::InList;

// Columns 1 to 127: the parent compound and the record's own switches.
void AddParentBlock(InList& in, ChemicalRecord& chem, float& unused) {
  // The parent compound is entry 0; metabolites 1 and 2 are entries 1 and 2.
  CompoundProperties& p = chem.compounds[0];
  std::array<int32_t, 7>& s = chem.switches;
  in >> chem.lookup_name >> p.name;
  // Columns 41 to 49; column 46 is overwritten by column 414 later.
  in >> s[0] >> s[1] >> s[2] >> chem.relationship >> s[6] >> s[4] >> p.part_cff_mth >>
      chem.method_code >> chem.application_type;
  in >> p.bi_phase >> chem.application_count >> p.part_cff_fct;
  in >> p.degr_ph1 >> p.freund_exp >> chem.held.after_freund[0] >> p.degr_ph2 >>
      p.foliar_wash >> p.foliar_half >> unused >> p.q10_fac >> p.q10_temp;
}

// Columns 128 to 256.
void AddMetabolite1Block(InList& in, ChemicalRecord& chem, float& unused) {
  CompoundProperties& m = chem.compounds[1];
  ChemicalHeld& h = chem.held;
  in >> m.name >> m.part_cff_mth >> h.metabolite_switches[0][0] >> h.metabolite_switches[0][1];
  in >> m.bi_phase >> h.metabolite_integer[0] >> m.part_cff_fct;
  in >> m.degr_ph1 >> m.freund_exp >> h.after_freund[1] >> m.degr_ph2 >> chem.percent_ph1[0] >>
      h.metabolite1_percent[0] >> h.metabolite1_percent[1] >> chem.percent_ph2[0] >>
      m.foliar_wash >> m.foliar_half >> unused >> m.q10_fac >> m.q10_temp;
}

// Columns 257 to 413.
void AddMetabolite2Block(InList& in, ChemicalRecord& chem, float& unused) {
  CompoundProperties& m = chem.compounds[2];
  ChemicalHeld& h = chem.held;
  in >> m.name >> m.part_cff_mth >> h.metabolite_switches[1][0] >> h.metabolite_switches[1][1];
  in >> m.bi_phase >> h.metabolite_integer[1] >> m.part_cff_fct;
  in >> m.degr_ph1 >> m.freund_exp >> h.after_freund[2] >> m.degr_ph2 >> chem.percent_ph1[1] >>
      h.metabolite2_percent[0] >> h.metabolite2_percent[1] >> chem.percent_ph2[1] >>
      chem.percent_ph1[2] >> h.metabolite2_percent[2] >> h.metabolite2_percent[3] >>
      chem.percent_ph2[2] >> m.foliar_wash >> m.foliar_half >> unused >> m.q10_fac >> m.q10_temp;
}

// Columns 414 to 760: groups of three hold compounds 1, 2 and 3.
void AddCommonBlock(InList& in, ChemicalRecord& chem) {
  // Each loop reads one property for compounds 0, 1 and 2 in turn, so the columns are grouped by
  // property rather than by compound.
  auto& c = chem.compounds;
  in >> chem.switches[4];
  for (auto& p : c) in >> p.moisture_exp;
  for (auto& p : c) in >> p.moisture_cnt;
  for (auto& p : c) in >> p.solubility;
  for (auto& p : c) in >> p.molecular_wgt;
  for (auto& p : c) in >> p.plant_upt_fct;
  for (auto& p : c) in >> p.vapor_pres;
  for (auto& p : c) in >> p.moisture_type;
  in >> chem.switches[5];
  // Five aging integers per compound, then five reals per compound, in that order.
  for (auto& p : c) in.Section(p.aging_integers.data(), 5);
  for (auto& p : c) in.Section(p.aging_reals.data(), 5);
  in.Section(chem.held.tail.data(), 6);
}

}  // namespace

std::string ChemicalCountPath(std::string_view drive) {
  return std::string(drive) + "\\BLENK\\VASK\\DRUV\\CHMNUM.DAT";
}

std::string ChemicalDataPath(std::string_view drive) {
  return std::string(drive) + "\\BLENK\\VASK\\DRUV\\CHMDAT.DAT";
}

void putchm(common::UnitTable& units, std::string_view drive, ChemicalLookup& lookup) {
  // The count unit is closed before the data file is opened, so getchm can reuse unit 21 for its
  // read.
  units.Open(kChemicalCountUnit, ChemicalCountPath(drive), common::OpenMode::kMustExist);
  units.Read(kChemicalCountUnit, common::LayoutsOf<common::ChmnumLayouts>().count, InList() >> lookup.count);
  units.Close(kChemicalCountUnit);

  // A negative count reads no records; a count above 999 reads only the first 999.
  const int count = std::clamp(lookup.count, 0, kMaxChemicals);
  // Every name starts as 20 blanks, so a short read still leaves a full-length text for the exact
  // comparison.
  lookup.names.assign(static_cast<size_t>(count), std::string(20, ' '));
  units.OpenDirect(kChemicalLookupUnit, ChemicalDataPath(drive), common::OpenMode::kOpenOrCreate,
                   kChemicalRecordLength);
  std::string compound_name(20, ' ');  // read, not used
  // Records are numbered from 1; names[r-1] holds record r.
  for (int r = 1; r <= count; ++r) {
    units.ReadRecord(kChemicalLookupUnit, r, common::LayoutsOf<common::ChmdatLayouts>().names,
                     InList() >> lookup.names[r - 1] >> compound_name);
  }
  units.Close(kChemicalLookupUnit);

  // Exact comparison of 20 bytes: letter case and blanks count.
  const std::string wanted = common::BlankPadded(lookup.name, 20);
  // found is reset so that a failed search reports 0, while record keeps whatever value it had.
  lookup.found = 0;
  for (int r = 1; r <= count; ++r) {
    if (lookup.names[r - 1] == wanted) {
      lookup.found = 1;
      lookup.record = r;
      // Stopping here keeps the first match when several records carry the same name.
      break;
    }
  }
}

void getchm(common::UnitTable& units, std::string_view drive, ChemicalLookup& lookup,
            ChemicalRecord& chemical) {
  units.OpenDirect(kChemicalReadUnit, ChemicalDataPath(drive), common::OpenMode::kOpenOrCreate,
                   kChemicalRecordLength);
  float unused = 0;  // the three columns read and not kept
  InList in;
  // These calls read nothing yet; they bind fields whose values arrive at ReadRecord below.
  AddParentBlock(in, chemical, unused);
  AddMetabolite1Block(in, chemical, unused);
  // All three compound blocks write their unkept column into the same float, each read overwriting
  // the last.
  AddMetabolite2Block(in, chemical, unused);
  AddCommonBlock(in, chemical);
  units.ReadRecord(kChemicalReadUnit, lookup.record,
                   common::LayoutsOf<common::ChmdatLayouts>().chemical, in);
  // lookup.name is replaced by the record's own columns 1-20.
  common::AssignBlankPadded(lookup.name, chemical.lookup_name);

  // Forced to 1 whatever column 44 held.
  chemical.relationship = 1;
  // Only indices 1 and 2, the metabolites, get the default; a parent method of 0 stays 0.
  for (int c = 1; c <= 2; ++c) {
    if (chemical.compounds[c].part_cff_mth == 0) chemical.compounds[c].part_cff_mth = 1;
  }
  units.Close(kChemicalReadUnit);
  // Switch(3) is switches[2]; when it is 0, the value read from column 414 into switches[4] is
  // cleared.
  if (chemical.Switch(3) == 0) chemical.switches[4] = 0;
}

void putchm(ShellState& state) {
  putchm(state.units, state.cdrv.drive, state.import_records.lookup);
}

void getchm(ShellState& state) {
  getchm(state.units, state.cdrv.drive, state.import_records.lookup, state.import_records.chemical);
}

}  // namespace shell
