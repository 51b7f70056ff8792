// The noxt program itself, run headless as a child process.
#include <gtest/gtest.h>

#include "tests/shell/test_support.h"

namespace {

using shell_test::InstallTree;
using shell_test::Padded;
using shell_test::RunHeadless;
using vask_test::EventsOf;

TEST(NoxtProgram, StartsShowsTheMainWindowAndEndsWithStatusZero) {
  InstallTree tree;
  tree.WriteConfig("C:\\PROJ", "NOXT program test");
  tree.WriteRecords("C:\\BLENK\\VASK\\CURDIR.INI", {"one", "two", "three"});
  const shell_test::RunResult run = RunHeadless(shell_test::NoxtProgram(), tree, "push 101 2\n");
  EXPECT_EQ(run.status, 0);
  ASSERT_FALSE(EventsOf(run.log, "show").empty());
  EXPECT_EQ(EventsOf(run.log, "show")[0]["title"].Str(), "NOXT program test");
  ASSERT_EQ(EventsOf(run.log, "exit").size(), 1u);
  EXPECT_EQ(EventsOf(run.log, "exit")[0]["status"].Int(), 0);
  EXPECT_EQ(tree.Read("C:\\BLENK\\VASK\\CURDIR.INI"), Padded("Unset", 120) + "\r\n");
}

TEST(NoxtProgram, AScriptThatRunsOutEndsWithStatusThree) {
  InstallTree tree;
  tree.WriteConfig("Unset");
  // With an empty script the event loop finds no step at once, and the program ends with status 3
  // after logging the exhaustion once.
  const shell_test::RunResult run = RunHeadless(shell_test::NoxtProgram(), tree, "");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(EventsOf(run.log, "script-exhausted").size(), 1u);
}

TEST(NoxtProgram, MissingDriveFileEndsWithTheFatalMessage) {
  InstallTree tree;
  tree.WriteConfig("Unset");
  // With the noxt.ini that WriteConfig made removed, start-up fails before any window: status 1,
  // one message, no "show" event.
  tree.Remove("C:\\LUM\\noxt.ini");
  const shell_test::RunResult run = RunHeadless(shell_test::NoxtProgram(), tree, "push 101 2\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(EventsOf(run.log, "message").size(), 1u);
  EXPECT_TRUE(EventsOf(run.log, "show").empty());
}

}  // namespace
