// Blank-padded texts.
#include "common/blank_padded.h"

#include <gtest/gtest.h>

#include <string>

namespace common {
namespace {

// The target's own size is the declared length, so a target of length zero stays empty whatever
// the source holds.
TEST(BlankPadded, AssignCutsOrPadsToTheDeclaredLength) {
  std::string t(5, 'x');
  AssignBlankPadded(t, "abcdefg");
  EXPECT_EQ(t, "abcde");
  AssignBlankPadded(t, "ab");
  EXPECT_EQ(t, "ab   ");
  AssignBlankPadded(t, "");
  EXPECT_EQ(t, "     ");
  std::string empty;
  AssignBlankPadded(empty, "abc");
  EXPECT_EQ(empty, "");
  EXPECT_EQ(BlankPadded("C:", 4), "C:  ");
}

// A non-zero result is the difference of the first differing bytes, with a missing byte counted as
// a blank.
TEST(BlankPadded, CompareTreatsTheShorterAsBlankPadded) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"abc", "abc   ", 0},
      {"", "   ", 0},
      {"abc", "abd", 'c' - 'd'},
      {"ab", "ab!", ' ' - '!'},     // the missing byte stands as a blank
      {"ab\t", "ab", '\t' - ' '},
      {"\xe9", "e", 0xe9 - 'e'},    // bytes compare as unsigned
      {"MASTER.WQX", "master.wqx", 'M' - 'm'},
  };
  // Each case is checked in both orders, so swapping the operands must flip the sign; the streamed
  // texts name the failing case.
  for (const Case& c : cases) {
    EXPECT_EQ(CompareBlankPadded(c.a, c.b), c.expected) << c.a << " / " << c.b;
    EXPECT_EQ(CompareBlankPadded(c.b, c.a), -c.expected) << c.b << " / " << c.a;
  }
}

// Only trailing blanks are dropped: leading blanks and a trailing tab still count in the length.
TEST(BlankPadded, TrimmedLengthIgnoresTrailingBlanksOnly) {
  EXPECT_EQ(TrimmedLength(""), 0);
  EXPECT_EQ(TrimmedLength("    "), 0);
  EXPECT_EQ(TrimmedLength("  a  "), 3);
  EXPECT_EQ(TrimmedLength("a\t"), 2);
  EXPECT_EQ(Trimmed("Unset   "), "Unset");
}

}  // namespace
}  // namespace common
