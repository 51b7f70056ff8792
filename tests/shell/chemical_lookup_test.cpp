// Chemical database lookup: the search by name (putchm) and the record read
// with its defaults (getchm), on fixtures laid out column by column.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/record_file.h"
#include "druv_fixture.h"
#include "shell/chemical.h"

namespace shell {
namespace {

using shell_test::FatalReport;
using shell_test::Put;
using shell_test::PutRight;
using shell_test::TempDrive;

// A record whose numeric fields hold the number of their first column, so
// that each stored value tells where it was read from. Digit switches hold
// small distinct digits.
std::string FullRecord(std::string_view lookup_name) {
  // The record starts all blanks. Put and PutRight take one-based first and last columns, both
  // inclusive.
  std::string r(kChemicalRecordLength, ' ');
  // An F7.2 field of seven columns; for example, column 65 holds "65.00" and reads back as 65.
  auto f72 = [&](int first) { PutRight(r, first, first + 6, std::to_string(first) + ".00"); };
  auto f73 = [&](int first) { PutRight(r, first, first + 6, std::to_string(first) + ".000"); };
  // A ten-column E field; for example, 285 becomes "0.2850E+03", which reads back as 285.
  auto e104 = [&](int first) {
    PutRight(r, first, first + 9, "0." + std::to_string(first) + "0E+03");
  };
  Put(r, 1, lookup_name);
  Put(r, 21, "Parent compound");
  Put(r, 41, "123876849");  // s1 s2 s3 relationship s7 s5 (col 46) pcm1 method type
  // Bi-phase value of the parent (columns 50-52) and application count (53-54).
  PutRight(r, 50, 52, "50");
  PutRight(r, 53, 54, "53");
  PutRight(r, 55, 64, "0.5500E+02");
  // Nine F7.2 fields at 65, 72, ..., 121. Each value read back reveals which field a property came
  // from.
  for (int c = 65; c <= 121; c += 7) f72(c);
  Put(r, 128, "Metabolite one");
  // Metabolite one: part coefficient method 2, then its two switches 3 and 4.
  Put(r, 148, "234");
  PutRight(r, 151, 153, "151");
  // Expected in the held metabolite integers, not the application count.
  PutRight(r, 154, 155, "54");
  PutRight(r, 156, 165, "0.1560E+03");
  // Thirteen fields at 166 to 250.
  for (int c = 166; c <= 250; c += 7) f72(c);
  Put(r, 257, "Metabolite two");
  Put(r, 277, "567");
  PutRight(r, 280, 282, "280");
  PutRight(r, 283, 284, "83");
  e104(285);
  for (int c = 295; c <= 407; c += 7) f72(c);
  Put(r, 414, "5");  // switch 5, replacing column 46
  // Six F7.3 fields, 415 to 450: moisture exponents and moisture constants, three each.
  for (int c = 415; c <= 450; c += 7) f73(c);
  // Solubility of the three compounds at 457, 467 and 477.
  for (int c = 457; c <= 477; c += 10) e104(c);
  // Molecular weights at 487 to 501, then plant uptake factors at 508 to 522.
  for (int c = 487; c <= 522; c += 7) f73(c);
  // Vapour pressures at 529, 539 and 549.
  for (int c = 529; c <= 549; c += 10) e104(c);
  Put(r, 559, "1231");  // moisture types, switch 6
  // Fifteen five-column aging integers, five per compound, starting at 563, 588 and 613.
  for (int c = 563; c <= 633; c += 5) PutRight(r, c, c + 4, std::to_string(c));
  // The fifteen aging reals follow, starting at 638, with a ".0" suffix.
  for (int c = 638; c <= 708; c += 5) PutRight(r, c, c + 4, std::to_string(c) + ".0");
  // Six eight-column tail fields, 713 to 753.
  for (int c = 713; c <= 753; c += 8) PutRight(r, c, c + 7, std::to_string(c) + ".000");
  return r;
}

class ChemicalTest : public ::testing::Test {
 protected:
  void WriteDatabase(int count, const std::vector<std::string>& records) {
    // The count is right-aligned in three characters and ends in CR LF.
    drive_.Write("DRUV/CHMNUM.DAT", std::string(count < 10 ? "  " : " ") + std::to_string(count) + "\r\n");
    std::string bytes;
    // Records are joined with no separator, since each has the fixed record length.
    for (const std::string& r : records) bytes += r;
    drive_.Write("DRUV/CHMDAT.DAT", bytes);
  }
  void Lookup(std::string_view name) {
    // putchm compares all 20 bytes, so the name is blank-padded to exactly 20.
    lookup_.name = std::string(name) + std::string(20 - name.size(), ' ');
    putchm(units_, "C:", lookup_);
  }

  TempDrive drive_;
  // Declared after drive_, so the drive exists before the table takes its environment.
  common::UnitTable units_{drive_.Environment()};
  ChemicalLookup lookup_;
  ChemicalRecord chemical_;
};

TEST_F(ChemicalTest, LookupComparesTwentyBytesExactly) {
  const std::vector<std::string> records{FullRecord("METOLACHLOR"), FullRecord("ATRAZINE"),
                                         FullRecord("ATRAZINE"), FullRecord("ISOPROTURON1")};
  struct Case {
    const char* name;
    int count;     // N in CHMNUM.DAT
    int found;
    int record;    // record number after the lookup (0 when none was ever found)
  };
  // record stays 0 when nothing matches, because each case resets the lookup first.
  const Case cases[] = {
      {"ATRAZINE", 4, 1, 2},      // the first of two equal names
      {"METOLACHLOR", 4, 1, 1},
      {"atrazine", 4, 0, 0},      // letter case counts
      {"ATRAZINE1", 4, 0, 0},     // a trailing character counts
      {"ISOPROTURON", 4, 0, 0},   // so does one missing
      {" ATRAZINE", 4, 0, 0},     // and a leading blank
      {"ISOPROTURON1", 4, 1, 4},
      {"ISOPROTURON1", 3, 0, 0},  // only records 1 to N are looked at
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.name << "\" N=" << c.count);
    WriteDatabase(c.count, records);
    // Resets found and record so no earlier case carries over.
    lookup_ = ChemicalLookup{};
    Lookup(c.name);
    EXPECT_EQ(lookup_.count, c.count);
    EXPECT_EQ(lookup_.found, c.found);
    EXPECT_EQ(lookup_.record, c.record);
  }
}

TEST_F(ChemicalTest, FailedLookupKeepsTheEarlierRecordNumber) {
  WriteDatabase(3, {FullRecord("METOLACHLOR"), FullRecord("ATRAZINE"), FullRecord("LINURON")});
  Lookup("LINURON");
  ASSERT_EQ(lookup_.record, 3);
  Lookup("Linuron");
  EXPECT_EQ(lookup_.found, 0);
  // A failed search keeps the record number of the earlier hit.
  EXPECT_EQ(lookup_.record, 3);
  // Both files are released after each search.
  EXPECT_FALSE(units_.IsConnected(kChemicalCountUnit));
  EXPECT_FALSE(units_.IsConnected(kChemicalLookupUnit));
}

TEST_F(ChemicalTest, GetchmReadsEveryColumnToItsPlace) {
  WriteDatabase(2, {FullRecord("METOLACHLOR"), FullRecord("ATRAZINE")});
  Lookup("ATRAZINE");
  // Overwritten so the next checks show that getchm restores the name from the record.
  lookup_.name = "overwritten         ";
  getchm(units_, "C:", lookup_, chemical_);
  const ChemicalRecord& ch = chemical_;
  EXPECT_EQ(lookup_.name, "ATRAZINE            ");
  EXPECT_EQ(ch.lookup_name, "ATRAZINE            ");
  // s4 has no column; s5 comes from column 414, not 46.
  EXPECT_EQ(ch.switches, (std::array<int32_t, 7>{1, 2, 3, 0, 5, 1, 7}));
  EXPECT_EQ(ch.relationship, 1);  // column 44 holds 8; the read makes it 1
  EXPECT_EQ(ch.method_code, 4);
  EXPECT_EQ(ch.application_type, 9);
  EXPECT_EQ(ch.application_count, 53);
  // Each entry names the column its value came from: 194 from the first metabolite's block, 323
  // and 351 from the second's.
  EXPECT_EQ(ch.percent_ph1, (std::array<float, 3>{194, 323, 351}));
  EXPECT_EQ(ch.percent_ph2, (std::array<float, 3>{215, 344, 372}));

  struct Expected {
    const char* name;
    int pcm, bi_phase;
    float fct, degr1, freund, degr2, wash, half, q10, q10t;
    float m_exp, m_cnt, sol, mw, upt, vp;
    int m_type, aging_int, aging_real;  // first columns of the five aging values
  };
  // The metabolite rows repeat the parent's layout further on; for example, degradation 1 sits at
  // 65, 166 and 295.
  const Expected want[3] = {
      {"Parent compound     ", 8, 50, 55, 65, 72, 86, 93, 100, 114, 121, 415, 436, 457, 487,
       508, 529, 1, 563, 638},
      {"Metabolite one      ", 2, 151, 156, 166, 173, 187, 222, 229, 243, 250, 422, 443, 467,
       494, 515, 539, 2, 588, 663},
      {"Metabolite two      ", 5, 280, 285, 295, 302, 316, 379, 386, 400, 407, 429, 450, 477,
       501, 522, 549, 3, 613, 688},
  };
  for (int c = 1; c <= 3; ++c) {
    SCOPED_TRACE(c);
    const CompoundProperties& p = ch.Compound(c);
    const Expected& w = want[c - 1];
    EXPECT_EQ(p.name, w.name);
    EXPECT_EQ(p.part_cff_mth, w.pcm);
    EXPECT_EQ(p.bi_phase, w.bi_phase);
    EXPECT_FLOAT_EQ(p.part_cff_fct, w.fct);
    EXPECT_FLOAT_EQ(p.degr_ph1, w.degr1);
    EXPECT_FLOAT_EQ(p.freund_exp, w.freund);
    EXPECT_FLOAT_EQ(p.degr_ph2, w.degr2);
    EXPECT_FLOAT_EQ(p.foliar_wash, w.wash);
    EXPECT_FLOAT_EQ(p.foliar_half, w.half);
    EXPECT_FLOAT_EQ(p.q10_fac, w.q10);
    EXPECT_FLOAT_EQ(p.q10_temp, w.q10t);
    EXPECT_FLOAT_EQ(p.moisture_exp, w.m_exp);
    EXPECT_FLOAT_EQ(p.moisture_cnt, w.m_cnt);
    EXPECT_FLOAT_EQ(p.solubility, w.sol);
    EXPECT_FLOAT_EQ(p.molecular_wgt, w.mw);
    EXPECT_FLOAT_EQ(p.plant_upt_fct, w.upt);
    EXPECT_FLOAT_EQ(p.vapor_pres, w.vp);
    EXPECT_EQ(p.moisture_type, w.m_type);
    for (int k = 0; k < 5; ++k) {
      // The five aging values of a compound lie five columns apart.
      EXPECT_EQ(p.aging_integers[k], w.aging_int + 5 * k);
      EXPECT_FLOAT_EQ(p.aging_reals[k], static_cast<float>(w.aging_real + 5 * k));
    }
  }
  const ChemicalHeld& h = ch.held;
  // The field right after each Freundlich exponent: 72 + 7 = 79, 173 + 7 = 180, 302 + 7 = 309.
  EXPECT_EQ(h.after_freund, (std::array<float, 3>{79, 180, 309}));
  EXPECT_EQ(h.metabolite_switches[0], (std::array<int32_t, 2>{3, 4}));
  EXPECT_EQ(h.metabolite_switches[1], (std::array<int32_t, 2>{6, 7}));
  EXPECT_EQ(h.metabolite_integer, (std::array<int32_t, 2>{54, 83}));
  EXPECT_EQ(h.metabolite1_percent, (std::array<float, 2>{201, 208}));
  EXPECT_EQ(h.metabolite2_percent, (std::array<float, 4>{330, 337, 358, 365}));
  EXPECT_EQ(h.tail, (std::array<float, 6>{713, 721, 729, 737, 745, 753}));
  // getchm also releases its file.
  EXPECT_FALSE(units_.IsConnected(kChemicalReadUnit));
}

TEST_F(ChemicalTest, GetchmDefaults) {
  struct Case {
    const char* name;
    const char* col43;   // switch 3
    const char* col46;   // switch 5 as the parent block gives it
    const char* col414;  // switch 5 of the common block
    const char* col47;   // "Part Cff Mth :" of the parent
    const char* col148;  // ... of metabolite 1
    const char* col277;  // ... of metabolite 2
    int s5, pcm1, pcm2, pcm3;
  };
  const Case cases[] = {
      {"column 414 replaces a 1 in column 46", "1", "1", "0", "2", "3", "3", 0, 2, 3, 3},
      {"column 414 replaces a 0 in column 46", "1", "0", "1", "2", "3", "3", 1, 2, 3, 3},
      {"switch 3 of 0 clears switch 5", "0", "1", "1", "2", "3", "3", 0, 2, 3, 3},
      {"metabolite method 0 becomes 1", "1", "1", "1", "2", "0", "0", 1, 2, 1, 1},
      {"blank metabolite method becomes 1", "1", "1", "1", "2", " ", " ", 1, 2, 1, 1},
      {"a parent method of 0 stays", "1", "1", "1", "0", "2", "0", 1, 0, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from the full record and overwrites only the columns each case is about.
    std::string r = FullRecord("DIURON");
    Put(r, 43, c.col43);
    Put(r, 46, c.col46);
    Put(r, 414, c.col414);
    Put(r, 47, c.col47);
    Put(r, 148, c.col148);
    Put(r, 277, c.col277);
    Put(r, 44, " ");  // a blank relationship still reads as 1
    WriteDatabase(1, {r});
    Lookup("DIURON");
    ASSERT_EQ(lookup_.found, 1);
    // A fresh record so that no field of an earlier case leaks in.
    chemical_ = ChemicalRecord{};
    getchm(units_, "C:", lookup_, chemical_);
    // Switch 5 is taken from column 414 and is forced to 0 when switch 3 is 0.
    EXPECT_EQ(chemical_.Switch(5), c.s5);
    EXPECT_EQ(chemical_.Compound(1).part_cff_mth, c.pcm1);
    // A metabolite method of 0 or blank reads as 1; the parent's 0 is kept.
    EXPECT_EQ(chemical_.Compound(2).part_cff_mth, c.pcm2);
    EXPECT_EQ(chemical_.Compound(3).part_cff_mth, c.pcm3);
    EXPECT_EQ(chemical_.relationship, 1);
  }
}

TEST_F(ChemicalTest, MissingFilesAndRecordsAreFatal) {
  struct Case {
    const char* name;
    bool count_file;
    int count;
    int records;
    bool read_record;  // getchm of `record` instead of putchm
    int record;
    int unit;
  };
  const Case cases[] = {
      {"CHMNUM.DAT missing", false, 0, 2, false, 0, kChemicalCountUnit},
      {"N larger than the records", true, 3, 2, false, 0, kChemicalLookupUnit},
      {"record 0 before any lookup", true, 2, 2, true, 0, kChemicalReadUnit},
      {"record beyond the file", true, 2, 2, true, 3, kChemicalReadUnit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDrive drive;
    // The count file is written only when the case asks for it.
    if (c.count_file) drive.Write("DRUV/CHMNUM.DAT", "  " + std::to_string(c.count) + "\r\n");
    std::string bytes;
    // Record names X0, X1, ...; only their count matters here.
    for (int r = 0; r < c.records; ++r) bytes += FullRecord("X" + std::to_string(r));
    drive.Write("DRUV/CHMDAT.DAT", bytes);
    common::UnitTable units(drive.Environment());
    ChemicalLookup lookup;
    ChemicalRecord chemical;
    // Sets the record number getchm reads. 0 stands for no earlier lookup.
    lookup.record = c.record;
    try {
      if (c.read_record) {
        getchm(units, "C:", lookup, chemical);
      } else {
        putchm(units, "C:", lookup);
      }
      // Reached only when neither call threw.
      ADD_FAILURE() << "no fatal report";
    } catch (const FatalReport& report) {
      // The report names the unit number of the file that failed.
      EXPECT_NE(report.message.find(std::to_string(c.unit)), std::string::npos) << report.message;
    }
  }
}

TEST_F(ChemicalTest, MissingDatabaseIsCreatedEmptyAndItsFirstReadIsFatal) {
  drive_.Write("DRUV/CHMNUM.DAT", "  1\r\n");
  // Only the count file exists; CHMDAT.DAT is absent before this lookup.
  EXPECT_THROW(Lookup("ATRAZINE"), FatalReport);
  // The lookup creates the data file empty before it fails.
  EXPECT_TRUE(std::filesystem::exists(drive_.Vask("DRUV/CHMDAT.DAT")));
}

TEST(ChemicalPathTest, DatabaseFilesLiveInTheInputGeneratorsFolder) {
  // The paths use backslashes after the drive prefix, whatever the host's separator.
  EXPECT_EQ(ChemicalCountPath("E:"), "E:\\BLENK\\VASK\\DRUV\\CHMNUM.DAT");
  EXPECT_EQ(ChemicalDataPath("E:"), "E:\\BLENK\\VASK\\DRUV\\CHMDAT.DAT");
}

}  // namespace
}  // namespace shell
