// Result-file names that the model's scenario file gives are outside input:
// a name holding a path never makes the grapher write outside the project
// directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PELLIX/readin.h"
#include "PELLIX/summary_tables.h"
#include "common/blank_padded.h"
#include "common/record_file.h"
#include "loader_result_set.h"

namespace pellix {
namespace {

using testing::NewState;
using testing::ResultSet;
using testing::TempDrives;

TEST(FailureResultNames, SeparatorsInATableNameStayInTheProjectDirectory) {
  TempDrives d;
  auto st = NewState(d);
  st->intc.nchem = 2;
  common::AssignBlankPadded(st->resfile(1), "..\\AB.CNC");
  common::AssignBlankPadded(st->resfile(2), "/etc.CNC");
  EXPECT_EQ(SummaryTablePath(*st, 1), "C:\\PROJ\\.._A.TAB");
  EXPECT_EQ(SummaryTablePath(*st, 2), "C:\\PROJ\\_etc.TAB");
}

// A scenario whose first concentration file lies one folder up: the load
// reads it (reading is harmless) and writes the summary table into the
// project directory, not beside the file.
TEST(FailureResultNames, ALoadWritesItsTableIntoTheProjectDirectory) {
  TempDrives d;
  ResultSet rs;
  rs.names[0] = "..\\R1MAIZE.C";
  rs.with_second_half = false;
  rs.conc[1][1] = {{2, 1.0}, {3, 1000000}};
  rs.WriteTo(d, "R1TEST.SCN");
  // WriteTo names the files as given; put the first one where the path points.
  const std::filesystem::path drive_c = d.Host("x").parent_path().parent_path();
  std::filesystem::rename(d.Host("..\\R1MAIZE.C"), drive_c / "R1MAIZE.C");
  d.Write("CNC-80.ANN", testing::PercentileText(2, 2));
  // The daily series is characters 2 to 7 of the first name, ".\R1MA": R1MA.ZTS.
  d.Write("R1MA.ZTS", testing::DailyText(1975, 1977));
  auto st = NewState(d);
  ASSERT_TRUE(readin(*st).ok());
  EXPECT_TRUE(d.Exists(".._R.TAB"));
  EXPECT_FALSE(std::filesystem::exists(drive_c / "R.TAB"));
  EXPECT_FALSE(std::filesystem::exists(drive_c / ".._R.TAB"));
}

// A summary table that cannot be created (a folder stands in its place) ends
// the load with the fatal message naming it.
TEST(FailureResultNames, SummaryTableThatCannotBeWrittenIsFatal) {
  TempDrives d;
  ResultSet rs;
  rs.WriteTo(d, "R1TEST.SCN");
  std::filesystem::create_directories(d.Host("CR1M.TAB"));
  struct Fatal {
    std::string message;
  };
  std::string message;
  try {
    auto st = NewState(d, "R1TEST.SCN",
                       [](std::string_view, std::string_view text) { throw Fatal{std::string(text)}; });
    (void)readin(*st);  // ends in the fatal handler
  } catch (const Fatal& f) {
    message = f.message;
  }
  EXPECT_NE(message.find("CR1M.TAB"), std::string::npos) << message;
}

}  // namespace
}  // namespace pellix
