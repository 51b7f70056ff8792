// The input generator's chemical database: CHMNUM.DAT holds the number of
// records, CHMDAT.DAT one 760-column record per parent compound.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {
class UnitTable;
}

namespace shell {

struct ShellState;

inline constexpr int kChemicalRecordLength = 760;
inline constexpr int kMaxChemicals = 999;
/// Units: CHMNUM.DAT, CHMDAT.DAT during the lookup, CHMDAT.DAT for the record read.
inline constexpr int kChemicalCountUnit = 21;
inline constexpr int kChemicalLookupUnit = 24;
inline constexpr int kChemicalReadUnit = 21;

/// The properties of one compound (parent, metabolite 1 or metabolite 2),
/// each named by the MASTER.WQX label under which it is written.
struct CompoundProperties {
  std::string name = std::string(20, ' ');  // "Chemical Name:"
  int32_t part_cff_mth = 0;    // "Part Cff Mth :"
  int32_t bi_phase = 0;        // "Bi-Phase     :"
  float part_cff_fct = 0;      // "Part Cff Fct :"
  float degr_ph1 = 0;          // "Degr. PH1    :"
  float freund_exp = 0;        // "Freund Exp   :"
  float degr_ph2 = 0;          // "Degr. PH2    :"
  float foliar_wash = 0;       // "Foliar Wash. :"
  float foliar_half = 0;       // "Foliar 1/2   :"
  float q10_fac = 0;           // "Q10 FAC      :"
  float q10_temp = 0;          // "Q10 Temp     :"
  float moisture_exp = 0;      // "Moisture Exp :"
  float moisture_cnt = 0;      // "Moisture Cnt :"
  float solubility = 0;        // "Solubility   :"
  float molecular_wgt = 0;     // "Molecular Wgt:"
  float plant_upt_fct = 0;     // "Plant Upt Fct:"
  float vapor_pres = 0;        // "Vapor Pres   :"
  int32_t moisture_type = 0;   // "Moisture Type:"
  std::array<int32_t, 5> aging_integers{};  // "CHemical c   :" integers
  std::array<float, 5> aging_reals{};       // "CHemical c   :" reals
};

/// Values of the record that only the input generator uses; the shell carries them.
struct ChemicalHeld {
  std::array<float, 3> after_freund{};          // columns 79, 180, 309 (F7.2)
  std::array<std::array<int32_t, 2>, 2> metabolite_switches{};  // 149-150, 278-279
  std::array<int32_t, 2> metabolite_integer{};  // 154-155, 283-284 (I2)
  std::array<float, 2> metabolite1_percent{};   // 201, 208
  std::array<float, 4> metabolite2_percent{};   // 330, 337, 358, 365
  std::array<float, 6> tail{};                  // 713-760, 6F8.3 (rlt31)
};

/// The chemical record as getchm leaves it (c1soil, int1, int30, i1prop,
/// i2prop, r1prop, int32, rlt32, rlt31).
struct ChemicalRecord {
  std::string lookup_name = std::string(20, ' ');  // columns 1-20
  std::array<CompoundProperties, 3> compounds;     // parent, metabolite 1, metabolite 2
  /// Switches s1 to s7 of the "CHEMICAL       :" record, switch[k-1] = sk.
  /// s2 is replaced by the import, s4 has no column and stays as it is.
  std::array<int32_t, 7> switches{};
  int32_t relationship = 0;       // column 44; getchm makes it 1
  int32_t method_code = 0;        // column 48, application method 1 to 5
  int32_t application_type = 0;   // column 49
  int32_t application_count = 0;  // columns 53-54
  /// "% Degr. PH1  :" and "% Degr. PH2  :" columns 1 to 3.
  std::array<float, 3> percent_ph1{};
  std::array<float, 3> percent_ph2{};
  ChemicalHeld held;

  int32_t Switch(int k) const { return switches[k - 1]; }
  const CompoundProperties& Compound(int c) const { return compounds[c - 1]; }
};

/// The lookup's values (c1soil lookup name; i1scen count, found flag, record).
struct ChemicalLookup {
  std::string name = std::string(20, ' ');  // the name searched for
  int32_t count = 0;   // N of CHMNUM.DAT
  int32_t found = 0;   // 1 found, 0 not found
  int32_t record = 0;  // record number of the chemical; kept when not found
  std::vector<std::string> names;  // lookup names of records 1 to N
};

/// "<drive>\BLENK\VASK\DRUV\CHMNUM.DAT" and "...\CHMDAT.DAT".
std::string ChemicalCountPath(std::string_view drive);
std::string ChemicalDataPath(std::string_view drive);

/// putchm: finds the first record whose columns 1-20 equal lookup.name
/// exactly; sets lookup.found and, on a match, lookup.record.
void putchm(common::UnitTable& units, std::string_view drive, ChemicalLookup& lookup);

/// getchm: reads record lookup.record whole into `chemical`, overwrites
/// lookup.name with its columns 1-20, and applies the defaults: relationship 1,
/// "Part Cff Mth :" 0 becomes 1 for the metabolites, s5 from column 414 and 0
/// when s3 is 0. A record the file does not hold ends the program.
void getchm(common::UnitTable& units, std::string_view drive, ChemicalLookup& lookup,
            ChemicalRecord& chemical);

/// putchm and getchm for the shell: the installation drive and the import
/// records of the state.
void putchm(ShellState& state);
void getchm(ShellState& state);

}  // namespace shell
