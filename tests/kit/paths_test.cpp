/*
 * Tests the kit's path helpers, which let programs written for Windows drive paths run on a host
 * folder. MapWindowsPath resolves a drive path to drives/LETTER/... and a relative path under the
 * working directory. Each existing component is matched regardless of case and takes the host's
 * spelling; new components keep the spelling given. DriveFormOf turns a host path under the drives
 * folder back into drive form. Wildcard matching, case-blind name order, extension, join and split
 * helpers, and the parsing of file-dialog filter text are checked too.
 */
#include "kit/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit_test_util.h"

namespace kit {
namespace {

using testing::ScratchDir;
using testing::WriteFile;

// Each test gets its own scratch drives folder and working directory, holding files whose
// mixed-case names can only be found by matching without regard to case.
class PathMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drives_ = (dir_ / "drives").string();
    cwd_ = (dir_ / "work").string();
    std::filesystem::create_directories(cwd_);
    // What exists on the host, in the letter case the installation used.
    WriteFile(drives_ + "/C/Blenk/Vask/CurDir.ini", "x");
    WriteFile(drives_ + "/C/Blenk/Vask/DRUV/druv", "x");
    WriteFile(cwd_ + "/Sub/File.txt", "x");
  }
  // Fixes the drives folder and working directory, so each case supplies only the path to map.
  std::string Map(const std::string& p) { return MapWindowsPath(p, drives_, cwd_); }

  ScratchDir dir_;
  std::string drives_, cwd_;
};

// The dot case traces as Blenk, Vask, then ".." cancels Vask and Vask returns, giving
// /C/Blenk/Vask/DRUV. The ".." steps at the drive root stay at /C, so the result cannot leave the
// drives folder.
TEST_F(PathMapTest, DriveLettersAndCase) {
  struct Case {
    const char* name;
    const char* path;
    // The fixture's drives folder is put in front of this on comparison.
    const char* expected;  // below the drives folder
  } cases[] = {
      {"existing names any case", "C:\\BLENK\\VASK\\CURDIR.INI", "/C/Blenk/Vask/CurDir.ini"},
      {"lower-case drive letter", "c:\\blenk\\vask\\curdir.ini", "/C/Blenk/Vask/CurDir.ini"},
      {"forward slashes", "C:/BLENK/VASK/curdir.INI", "/C/Blenk/Vask/CurDir.ini"},
      {"new name as spelled", "C:\\BLENK\\VASK\\New\\MASTER.WQX", "/C/Blenk/Vask/New/MASTER.WQX"},
      {"missing drive as spelled", "D:\\Proj\\x", "/D/Proj/x"},
      {"no drive means C", "\\BLENK\\vask", "/C/Blenk/Vask"},
      {"trailing blanks ignored", "C:\\BLENK\\VASK   ", "/C/Blenk/Vask"},
      {"doubled separators", "C:\\\\BLENK\\\\VASK", "/C/Blenk/Vask"},
      {"dot and dot-dot", "C:\\BLENK\\.\\VASK\\..\\VASK\\DRUV", "/C/Blenk/Vask/DRUV"},
      {"dot-dot stops at the drive", "C:\\..\\..\\etc\\passwd", "/C/etc/passwd"},
      {"drive root", "C:\\", "/C"},
  };
  for (const Case& c : cases) EXPECT_EQ(Map(c.path), drives_ + c.expected) << c.name;
}

// A relative path resolves under the working directory with the same case matching. An absolute
// host path is kept as given, apart from trailing blanks, which are trimmed here too.
TEST_F(PathMapTest, RelativeAndHostPaths) {
  EXPECT_EQ(Map("sub\\file.TXT"), cwd_ + "/Sub/File.txt");
  EXPECT_EQ(Map("debug.txt"), cwd_ + "/debug.txt");
  EXPECT_EQ(Map("/etc/hosts"), "/etc/hosts");
  EXPECT_EQ(Map(cwd_ + "/Some Thing  "), cwd_ + "/Some Thing");
}

// The drive letter comes out in upper case, a trailing slash is dropped, and the bare drive gives
// "C:\". A path outside the drives folder, or one whose first component is not a drive letter,
// comes back unchanged.
TEST_F(PathMapTest, DriveFormOfHostPaths) {
  EXPECT_EQ(DriveFormOf(drives_ + "/C/Blenk/Vask", drives_), "C:\\Blenk\\Vask");
  EXPECT_EQ(DriveFormOf(drives_ + "/C", drives_), "C:\\");
  EXPECT_EQ(DriveFormOf(drives_ + "/d/x/", drives_), "D:\\x");
  EXPECT_EQ(DriveFormOf("/elsewhere/x", drives_), "/elsewhere/x");
  EXPECT_EQ(DriveFormOf(drives_ + "/notadrive/x", drives_), drives_ + "/notadrive/x");
}

// Matching ignores case and covers the whole name. "*.*" and "name.*" also accept a name with no
// dot, and an empty pattern accepts anything. A trailing blank in the name defeats a match.
TEST(WildcardTest, Patterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.wqx", "MASTER.WQX", true},   {"*.wqx", "master.wqx.bak", false},
      {"*.scn", "R1abc.SCN", true},    {"*.TAB", "x.tab", true},
      {"*.*", "noext", true},          {"", "anything", true},
      {"*", "a.b.c", true},            {"R?.scn", "R1.scn", true},
      {"R?.scn", "R12.scn", false},    {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},      {"name.*", "name", true},
      {"*.run", "x.run ", false},      {"*.wqx", "wqx", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

// A prefix sorts before its longer names.
TEST(NameOrderTest, IgnoresCase) {
  EXPECT_TRUE(NameLess("r1xxx.scn", "R1yyy.scn"));
  EXPECT_TRUE(NameLess("R1yyy.scn", "R4xxx.scn"));
  EXPECT_FALSE(NameLess("R4xxx.scn", "r1xxx.scn"));
  EXPECT_TRUE(NameLess("ab", "abc"));
  // Letters compare in lower case, so "_" sorts before every letter.
  EXPECT_TRUE(NameLess("A_", "Aa"));
}

// Only a dot in the last component counts, so a dotted folder name does not give the path an
// extension.
TEST(WindowsPathTest, HasExtension) {
  EXPECT_TRUE(HasExtension("C:\\BLENK\\R1.TAB"));
  EXPECT_TRUE(HasExtension("/host/dir/x.wmf"));
  EXPECT_TRUE(HasExtension("name."));
  EXPECT_FALSE(HasExtension("C:\\BLENK.D\\RESULT"));
  EXPECT_FALSE(HasExtension("/host/dir.d/x"));
  EXPECT_FALSE(HasExtension(""));
}

// A backslash is added unless the folder already ends in a separator. Trailing blanks of the
// folder are trimmed first, and an empty folder yields the name alone.
TEST(WindowsPathTest, JoinPath) {
  EXPECT_EQ(JoinPath("C:\\BLENK", "X.TXT"), "C:\\BLENK\\X.TXT");
  EXPECT_EQ(JoinPath("C:\\", "X.TXT"), "C:\\X.TXT");
  EXPECT_EQ(JoinPath("/host/dir/", "x"), "/host/dir/x");
  EXPECT_EQ(JoinPath("C:\\BLENK   ", "X"), "C:\\BLENK\\X");
  EXPECT_EQ(JoinPath("", "X"), "X");
}

// The folder keeps its trailing separator. A bare drive prefix such as "C:" gets a backslash, and
// a path ending in a separator gives an empty name.
TEST(WindowsPathTest, SplitLast) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"C:\\BLENK\\*.SCN", "C:\\BLENK\\", "*.SCN"},
      {"C:\\X.TXT", "C:\\", "X.TXT"},
      {"C:X.TXT", "C:\\", "X.TXT"},
      {"sub/x.txt", "sub/", "x.txt"},
      {"X.TXT", "", "X.TXT"},
      {"C:\\BLENK\\", "C:\\BLENK\\", ""},
  };
  for (const Case& c : cases) {
    std::string folder, name;
    SplitLast(c.path, folder, name);
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
  }
}

// The patterns are the text between bars, split at semicolons and trimmed of blanks, while the
// descriptions are skipped. A missing closing bar is tolerated, and empty text gives no patterns.
TEST(FilterTextTest, Patterns) {
  using Patterns = std::vector<std::string>;
  EXPECT_EQ(FilterPatterns("Summary Tables |*.TAB|"), Patterns{"*.TAB"});
  EXPECT_EQ(FilterPatterns("Windows Metafile |*.WMF|"), Patterns{"*.WMF"});
  EXPECT_EQ(FilterPatterns("Tables |*.TAB; *.TXT |All |*.*|"), (Patterns{"*.TAB", "*.TXT", "*.*"}));
  EXPECT_EQ(FilterPatterns("Tables |*.TAB"), Patterns{"*.TAB"});
  EXPECT_EQ(FilterPatterns("Nothing ||"), Patterns{});
  EXPECT_EQ(FilterPatterns(""), Patterns{});
}

// A dotted extension comes only from a first pattern of the form "*.ext" with a literal extension.
// A wildcard in the extension, a bare "*", or no pattern at all gives an empty string.
TEST(FilterTextTest, ExtensionOfTheFirstPattern) {
  EXPECT_EQ(FilterExtension("Windows Metafile |*.WMF|"), ".WMF");
  EXPECT_EQ(FilterExtension("Tables |*.TAB;*.TXT|"), ".TAB");
  EXPECT_EQ(FilterExtension("All |*.*|"), "");
  EXPECT_EQ(FilterExtension("Runs |R?.*|"), "");
  EXPECT_EQ(FilterExtension("Any |*|"), "");
  EXPECT_EQ(FilterExtension("No patterns"), "");
}

}  // namespace
}  // namespace kit
