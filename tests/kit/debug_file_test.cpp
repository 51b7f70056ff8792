/*
 * Checks the kit's debug file: the name=value forms of integer and real lines, and when debug.txt
 * in the working directory is written. The first debug line of a kit replaces any file left by an
 * earlier run, and later lines follow it, each ending in CR LF. A kit that writes no line leaves
 * the file as it was.
 */
#include <gtest/gtest.h>

#include "kit/debug_file.h"
#include "kit/kit.h"
#include "kit_test_util.h"

namespace kit {
namespace {

using namespace testing;

TEST(DebugFileTest, LineForms) {
  EXPECT_EQ(DebugIntegerLine("I", 123), "I=123");
  // Trailing blanks of the name are dropped before the equals sign.
  EXPECT_EQ(DebugIntegerLine("YEARI  ", -4), "YEARI=-4");
  // E12.4 gives a four-digit mantissa below one: 0.001234 becomes 0.1234 times ten to the minus
  // two.
  EXPECT_EQ(DebugRealLine("DLY10", 0.001234, "(E12.4)"), "DLY10=0.1234E-02");
  EXPECT_EQ(DebugRealLine("kd", 12.5, "(E10.4)"), "kd=0.1250E+02");
  EXPECT_EQ(DebugRealLine("x", 2.5, "(F6.2)"), "x=2.50");
}

TEST(DebugFileTest, FirstLineCreatesTheFileAfresh) {
  ScratchDir dir;
  KitOptions o = HeadlessOptions(dir, "");
  WriteFile(o.working_dir + "/debug.txt", "old content of an earlier run\r\n");
  Resources r;
  {
    // The kit lives only in this block, so the file is read after the kit is gone.
    auto kit = CreateKit(r, o);
    // The blank padding of the path is dropped from the line written.
    kit->idebug("C:\\proj\\MASTER.WQX      ");
    kit->idebuginteger("I", 7);
    kit->idebugreal("DLY10", 0.5, "(E12.4)");
  }
  EXPECT_EQ(ReadFile(o.working_dir + "/debug.txt"),
            "C:\\proj\\MASTER.WQX\r\nI=7\r\nDLY10=0.5000E+00\r\n");
}

TEST(DebugFileTest, UntouchedWithoutLines) {
  ScratchDir dir;
  KitOptions o = HeadlessOptions(dir, "");
  WriteFile(o.working_dir + "/debug.txt", "kept");
  Resources r;
  { auto kit = CreateKit(r, o); }
  EXPECT_EQ(ReadFile(o.working_dir + "/debug.txt"), "kept");
}

}  // namespace
}  // namespace kit
