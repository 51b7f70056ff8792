// The real k5m through the headless kit on the failures a user meets on an
// ordinary day: each is named in a message box, leaves every file of the
// installation as it was, and leaves the window showing a whole view (or
// nothing, when the program ends before drawing). Also: a view drawn on the
// window shows nothing of the view before it, and every project directory
// the shell accepts loads, its names never cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/scratch_mount.h"
#include "tests/pellix/loader_result_set.h"
#include "tests/support/headless_log.h"
#include "tests/support/test_support.h"

namespace pellix {
namespace {

namespace fs = std::filesystem;

using testing::ResultSet;
using vask_test::EventsOf;
using vask_test::Json;
using vask_test::MessageTexts;
using vask_test::PageShows;
using vask_test::PagesOf;

/// An installation on drive C whose project directory holds the results of
/// scenario R2 only, while MASTER.WQX selects R1 to R4; and runs of the real
/// k5m on it.
class Installation {
 public:
  /// `dir` is the project directory below C:\ ; `scn` its scenario file.
  explicit Installation(const std::string& dir = "PROJ", const std::string& scn = "R2TEST.SCN",
                        const ResultSet& results = ResultSet())
      : project_win_("C:\\" + dir) {
    std::string host_dir = dir;
    std::replace(host_dir.begin(), host_dir.end(), '\\', '/');
    project_ = drives_ / "C" / host_dir;
    vask_test::WriteFile(drives_ / "C/LUM/NOXT.INI", "C:\r\nC:\r\n");
    vask_test::WriteFile(drives_ / "C/BLENK/VASK/CURDIR.INI",
                         project_win_ + "\r\nK5M failure test version\r\n");
    vask_test::WriteFile(project_ / "MASTER.WQX",
                         "1\r\n2\r\n3\r\n4\r\n5\r\nscenario flags:  1111\r\n");
    results.WriteInto(project_, scn);
    fs::create_directories(work_);
  }

  const fs::path& drives() const { return drives_; }
  const fs::path& project() const { return project_; }
  const std::string& project_win() const { return project_win_; }

  struct Run {
    int status = -1;
    std::vector<Json> log;  // the kit's log
  };

  /// Runs k5m headless on `script` (steps, one a line).
  Run K5m(const std::string& script) const {
    const fs::path script_path = scratch_ / "script.txt";
    const fs::path log_path = scratch_ / "log.jsonl";
    vask_test::WriteFile(script_path, script);
    fs::remove(log_path);
    vask_test::ProgramRun run;
    run.argv = {(fs::path(VASK_BINARY_DIR) / "PELLIX" / "k5m").string()};
    run.env = vask_test::HeadlessEnvironment(script_path, log_path, drives_);
    run.cwd = work_;  // the debug file goes there, outside the drives
    run.timeout_seconds = 60;
    Run result;
    result.status = vask_test::RunProgram(run);
    result.log = vask_test::ReadLog(log_path);
    return result;
  }

  /// Every file and folder on drive C with the bytes of each file.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(drives_)) {
      const std::string rel = fs::relative(e.path(), drives_).string();
      files[rel] = e.is_directory() ? "(folder)" : vask_test::ReadFile(e.path());
    }
    return files;
  }

 private:
  vask_test::ScratchDir scratch_{"k5m_failure_messages"};
  fs::path drives_ = scratch_ / "drives";
  fs::path work_ = scratch_ / "work";
  fs::path project_;
  std::string project_win_;
};

/// The display lists of the pages logged for `device`, in order.
std::vector<Json> Pages(const std::vector<Json>& log, const std::string& device) {
  std::vector<Json> lists;
  for (const Json& page : PagesOf(log, device)) lists.push_back(page["list"]);
  return lists;
}

/// What the window must show after the run.
enum class Window {
  kNothing,    // the program ended before it drew anything
  kStartView,  // the start view, drawn once and never again
  kJobPage,    // exactly the page the printer or metafile job was given
};
// The first drawing of a run draws its version line before any colour is
// chosen; the scripts that print or export the start view have it redrawn
// (expose) first, so that the window and the job draw from the same settings.

/// Mounts a case's set-up makes, held until the case has been checked.
struct Mounts {
  std::unique_ptr<vask_test::ReadOnlyBind> read_only;
  std::unique_ptr<vask_test::ScratchMount> small_disk;
};

/// A set-up that leaves the installation as it is.
std::string AsItIs(Installation&, Mounts&) { return {}; }

struct FailureCase {
  const char* name;
  /// Sets the failure up; returns why it cannot be set up here ("" when it was).
  std::function<std::string(Installation&, Mounts&)> prepare;
  const char* script;
  int status;
  const char* title;
  std::string text;
  Window window;
};

const FailureCase kFailures[] = {
    {"print of the start view without a default printer", AsItIs,
     "printer none\nexpose\nmenu 40024\nmenu 40002\n", 0, "Warning",
     "The page could not be printed: there is no default printer.", Window::kJobPage},
    {"print of a table without a default printer", AsItIs,
     "menu 40010\nprinter none\nmenu 40024\nmenu 40002\n", 0, "Warning",
     "The page could not be printed: there is no default printer.", Window::kJobPage},
    {"export into a folder that does not exist", AsItIs,
     "expose\nmenu 40001\nanswer ok \"C:\\PROJ\\nosuchdir\\graph1\"\nmenu 40002\n", 0, "Error",
     "The metafile C:\\PROJ\\nosuchdir\\graph1.WMF could not be written: the folder does not exist.",
     Window::kJobPage},
    {"export of a table into a read-only folder",
     [](Installation& inst, Mounts& m) {
       fs::create_directories(inst.drives() / "C/OUT");
       m.read_only = std::make_unique<vask_test::ReadOnlyBind>(inst.drives() / "C/OUT");
       return m.read_only->ok() ? std::string() : m.read_only->why();
     },
     "menu 40017\nmenu 40001\nanswer ok \"C:\\OUT\\HYDRO\"\nmenu 40002\n", 0, "Error",
     "The metafile C:\\OUT\\HYDRO.WMF could not be written: the folder is read-only.", Window::kJobPage},
    {"export over a read-only file",
     [](Installation& inst, Mounts&) {
       vask_test::WriteFile(inst.project() / "OLD.WMF", "an older page");
       fs::permissions(inst.project() / "OLD.WMF", fs::perms::owner_read | fs::perms::group_read);
       return std::string();
     },
     "menu 40013\nmenu 40001\nanswer ok \"C:\\PROJ\\OLD.WMF\"\nmenu 40002\n", 0, "Error",
     "The metafile C:\\PROJ\\OLD.WMF could not be written: the file is read-only.", Window::kJobPage},
    {"export onto a full disk",
     [](Installation& inst, Mounts& m) {
       m.small_disk = std::make_unique<vask_test::ScratchMount>(inst.drives() / "C/FULL", "4k");
       if (!m.small_disk->ok()) return m.small_disk->why();
       vask_test::WriteFile(inst.drives() / "C/FULL/FILLER", std::string(4096, 'x'));
       return std::string();
     },
     "expose\nmenu 40001\nanswer ok \"C:\\FULL\\PAGE\"\nmenu 40002\n", 0, "Error",
     "The metafile C:\\FULL\\PAGE.WMF could not be written: the disk is full.", Window::kJobPage},
    {"MASTER.WQX missing",
     [](Installation& inst, Mounts&) {
       fs::remove(inst.project() / "MASTER.WQX");
       return std::string();
     },
     "menu 40002\n", 1, "Warning",
     "The project directory C:\\PROJ holds no project parameter file MASTER.WQX. K5M will close.",
     Window::kNothing},
    {"no scenario file",
     [](Installation& inst, Mounts&) {
       fs::remove(inst.project() / "R2TEST.SCN");
       return std::string();
     },
     "menu 40002\n", 0, "Warning",
     "The project directory C:\\PROJ holds no simulation results yet: it has no scenario file "
     "(*.scn). K5M will close.",
     Window::kNothing},
    {"a scenario without results", AsItIs,
     "menu 40034\nmenu 40002\n", 0, "Warning",
     "Scenario R1 has no results in the project directory C:\\PROJ: no scenario file there begins "
     "with R1. The scenario shown stays loaded.",
     Window::kStartView},
    {"DOS-Tables on a name that does not exist", AsItIs,
     "menu 40026\nanswer ok \"C:\\PROJ\\NEW.TAB\"\nmenu 40002\n", 0, "Error",
     "The summary table file C:\\PROJ\\NEW.TAB was not found.", Window::kStartView},
    {"DOS-Tables without the viewer program", AsItIs,
     "menu 40026\nanswer ok \"C:\\PROJ\\CR1M.TAB\"\nmenu 40002\n", 0, "Error",
     "The text viewer C:\\TORVEN\\K5M\\WRITE.EXE cannot be started: the program does not exist.",
     Window::kStartView},
};

TEST(FailureMessages, EachFailureIsNamedAndChangesNothing) {
  std::vector<std::string> not_set_up;
  for (const FailureCase& c : kFailures) {
    SCOPED_TRACE(c.name);
    Installation inst;
    // A first run writes the summary tables, as every start-up does.
    ASSERT_EQ(inst.K5m("menu 40002\n").status, 0);
    Mounts mounts;  // undone before the installation goes
    if (const std::string why = c.prepare(inst, mounts); !why.empty()) {
      not_set_up.push_back(std::string(c.name) + ": " + why);
      continue;
    }
    const std::map<std::string, std::string> before = inst.Files();
    const Installation::Run run = inst.K5m(c.script);
    EXPECT_EQ(run.status, c.status);
    const std::vector<Json> messages = EventsOf(run.log, "message");
    EXPECT_EQ(messages.size(), 1u);
    for (const Json& message : messages) {
      EXPECT_EQ(message["title"].Str(), c.title);
      EXPECT_EQ(message["text"].Str(), c.text);
    }
    EXPECT_EQ(inst.Files(), before);
    for (const Json& spawn : EventsOf(run.log, "spawn"))
      EXPECT_FALSE(spawn["ok"].Bool()) << "a program was started: " << spawn["command"].Str();

    const std::vector<Json> screens = Pages(run.log, "screen");
    switch (c.window) {
      case Window::kNothing:
        EXPECT_TRUE(screens.empty());
        break;
      case Window::kStartView:
        EXPECT_EQ(screens.size(), 1u);
        break;
      case Window::kJobPage: {
        std::vector<Json> jobs = Pages(run.log, "printer");
        const std::vector<Json> metafiles = Pages(run.log, "metafile");
        jobs.insert(jobs.end(), metafiles.begin(), metafiles.end());
        EXPECT_EQ(jobs.size(), 1u);
        EXPECT_FALSE(screens.empty());
        if (!jobs.empty() && !screens.empty()) {
          EXPECT_EQ(screens.back(), jobs[0]);
        }
        break;
      }
    }
  }
  if (!not_set_up.empty()) GTEST_SKIP() << "not set up here: " << not_set_up.front();
}

// What the window shows after a view is what the same view prints on a
// fresh page: nothing of the view before it stays.
TEST(GrapherScreen, AViewShowsNothingOfTheViewBefore) {
  struct Case {
    const char* name;
    const char* steps;  // the views drawn, the last one to be compared
  };
  const Case cases[] = {
      {"mass-balance table, then the seasonal graph", "menu 40010\nmenu 40013\n"},
      {"hydrology graph, then the seasonal graph", "menu 40023\nmenu 40013\n"},
      {"seasonal graph, then the mass-balance table", "menu 40013\nmenu 40010\n"},
      {"hydrology table, then the mass-balance graph", "menu 40017\nmenu 40021\n"},
      {"mass-balance table, export cancelled", "menu 40010\nmenu 40001\nanswer cancel\n"},
  };
  Installation inst;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Installation::Run run = inst.K5m(std::string(c.steps) + "menu 40024\nmenu 40002\n");
    EXPECT_EQ(run.status, 0);
    const std::vector<Json> screens = Pages(run.log, "screen");
    const std::vector<Json> printed = Pages(run.log, "printer");
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_FALSE(screens.empty());
    if (!printed.empty() && !screens.empty()) {
      EXPECT_EQ(screens.back(), printed[0]);
    }
  }
}

// Project directories up to the 100 characters the shell's import keeps,
// and a scenario file name longer than 12 characters: each loads, shows its
// results and exports into the project directory.
TEST(GrapherNames, EveryProjectDirectoryTheShellAcceptsLoads) {
  struct Case {
    size_t length;  // of the project directory, "C:\" included
    const char* scn;
  };
  const Case cases[] = {
      {86, "R2TEST.SCN"},
      {87, "R2TEST.SCN"},
      {100, "R2TEST.SCN"},
      {100, "R2MAIZE_STEP4_RUN.SCN"},
  };
  ResultSet results;
  results.labels[0] = "Scenario R2";
  for (const Case& c : cases) {
    const std::string dir = "PROJECTS\\" + std::string(c.length - 12, 'D');
    SCOPED_TRACE(dir + "\\" + c.scn);
    Installation inst(dir, c.scn, results);
    ASSERT_EQ(inst.project_win().size(), c.length);
    const Installation::Run run =
        inst.K5m("menu 40001\nanswer ok \"" + inst.project_win() + "\\GRAPH\"\nmenu 40002\n");
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> messages = MessageTexts(run.log);
    EXPECT_TRUE(messages.empty()) << messages.front();
    const std::vector<Json> screens = PagesOf(run.log, "screen");
    EXPECT_EQ(screens.size(), 1u);
    for (const Json& screen : screens) EXPECT_TRUE(PageShows(screen, "Scenario R2"));
    // The save dialog opened in the project directory, its name whole.
    const std::vector<Json> dialogs = EventsOf(run.log, "dialog");
    EXPECT_EQ(dialogs.size(), 1u);
    for (const Json& dialog : dialogs) EXPECT_EQ(dialog["name"].Str(), inst.project_win() + "\\");
    EXPECT_TRUE(fs::exists(inst.project() / "GRAPH.WMF"));
    EXPECT_TRUE(fs::exists(inst.project() / "CR1M.TAB"));
  }
}

}  // namespace
}  // namespace pellix
