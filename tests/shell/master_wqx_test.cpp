// MASTER.WQX: the import's layout byte for byte, the general writer's
// differences, and the reader.
#include "shell/master_wqx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/blank_padded.h"
#include "common/record_file.h"
#include "tests/support/test_support.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

using vask_test::ReadFile;

// Concatenates `times` copies of one fixed-width field. The tests use it to build the twenty-field
// day lines.
std::string Repeat(std::string_view field, int times) {
  std::string line;
  for (int i = 0; i < times; ++i) line += field;
  return line;
}

// Ends every line with CRLF, the last one included, as the writers end their records.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class MasterWqxTest : public ::testing::Test {
 protected:
  // The host path of the file the writers create from dir_, with no backslash in it.
  std::string Path() const { return (dir_ / "MASTER.WQX").string(); }

  /// The writers build Windows-form names ("<dir>\MASTER.WQX"); pauses are
  /// kept in pauses_.
  common::UnitEnvironment Environment() {
    // Backslashes become slashes, so the "<dir>\MASTER.WQX" names the writers build open on the
    // host. The bool argument is not used.
    common::UnitEnvironment environment;
    environment.map_path = [](std::string_view path, bool) {
      std::string host(path);
      for (char& ch : host)
        if (ch == '\\') ch = '/';
      return host;
    };
    // Records each pause message, so tests can check which pauses reached the record layer and in
    // what order.
    environment.pause = [this](std::string_view message) { pauses_.emplace_back(message); };
    return environment;
  }

  // Members are built in declaration order: scratch_, then dir_ from it, then pauses_, and last
  // units_. units_ needs pauses_ to exist because its pause lambda writes into it.
  vask_test::ScratchDir scratch_{"master_wqx"};
  fs::path dir_ = scratch_.path();
  std::vector<std::string> pauses_;
  common::UnitTable units_{Environment()};
};

// One compound, one application a year, R1 and R3 selected.
MasterData OneCompound() {
  MasterData d;
  // The comma operator sets all six time fields in one statement.
  d.year = 2026, d.month = 3, d.day = 5, d.hour = 9, d.minute = 5, d.second = 7;
  d.crop_name = "Maize";
  d.crop_number = 9;
  // Flags for R1 to R4. On the import's SCENARIO line they appear as "1010".
  d.scenario_flags = {1, 0, 1, 0};
  d.scenario_names = {"Chat ", "     ", "Porto", "     "};
  d.relationship = 1;
  d.relationship_word = 1;
  d.nchem = 1;
  ChemicalRecord& c = d.chemical;
  // Seven switches, written as the digits after the compound count on the CHEMICAL line
  // ("1010100").
  c.switches = {1, 0, 1, 0, 1, 0, 0};
  c.application_type = 1;
  CompoundProperties& p = c.compounds[0];
  p.name = "Alphazine           ";
  p.molecular_wgt = 215.7f;
  p.plant_upt_fct = 0.5f;
  p.part_cff_mth = 1;
  p.part_cff_fct = 12.5f;
  p.freund_exp = 0.9f;
  p.vapor_pres = 1e-5f;
  p.solubility = 33.0f;
  p.degr_ph1 = 20.0f;
  p.bi_phase = 0;
  p.q10_fac = 2.2f;
  p.q10_temp = 20.0f;
  p.moisture_exp = 0.7f;
  p.moisture_cnt = 100.0f;
  p.moisture_type = 1;
  p.foliar_half = 10.0f;
  p.foliar_wash = 0.05f;
  d.n = 1;
  d.method_code = 4;
  // With n = 1 only the first twenty entries of each array are used. Only R1 and R3 (index 0 and
  // 2) get days, with years 75 to 94 and 76 to 95.
  for (int i = 0; i < 20; ++i) {
    d.julian_day[0][i] = 101;
    d.app_year[0][i] = 75 + i;
    d.julian_day[2][i] = 5;
    d.app_year[2][i] = 76 + i;
    d.cam[i] = 1;
    d.depth[i] = 2.0f;
    d.rate[i] = 1.0f;
    d.efficiency[i] = 100.0f;
  }
  // One selected year per scenario. Each "Sel. Year" line pairs it with its season class and
  // season word.
  d.selected_year = {1978, 1979, 1980, 1981};
  d.season_class = {1, 3, 2, 3};
  d.season_word = {0, 0, 0, 0};
  return d;
}

TEST_F(MasterWqxTest, ImportLayoutOneCompound) {
  WriteMaster(units_, Path(), OneCompound(), MasterLayout::kImport);

  // Record 3: 6 zero bytes and the 21-character crop name and 8 blanks,
  // right-justified in 50 columns after 4 blanks.
  const std::string record3 = "Parent Compound: Alphazine           " + std::string(4 + 15, ' ') +
                              std::string(6, '\0') + "Maize                " + std::string(8, ' ');
  // A label, one blank, then twenty copies of an eight-column field.
  auto days = [](std::string_view label, std::string_view field) {
    return "  " + std::string(label) + " " + Repeat(field, 20);
  };
  std::vector<std::string> years_r1, years_r3;
  std::string ay1 = "  App Year   R1: ", ay3 = "  App Year   R3: ";
  for (int i = 0; i < 20; ++i) {
    // Two-digit years 75..94 and 76..95 in I8 fields.
    ay1 += "      " + std::to_string(75 + i);
    ay3 += "      " + std::to_string(76 + i);
  }
  const std::string expected = Lines({
      "Project File Created: 2026- 3- 5,   9: 5: 7",
      std::string(80, '\0'),
      record3,
      "  ",
      "CROP           :  9 1",
      "SCENARIO       : 1010 Chat        Porto      ",  // trailing 1X writes nothing
      "RELATIONSHIP   : 11",
      "CHEMICAL       : 1 1010100",
      "  Chemical Name: Alphazine           ",
      "  Molecular Wgt:    215.700",
      "  Plant Upt Fct:      0.500",
      "  Part Cff Mth :          1",
      "  Part Cff Fct : 0.1250E+02",
      "  Freund Exp   :      0.900",
      "  Vapor Pres   : 0.1000E-04",
      "  Solubility   : 0.3300E+02",
      "  Degr. PH1    :     20.000",
      "  Degr. PH2    :      0.000",
      "  % Degr. PH1  :      0.000     0.000     0.000",
      "  % Degr. PH2  :      0.000     0.000     0.000",
      "  Bi-Phase     :          0",
      "  Q10 FAC      :      2.200",
      "  Q10 Temp     :     20.000",
      "  Moisture Exp :      0.700",
      "  Moisture Cnt :    100.000",
      "  Moisture Type:          1         0         0",
      "  Foliar 1/2   :     10.000",
      "  Foliar Wash. :      0.050",
      "APPLICATION    : 141",
      days("Julian Day R1:", "     101"),
      ay1,
      days("Julian Day R2:", "       0"),
      days("App Year   R2:", "       0"),
      days("Julian Day R3:", "       5"),
      ay3,
      days("Julian Day R4:", "       0"),
      days("App Year   R4:", "       0"),
      days("CAM          :", "       1"),
      days("Depi         :", "   2.000"),
      days("Rate         :", "  1.0000"),
      days("Drift        :", "   0.000"),
      days("Eff          :", " 100.000"),
      "  Sel. Year R1 :  1978    1    0",
      "  Sel. Year R2 :  1979    3    0",
      "  Sel. Year R3 :  1980    2    0",
      "  Sel. Year R4 :  1981    3    0",
  });
  // The scenario line: flags, a blank, then each name followed by a blank;
  // the blank after the last name is position only and is not written.
  const std::string text = ReadFile(Path());
  // The whole file is compared, so any difference in padding, zero bytes or line ends fails the
  // test.
  EXPECT_EQ(text, expected);
}

TEST_F(MasterWqxTest, ThreeCompoundsWithAgingBlockAndTwoApplications) {
  MasterData d = OneCompound();
  d.relationship = 3;
  // Relationship 3 gives three compounds, which the CHEMICAL line shows as "3".
  d.nchem = CompoundCount(d.relationship);
  d.chemical.switches = {0, 1, 0, 0, 0, 1, 1};
  d.chemical.compounds[1].name = common::BlankPadded("Beta-OH", 20);
  d.chemical.compounds[2].name = common::BlankPadded("Gamma acid", 20);
  d.chemical.compounds[1].molecular_wgt = 100.0f;
  d.chemical.compounds[2].molecular_wgt = -1.0f;
  d.chemical.compounds[0].aging_integers = {1, 2, 3, 4, 5};
  d.chemical.compounds[0].aging_reals = {0.5f, 1.25f, 0, 0, 10.0f};
  d.n = 2;
  WriteMaster(units_, Path(), d, MasterLayout::kImport);

  std::istringstream in(ReadFile(Path()));
  std::vector<std::string> lines;
  // getline removes only '\n', so each line must still end in '\r'. That CR is checked and then
  // dropped.
  for (std::string line; std::getline(in, line);) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    lines.push_back(line);
  }
  // The 46 records plus the aging header and one aging line per compound.
  ASSERT_EQ(lines.size(), 46u + 4u);  // 46 records, the aging header and three lines
  EXPECT_EQ(lines[7], "CHEMICAL       : 3 0100011");
  EXPECT_EQ(lines[8], "  Chemical Name: Alphazine           Beta-OH             Gamma acid          ");
  EXPECT_EQ(lines[9], "  Molecular Wgt:    215.700   100.000    -1.000");
  // Forty values per application line; value 3 is application 1 of year 2.
  EXPECT_EQ(lines[37].size(), 17u + 40u * 8u);
  EXPECT_EQ(lines[46], "AGING FACTORS  :");
  EXPECT_EQ(lines[47],
            "  CHemical 1   :          1         2         3         4         5"
            "     0.500     1.250     0.000     0.000    10.000");
  EXPECT_EQ(lines[49].substr(0, 16), "  CHemical 3   :");
}

// The general writer leaves the crop's trailing value and the scenario names out, and writes the
// rate with three decimals. Switch s4 adds a degradation block of one header and nine lines.
TEST_F(MasterWqxTest, GeneralWriterDiffersAndReadsBack) {
  MasterData d = OneCompound();
  d.chemical.switches[3] = 1;  // s4: the degradation-factor block
  d.degradation[0][1] = {1, 2, 3, 4, 5, 6, 7};
  std::vector<std::string> debug;
  int pauses = 0;
  MasterHooks hooks;
  // The hooks turn each debug value into "label=value". Exactly two are expected, kd and APPCODM,
  // alongside two pauses.
  hooks.debug_real = [&](std::string_view label, double value, std::string_view) {
    debug.push_back(std::string(label) + "=" + std::to_string(value));
  };
  hooks.debug_integer = [&](std::string_view label, int32_t value) {
    debug.push_back(std::string(label) + "=" + std::to_string(value));
  };
  hooks.pause = [&](std::string_view) { ++pauses; };
  const std::string base = dir_.string();
  // mastwr takes the directory and builds the MASTER.WQX name itself.
  mastwr(units_, base, d, hooks);

  std::istringstream in(ReadFile(Path()));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.size() - 1));
  ASSERT_EQ(lines.size(), 46u + 1u + 9u) << ReadFile(Path());
  EXPECT_EQ(lines[4], "CROP           :  9");
  EXPECT_EQ(lines[5], "SCENARIO       : 1010");
  EXPECT_EQ(lines[39].substr(17, 8), "   1.000");  // three-decimal rate
  EXPECT_EQ(lines[46], "DEGR. FACTORS  :");
  EXPECT_EQ(lines[47].substr(0, 16), "  Ch\xE2teaudun   :");
  EXPECT_EQ(lines[48], "  Hamburg      :      1.000     2.000     3.000     4.000     5.000     6.000     7.000");
  EXPECT_EQ(lines[50].substr(0, 16), "  Kremsm\xFCnster :");
  EXPECT_EQ(pauses, 2);
  ASSERT_EQ(debug.size(), 2u);
  EXPECT_EQ(debug[0].substr(0, 3), "kd=");
  EXPECT_EQ(debug[1], "APPCODM=0");

  MasterData back;
  DruvApplications druv;
  // mastrd fills the MasterData back from the file and also fills druv, the input generator's
  // schedule.
  mastrd(units_, base, back, druv);
  EXPECT_EQ(back.crop_number, 9);
  EXPECT_EQ(back.scenario_flags, d.scenario_flags);
  EXPECT_EQ(back.nchem, 1);
  EXPECT_EQ(back.chemical.switches, d.chemical.switches);
  EXPECT_EQ(back.chemical.Compound(1).name, d.chemical.Compound(1).name);
  EXPECT_FLOAT_EQ(back.chemical.Compound(1).part_cff_fct, 12.5f);
  EXPECT_EQ(back.n, 1);
  EXPECT_EQ(back.method_code, 4);
  EXPECT_EQ(back.julian_day, d.julian_day);
  EXPECT_EQ(back.app_year[2][19], 95);
  EXPECT_FLOAT_EQ(back.rate[7], 1.0f);
  EXPECT_EQ(back.selected_year, d.selected_year);
  EXPECT_EQ(back.season_class, d.season_class);
  EXPECT_FLOAT_EQ(back.degradation[0][1][6], 7.0f);
  // The schedule in the input generator's records: percent becomes fraction.
  EXPECT_EQ(druv.days[0][0], 101);
  EXPECT_EQ(druv.days[0][2], 5);
  EXPECT_FLOAT_EQ(druv.efficiency[0][0], 1.0f);
  EXPECT_FLOAT_EQ(druv.depth[19][0], 2.0f);
}

// Every line of the general layout, both blocks included, holds values
// that differ from line to line and from compound to compound: what mastrd
// reads back, mastwr writes again byte for byte, so no line is read into
// another line's values.
TEST_F(MasterWqxTest, GeneralLayoutReadsBackIntoTheSameLines) {
  MasterData d = OneCompound();
  d.relationship = 4;
  d.nchem = 3;
  d.n = 2;
  d.chemical.switches = {1, 0, 1, 1, 0, 1, 0};
  // With application type 6 the druv schedule stays all zero, as checked below.
  d.chemical.application_type = 6;  // no conversion for the input generator
  float next = 1.125f;
  // Each call raises the value by 1.5 (2.625, 4.125, ...). No two fields get the same value, so a
  // line read into the wrong fields would change the rewritten text.
  auto value = [&] { return next += 1.5f; };
  for (int c = 0; c < 3; ++c) {
    CompoundProperties& p = d.chemical.compounds[c];
    p.name = common::BlankPadded("Compound " + std::to_string(c + 1), 20);
    for (float* f : {&p.molecular_wgt, &p.plant_upt_fct, &p.part_cff_fct, &p.freund_exp,
                     &p.vapor_pres, &p.solubility, &p.degr_ph1, &p.degr_ph2, &p.q10_fac,
                     &p.q10_temp, &p.moisture_exp, &p.moisture_cnt, &p.foliar_half,
                     &p.foliar_wash})
      *f = value();
    p.part_cff_mth = 10 + c;
    p.bi_phase = 20 + c;
    p.moisture_type = 30 + c;
    for (int k = 0; k < 5; ++k) {
      p.aging_integers[k] = 100 * c + k;
      p.aging_reals[k] = value();
    }
    d.chemical.percent_ph1[c] = value();
    d.chemical.percent_ph2[c] = value();
    for (auto& location : d.degradation[c])
      for (float& factor : location) factor = value();
  }
  // All 40 entries of all four scenarios are filled, so every field of the application lines
  // carries a distinct value.
  for (int i = 0; i < 40; ++i) {
    for (int s = 0; s < 4; ++s) {
      d.julian_day[s][i] = 1 + s * 40 + i;
      d.app_year[s][i] = 200 + s * 40 + i;
    }
    d.cam[i] = 1 + i % 5;
    d.depth[i] = 0.25f * static_cast<float>(i);
    d.rate[i] = 0.5f + static_cast<float>(i);
    d.drift[i] = 0.125f * static_cast<float>(i);
    d.efficiency[i] = 60.0f + static_cast<float>(i);
  }
  d.season_word = {5, 6, 7, 8};
  const std::string base = dir_.string();
  MasterHooks quiet;
  quiet.pause = [](std::string_view) {};
  mastwr(units_, base, d, quiet);
  const std::string written = ReadFile(Path());
  // 46 records, the degradation header with nine lines for each of three compounds, then the aging
  // header with three lines.
  ASSERT_EQ(std::count(written.begin(), written.end(), '\n'), 46 + 1 + 27 + 1 + 3);

  MasterData back;
  DruvApplications druv;
  mastrd(units_, base, back, druv);
  EXPECT_EQ(back.chemical.compounds[2].aging_integers, d.chemical.compounds[2].aging_integers);
  EXPECT_EQ(back.degradation, d.degradation);
  EXPECT_EQ(back.season_word, d.season_word);
  EXPECT_EQ(druv.days[0][0], 0);  // application type 6 converts nothing
  // The title records are not read back; every labelled line after them is.
  auto labelled = [](const std::string& text) {
    size_t from = 0;
    // Skips the four title records, which mastrd does not read back.
    for (int r = 0; r < 4; ++r) from = text.find('\n', from) + 1;
    return text.substr(from);
  };
  // Removing the file first means the file read next comes from the rewrite alone.
  fs::remove(Path());
  mastwr(units_, base, back, quiet);
  EXPECT_TRUE(labelled(ReadFile(Path())) == labelled(written));
}

TEST_F(MasterWqxTest, MolecularWeightRatiosByRelationship) {
  struct Case {
    int relationship;
    float mw1, mw2, mw3;
    float m1_parent, m2_parent, m2_m1;
  };
  const Case cases[] = {
      {1, 100, 50, 25, 0, 0, 0},       // relationship 1 sets none
      {2, 100, 50, 25, 0.5f, 0, 0},    // MW2 / MW1
      {3, 100, 50, 25, 0.5f, 0.25f, 0},
      {4, 100, 50, 25, 0.5f, 0, 0.5f},  // MW3 / MW2
      {3, 0, 50, 25, 1.0f, 1.0f, 0},    // a divisor of 0 gives 1.0
      {4, 100, -2, 25, -0.02f, 0, 1.0f},
  };
  for (const Case& c : cases) {
    MasterData d = OneCompound();
    d.relationship = c.relationship;
    d.nchem = CompoundCount(c.relationship);
    d.chemical.compounds[0].molecular_wgt = c.mw1;
    d.chemical.compounds[1].molecular_wgt = c.mw2;
    d.chemical.compounds[2].molecular_wgt = c.mw3;
    // Empty hooks send the writer's pauses through units_ to pauses_, as the next test checks.
    mastwr(units_, dir_.string(), d, {});
    MasterData back;
    DruvApplications druv;
    mastrd(units_, dir_.string(), back, druv);
    SCOPED_TRACE(c.relationship);
    // druv's ratios are derived from the molecular weights. For relationship 2, 50 / 100 gives
    // 0.5, and a divisor of 0 gives 1.0.
    EXPECT_FLOAT_EQ(druv.ratio_m1_parent, c.m1_parent);
    EXPECT_FLOAT_EQ(druv.ratio_m2_parent, c.m2_parent);
    EXPECT_FLOAT_EQ(druv.ratio_m2_m1, c.m2_m1);
  }
}

}  // namespace
}  // namespace shell

namespace shell {
namespace {

TEST_F(MasterWqxTest, GeneralWriterWithoutItsOwnPausePausesThroughTheRecordLayer) {
  // A reference, so the size check after the import write sees every pause logged so far.
  const std::vector<std::string>& pauses = pauses_;
  mastwr(units_, dir_.string(), OneCompound(), {});
  EXPECT_EQ(pauses, (std::vector<std::string>{"kd", "APPCODM"}));
  // The import's writer never pauses.
  WriteMaster(units_, Path(), OneCompound(), MasterLayout::kImport);
  // Still two pauses: both came from mastwr, none from the import writer.
  EXPECT_EQ(pauses.size(), 2u);
}

}  // namespace
}  // namespace shell
