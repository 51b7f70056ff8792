// The operating-system services through the kit: listings, copies,
// deletions, folders, file information, date and time, and starting programs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "kit/kit.h"
#include "kit/os.h"
#include "kit_test_util.h"
#include "tests/support/headless_log.h"

namespace kit {
namespace {

using namespace testing;
using vask_test::Json;
using vask_test::ReadLog;
using vask_test::ReadLogLines;
namespace fs = std::filesystem;

class OsServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options_ = HeadlessOptions(dir_, "");
    kit_ = CreateKit(resources_, options_);
    project_ = options_.drives + "/C/proj";
    for (const char* name : {"R4xxx.scn", "r1xxx.scn", "R1yyy.scn", "MASTER.WQX", "a.wqx",
                             "notes.txt", "A_very_long_file_name_of_30.txt"})
      WriteFile(project_ + "/" + name, "data");
    fs::create_directories(project_ + "/maize");
    fs::create_directories(project_ + "/Beans");
    fs::create_directories(project_ + "/x.scn");  // a folder never counts as a file
  }

  std::vector<std::string> List(const std::string& filter, int capacity, int width, int& count) {
    std::vector<std::string> names(static_cast<size_t>(capacity), std::string(width, ' '));
    count = capacity;
    kit_->iosdirlist("C:\\PROJ", filter, names, count);
    names.resize(static_cast<size_t>(count));
    return names;
  }

  ScratchDir dir_;
  KitOptions options_;
  Resources resources_;
  std::unique_ptr<Kit> kit_;
  std::string project_;
};

TEST_F(OsServicesTest, FileListingFiltersSortsAndCuts) {
  int n = 0;
  EXPECT_EQ(List("*.scn", 9, 12, n),
            (std::vector<std::string>{"r1xxx.scn   ", "R1yyy.scn   ", "R4xxx.scn   "}));
  EXPECT_EQ(n, 3);
  EXPECT_EQ(List("*.wqx", 5, 10, n), (std::vector<std::string>{"a.wqx     ", "MASTER.WQX"}));
  // Capacity: the first names in order; width: names cut to the element size.
  EXPECT_EQ(List("", 2, 5, n), (std::vector<std::string>{"a.wqx", "A_ver"}));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(List("*.run", 5, 12, n).size(), 0u);
  EXPECT_EQ(n, 0);
  // All files with no filter (sub-folders never listed).
  EXPECT_EQ(List(" ", 100, 25, n).size(), 7u);
}

TEST_F(OsServicesTest, FileListingOfMissingFolderIsEmpty) {
  std::vector<std::string> names(5, std::string(12, ' '));
  int n = 5;
  kit_->iosdirlist("C:\\NOWHERE", "*.scn", names, n);
  EXPECT_EQ(n, 0);
}

TEST_F(OsServicesTest, FolderListingStartsWithDots) {
  std::vector<std::string> names(30, std::string(255, ' '));
  int n = 30;
  kit_->iosdirentrytype("D");
  kit_->IOsDirInfo("C:\\Proj", "*.*", names, n);
  ASSERT_EQ(n, 5);
  EXPECT_EQ(names[0].substr(0, 2), ". ");
  EXPECT_EQ(names[1].substr(0, 3), ".. ");
  EXPECT_EQ(names[2].substr(0, 6), "Beans ");
  EXPECT_EQ(names[3].substr(0, 6), "maize ");
  EXPECT_EQ(names[4].substr(0, 6), "x.scn ");
  EXPECT_EQ(names[2].size(), 255u);

  // An empty folder still gives "." and ".."; a missing one nothing.
  fs::create_directories(options_.drives + "/C/empty");
  n = 30;
  kit_->IOsDirInfo("C:\\EMPTY", "*.*", names, n);
  EXPECT_EQ(n, 2);
  n = 30;
  kit_->IOsDirInfo("C:\\missing", "*.*", names, n);
  EXPECT_EQ(n, 0);

  // Files again with "F"; iosdirlist lists files whatever the entry type.
  kit_->iosdirentrytype("F");
  n = 30;
  kit_->IOsDirInfo("C:\\Proj", "*.wqx", names, n);
  EXPECT_EQ(n, 2);
  kit_->iosdirentrytype("D");
  std::vector<std::string> files;
  n = 10;
  kit_->iosdirlist("C:\\Proj", "*.wqx", files, n);
  EXPECT_EQ(files, (std::vector<std::string>{"a.wqx", "MASTER.WQX"}));
}

TEST_F(OsServicesTest, FileInfoCopyDelete) {
  int size = 0;
  kit_->iosfileinfo("C:\\proj\\master.wqx", size);
  EXPECT_EQ(size, 4);
  kit_->iosfileinfo("C:\\proj\\vask.prj", size);
  EXPECT_EQ(size, -1);

  kit_->IOsCopyFile("C:\\proj\\master.wqx", "C:\\proj\\maize\\master.wqx");
  EXPECT_EQ(ReadFile(project_ + "/maize/master.wqx"), "data");
  EXPECT_EQ(kit_->LastError().code, 0);

  // Failures go into the error state and the program goes on.
  kit_->IOsCopyFile("C:\\proj\\nothing.txt", "C:\\proj\\x.txt");
  EXPECT_EQ(kit_->LastError().op, "IOsCopyFile");
  kit_->ClearError();
  kit_->IOsDeleteFile("C:\\proj\\nothing.txt");
  EXPECT_EQ(kit_->LastError().op, "IOsDeleteFile");
  kit_->ClearError();

  kit_->IOsDeleteFile("C:\\PROJ\\NOTES.TXT");
  EXPECT_FALSE(fs::exists(project_ + "/notes.txt"));

  // A wildcard deletes the matching files only, never the folders.
  kit_->IOsDeleteFile("C:\\proj\\*.scn");
  EXPECT_FALSE(fs::exists(project_ + "/R4xxx.scn"));
  EXPECT_FALSE(fs::exists(project_ + "/r1xxx.scn"));
  EXPECT_TRUE(fs::is_directory(project_ + "/x.scn"));
  EXPECT_TRUE(fs::exists(project_ + "/a.wqx"));
  kit_->IOsDeleteFile("C:\\proj\\maize\\*.*");
  EXPECT_TRUE(fs::is_empty(project_ + "/maize"));
}

TEST_F(OsServicesTest, MakeAndRemoveFolders) {
  kit_->IOsDirMake("C:\\proj\\maize\\step4");
  EXPECT_TRUE(fs::is_directory(project_ + "/maize/step4"));
  kit_->IOsDirMake("C:\\proj\\MAIZE\\step4");  // exists: no error
  EXPECT_EQ(kit_->LastError().code, 0);
  EXPECT_EQ(fs::directory_iterator(project_ + "/maize")->path().filename(), "step4");

  // A folder with a sub-folder stays.
  kit_->IOsDirDelete("C:\\proj\\maize");
  EXPECT_TRUE(fs::is_directory(project_ + "/maize"));
  EXPECT_EQ(kit_->LastError().op, "IOsDirDelete");
  kit_->IOsDirDelete("C:\\proj\\maize\\step4");
  kit_->IOsDirDelete("C:\\proj\\maize");
  EXPECT_FALSE(fs::exists(project_ + "/maize"));
}

TEST_F(OsServicesTest, FixedClock) {
  options_.clock = "1999-03-07 08:05:09";
  auto kit = CreateKit(resources_, options_);
  int y, mo, d, h, mi, s;
  kit->iosdate(y, mo, d);
  kit->iostime(h, mi, s);
  EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, s}), std::vector<int>({1999, 3, 7, 8, 5, 9}));
}

TEST_F(OsServicesTest, RealClock) {
  int y, mo, d;
  kit_->iosdate(y, mo, d);
  EXPECT_GE(y, 2024);
  EXPECT_TRUE(mo >= 1 && mo <= 12 && d >= 1 && d <= 31);
}

// A stand-in program that records its working directory and arguments only
// once the test lets it go (the file "go" in its working directory), so a
// kit that waited for it would hold the test back until the stand-in gave
// up, and the record says so.
void WriteStandIn(const std::string& path) {
  WriteFile(path,
            "#!/bin/sh\n"
            "i=0\n"
            "while [ ! -e go ] && [ $i -lt 1200 ]; do sleep 0.1; i=$((i + 1)); done\n"
            "if [ ! -e go ]; then echo 'never let go' > args.tmp; mv args.tmp args.txt; exit 1; fi\n"
            "{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > args.tmp\n"
            "mv args.tmp args.txt\n");
  chmod(path.c_str(), 0755);
}

// Lets the stand-in go and waits for its record (a stand-in that never ran
// leaves none; the wait ends after two minutes).
std::string LetGoAndRead(const std::string& working_dir) {
  WriteFile(working_dir + "/go", "");
  const std::string record = working_dir + "/args.txt";
  for (int i = 0; i < 1200 && !fs::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return ReadFile(record);
}

TEST_F(OsServicesTest, SpawnStandInWithoutWaiting) {
  WriteStandIn(options_.drives + "/C/Blenk/Vask/DRUV/druv");
  // The name ends in .exe and differs in case: the host file has neither.
  kit_->IOsCommand("C:\\BLENK\\VASK\\DRUV\\DRUV.exe on3   ");
  EXPECT_EQ(kit_->LastError().code, 0) << kit_->LastError().text;

  // No child of ours is left behind (the program runs as a grandchild).
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);

  // Only now may the stand-in go on: the kit returned while it waited.
  EXPECT_EQ(LetGoAndRead(options_.working_dir), fs::canonical(options_.working_dir).string() + "\n[on3]\n")
      << "the kit waited for the program";

  const std::vector<std::string> log = ReadLogLines(options_.log);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(),
            "{\"ev\":\"spawn\",\"command\":\"C:\\\\BLENK\\\\VASK\\\\DRUV\\\\DRUV.exe on3\","
            "\"flags\":0,\"argv\":[\"" + options_.drives + "/C/Blenk/Vask/DRUV/druv\",\"on3\"],"
            "\"cwd\":\"" + options_.working_dir + "\",\"ok\":true}");
}

TEST_F(OsServicesTest, SpawnKeepsArgumentsApartWithoutAShell) {
  WriteStandIn(dir_ / "drives/C/bin/tool");
  kit_->IOsCommand("C:\\bin\\tool a;b $HOME `x` |y");
  EXPECT_EQ(LetGoAndRead(options_.working_dir),
            fs::canonical(options_.working_dir).string() + "\n[a;b]\n[$HOME]\n[`x`]\n[|y]\n");
}

TEST_F(OsServicesTest, SpawnFailureIsRecorded) {
  kit_->IOsCommand("C:\\TORVEN\\K5M\\WRITE.EXE C:\\proj\\x.TAB");
  EXPECT_EQ(kit_->LastError().op, "IOsCommand");
  EXPECT_EQ(kit_->LastError().text, "the program does not exist");
  const std::vector<Json> log = ReadLog(options_.log);
  ASSERT_GE(log.size(), 2u);
  const Json& spawn = log[log.size() - 2];
  EXPECT_TRUE(spawn["ok"].IsBool() && !spawn["ok"].Bool());
  EXPECT_EQ(log.back()["ev"].Str(), "error");
  EXPECT_EQ(log.back()["op"].Str(), "IOsCommand");
}

TEST(SplitCommandLineTest, BlanksSeparate) {
  EXPECT_EQ(os::SplitCommandLine("  a  b\tc "), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(os::SplitCommandLine("   ").empty());
}

}  // namespace
}  // namespace kit
