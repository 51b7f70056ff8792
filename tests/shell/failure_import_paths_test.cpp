// Imports of BLENK projects whose location holds blanks, quotes, semicolons
// or characters a command shell would act on: DRUV starts with "on3" or
// "on4" and nothing else, the crop folder (or its new step4 folder) becomes
// the project directory as spelled, and no file appears outside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "import_fixture.h"
#include "test_support.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;

struct Case {
  const char* name;
  const char* location;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
const Case kCases[] = {
    {"blanks", "C:\\PRJ\\My  Project x"},
    {"semicolon and substitution", "C:\\PRJ\\a;touch PWNED $(touch PWNED)"},
    {"quotes", "C:\\PRJ\\it's \"quoted\""},
    {"backquotes, pipes, redirection", "C:\\PRJ\\`touch PWNED`|x&y>z"},
};

/// Files under `root` that a shell running part of a name would have made.
std::vector<std::string> ShellTraces(const fs::path& root) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (name == "PWNED" || name == "z") found.push_back(entry.path().string());
  }
  return found;
}

class FailureImportPathsTest : public testing::TestWithParam<Case> {};

TEST_P(FailureImportPathsTest, DruvStartsWithItsOwnArgumentOnly) {
  for (int step : {1, 2}) {
    SCOPED_TRACE(step == 1 ? "Step 3" : "Step 4");
    ImportTree t;
    const std::string location = GetParam().location;
    t.WriteProjects({{"Odd", location}});
    t.WriteCrop(location, "Maize", VskSpec{});
    const RunResult run = t.Run(ImportSteps(1, step));
    EXPECT_EQ(run.status, 3);  // still serving events when the script ran out
    EXPECT_TRUE(MessageTexts(run.log).empty());
    const std::string argument = step == 1 ? "on3" : "on4";
    EXPECT_EQ(SpawnedArgv(run.log), (std::vector<std::vector<std::string>>{{"DRUV.exe", argument}}));
    std::string project_dir = location + "\\vask\\maize";
    if (step == 2) project_dir += "\\step4";
    EXPECT_EQ(t.tree().Read("C:\\BLENK\\VASK\\CURDIR.INI"), ImportTree::ImportedCurdir(project_dir));
    // On the host the folders keep the spelling they were made with.
    const std::string host_dir = location + "\\VASK\\Maize" + (step == 2 ? "\\step4" : "");
    EXPECT_TRUE(t.tree().Exists(host_dir + "\\MASTER.WQX"));
    EXPECT_TRUE(t.tree().Exists(host_dir + "\\JOV.TXT"));
    EXPECT_EQ(ShellTraces(t.tree().root().parent_path()), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Locations, FailureImportPathsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& case_info) {
                           std::string n = case_info.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace shell_test
