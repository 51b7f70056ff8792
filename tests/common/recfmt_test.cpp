// The recfmt probe: request lines in, one result line per request out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs recfmt with `input` on standard input and returns its standard output.
std::string RunRecfmt(const std::string& input) {
  const fs::path exe = fs::path(VASK_BINARY_DIR) / "tools" / "recfmt";
  if (!fs::exists(exe)) return "<recfmt not built>";
  const vask_test::ScratchDir dir("recfmt");
  const std::string in_path = (dir / "recfmt_in.txt").string();
  const std::string out_path = (dir / "recfmt_out.txt").string();
  vask_test::WriteFile(in_path, input);
  vask_test::ProgramRun run;
  run.argv = {exe.string()};
  run.stdin_file = in_path;
  run.stdout_file = out_path;
  if (vask_test::RunProgram(run) == 127) return "<spawn failed>";
  return vask_test::ReadFile(out_path);
}

TEST(Recfmt, AnswersEveryRequestLine) {
  if (!fs::exists(fs::path(VASK_BINARY_DIR) / "tools" / "recfmt")) GTEST_SKIP() << "recfmt not built";
  // request, expected answer
  const char* const cases[][2] = {
      {"W (F5.2) 0.125", "| 0.12|"},
      {"W\t(F5.2)\t0.375", "| 0.38|"},
      {"W (E10.4) -123.46", "|-.1235E+03|"},
      {"W (G10.4) 12.5", "| 12.50    |"},
      {"W (I3) -5", "| -5|"},
      {"W (I5.3) 7", "|  007|"},
      {"W (A5) \"ab\"", "|   ab|"},
      {"W (A3) \"a\"b\"", "|a\"b|"},         // between the first and the last quote
      {"W (F8.2) Inf", "|Inf     |"},
      {"W (F8.2) -Inf", "|-Inf    |"},
      {"W (E10.4) NaN", "|NaN       |"},
      {"W (E10.4) -NaN", "|-NaN      |"},
      {"W (F10.3) 1e-30", "|     0.000|"},
      {"W (2X,\"ab\",I3) 5", "|  ab  5|"},
      {"R (F4.1) \"  12\"", "3F99999A"},    // 1.2f
      {"R (F4.1) \" 1.5\"", "3FC00000"},
      {"R (F4.1) \"\"", "00000000"},
      {"R (F6.0) \"-0\"", "80000000"},
      {"R (E10.4) \"-Inf\"", "FF800000"},
      {"R (E10.4) \"NaN\"", "NaN"},
      {"R (I3) \"1  \"", "1"},
      {"R (I3) \"  -7\"", "ERR"},           // the field "  -" is a sign without digits
      {"R (I3) \"1x\"", "ERR"},
      {"R (A5) \"abcdefgh\" 3", "|cde|"},
      {"R (A5) \"ab\" 8", "|ab      |"},
      {"R (A5) \"abc\"", "|abc  |"},
      {"W (I5) 1.5", "ERR"},
      {"W (Q5) 1", "ERR"},
      {"X (I3) 1", "ERR"},
      {"W (F5.2)", "ERR"},
      {"R (F5.2) 12", "ERR"},
  };
  std::string input, expected;
  for (const auto& c : cases) {
    input += std::string(c[0]) + "\n";
    expected += std::string(c[1]) + "\n";
  }
  // Blank lines and comments come back unchanged, in place.
  input += "\n   \n# a comment\n";
  expected += "\n   \n# a comment\n";
  EXPECT_EQ(RunRecfmt(input), expected);
}

}  // namespace
