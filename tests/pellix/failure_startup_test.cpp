// Start-up of the grapher on broken configuration and project files: each
// case either ends the program through the record layer's fatal message
// (status 1) or ends it quietly, and never waits or crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PELLIX/grapher_state.h"
#include "PELLIX/pellix.h"
#include "PELLIX/resources.h"
#include "kit/kit.h"
#include "tests/support/headless_log.h"
#include "tests/support/test_support.h"

namespace pellix {
namespace {

namespace fs = std::filesystem;

/// An installation on drive C with the project directory C:\PROJ, and the
/// grapher's start-up run on a headless kit whose Exit throws.
class Installation {
 public:
  Installation() {
    Write("LUM/noxt.ini", "C:\r\nC:\r\n");
    Write("BLENK/VASK/CURDIR.INI", "C:\\PROJ\r\nK5M failure test\r\n");
    Write("PROJ/MASTER.WQX", "1\r\n2\r\n3\r\n4\r\n5\r\nSCENARIO       : 1010\r\n");
    Write("PROJ/R1one.scn", "");
  }
  fs::path Host(const std::string& rel) const { return root_ / "C" / rel; }
  void Write(const std::string& rel, const std::string& content) const {
    vask_test::WriteFile(Host(rel), content);
  }
  void Remove(const std::string& rel) const { fs::remove(Host(rel)); }

  /// Runs StartUp; returns "quiet" when it ended without a scenario to load,
  /// "loads" when it went on to the event loop, or "exit N".
  std::string StartUp() {
    const fs::path script = root_ / "script.txt";
    log_ = root_ / "log.jsonl";
    vask_test::WriteFile(script, "");
    kit::KitOptions options;
    options.backend = "headless";
    options.script = script.string();
    options.log = log_.string();
    options.drives = root_.string();
    options.working_dir = root_.string();
    const kit::Resources resources = PellixResources();
    std::unique_ptr<kit::Kit> kit = kit::CreateKit(resources, options);
    common::UnitTable units(kit->RecordEnvironment());
    GrapherState st(*kit, units);
    try {
      // The scenario file of these trees is empty, so a start-up that got as
      // far as loading it would end in the fatal message too: each case also
      // checks which file the message names.
      return pellix::StartUp(st) ? "loads" : "quiet";
    } catch (const kit::KitExit& e) {
      return "exit " + std::to_string(e.status);
    }
  }

  std::vector<vask_test::Json> Log() const { return vask_test::ReadLog(log_); }

 private:
  vask_test::ScratchDir scratch_{"k5m_failure"};
  fs::path root_ = scratch_.path();
  fs::path log_;
};

TEST(FailureGrapherStartUp, BrokenFilesEndTheProgramWithTheFatalMessage) {
  struct Case {
    const char* name;
    std::function<void(Installation&)> prepare;
    const char* file_named;  // a part of the path the fatal message names
  };
  const Case cases[] = {
      {"NOXT.INI missing", [](Installation& i) { i.Remove("LUM/noxt.ini"); }, "NOXT.INI"},
      {"NOXT.INI with one record", [](Installation& i) { i.Write("LUM/noxt.ini", "C:\r\n"); }, "NOXT.INI"},
      {"NOXT.INI holding garbage", [](Installation& i) { i.Write("LUM/noxt.ini", "\x7f\x01 garbage\r\nC:\r\n"); },
       "Invalid value in a record on unit 20\nFile: C:\\LUM\\NOXT.INI"},
      {"CURDIR.INI missing", [](Installation& i) { i.Remove("BLENK/VASK/CURDIR.INI"); }, "CURDIR.INI"},
      {"CURDIR.INI empty", [](Installation& i) { i.Write("BLENK/VASK/CURDIR.INI", ""); }, "CURDIR.INI"},
      {"CURDIR.INI without the version record",
       [](Installation& i) { i.Write("BLENK/VASK/CURDIR.INI", "C:\\PROJ\r\n"); }, "CURDIR.INI"},
      {"MASTER.WQX of five records",
       [](Installation& i) { i.Write("PROJ/MASTER.WQX", "1\r\n2\r\n3\r\n4\r\n5\r\n"); }, "MASTER.WQX"},
      {"MASTER.WQX with a letter among the flags",
       [](Installation& i) { i.Write("PROJ/MASTER.WQX", "1\r\n2\r\n3\r\n4\r\n5\r\nSCENARIO       : 10x0\r\n"); },
       "MASTER.WQX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installation inst;
    c.prepare(inst);
    EXPECT_EQ(inst.StartUp(), "exit 1");
    std::vector<std::string> fatal;  // the texts of the fatal message boxes
    for (const vask_test::Json& message : vask_test::EventsOf(inst.Log(), "message"))
      if (message["title"].Str() == "File Error") fatal.push_back(message["text"].Str());
    ASSERT_FALSE(fatal.empty());
    EXPECT_TRUE(std::ranges::any_of(fatal, [&](const std::string& text) {
      return text.find(c.file_named) != std::string::npos;
    })) << fatal.front();
  }
}

// "Unset" ends the start-up quietly, whether or not a second record follows.
// (A project without MASTER.WQX or without scenario files is told so:
// failure_messages_test.cpp.)
TEST(FailureGrapherStartUp, UnsetEndsQuietly) {
  struct Case {
    const char* name;
    std::function<void(Installation&)> prepare;
  };
  const Case cases[] = {
      {"Unset alone", [](Installation& i) { i.Write("BLENK/VASK/CURDIR.INI", "Unset\r\n"); }},
      {"Unset and a version", [](Installation& i) { i.Write("BLENK/VASK/CURDIR.INI", "Unset\r\nv 1\r\n"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installation inst;
    c.prepare(inst);
    EXPECT_EQ(inst.StartUp(), "quiet");
    EXPECT_TRUE(vask_test::EventsOf(inst.Log(), "message").empty());
  }
}

}  // namespace
}  // namespace pellix
