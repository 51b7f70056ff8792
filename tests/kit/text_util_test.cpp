/*
 * Checks the blank-padded text helpers: the length up to the last non-blank, lowering letters,
 * writing integers by a format, and justifying text within its own length.
 */
#include "kit/text_util.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(TextUtilTest, ActualLength) {
  EXPECT_EQ(iactuallength(""), 0);
  EXPECT_EQ(iactuallength("    "), 0);
  // Leading blanks count and trailing ones do not: "  ab  " gives 4.
  EXPECT_EQ(iactuallength("  ab  "), 4);
  EXPECT_EQ(iactuallength("abc"), 3);
}

TEST(TextUtilTest, LowerCaseTouchesOnlyLetters) {
  std::string s = "MASTER.WQX  Jov_1";
  ilowercase(s);
  EXPECT_EQ(s, "master.wqx  jov_1");
}

TEST(TextUtilTest, IntegerToString) {
  struct Case {
    int value;
    const char* format;
    const char* expected;
  } cases[] = {
      {7, "(I2)", " 7"},     {7, "(I2.2)", "07"},    {12, "(I2.2)", "12"},
      {1993, "(I4)", "1993"}, {123, "(I2)", "**"},    {-5, "(I3)", " -5"},
      {-5, "(I2.2)", "**"},  {0, "(I3)", "  0"},     {5, "I3", "  5"},
      {5, "(X3)", "*"},
  };
  for (const Case& c : cases) EXPECT_EQ(IntegerToString(c.value, c.format), c.expected) << c.format;
}

// The target keeps its length: a short result is blank-padded and a long one is cut, so 42 in one
// place gives "4".
TEST(TextUtilTest, IntegerToStringKeepsTheTargetLength) {
  std::string two(2, ' ');
  IntegerToString(5, two, "(I2)");
  EXPECT_EQ(two, " 5");
  std::string five(5, 'x');
  IntegerToString(5, five, "(I2)");
  EXPECT_EQ(five, " 5   ");
  std::string one(1, ' ');
  IntegerToString(42, one, "(I2)");
  EXPECT_EQ(one, "4");
}

TEST(TextUtilTest, Justify) {
  struct Case {
    const char* text;
    const char* how;
    const char* expected;
  } cases[] = {
      {"5 ", "R", " 5"},
      {"12", "R", "12"},
      {"  ab   ", "L", "ab     "},
      {"ab     ", "R", "     ab"},
      // " 5" and five blanks: the text "5" leaves 6 spare blanks, 3 a side.
      {" 5     ", "C", "   5   "},
      // "12" leaves 5: 2 on the left, 3 on the right.
      {"12     ", "C", "  12   "},
      {" 1 -  3", "C", "1 -  3 "},
      {"       ", "C", "       "},
      {"ab ", "X", "ab "},
  };
  for (const Case& c : cases) {
    std::string s = c.text;
    ijustifystring(s, c.how);
    EXPECT_EQ(s, c.expected) << '"' << c.text << "\" " << c.how;
  }
}

}  // namespace
}  // namespace kit
