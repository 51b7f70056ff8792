// Reading BLENK's project import file VASK.VSK: the fields with their
// implied decimals, the blocks of the selected scenarios only, every cut of
// the file refused, the count of applications, and the method texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/record_file.h"
#include "import_fixture.h"
#include "shell/import.h"

namespace shell {
namespace {

using shell_test::TempDrive;
using shell_test::VskRecords;
using shell_test::VskSpec;

const std::string kPath = "C:\\BLENK\\VASK\\CROP\\VASK.VSK";

std::string Lines(const std::vector<std::string>& records) {
  std::string text;
  for (const std::string& r : records) text += r + "\r\n";
  return text;
}

class VskTest : public ::testing::Test {
 protected:
  common::Status Read(const std::vector<std::string>& records) {
    drive_.Write("CROP/VASK.VSK", Lines(records));
    vsk_ = VskFile{};
    common::Status status = ReadVsk(units_, kPath, vsk_);
    EXPECT_FALSE(units_.IsConnected(kVskUnit));  // closed whatever happened
    return status;
  }
  TempDrive drive_;
  common::UnitTable units_{drive_.Environment()};
  VskFile vsk_;
};

TEST_F(VskTest, ReadsEveryFieldWithItsImpliedDecimals) {
  ASSERT_TRUE(Read(VskRecords(VskSpec{})).ok());
  EXPECT_EQ(vsk_.project_name, shell_test::Padded("Alpha", 20));
  EXPECT_EQ(vsk_.lookup_name, shell_test::Padded("METAZOL", 20));
  EXPECT_EQ(vsk_.relationship, 3);
  EXPECT_EQ(vsk_.crop, shell_test::Padded("Maize", 30));
  EXPECT_EQ(vsk_.scenario_names, (std::array<std::string, 4>{"Chate", "     ", "Porto", "     "}));
  EXPECT_EQ(vsk_.method, shell_test::Padded("ground spray", 14));
  EXPECT_EQ(vsk_.n, 2);
  EXPECT_FLOAT_EQ(vsk_.rate[0], 0.5f);   // "5000" in F7.4: four implied decimals
  EXPECT_FLOAT_EQ(vsk_.depth[0], 2.5f);  // "250" in F5.2: two
  EXPECT_EQ(vsk_.cam[0], 2);
  EXPECT_FLOAT_EQ(vsk_.rate[1], 1.0f);
  EXPECT_FLOAT_EQ(vsk_.depth[1], 1.0f);
  EXPECT_EQ(vsk_.cam[1], 1);
  // Two blocks, the first for R1, the second for R3; R2 and R4 have none.
  using W = std::array<int32_t, 3>;
  EXPECT_EQ(vsk_.windows, (std::array<W, 4>{W{300, 30, 70}, W{0, 0, 0}, W{100, 100, 30}, W{0, 0, 0}}));
}

TEST_F(VskTest, BlocksFollowEachOtherInScenarioOrder) {
  VskSpec spec;
  spec.scenarios = {"", "Hambu", "", "Piace"};
  spec.windows = {{{1, 2, 3}, {120, 180, 20}, {4, 5, 6}, {150, 200, 14}}};
  std::vector<std::string> records = VskRecords(spec);
  records.push_back("anything after the last block is not read");
  ASSERT_TRUE(Read(records).ok());
  using W = std::array<int32_t, 3>;
  EXPECT_EQ(vsk_.windows, (std::array<W, 4>{W{0, 0, 0}, W{120, 180, 20}, W{0, 0, 0}, W{150, 200, 14}}));
}

TEST_F(VskTest, EveryCutOfTheFileIsRefused) {
  const std::vector<std::string> whole = VskRecords(VskSpec{});
  for (size_t keep = 0; keep < whole.size(); ++keep) {
    SCOPED_TRACE(keep);
    const common::Status status =
        Read(std::vector<std::string>(whole.begin(), whole.begin() + static_cast<long>(keep)));
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(MessageTitle(status), "Error");
    EXPECT_EQ(status.message(), "The project import file " + kPath +
                                    " is incomplete or unreadable.  The project was not imported.");
  }
  EXPECT_TRUE(Read(whole).ok());
}

TEST_F(VskTest, AMissingFileIsRefused) {
  VskFile vsk;
  const common::Status status = ReadVsk(units_, "C:\\BLENK\\VASK\\NONE\\VASK.VSK", vsk);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(MessageTitle(status), "Error");
  EXPECT_EQ(status.message(),
            "The project import file C:\\BLENK\\VASK\\NONE\\VASK.VSK cannot be opened.  The project was not imported.");
  EXPECT_FALSE(units_.IsConnected(kVskUnit));
}

TEST_F(VskTest, ApplicationsPerYearFromOneToNine) {
  struct Row {
    const char* count;
    int lines;
    bool accepted;
  };
  const Row rows[] = {{"0", 0, false}, {"-1", 0, false}, {"1", 1, true},
                      {"9", 9, true},  {"10", 10, false}, {"25", 25, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    VskSpec spec;
    spec.count = row.count;
    spec.applications.assign(static_cast<size_t>(row.lines), {"0.25", '3', "0.5"});
    const common::Status status = Read(VskRecords(spec));
    EXPECT_EQ(status.ok(), row.accepted);
    if (!status.ok()) {
      EXPECT_EQ(MessageTitle(status), "Warning");
      EXPECT_EQ(status.message(), std::string("The project has ") + row.count +
                                      " applications per year; 1 to 9 can be imported.  The project was not imported.");
    } else {
      EXPECT_FLOAT_EQ(vsk_.rate[static_cast<size_t>(row.lines - 1)], 0.25f);
      EXPECT_FLOAT_EQ(vsk_.depth[static_cast<size_t>(row.lines - 1)], 0.5f);
    }
  }
}

TEST(MethodCodeTest, TheFiveTextsExactly) {
  struct Row {
    const char* text;
    int code;
  };
  const Row rows[] = {
      {"aerial appl.", 1},   {"air blast", 2},        {"granular appl.", 3},
      {"ground spray", 4},   {"soil incorp.", 5},     {"ground spray  ", 4},  // blanks up to 14
      {"Ground spray", 0},   {"GROUND SPRAY", 0},     {" ground spray", 0},
      {"ground  spray", 0},  {"air blast.", 0},       {"", 0},
  };
  for (const Row& row : rows) EXPECT_EQ(MethodCode(row.text), row.code) << '"' << row.text << '"';
}

}  // namespace
}  // namespace shell
