// The environment a started program gets: the starter's headless script and
// log never reach it, those named for children do.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kit/os.h"

namespace kit {
namespace {

using Entries = std::vector<std::string_view>;
using Strings = std::vector<std::string>;

// The table covers each rule of ChildEnvironment: the starter's own script and log entries are
// dropped, the CHILD_ variants lose CHILD_ and keep their place and value, and every other entry
// passes in order, including names that only share a prefix.
TEST(ChildEnvironmentTest, RenamesTheChildrensScriptAndLogAndDropsTheStarters) {
  // The parent entries are views and the child entries owned strings, matching what
  // ChildEnvironment takes and returns.
  struct Row {
    const char* name;
    Entries parent;
    Strings child;
  };
  const Row rows[] = {
      {"nothing of the kit", {"PATH=/bin", "HOME=/h"}, {"PATH=/bin", "HOME=/h"}},
      {"the starter's own are dropped", {"VASK_KIT_SCRIPT=/s", "PATH=/bin", "VASK_KIT_LOG=/l"}, {"PATH=/bin"}},
      {"the children's take their names, in their places",
       {"A=1", "VASK_KIT_CHILD_LOG=/cl", "B=2", "VASK_KIT_CHILD_SCRIPT=/cs"},
       {"A=1", "VASK_KIT_LOG=/cl", "B=2", "VASK_KIT_SCRIPT=/cs"}},
      {"both: only the children's are left",
       {"VASK_KIT_SCRIPT=/s", "VASK_KIT_CHILD_SCRIPT=/cs", "VASK_KIT_LOG=/l", "VASK_KIT_CHILD_LOG=/cl"},
       {"VASK_KIT_SCRIPT=/cs", "VASK_KIT_LOG=/cl"}},
      {"an empty value is kept empty", {"VASK_KIT_CHILD_LOG="}, {"VASK_KIT_LOG="}},
      {"other settings of the kit stay",
       {"VASK_KIT=headless", "VASK_DRIVES=/d", "VASK_KIT_CLOCK=1", "VASK_KIT_CHILD_OTHER=x"},
       {"VASK_KIT=headless", "VASK_DRIVES=/d", "VASK_KIT_CLOCK=1", "VASK_KIT_CHILD_OTHER=x"}},
      {"names that only begin alike stay",
       {"VASK_KIT_SCRIPTS=x", "VASK_KIT_LOGGER=y", "VASK_KIT_CHILD_SCRIPTS=z", "XVASK_KIT_LOG=w"},
       {"VASK_KIT_SCRIPTS=x", "VASK_KIT_LOGGER=y", "VASK_KIT_CHILD_SCRIPTS=z", "XVASK_KIT_LOG=w"}},
      {"no entries", {}, {}},
  };
  // The row name is streamed so that a failing row identifies itself.
  for (const Row& row : rows) EXPECT_EQ(os::ChildEnvironment(row.parent), row.child) << row.name;
}

// Mapping twice models a grandchild. The first pass renames /cs and /cl to the plain names, so the
// second pass drops them, leaving only A=1.
TEST(ChildEnvironmentTest, AProgramStartedInTurnGetsNoScriptOrLog) {
  const Strings child =
      os::ChildEnvironment(Entries{"VASK_KIT_SCRIPT=/s", "VASK_KIT_CHILD_SCRIPT=/cs", "VASK_KIT_CHILD_LOG=/cl", "A=1"});
  // These views point into child, which must outlive as_parent.
  const Entries as_parent(child.begin(), child.end());
  EXPECT_EQ(os::ChildEnvironment(as_parent), Strings{"A=1"});
}

}  // namespace
}  // namespace kit
