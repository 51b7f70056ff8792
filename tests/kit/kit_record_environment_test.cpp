// The record layer's environment comes from each kit: a unit table made with
// a kit's environment maps program paths onto that kit's drives and reports a
// fatal condition in that kit's message box, however other kits come and go.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/record_file.h"
#include "kit/kit.h"
#include "kit_test_util.h"
#include "tests/support/headless_log.h"

namespace kit {
namespace {

using kit::testing::HeadlessOptions;
using kit::testing::ReadFile;
using kit::testing::SampleResources;
using kit::testing::ScratchDir;

const common::RecordFormat kA = common::RecordFormat::Parse("(A)");

TEST(KitRecordEnvironment, TablesOfTwoKitsStayWithTheirOwnKit) {
  const Resources resources = SampleResources();
  ScratchDir one_dir, two_dir;
  std::filesystem::create_directories(one_dir / "drives/C");
  std::filesystem::create_directories(two_dir / "drives/C");
  const KitOptions one_options = HeadlessOptions(one_dir, "");
  std::unique_ptr<Kit> one = CreateKit(resources, one_options);
  common::UnitTable one_units(one->RecordEnvironment());
  {
    // A second kit made and gone again while the first one's table is open.
    std::unique_ptr<Kit> two = CreateKit(resources, HeadlessOptions(two_dir, ""));
    common::UnitTable two_units(two->RecordEnvironment());
    ASSERT_EQ(two_units.Open(12, "C:\\OUT.TXT", common::OpenMode::kOpenOrCreate), common::IoStatus::kOk);
    two_units.Write(12, kA, common::OutList() << "two");
  }
  ASSERT_EQ(one_units.Open(12, "C:\\OUT.TXT", common::OpenMode::kOpenOrCreate), common::IoStatus::kOk);
  one_units.Write(12, kA, common::OutList() << "one");
  one_units.Close(12);
  EXPECT_EQ(ReadFile(one_options.drives + "/C/OUT.TXT"), "one\r\n");
  EXPECT_EQ(ReadFile(two_dir / "drives/C/OUT.TXT"), "two\r\n");

  // A fatal condition shows the first kit's message box and ends through its
  // Exit(1); the second kit's log never hears of it.
  int status = -1;
  try {
    one_units.Read(13, kA, common::InList());
  } catch (const KitExit& exit) {
    status = exit.status;
  }
  EXPECT_EQ(status, 1);
  const auto has_fatal = [](const std::vector<vask_test::Json>& log) {
    for (const vask_test::Json& message : vask_test::EventsOf(log, "message"))
      if (message["title"].Str() == "File Error") return true;
    return false;
  };
  EXPECT_TRUE(has_fatal(vask_test::ReadLog(one_options.log)));
  EXPECT_FALSE(has_fatal(vask_test::ReadLog(two_dir / "log.jsonl")));
}

}  // namespace
}  // namespace kit
