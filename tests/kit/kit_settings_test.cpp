// The platform settings: a backend the kit does not know ends the program
// before any window, naming the value.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/kit.h"
#include "kit/qt/qt_kit.h"
#include "kit_test_util.h"

namespace kit {
namespace {

using kit::testing::HeadlessOptions;
using kit::testing::SampleResources;
using kit::testing::ScratchDir;

TEST(KitSettings, UnknownBackendIsNamedAndEndsBeforeAnyWindow) {
  // Near misses of the two names count as unknown too: none of them may
  // quietly become the Qt backend.
  for (const char* value : {"bogus", "Headless", "QT", " qt", "headless "}) {
    SCOPED_TRACE(value);
    ScratchDir dir;
    KitOptions options = HeadlessOptions(dir, "push 101 1\n");
    options.backend = value;
    ::testing::internal::CaptureStderr();
    int status = -1;
    try {
      CreateWindowedKit(SampleResources(), options);
    } catch (const KitExit& exit) {
      status = exit.status;
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, kUnknownBackendStatus);
    EXPECT_EQ(err, "kit: unknown VASK_KIT value \"" + std::string(value) +
                       "\": use \"qt\" or \"headless\"\n");
    // Nothing was started: not even the log was opened.
    EXPECT_FALSE(std::filesystem::exists(options.log));
  }
}

}  // namespace
}  // namespace kit
