// The steps of a headless script (VASK_KIT_SCRIPT), one a line; "#" starts a
// comment, blank lines are skipped. README.md beside the kit gives the steps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kit::headless {

struct Step {
  enum class Kind { kPush, kChange, kSet, kMenu, kExpose, kResize, kClose, kAnswer, kPrinter, kBad };
  Kind kind = Kind::kBad;
  int line = 0;                 // line number in the script
  std::string source;           // the line as written (comment removed)
  std::vector<int> numbers;     // push D B; change D F [ROW COL]; set D F [ROW COL]; menu ID; close [W]
  bool has_text = false;        // set ... "TEXT" / answer ok "PATH" / printer "NAME"
  std::string text;             // the quoted text, or the answer word (printer none: empty)
  int value = 0;                // set ... INTEGER
  bool answer_ok = false;       // answer ok / yes
  bool answer_message = false;  // answer message ...
  std::string error;            // why a kBad line was not understood
};

/// Parses one line (comment and surrounding blanks allowed). An empty line
/// gives a step of kind kBad with an empty error, which callers skip.
Step ParseStep(std::string_view line, int number);

/// Parses a whole script.
std::vector<Step> ParseScript(std::string_view text);

}  // namespace kit::headless
