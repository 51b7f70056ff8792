// Edit rules of single items, layouts and the transfer loop.
#include "common/record_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/record_file.h"
#include "common/record_items.h"

namespace common {
namespace {

// Infinity and quiet NaN feed the special-value cases; unary minus on the NaN sets its sign bit,
// which the output cases expect to see written as "-NaN".
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Writes one value through a one-item layout such as "F5.2".
std::string Out(const std::string& item, float v) {
  // Wraps the one item in parentheses so Parse sees a whole layout, pushes a single float and
  // returns the first record only; .at(0) throws std::out_of_range instead of reading past an
  // empty result.
  OutList out;
  out << v;
  return FormatRecords(RecordFormat::Parse("(" + item + ")"), out).at(0);
}
std::string OutI(const std::string& item, int32_t v) {
  OutList out;
  out << v;
  return FormatRecords(RecordFormat::Parse("(" + item + ")"), out).at(0);
}
// Text variant: the string_view goes into the list as a text value for A items.
std::string OutA(const std::string& item, std::string_view v) {
  OutList out;
  out << v;
  return FormatRecords(RecordFormat::Parse("(" + item + ")"), out).at(0);
}

// Copies the float's bytes into an integer so cases can compare exact bit patterns; unlike ==,
// this tells -0.0 from 0.0 and catches a one-ulp difference.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}
// Reverse of Bits: a random 32-bit word becomes an arbitrary float, including denormals,
// infinities and NaNs, which callers filter out with isfinite.
float FromBits(uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// One output case: the gtest case name, the item text, the float written and the exact field
// expected, blanks included.
struct RealOut {
  const char* name;
  const char* item;
  float value;
  const char* expected;
};
// gtest calls this overload to print a parameter, so a failure shows the case name instead of a
// byte dump of the struct.
void PrintTo(const RealOut& c, std::ostream* os) { *os << c.name; }

// Fixture shared by the Fixed, Exponent and General instantiations below.
class RealOutput : public ::testing::TestWithParam<RealOut> {};

// Each case writes its value through its single item and compares the whole field, so
// justification and padding are checked along with the digits.
TEST_P(RealOutput, Writes) {
  const RealOut& c = GetParam();
  EXPECT_EQ(Out(c.item, c.value), c.expected) << c.item << " of " << c.value;
}

// Expected texts follow from the rules: right-justified, ties to even on the
// float's exact value, "0" before the point only when there is room.
INSTANTIATE_TEST_SUITE_P(
    Fixed, RealOutput,
    ::testing::Values(
        RealOut{"HalfWithRoom", "F10.3", 0.5f, "     0.500"},
        RealOut{"HalfNoRoomForZero", "F4.3", 0.5f, ".500"},
        RealOut{"NegativeHalfNoZero", "F5.3", -0.5f, "-.500"},
        RealOut{"NegativeHalfTooNarrow", "F4.3", -0.5f, "****"},
        RealOut{"ExactTieToEvenDown", "F5.2", 0.125f, " 0.12"},
        RealOut{"ExactTieToEvenUp", "F5.2", 0.375f, " 0.38"},
        RealOut{"QuarterTieToEven", "F5.1", 0.25f, "  0.2"},
        // 0.35f is 0.3499999940...: below the tie, so it rounds down.
        RealOut{"BinaryBelowTie", "F5.1", 0.35f, "  0.3"},
        // 0.15f is 0.1500000059...: above the tie.
        RealOut{"BinaryAboveTie", "F5.1", 0.15f, "  0.2"},
        RealOut{"NegativeRoundsToZero", "F10.3", -0.0004f, "     0.000"},
        RealOut{"NegativeZero", "F10.3", -0.0f, "     0.000"},
        RealOut{"ZeroFits", "F3.1", 0.0f, "0.0"},
        RealOut{"ZeroNoRoom", "F2.1", 0.0f, ".0"},
        RealOut{"NoDecimalsTie", "F4.0", 2.5f, "  2."},
        RealOut{"NoDecimalsTieUp", "F4.0", 3.5f, "  4."},
        RealOut{"NoDecimalsNegativeToZero", "F4.0", -0.5f, "  0."},
        RealOut{"CarryIntoNewDigit", "F6.2", 99.995f, "100.00"},  // 99.99500274...
        RealOut{"CarryTooWide", "F5.2", 99.995f, "*****"},
        RealOut{"CarryToOne", "F4.2", 0.999f, "1.00"},
        RealOut{"ExactFit", "F8.3", 1234.5f, "1234.500"},
        RealOut{"SignDoesNotFit", "F8.3", -1234.5f, "********"},
        RealOut{"Large", "F12.1", 16777217.0f, "  16777216.0"},
        RealOut{"TooLarge", "F12.2", 1e10f, "************"},
        RealOut{"ManyDecimals", "F24.20", 0.1f, "  0.10000000149011611938"},
        RealOut{"Inf", "F8.2", kInf, "Inf     "},
        RealOut{"MinusInf", "F8.2", -kInf, "-Inf    "},
        RealOut{"NaN", "F8.2", kNaN, "NaN     "},
        RealOut{"MinusNaN", "F8.2", -kNaN, "-NaN    "},
        RealOut{"InfExactWidth", "F3.1", kInf, "Inf"},
        RealOut{"MinusInfTooNarrow", "F3.1", -kInf, "***"},
        RealOut{"NaNTooNarrow", "F2.1", kNaN, "**"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Exponent, RealOutput,
    ::testing::Values(
        RealOut{"Positive", "E10.4", 2.5f, "0.2500E+01"},
        RealOut{"NegativeNoZero", "E10.4", -2.5f, "-.2500E+01"},
        RealOut{"Zero", "E10.4", 0.0f, "0.0000E+00"},
        RealOut{"NegativeZero", "E10.4", -0.0f, "0.0000E+00"},
        RealOut{"Rounded", "E10.4", 123.46f, "0.1235E+03"},
        RealOut{"RoundedNegative", "E10.4", -123.46f, "-.1235E+03"},
        RealOut{"NoRoomForZero", "E9.4", 2.5f, ".2500E+01"},
        RealOut{"TooNarrow", "E8.4", 2.5f, "********"},
        RealOut{"NegativeTooNarrow", "E9.4", -2.5f, "*********"},
        RealOut{"Small", "E12.4", 1e-5f, "  0.1000E-04"},
        RealOut{"TieToEven", "E10.2", 0.125f, "  0.12E+00"},
        RealOut{"TieToEvenUp", "E10.2", 0.375f, "  0.38E+00"},
        RealOut{"CarryRaisesExponent", "E10.4", 9.99995f, "0.1000E+02"},  // 9.9999504...
        RealOut{"Largest", "E12.4", 3.4028235e38f, "  0.3403E+39"},
        RealOut{"SmallestDenormal", "E12.4", 1.4e-45f, "  0.1401E-44"},
        RealOut{"OneDigit", "E10.1", 5.0f, "   0.5E+01"},
        RealOut{"AnnualLayout", "E12.4", -0.0123456f, " -0.1235E-01"},
        RealOut{"Inf", "E10.4", kInf, "Inf       "},
        RealOut{"NaN", "E10.4", -kNaN, "-NaN      "}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    General, RealOutput,
    ::testing::Values(
        RealOut{"Zero", "G10.4", 0.0f, " 0.000    "},
        RealOut{"NegativeZero", "G10.4", -0.0f, " 0.000    "},
        RealOut{"TwoIntegerDigits", "G10.4", 12.5f, " 12.50    "},
        RealOut{"Half", "G10.4", 0.5f, "0.5000    "},
        RealOut{"BelowTenth", "G10.4", 0.05f, "0.5000E-01"},
        RealOut{"RoundsUpToTenth", "G10.4", 0.099996f, "0.1000    "},
        RealOut{"StaysBelowTenth", "G10.4", 0.09996f, "0.9996E-01"},
        RealOut{"AllDigitsIntegral", "G10.4", 9999.4f, " 9999.    "},
        RealOut{"RoundsPastRange", "G10.4", 9999.6f, "0.1000E+05"},
        RealOut{"TieToEven", "G10.4", 1234.5f, " 1234.    "},
        RealOut{"TieToEvenUp", "G10.4", 1235.5f, " 1236.    "},
        RealOut{"NegativeHalf", "G10.4", -0.5f, "-.5000    "},
        RealOut{"NegativeFits", "G11.4", -12.5f, " -12.50    "},
        RealOut{"FixedPartTooNarrow", "G8.4", 12.5f, "********"},
        RealOut{"NegativeTooNarrow", "G9.4", -12.5f, "*********"},
        RealOut{"Large", "G10.4", 1e10f, "0.1000E+11"},
        RealOut{"ZeroOneDigit", "G8.1", 0.0f, "  0.    "},
        RealOut{"Inf", "G10.4", kInf, "Inf       "},
        RealOut{"MinusInf", "G10.4", -kInf, "-Inf      "}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Calls the exponent writer directly with a digit string and a decimal exponent; the arguments are
// the output, a negative flag, the digits, the exponent and the field width.
TEST(ExponentForm, ThreeDigitExponentDropsTheLetter) {
  // Single precision never reaches these exponents; the form itself is fixed.
  std::string out;
  // "1235" with exponent 100 stands for 0.1235×10^100; the three-digit exponent takes the letter's
  // column, so the field is still 10 wide.
  ASSERT_TRUE(detail::WriteExponentForm(out, false, "1235", 100, 10));
  EXPECT_EQ(out, "0.1235+100");
  out.clear();
  ASSERT_TRUE(detail::WriteExponentForm(out, true, "1235", -999, 10));
  EXPECT_EQ(out, "-.1235-999");
  out.clear();
  // 99 still fits in two digits, so the E stays.
  EXPECT_TRUE(detail::WriteExponentForm(out, false, "1235", 99, 10));
  EXPECT_EQ(out, "0.1235E+99");
  out.clear();
  // An exponent of 1000 has no layout at all, so even with width 12 the call reports false and
  // appends nothing.
  EXPECT_FALSE(detail::WriteExponentForm(out, false, "1235", 1000, 12));
  EXPECT_EQ(out, "");
}

// Integer output case: same shape as RealOut with an int32_t value.
struct IntOut {
  const char* name;
  const char* item;
  int32_t value;
  const char* expected;
};
void PrintTo(const IntOut& c, std::ostream* os) { *os << c.name; }

class IntegerOutput : public ::testing::TestWithParam<IntOut> {};

// Writes through OutI so the value stays an integer end to end.
TEST_P(IntegerOutput, Writes) {
  const IntOut& c = GetParam();
  EXPECT_EQ(OutI(c.item, c.value), c.expected) << c.item << " of " << c.value;
}

// Iw.m pads the digits with leading zeros up to m and the sign counts against w: -7 under I4.3 is
// exactly "-007", while I3.3 has no room for the sign and gives asterisks. I3.0 of zero still
// writes "0". The most negative int32 needs all 11 columns, so I10 overflows.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerOutput,
    ::testing::Values(IntOut{"TooWide", "I2", 100, "**"}, IntOut{"Negative", "I3", -5, " -5"},
                      IntOut{"Fits", "I5", 123, "  123"}, IntOut{"Zero", "I1", 0, "0"},
                      IntOut{"MinDigits", "I5.3", 7, "  007"},
                      IntOut{"MinDigitsNegative", "I5.3", -7, " -007"},
                      IntOut{"MinDigitsExact", "I4.3", -7, "-007"},
                      IntOut{"MinDigitsTooWide", "I3.3", -7, "***"},
                      IntOut{"MinDigitsZeroOfZero", "I3.0", 0, "  0"},
                      IntOut{"Smallest", "I11", std::numeric_limits<int32_t>::min(), "-2147483648"},
                      IntOut{"SmallestTooWide", "I10", std::numeric_limits<int32_t>::min(), "**********"},
                      IntOut{"Largest", "I10", std::numeric_limits<int32_t>::max(), "2147483647"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// On output, A with a width shorter than the text keeps the leftmost characters, and a longer
// width pads on the left.
TEST(TextOutput, CutsAndPads) {
  // 35 distinct characters, so any wrong cut or shift shows in the comparison; the assert pins the
  // length the pad counts rely on.
  const std::string text35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678";
  ASSERT_EQ(text35.size(), 35u);
  EXPECT_EQ(OutA("A20", text35), text35.substr(0, 20));
  // 50 - 35 = 15 blanks go on the left, then the text whole.
  EXPECT_EQ(OutA("A50", text35), std::string(15, ' ') + text35);
  // An empty text still fills the whole width with blanks.
  EXPECT_EQ(OutA("A5", ""), "     ");
  EXPECT_EQ(OutA("A", "abc "), "abc ");                 // no width: the text as it is
  EXPECT_EQ(OutA("A4", "\xe9t\xe9\xff"), "\xe9t\xe9\xff");  // Windows-1252 bytes unchanged
}

// ---------------------------------------------------------------------------
// Input.

struct IntIn {
  // Integer input case: the item, the text given as the only record, whether the read succeeds and
  // the value it should store.
  const char* name;
  const char* item;
  const char* field;
  bool ok;
  int32_t expected;
};
void PrintTo(const IntIn& c, std::ostream* os) { *os << c.name; }

class IntegerInput : public ::testing::TestWithParam<IntIn> {};

// The record supplier returns true once with the field and then false, which ParseRecords takes as
// no more records.
TEST_P(IntegerInput, Reads) {
  const IntIn& c = GetParam();
  // Sentinel: a failing case must leave -99, showing nothing is stored when the field is rejected.
  int32_t v = -99;
  InList in;
  in >> v;
  bool given = false;
  const IoStatus st = ParseRecords(RecordFormat::Parse(c.item), in, [&](std::string& r) {
    if (given) return false;
    r = c.field;
    // The assignment inside the return sets given and yields true in one step.
    return given = true;
  });
  if (c.ok) {
    ASSERT_EQ(st, IoStatus::kOk);
    EXPECT_EQ(v, c.expected);
  } else {
    EXPECT_EQ(st, IoStatus::kError);
    EXPECT_EQ(v, -99);
  }
}

// Only spaces count as blanks: they are ignored anywhere, even after the sign ("- 5" is -5), and a
// short or empty record is padded with them, so a missing field reads 0. A tab is rejected. Only
// the first w columns are read ("12345" under I2 gives 12). -2147483648 fits, while 2147483648
// overflows and is an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerInput,
    ::testing::Values(IntIn{"DigitThenBlanks", "I3", "1  ", true, 1},
                      IntIn{"MissingField", "I3", "", true, 0},
                      IntIn{"BlankField", "I3", "   ", true, 0},
                      IntIn{"Signed", "I5", " -12 ", true, -12},
                      IntIn{"BlanksInsideSkipped", "I5", "1 2 3", true, 123},
                      IntIn{"PlusAndLeadingZeros", "I5", "+007", true, 7},
                      IntIn{"BlankAfterSign", "I5", "- 5", true, -5},
                      IntIn{"RestOfRecordIgnored", "I2", "12345", true, 12},
                      IntIn{"Smallest", "I11", "-2147483648", true, std::numeric_limits<int32_t>::min()},
                      IntIn{"Overflow", "I11", "2147483648", false, 0},
                      IntIn{"Letter", "I3", "1x", false, 0},
                      IntIn{"SignOnly", "I3", " - ", false, 0},
                      IntIn{"SignAfterDigit", "I3", "1-", false, 0},
                      IntIn{"Point", "I3", "1.0", false, 0},
                      IntIn{"Tab", "I3", "\t5", false, 0}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Real input case; expected is compared by bit pattern unless it is NaN.
struct RealIn {
  const char* name;
  const char* item;
  const char* field;
  bool ok;
  float expected;
};
void PrintTo(const RealIn& c, std::ostream* os) { *os << c.name; }

class RealInput : public ::testing::TestWithParam<RealIn> {};

// Same one-record harness as integer input, with -99.0 as the sentinel.
TEST_P(RealInput, Reads) {
  const RealIn& c = GetParam();
  float v = -99.0f;
  InList in;
  in >> v;
  bool given = false;
  const IoStatus st = ParseRecords(RecordFormat::Parse(c.item), in, [&](std::string& r) {
    if (given) return false;
    r = c.field;
    return given = true;
  });
  // Failure path: the status must be kError and the target untouched.
  if (!c.ok) {
    EXPECT_EQ(st, IoStatus::kError);
    EXPECT_EQ(v, -99.0f);
    return;
  }
  ASSERT_EQ(st, IoStatus::kOk);
  // Any NaN is accepted, since only isnan is checked; every other result must match bit for bit,
  // which also checks -0.0 and exact rounding.
  if (std::isnan(c.expected)) {
    EXPECT_TRUE(std::isnan(v)) << v;
  } else {
    EXPECT_EQ(Bits(v), Bits(c.expected)) << v << " vs " << c.expected;
  }
}

// Without a point the last d digits are decimals ("  12" under F4.1 is 1.2); a written point
// overrides d. The exponent may start with E, D or Q in either case, or with only a sign ("1.5-3"
// is 0.0015), and "15E1" under F8.1 is 1.5×10 = 15. Rounding is to the nearest float with ties to
// even: 16777217 lies midway between 16777216 and 16777218 and goes to 16777216. Overflow gives
// infinity and underflow zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealInput,
    ::testing::Values(
        RealIn{"ImpliedDecimal", "F4.1", "  12", true, 1.2f},
        RealIn{"ExplicitPoint", "F4.1", " 1.5", true, 1.5f},
        RealIn{"BlankField", "F4.1", "", true, 0.0f},
        RealIn{"ImpliedTwo", "F6.2", "  1234", true, 12.34f},
        RealIn{"PointOverridesD", "F6.2", " 12.3 ", true, 12.3f},
        RealIn{"ShortRecordPadded", "F5.3", "5", true, 0.005f},
        RealIn{"ExponentE", "F8.2", "1.5E3", true, 1500.0f},
        RealIn{"ExponentD", "F8.2", "1.5D3", true, 1500.0f},
        RealIn{"ExponentQLower", "F8.2", "1.5q3", true, 1500.0f},
        RealIn{"ExponentSigned", "E10.2", "1.5e+3", true, 1500.0f},
        RealIn{"SignOnlyExponent", "E10.2", "1.5+3", true, 1500.0f},
        RealIn{"SignOnlyNegativeExponent", "E10.2", "1.5-3", true, 0.0015f},
        RealIn{"ImpliedDecimalWithExponent", "F8.1", "15E1", true, 15.0f},
        RealIn{"BlanksEverywhere", "F12.2", "- 1 . 5 E 1", true, -15.0f},
        RealIn{"WrittenForm", "E10.4", "-.1235E+03", true, -123.5f},
        // Ew.0 as the chemical and parameter layouts give it: no implied decimals.
        RealIn{"ExponentNoDigitsWithPoint", "E10.0", "0.3500E+02", true, 35.0f},
        RealIn{"ExponentNoDigitsPlain", "E10.0", "        12", true, 12.0f},
        RealIn{"ExponentNoDigitsBlank", "E10.0", "", true, 0.0f},
        RealIn{"Inf", "F8.2", "Inf", true, kInf},
        RealIn{"MinusInf", "F8.2", " -Inf", true, -kInf},
        RealIn{"InfLower", "F8.2", "inf", true, kInf},
        RealIn{"Infinity", "F10.2", "Infinity", true, kInf},
        RealIn{"NaN", "F8.2", "NaN", true, kNaN},
        RealIn{"NegativeZero", "F8.2", "-0", true, -0.0f},
        RealIn{"NearestFloat", "F8.0", "0.1", true, 0.1f},
        RealIn{"TieToEvenDown", "F10.0", "16777217", true, 16777216.0f},
        RealIn{"TieToEvenUp", "F10.0", "16777219", true, 16777220.0f},
        RealIn{"OverflowToInf", "F14.0", "3.4028236e38", true, kInf},
        RealIn{"LargestFloat", "F14.0", "3.4028235e38", true, 3.4028235e38f},
        RealIn{"HugeExponent", "F8.0", "1e99", true, kInf},
        RealIn{"Underflow", "F8.0", "1e-99", true, 0.0f},
        RealIn{"Denormal", "F8.0", "1.4e-45", true, 1.4e-45f},
        RealIn{"ExponentWithoutDigits", "F8.2", "1.5E", false, 0.0f},
        RealIn{"ExponentSignWithoutDigits", "F8.2", "1.5E+", false, 0.0f},
        RealIn{"PointOnly", "F8.2", ".", false, 0.0f},
        RealIn{"ExponentOnly", "F8.2", "E5", false, 0.0f},
        RealIn{"TwoPoints", "F8.2", "1..5", false, 0.0f},
        RealIn{"Letter", "F8.2", "1.5x", false, 0.0f},
        RealIn{"TwoSigns", "F8.2", "--1", false, 0.0f},
        RealIn{"SignOnly", "F8.2", "+", false, 0.0f},
        RealIn{"Infx", "F8.2", "Infx", false, 0.0f}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// The target is preset to len question marks, so the result shows how many characters the item
// fills and which ones.
TEST(TextInput, TakesRightmostOrPads) {
  auto read = [](const char* item, const std::string& field, size_t len) {
    // The string's length, not the item, fixes how many characters are stored.
    std::string text(len, '?');
    InList in;
    in >> text;
    bool given = false;
    EXPECT_EQ(ParseRecords(RecordFormat::Parse(item), in,
                           [&](std::string& r) {
                             if (given) return false;
                             r = field;
                             return given = true;
                           }),
              IoStatus::kOk);
    return text;
  };
  // A5 reads "abcde"; with w at least the length, the rightmost 3 of those are kept.
  EXPECT_EQ(read("A5", "abcdefgh", 3), "cde");   // w >= len: rightmost len of the field
  // The record is padded to "ab   ", and since w is less than the length the remaining 3
  // characters are blanks.
  EXPECT_EQ(read("A5", "ab", 8), "ab      ");    // short record padded, then blanks
  EXPECT_EQ(read("A3", "abc", 3), "abc");
  // An empty record reads as blanks.
  EXPECT_EQ(read("A5", "", 2), "  ");
  EXPECT_EQ(read("A", "abcdef", 4), "abcd");     // no width: the text's own length
  // Bytes above 0x7F pass through input unchanged as well.
  EXPECT_EQ(read("A3", "\xe9\x80\xff", 3), "\xe9\x80\xff");
}

// ---------------------------------------------------------------------------
// Checks against a second way of computing the result.

// glibc's printf rounds the exact binary value, ties to even.
std::string PrintfFixed(float v, int d) {
  // Widening float to double is exact, so "%.*f" rounds the float's own binary value; the
  // magnitude is printed and the caller adds the sign, because a result that rounds to zero must
  // stay unsigned.
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.*f", d, static_cast<double>(std::fabs(v)));
  return buf;
}

// 100000 random finite floats with d from 1 to 7 are written in E and F form and compared with
// text built from printf's digits.
TEST(RoundingCrossCheck, FixedAndExponentAgreeWithExactPrintf) {
  std::mt19937 rng(12345);
  for (int n = 0; n < 100000; ++n) {
    float v;
    // Redraws until the bit pattern is finite, dropping infinities and NaNs.
    do v = FromBits(static_cast<std::uint32_t>(rng())); while (!std::isfinite(v));
    // Bias toward magnitudes that show digits in the fields.
    if (n % 2) v = std::ldexp(static_cast<float>(rng() % 100000), -static_cast<int>(rng() % 20));
    const int d = static_cast<int>(rng() % 7) + 1;
    // E: the d digits and exponent from "%.*e".
    char buf[64];
    // "%.*e" with d-1 gives d significant digits as "D.DDDe±XX"; removing the point leaves the
    // digit string, and adding one to the exponent converts to the 0.DDD form. Example: 2.5 with
    // d=4 prints "2.500e+00", giving digits "2500" and exponent 1, as in "0.2500E+01".
    std::snprintf(buf, sizeof buf, "%.*e", d - 1, static_cast<double>(std::fabs(v)));
    std::string digits;
    for (const char* p = buf; *p && *p != 'e'; ++p)
      if (*p != '.') digits += *p;
    int exp = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    // printf writes zero with exponent 00, so the added one would give 1; the field form writes
    // zero with exponent 0.
    if (v == 0.0f) exp = 0;
    std::string expected;
    // Zero is written without a sign, so -0.0 is not treated as negative.
    const bool neg = std::signbit(v) && v != 0.0f;
    // Width d+7 covers sign, "0.", d digits and "E±XX": 1+2+d+4, so the expected field always fits
    // and has no asterisks.
    ASSERT_TRUE(detail::WriteExponentForm(expected, neg, digits, exp, d + 7));
    std::string got;
    WriteExponent(got, v, d + 7, d);
    ASSERT_EQ(got, expected) << v << " d=" << d;

    // F: the same digits as "%.*f" where they fit.
    std::string fixed = PrintfFixed(v, d);
    // With at most 30 characters plus a sign, the value fits the 32-wide field; longer texts are
    // skipped.
    if (fixed.size() > 30) continue;
    got.clear();
    WriteFixed(got, v, 32, d);
    // Strips the left padding so only the sign, digits and point are compared.
    std::string trimmed = got.substr(got.find_first_not_of(' '));
    // When printf's rounded text is all zeros the field carries no minus sign, as in the
    // NegativeRoundsToZero case.
    const bool zero = fixed.find_first_not_of("0.") == std::string::npos;
    ASSERT_EQ(trimmed, (std::signbit(v) && !zero ? "-" : "") + fixed) << v << " d=" << d;
  }
}

// Checks that every G field equals either the E field or the matching fixed field, for integers in
// [-1000000, 1000000] scaled by 2^-30 to 2^9.
TEST(RoundingCrossCheck, GeneralIsItsFixedOrExponentForm) {
  std::mt19937 rng(777);
  for (int n = 0; n < 50000; ++n) {
    const float v = std::ldexp(static_cast<float>(static_cast<int>(rng() % 2000001) - 1000000),
                               static_cast<int>(rng() % 40) - 30);
    const int d = static_cast<int>(rng() % 6) + 1;
    const int w = d + 7;
    std::string g;
    WriteGeneral(g, v, w, d);
    std::string e;
    WriteExponent(e, v, w, d);
    // Equal texts mean G chose the exponent form; then the rounded magnitude must lie outside the
    // fixed range.
    if (g == e) {
      // Exponent form: the magnitude rounded to d digits is below 0.1 or at
      // least 10^d.
      const double r = std::strtod(("0." + e.substr(e.find('.') + 1, d) + "E" +
                                    e.substr(e.find('.') + 1 + d + 1)).c_str(), nullptr);
      // Zero must never take the E form, so a match for zero fails.
      EXPECT_TRUE(v == 0.0f ? false : (r < 0.1 || r >= std::pow(10.0, d))) << v << " " << g;
      continue;
    }
    // Fixed form: Fw-4.d-k followed by four blanks, k from the E form.
    int k = 0;
    // The last three characters of the E field are the signed exponent, e.g. "+02" gives k = 2
    // integer digits.
    if (v != 0.0f) k = std::atoi(e.c_str() + e.size() - 3);
    // Fixed form keeps d significant digits, so it has d-k decimals; zero has d-1, as in " 0.000
    // " for G10.4.
    const int decimals = v == 0.0f ? d - 1 : d - k;
    ASSERT_GE(decimals, 0) << v << " " << g;
    std::string f;
    // Example: 12.5 with d=4 has k=2, so F6.2 gives " 12.50" and four blanks make the G10.4 field.
    WriteFixed(f, v, w - 4, decimals);
    EXPECT_EQ(g, f + "    ") << v << " d=" << d;
  }
}

// Each E12.4 field read back must equal the float nearest to the value rounded to 4 significant
// digits; "%.3e" gives those four digits and strtof rounds them to a float.
TEST(RoundTrip, ExponentFieldReadsBackToTheRoundedValue) {
  std::mt19937 rng(99);
  for (int n = 0; n < 20000; ++n) {
    float v;
    do v = FromBits(static_cast<std::uint32_t>(rng())); while (!std::isfinite(v));
    std::string text;
    WriteExponent(text, v, 12, 4);
    // Starts at 1.0 so a read that stores nothing cannot pass by accident.
    float back = 1.0f;
    ASSERT_TRUE(ReadReal(text, 4, back)) << text;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3e", static_cast<double>(v));
    float expected = std::strtof(buf, nullptr);
    if (expected == 0.0f) expected = 0.0f;  // the field shows no sign of zero
    // The read value's zero is normalized the same way, so a tiny negative that rounds to zero
    // compares equal.
    if (back == 0.0f) back = 0.0f;
    EXPECT_EQ(Bits(back), Bits(expected)) << text;
  }
}

// Mixed records: I11 holds any int32 including the most negative, and A6 pads a short text on the
// left.
TEST(RoundTrip, IntegersAndTexts) {
  const RecordFormat f = RecordFormat::Parse("(I11,A6,I3)");
  std::mt19937 rng(5);
  for (int n = 0; n < 2000; ++n) {
    const int32_t a = static_cast<int32_t>(rng());
    // b stays in [-99, 99], which fits I3 with its sign.
    const int32_t b = static_cast<int32_t>(rng() % 199) - 99;
    // Three or four bytes, one of them above 0x7F, so A6 always pads.
    std::string t = "t\xe9" + std::to_string(n % 100);
    OutList out;
    out << a << t << b;
    const auto recs = FormatRecords(f, out);
    int32_t ra = 0, rb = 0;
    // The length 6 matches the width, so A6 stores the whole field and the padding blanks come
    // back with the text.
    std::string rt(6, ' ');
    InList in;
    in >> ra >> rt >> rb;
    size_t i = 0;
    // The supplier hands back the formatted records in order and returns false once they are used
    // up.
    ASSERT_EQ(ParseRecords(f, in, [&](std::string& r) { return i < recs.size() ? (r = recs[i++], true) : false; }),
              IoStatus::kOk);
    EXPECT_EQ(ra, a);
    EXPECT_EQ(rb, b);
    EXPECT_EQ(rt, std::string(6 - t.size(), ' ') + t);
  }
}

// ---------------------------------------------------------------------------
// Layouts and the transfer loop.

std::vector<std::string> Write(const char* spec, const OutList& out) {
  // Parses and formats in one call; Parse throws std::invalid_argument on a bad layout, as the
  // rejection cases show.
  return FormatRecords(RecordFormat::Parse(spec), out);
}

// The group runs twice (" 1 ", " 2 "), 2I1 writes "3" and "4", then A3 writes "abc", all in one
// record.
TEST(Layout, RepeatCountsAndGroups) {
  OutList out;
  out << 1 << 2 << 3 << 4 << "abc";
  EXPECT_EQ(Write("(2(I2,1X),2I1,A3)", out), std::vector<std::string>{" 1  2 34abc"});
}

// When values remain at the final parenthesis, a new record starts and the layout resumes at the
// last top-level group, with its repeat count.
TEST(Layout, ReversionToLastTopLevelGroup) {
  OutList out;
  // Seven values: I3 takes 1, the group takes two per record after that.
  for (int i = 1; i <= 7; ++i) out << i;
  // I3 once, then the group 2(I2) on every further record.
  EXPECT_EQ(Write("(I3,2(I2))", out), (std::vector<std::string>{"  1 2 3", " 4 5", " 6 7"}));
  // Without a group the whole layout is used again.
  EXPECT_EQ(Write("(\"x\",I2,I2)", out), (std::vector<std::string>{"x 1 2", "x 3 4", "x 5 6", "x 7"}));
  // Items after the last group follow it again on reversion.
  EXPECT_EQ(Write("(\"a\",(I2),\"b\")", out),
            (std::vector<std::string>{"a 1b", " 2b", " 3b", " 4b", " 5b", " 6b", " 7b"}));
}

// Section adds count values from the array, none when count is 0; output stops at the first data
// item with no value, so 100I10 writes only the values given and is not padded out.
TEST(Layout, OutputEndsAtFirstDataItemWithoutValue) {
  const int values[] = {1, 2, 3};
  for (int count : {0, 2}) {
    OutList out;
    out << "TITLE";
    out.Section(values, count);
    // The literal before the first data item without a value is still written.
    const std::string expected =
        std::string("          TITLE ") + (count == 0 ? "" : "         1         2");
    EXPECT_EQ(Write("(10X,A5,\" \",100I10)", out), std::vector<std::string>{expected});
  }
  OutList one;
  one << 1;
  // Output stops at the second I2, so " x" is written and " y" is not.
  EXPECT_EQ(Write("(I2,\" x\",I2,\" y\")", one), std::vector<std::string>{" 1 x"});
  // With no further data item, every item up to the closing parenthesis is written.
  EXPECT_EQ(Write("(I2,\" end\")", one), std::vector<std::string>{" 1 end"});
  // A slash reached before another data item still starts a new record.
  EXPECT_EQ(Write("(I2,\" end\",/,\"next\")", one), (std::vector<std::string>{" 1 end", "next"}));
}

// Section(pointer, count, stride) takes every stride-th element: from pairs+1 with stride 2 it
// writes 10, 20 and 30.
TEST(Layout, SectionsWithStride) {
  const float pairs[] = {1.0f, 10.0f, 2.0f, 20.0f, 3.0f, 30.0f};
  OutList out;
  out.Section(pairs + 1, 3, 2);
  EXPECT_EQ(Write("(3F5.1)", out), std::vector<std::string>{" 10.0 20.0 30.0"});
  float back[6] = {};
  InList in;
  // On input the same stride fills back[0], back[2] and back[4] only, so back[1] stays 0.
  in.Section(back, 3, 2);
  std::string rec = " 10.0 20.0 30.0";
  bool given = false;
  ASSERT_EQ(ParseRecords(RecordFormat::Parse("(3F5.1)"), in,
                         [&](std::string& r) { return given ? false : (r = rec, given = true); }),
            IoStatus::kOk);
  EXPECT_EQ(back[0], 10.0f);
  EXPECT_EQ(back[2], 20.0f);
  EXPECT_EQ(back[4], 30.0f);
  EXPECT_EQ(back[1], 0.0f);
}

// A slash ends a record, X adds blanks, and a literal is quoted with " or ' where a doubled quote
// stands for one.
TEST(Layout, SlashesSkipsAndLiterals) {
  OutList two;
  two << 1 << 2;
  EXPECT_EQ(Write("(I2/I2)", two), (std::vector<std::string>{" 1", " 2"}));
  // A trailing slash ends the record and leaves an empty final record.
  EXPECT_EQ(Write("(I2,I2/)", two), (std::vector<std::string>{" 1 2", ""}));
  EXPECT_EQ(Write("(I2,3X,I2)", two), std::vector<std::string>{" 1    2"});
  EXPECT_EQ(Write("(3X,\"a\"\"b\",'c')", OutList()), std::vector<std::string>{"   a\"bc"});
  // A layout with nothing in it still writes one empty record, and an empty spec parses the same
  // way.
  EXPECT_EQ(Write("()", OutList()), std::vector<std::string>{""});
  EXPECT_EQ(Write("", OutList()), std::vector<std::string>{""});
  // Two slashes make three records.
  EXPECT_EQ(Write("(2/)", OutList()), (std::vector<std::string>{"", "", ""}));
  // A layout without data items ends at its final parenthesis.
  EXPECT_EQ(Write("(\"x\")", two), std::vector<std::string>{"x"});
  // Nor does a group without data items loop.
  EXPECT_EQ(Write("(I2,2(\"-\"))", two), (std::vector<std::string>{" 1--"}));
}

// Outer parentheses are optional, blanks inside the notation are ignored and letters may be lower
// case; "5(/)" gives five breaks, so six records.
TEST(Layout, ParsesTheNotation) {
  EXPECT_EQ(Write("I2", [] { OutList o; o << 5; return o; }()), std::vector<std::string>{" 5"});
  EXPECT_EQ(Write("( i 2 , f5 . 1 )", [] { OutList o; o << 5 << 1.5f; return o; }()),
            std::vector<std::string>{" 5  1.5"});
  EXPECT_EQ(Write("(5(/),17X,9I1)", [] { OutList o; o << 1 << 2; return o; }()).size(), 6u);
  // A count built at run time may be 0: the item then stands for nothing.
  EXPECT_EQ(Write("(A2,0I10,0(\"-\"),0X,\"z\")", [] { OutList o; o << "ab"; return o; }()),
            std::vector<std::string>{"abz"});
  // items() lists only the top level: A2, the group and the literal, so 3; spec() gives back the
  // layout text, here the same as the input.
  const RecordFormat f = RecordFormat::Parse("(A2,3(I1,F5.2),\"x\")");
  ASSERT_EQ(f.items().size(), 3u);
  EXPECT_EQ(f.items()[1].kind, EditItem::Kind::kGroup);
  EXPECT_EQ(f.items()[1].repeat, 3);
  EXPECT_EQ(f.items()[2].literal, "x");
  EXPECT_EQ(f.spec(), "(A2,3(I1,F5.2),\"x\")");
}

// Each throws std::invalid_argument: widths or decimals missing, G with zero decimals, an unknown
// letter, an open quote, unbalanced parentheses, zero widths, a count before a literal, a bare
// count and a width of 999999999.
TEST(Layout, RejectsMalformedLists) {
  for (const char* bad : {"(I)", "(F5)", "(F.2)", "(G5.0)", "(Q5)", "(\"abc)", "((I2)", "(I2))",
                          "(I0)", "(A0)", "(3\"x\")", "(5)", "(I999999999)"}) {
    EXPECT_THROW(RecordFormat::Parse(bad), std::invalid_argument) << bad;
  }
}

// Reads through a layout from a list of records; `used` counts the records taken.
IoStatus ReadFrom(const char* spec, const std::vector<std::string>& records, const InList& in,
                  size_t& used) {
  // used is shared with the caller and advanced here, so successive calls keep reading through one
  // list the way successive statements read one file.
  return ParseRecords(RecordFormat::Parse(spec), in, [&](std::string& r) {
    if (used == records.size()) return false;
    r = records[used++];
    return true;
  });
}

// Ew.0 is read but has no digits to write: the write is refused, not guessed.
TEST(Layout, ExponentWithoutDigitsReadsButIsNotWritten) {
  // E10.0 parses and its spec reads back unchanged.
  const RecordFormat f = RecordFormat::Parse("(17X,3E10.0)");
  EXPECT_EQ(f.spec(), "(17X,3E10.0)");
  OutList out;
  out << 1.0f;
  // Writing through E10.0 throws instead of producing a field.
  EXPECT_THROW(FormatRecords(f, out), std::invalid_argument);
}

// Each record yields two values; the "9" on the first record is skipped with the rest of that
// record, and reversion starts a new record for each pair.
TEST(Layout, InputSkipsRestOfRecordAndRevertsOnNewRecords) {
  const std::vector<std::string> recs = {"  1  2  9", "  3  4", "  5  6", "  7"};
  int32_t v[5] = {};
  InList in;
  in.Section(v, 5);
  size_t used = 0;
  ASSERT_EQ(ReadFrom("(2I3)", recs, in, used), IoStatus::kOk);
  // Five values need three records, so the fourth record "  7" is never taken.
  EXPECT_EQ(used, 3u);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], 3);
  EXPECT_EQ(v[4], 5);
}

// On input, 3X skips three columns and the literal skips as many columns as it has characters;
// "yy" under "ab" is passed over without being compared.
TEST(Layout, InputColumnsXAndLiterals) {
  int32_t a = 0, b = 0;
  InList in;
  in >> a >> b;
  size_t used = 0;
  ASSERT_EQ(ReadFrom("(I2,3X,\"ab\",I2)", {" 1xxxyy 2"}, in, used), IoStatus::kOk);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

// Records "1" to "31"; used carries the position from one read to the next.
TEST(Layout, EmptyLayoutAndSlashesSkipRecords) {
  std::vector<std::string> recs;
  for (int i = 1; i <= 31; ++i) recs.push_back(std::to_string(i));
  size_t used = 0;
  int32_t n = 0;
  InList one;
  one >> n;
  ASSERT_EQ(ReadFrom("(I3)", recs, one, used), IoStatus::kOk);
  EXPECT_EQ(n, 1);
  // 27 slashes after record 1 pass over records 2 to 29 (the last one is
  // skipped as the rest of the statement's record); data begin at record 30.
  ASSERT_EQ(ReadFrom("(27(/))", recs, InList(), used), IoStatus::kOk);
  ASSERT_EQ(ReadFrom("(I3)", recs, one, used), IoStatus::kOk);
  EXPECT_EQ(n, 30);
  ASSERT_EQ(ReadFrom("()", recs, InList(), used), IoStatus::kOk);  // skips record 31
  // With no records left, even an empty layout reports end of file.
  EXPECT_EQ(ReadFrom("()", recs, InList(), used), IoStatus::kEndOfFile);
}

// The slash needs a second record that does not exist: a keeps 7, b stays -1 and the status is
// kEndOfFile.
TEST(Layout, EndOfFileKeepsUnreadItems) {
  int32_t a = -1, b = -1;
  InList in;
  in >> a >> b;
  size_t used = 0;
  EXPECT_EQ(ReadFrom("(I2/I2)", {" 7"}, in, used), IoStatus::kEndOfFile);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, -1);
  used = 0;
  // An empty list gives end of file before any field is read.
  EXPECT_EQ(ReadFrom("(I2)", {}, in, used), IoStatus::kEndOfFile);
}

// The second field " x" fails; a keeps the 3 already stored and b is untouched.
TEST(Layout, InvalidFieldIsAnError) {
  int32_t a = -1, b = -1;
  InList in;
  in >> a >> b;
  size_t used = 0;
  EXPECT_EQ(ReadFrom("(2I2)", {" 3 x"}, in, used), IoStatus::kError);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, -1);
}

// Each value is converted to the item's type: "  2" from I3, " 3.0" from F4.1.
TEST(Layout, MismatchedItemTypes) {
  OutList out;
  out << 2.7f << 3;
  // A real through I keeps its integer part; an integer through F is a real.
  EXPECT_EQ(Write("(I3,F4.1)", out), std::vector<std::string>{"  2 3.0"});
  OutList text;
  text << "x";
  EXPECT_THROW(Write("(I3)", text), std::invalid_argument);
}

}  // namespace
}  // namespace common

namespace common {
namespace {

// The input rule for reals restated plainly: drop the blanks, match the
// grammar, let strtof round "digits e (exponent - implied decimals)".
bool ReferenceReal(const std::string& field, int d, float& value) {
  // Blanks are dropped everywhere, including around the sign, the point and the exponent, which is
  // how "- 1 . 5 E 1" reads as -15.
  std::string s;
  for (char c : field)
    if (c != ' ') s += c;
  // An empty or all-blank field reads as zero.
  if (s.empty()) {
    value = 0.0f;
    return true;
  }
  size_t i = 0;
  // The sign is removed here and applied after conversion, so "-0" gives -0.0.
  const bool neg = s[0] == '-';
  if (s[0] == '+' || s[0] == '-') ++i;
  std::string digits;
  long frac = 0;
  bool point = false;
  // Collects the mantissa digits and counts those after the point; a second point ends the loop
  // and then fails the exponent check.
  for (; i < s.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      digits += s[i];
      if (point) ++frac;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // Without a digit, ".", "+" and "E5" fail.
  if (digits.empty()) return false;
  long exp = 0;
  // Anything left must be an exponent: a letter from EeDdQq with an optional sign, or a bare sign,
  // then at least one digit; "1.5+-3" fails because the second sign is not a digit.
  if (i < s.size()) {
    if (std::strchr("EeDdQq", s[i])) ++i;
    else if (s[i] != '+' && s[i] != '-') return false;
    bool eneg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
    // "1.5E" and "1.5E+" fail here.
    if (i == s.size()) return false;
    for (; i < s.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
      exp = exp * 10 + (s[i] - '0');
    }
    if (eneg) exp = -exp;
  }
  // Folds the decimals into the exponent: "  12" with d=1 gives "12e-1" = 1.2, and "1.5E3" gives
  // "15e2"; strtof then rounds the exact decimal value once.
  const std::string text = digits + "e" + std::to_string(exp - (point ? frac : d));
  const float v = std::strtof(text.c_str(), nullptr);
  value = neg ? -v : v;
  return true;
}

// 200000 fields, half built mostly to the grammar and half drawn from the alphabet, whose repeated
// digits make digit-heavy strings common; ReadReal must agree on success and, when it succeeds, on
// the exact bits.
TEST(RealInputCrossCheck, RandomFieldsAgreeWithThePlainRule) {
  std::mt19937 rng(4242);
  const std::string alphabet = "  0123456789012345678901234567890123456789..+-eEdDqQx";
  for (int n = 0; n < 200000; ++n) {
    std::string field;
    const int len = static_cast<int>(rng() % 12);
    if (n % 2) {
      // Mostly well-formed: sign, digits, point, digits, exponent.
      if (rng() % 3 == 0) field += "+-"[rng() % 2];
      for (int k = static_cast<int>(rng() % 9); k > 0; --k) field += static_cast<char>('0' + rng() % 10);
      if (rng() % 2) field += '.';
      for (int k = static_cast<int>(rng() % 6); k > 0; --k) field += static_cast<char>('0' + rng() % 10);
      if (rng() % 3 == 0) {
        // The exponent marker may be a bare sign, and an optional second sign follows, so
        // malformed pairs like "+-" occur too.
        field += "EeDdQq+-"[rng() % 8];
        if (rng() % 2) field += "+-"[rng() % 2];
        for (int k = static_cast<int>(rng() % 3); k > 0; --k) field += static_cast<char>('0' + rng() % 10);
      }
      // Inserts one blank at any position, which both readers must ignore.
      if (rng() % 4 == 0) field.insert(rng() % (field.size() + 1), " ");
    } else {
      for (int k = 0; k < len; ++k) field += alphabet[rng() % alphabet.size()];
    }
    // d runs from 0 to 5, covering fields with and without implied decimals.
    const int d = static_cast<int>(rng() % 6);
    float expected = -7.0f, got = -7.0f;
    const bool ok = ReferenceReal(field, d, expected);
    ASSERT_EQ(ReadReal(field, d, got), ok) << '"' << field << '"';
    if (ok) {
      ASSERT_EQ(Bits(got), Bits(expected)) << '"' << field << "\" d=" << d;
    }
  }
}

}  // namespace
}  // namespace common
