// The scenario manager: loading the register, the maintenance of kept and
// deleted rows with edited annotations, the recall, and ddate.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/blank_padded.h"
#include "common/record_file.h"
#include "shell/resources.h"
#include "shell/scenario_manager.h"
#include "shell/torven.h"
#include "tests/shell/test_support.h"
#include "tests/support/failing_file_calls.h"

namespace {

using shell_test::InProcessShell;
using shell_test::InstallTree;
using shell_test::Padded;
using shell_test::Records;
using vask_test::EventsOf;
using vask_test::Json;
using vask_test::MessageTexts;

constexpr char kScenNum[] = "C:\\BLENK\\VASK\\SCENNUM.DAT";
constexpr char kScenMan[] = "C:\\BLENK\\VASK\\SCENMAN.DAT";
constexpr char kScenTmp[] = "C:\\BLENK\\VASK\\SCENTMP.DAT";
// CURDIR.INI holds the current project folder blank-padded to 120 characters as record one and the
// version text padded to 35 as record two. The shut-down rewrites it as the single record "Unset".
constexpr char kCurdir[] = "C:\\BLENK\\VASK\\CURDIR.INI";
// Written by WriteConfig as the version text. It reaches CURDIR.INI as record two only when a
// recall publishes the project.
constexpr char kVersion[] = "NOXT scenario test";
// Shown as the only message when the manager is opened on a register whose count is zero.
constexpr char kEmptyMessage[] = "No Stored Projects selected/created.  Please choose Create Project Option";

// One register row; the fields are in the order they appear in the record.
struct Row {
  std::string chemical, location, type, annotation, created;
  /// The 290-character record.
  std::string Record() const {
    // Widths 20 + 80 + 20 + 150 + 20 give the 290 characters of a record. The stale-register test
    // uses that length to add four records' worth of filler.
    return Padded(chemical, 20) + Padded(location, 80) + Padded(type, 20) + Padded(annotation, 150) +
           Padded(created, 20);
  }
};

class ScenarioManagerTest : public testing::Test {
 protected:
  /// Writes the register (count in SCENNUM.DAT, rows in SCENMAN.DAT) and
  /// a folder with two files for each plain location under "C:\SC\".
  void Register(const std::vector<Row>& rows, int count = -1) {
    // Rows are concatenated with no separators, so SCENMAN.DAT is a plain run of fixed-width
    // records.
    std::string records;
    for (const Row& r : rows) {
      records += r.Record();
      if (r.location.starts_with("C:\\SC\\") && r.location.find_first_of("*.") == std::string::npos) {
        tree_.Write(r.location + "\\a.run", "a");
        tree_.Write(r.location + "\\b.scn", "b");
      }
    }
    tree_.Write(kScenMan, records);
    char num[8];
    // A count of -1 means the number of rows. "%3d" right-aligns it in three columns: 3 becomes "
    // 3", 201 becomes "201". Passing another count lets the count and the rows disagree.
    std::snprintf(num, sizeof num, "%3d", count < 0 ? static_cast<int>(rows.size()) : count);
    tree_.WriteRecords(kScenNum, {num});
  }

  /// Starts the shell and runs the loop on `script`; returns the exit status.
  int Run(const std::string& script, const std::function<void(common::UnitEnvironment&)>& adjust = {}) {
    // With "Unset" as the start folder, start-up publishes no CURDIR.INI. What the file holds
    // afterwards therefore comes from a recall or from the shut-down.
    tree_.WriteConfig("Unset", kVersion);
    // `adjust` runs on the unit environment before start-up. Tests use it to swap in failing file
    // calls or to hook the commit steps.
    shell_ = std::make_unique<InProcessShell>(tree_, script, adjust);
    shell_->StartUp();
    // The tests expect 0 when the script ends with "push 101 2", 3 when it stops without a
    // shut-down, and 1 after a fatal message.
    return shell_->RunLoop();
  }

  // Reads the log afresh on each call, so later events are included.
  std::vector<Json> Log() { return shell_->Log(); }
  std::string ScenManContent() { return tree_.Read(kScenMan); }

  InstallTree tree_;
  // Replaced on every Run. A test that runs several times resets it first.
  std::unique_ptr<InProcessShell> shell_;
};

const Row kOne{"Alphazine", "C:\\SC\\ONE", "Step 3", "first note", "Jan 2024"};
const Row kTwo{"Betazine", "C:\\SC\\TWO", "Step 4", "second note", "Feb 2024"};
const Row kThree{"Gammazine", "C:\\SC\\THREE", "Step 3", "third note", "Mar 2024"};

TEST_F(ScenarioManagerTest, LoadFillsTheGridAndShowsTheDialog) {
  Register({kOne, kTwo, kThree});
  // 1015 on dialog 101 opens the manager (dialog 103), 2 on 103 cancels it, and 2 on 101 shuts the
  // shell down.
  EXPECT_EQ(Run("push 101 1015\npush 103 2\npush 101 2\n"), 0);
  const std::vector<Json> log = Log();
  std::vector<long> shown;
  for (const Json& e : EventsOf(log, "show")) shown.push_back(e["dialog"].Int());
  // 101 is shown at start-up and 103 once, when the manager opens.
  EXPECT_EQ(shown, (std::vector<long>{101, 103}));
  const Json show = EventsOf(log, "show")[1];
  EXPECT_EQ(show["type"].Int(), kit::kSemiModeless);
  // The grid gets one row per register row, here 3.
  EXPECT_EQ(EventsOf(log, "grid-rows")[0]["rows"].Int(), 3);
  // Cancel leaves the register as it was.
  EXPECT_EQ(ScenManContent(), kOne.Record() + kTwo.Record() + kThree.Record());
  EXPECT_EQ(tree_.Read(kScenNum), "  3\r\n");
}

// In "set 103 1017 row column value", column 2 is the status (2 Keep, 3 Delete) and column 6 the
// annotation. "push 103 1002" commits the edits.
TEST_F(ScenarioManagerTest, KeepDeleteStatusWithEditedAnnotations) {
  Register({kOne, kTwo, kThree});
  const std::string script =
      "push 101 1015\n"
      "set 103 1017 1 2 2\n"                  // Keep
      "set 103 1017 2 2 3\n"                  // Delete
      "set 103 1017 1 6 \"kept and edited\"\n"
      "set 103 1017 2 6 \"gone anyway\"\n"
      "set 103 1017 3 6 \"third, edited\"\n"  // row 3 left at Status
      "push 103 1002\n"
      "push 101 2\n";
  EXPECT_EQ(Run(script), 0);
  // Row two's edit is lost with the row. Row three keeps its edited annotation even though its
  // status was never changed.
  Row one = kOne, three = kThree;
  one.annotation = "kept and edited";
  three.annotation = "third, edited";
  EXPECT_EQ(ScenManContent(), one.Record() + three.Record());
  EXPECT_EQ(tree_.Read(kScenNum), "  2\r\n");
  // A deleted row's folder goes with its files. The kept rows' folders keep theirs.
  EXPECT_FALSE(tree_.Exists("C:\\SC\\TWO"));
  EXPECT_TRUE(tree_.Exists("C:\\SC\\ONE\\a.run"));
  EXPECT_TRUE(tree_.Exists("C:\\SC\\THREE\\b.scn"));
  // The temporary register is gone once the commit ends.
  EXPECT_FALSE(tree_.Exists(kScenTmp));
  // No recall: CURDIR.INI holds what the shut-down wrote.
  EXPECT_EQ(tree_.Read(kCurdir), Padded("Unset", 120) + "\r\n");
}

TEST_F(ScenarioManagerTest, AllRowsDeletedThenTheNextLoadReportsAnEmptyRegister) {
  Register({kOne, kTwo});
  EXPECT_EQ(Run("push 101 1015\nset 103 1017 1 2 3\nset 103 1017 2 2 3\npush 103 1002\n"
                "push 101 1015\npush 101 2\n"),
            0);
  // Both rows deleted: the count record becomes "  0" and SCENMAN.DAT holds nothing.
  EXPECT_EQ(tree_.Read(kScenNum), "  0\r\n");
  EXPECT_FALSE(tree_.Exists("C:\\SC\\ONE"));
  EXPECT_FALSE(tree_.Exists("C:\\SC\\TWO"));
  // The second 1015 finds zero rows, gives the one message and does not show dialog 103 again.
  EXPECT_EQ(MessageTexts(Log()), std::vector<std::string>{kEmptyMessage});
  EXPECT_EQ(EventsOf(Log(), "show").size(), 2u);  // 101, and 103 once
}

TEST_F(ScenarioManagerTest, RecallOfARowDeletedByTheSameMaintenance) {
  Register({kOne, kTwo, kThree});
  // The script ends without the shut-down so that CURDIR.INI shows the recall.
  EXPECT_EQ(Run("push 101 1015\nchange 103 1017 2 4\nset 103 1017 2 2 3\npush 103 1004\n"), 3);
  // The recalled folder is row two's location even though the same step deleted that row and its
  // folder.
  EXPECT_EQ(std::string(common::Trimmed(shell_->state().cdrv.project_dir)), "C:\\SC\\TWO");
  // The recall publishes CURDIR.INI: the location padded to 120 and the version padded to 35.
  EXPECT_EQ(Records(tree_.Read(kCurdir)),
            (std::vector<std::string>{Padded("C:\\SC\\TWO", 120), Padded(kVersion, 35)}));
  EXPECT_FALSE(tree_.Exists("C:\\SC\\TWO"));
  EXPECT_EQ(ScenManContent(), kOne.Record() + kThree.Record());
  // Field 1014 of the main dialog shows the recalled folder.
  bool shown = false;
  for (const Json& e : EventsOf(Log(), "put"))
    if (e["dialog"].Int() == 101 && e["field"].Int() == 1014 && common::Trimmed(e["value"].Str()) == "C:\\SC\\TWO")
      shown = true;
  EXPECT_TRUE(shown);
}

TEST_F(ScenarioManagerTest, ANewLoadForgetsChoicesAndSelectionOfTheLastOne) {
  Register({kOne, kTwo, kThree});
  // Row 1 deleted with row 3 selected; on the next load row 1 is TWO, which
  // must not inherit "Delete", and the selection starts at row 1 again.
  EXPECT_EQ(Run("push 101 1015\nchange 103 1017 3 1\nset 103 1017 1 2 3\npush 103 1002\n"
                "push 101 1015\npush 103 1004\n"),
            3);
  EXPECT_FALSE(tree_.Exists("C:\\SC\\ONE"));
  EXPECT_TRUE(tree_.Exists("C:\\SC\\TWO\\a.run"));
  EXPECT_EQ(ScenManContent(), kTwo.Record() + kThree.Record());
  EXPECT_EQ(tree_.Read(kScenNum), "  2\r\n");
  EXPECT_EQ(std::string(common::Trimmed(shell_->state().cdrv.project_dir)), "C:\\SC\\TWO");
}

TEST_F(ScenarioManagerTest, FieldFollowsTheGridsCurrentRow) {
  Register({kOne, kTwo, kThree});
  // Moving the grid to row 3 puts 3 into field 1020 of dialog 103 as the last put.
  EXPECT_EQ(Run("push 101 1015\nchange 103 1017 3 1\n"), 3);
  const std::vector<Json> puts = EventsOf(Log(), "put");
  ASSERT_FALSE(puts.empty());
  EXPECT_EQ(puts.back()["dialog"].Int(), 103);
  EXPECT_EQ(puts.back()["field"].Int(), 1020);
  EXPECT_EQ(puts.back()["value"].Int(), 3);
}

TEST_F(ScenarioManagerTest, EightyCharacterLocationIsRecalledWhole) {
  // 6 characters of "C:\SC\" plus 74 give exactly the 80 of the location field.
  const std::string location = "C:\\SC\\" + std::string(74, 'L');
  ASSERT_EQ(location.size(), 80u);
  Row row = kOne;
  row.location = location;
  Register({row});
  EXPECT_EQ(Run("push 101 1015\npush 103 1004\n"), 3);
  const std::vector<std::string> curdir = Records(tree_.Read(kCurdir));
  ASSERT_EQ(curdir.size(), 2u);
  // The full 80 characters plus 40 blanks make up the 120-character record.
  EXPECT_EQ(curdir[0], location + std::string(40, ' '));
  EXPECT_TRUE(tree_.Exists(location + "\\a.run"));
}

TEST_F(ScenarioManagerTest, DeleteRowsNeverReachOutsideTheirOwnFolder) {
  tree_.Write("C:\\keep.txt", "root file");
  tree_.Write("C:\\SC\\keep.txt", "parent file");
  tree_.Write("C:\\SC\\FILE.TXT", "a file, not a folder");
  // Each odd row is marked Delete. The blank, install-folder, "..", plain-file and wildcard
  // locations must all leave the disk unchanged.
  const Row blank{"Blank", "", "", "", ""};
  const Row install{"Install", "C:\\BLENK\\VASK", "", "", ""};
  const Row up{"Up", "C:\\SC\\ONE\\..", "", "", ""};
  const Row file{"File", "C:\\SC\\FILE.TXT", "", "", ""};
  const Row star{"Star", "C:\\SC\\*", "", "", ""};
  Register({kOne, blank, install, up, file, star});
  std::string script = "push 101 1015\n";
  // Rows 2 to 6 are the odd ones. Row 1 stays at its status and keeps its folder.
  for (int row = 2; row <= 6; ++row) script += "set 103 1017 " + std::to_string(row) + " 2 3\n";
  script += "push 103 1002\npush 101 2\n";
  EXPECT_EQ(Run(script), 0);
  EXPECT_TRUE(tree_.Exists("C:\\keep.txt"));
  EXPECT_TRUE(tree_.Exists("C:\\SC\\keep.txt"));
  EXPECT_TRUE(tree_.Exists("C:\\SC\\FILE.TXT"));
  EXPECT_TRUE(tree_.Exists("C:\\SC\\ONE\\a.run"));
  // versionnum.dat still exists, so the install folder was not removed.
  EXPECT_TRUE(tree_.Exists("C:\\BLENK\\VASK\\versionnum.dat"));
  // The rows themselves leave the register.
  EXPECT_EQ(tree_.Read(kScenNum), "  1\r\n");
  EXPECT_EQ(ScenManContent(), kOne.Record());
}

// 202 rows; the grid shows only the first 200.
TEST_F(ScenarioManagerTest, RowsBeyondTwoHundredAreKeptAsTheyAre) {
  std::vector<Row> rows;
  for (int i = 1; i <= 202; ++i) rows.push_back(Row{"Chem" + std::to_string(i), "C:\\NOWHERE\\" + std::to_string(i),
                                                    "T", "note", "Apr 2024"});
  Register(rows);
  EXPECT_EQ(Run("push 101 1015\nset 103 1017 1 2 3\npush 103 1002\npush 101 2\n"), 0);
  EXPECT_EQ(EventsOf(Log(), "grid-rows")[0]["rows"].Int(), 200);
  // Deleting row 1 leaves 201 rows, and all three columns of the count record are used.
  EXPECT_EQ(tree_.Read(kScenNum), "201\r\n");
  std::string expected;
  // Rows 201 and 202 are never in the grid, yet they are written back unchanged after the kept
  // rows.
  for (int i = 2; i <= 202; ++i) expected += rows[static_cast<size_t>(i - 1)].Record();
  EXPECT_EQ(ScenManContent(), expected);
}

TEST_F(ScenarioManagerTest, AStaleTemporaryRegisterIsNeverTakenForTheNewOne) {
  // A killed maintenance left a longer SCENTMP.DAT.
  Register({kOne, kTwo, kThree});
  // One 290-character record plus 1160 filler bytes. A new register of two rows must not inherit
  // the tail.
  tree_.Write(kScenTmp, Row{"Stale", "C:\\SC\\STALE", "", "", ""}.Record() + std::string(4 * 290, 'x'));
  EXPECT_EQ(Run("push 101 1015\nset 103 1017 2 2 3\npush 103 1002\npush 101 2\n"), 0);
  EXPECT_EQ(ScenManContent(), kOne.Record() + kThree.Record());
  EXPECT_EQ(tree_.Read(kScenNum), "  2\r\n");
  // The commit leaves no temporary register behind.
  EXPECT_FALSE(tree_.Exists(kScenTmp));
}

TEST_F(ScenarioManagerTest, AReadOnlyRegisterKeepsEveryRowAndFolder) {
  // Row 1 marked "Delete" while SCENMAN.DAT is read-only: the message names
  // the file and the reason; the register, its count and the row's folder
  // stay as they were.
  Register({kOne, kTwo});
  // Owner read only, so writing SCENMAN.DAT fails.
  std::filesystem::permissions(tree_.Host(kScenMan), std::filesystem::perms::owner_read);
  // The fatal write message ends the run with status 1.
  EXPECT_EQ(Run("push 101 1015\nset 103 1017 1 2 3\npush 103 1002\npush 101 2\n"), 1);
  EXPECT_EQ(MessageTexts(Log()).back(), std::string("Write failure on unit 23\nFile: ") + kScenMan +
                                            "\nReason: the file is read-only");
  EXPECT_EQ(ScenManContent(), kOne.Record() + kTwo.Record());
  EXPECT_EQ(tree_.Read(kScenNum), "  2\r\n");
  EXPECT_TRUE(tree_.Exists("C:\\SC\\ONE\\a.run"));
}

TEST_F(ScenarioManagerTest, AFailedCommitKeepsTheRegisterItsCountAndTheFolders) {
  Register({kOne, kTwo});
  auto faults = std::make_shared<vask_test::FailingFileCalls>();
  // The third link call fails with ENOSPC ("disk is full").
  faults->FailAt(vask_test::FaultPoint::kLink, ENOSPC, 3);  // SCENTMP.DAT, the journal and SCENMAN.DAT link first
  EXPECT_EQ(Run("push 101 1015\nset 103 1017 1 2 3\npush 103 1002\npush 101 2\n",
                [&](common::UnitEnvironment& environment) { environment.file_calls = faults; }),
            1);
  // The failure is reported against SCENNUM.DAT on unit 22, the count's unit.
  EXPECT_EQ(MessageTexts(Log()).back(), std::string("Commit failure on unit 22\nFile: ") + kScenNum +
                                            "\nReason: the disk is full");
  EXPECT_EQ(ScenManContent(), kOne.Record() + kTwo.Record());
  EXPECT_EQ(tree_.Read(kScenNum), "  2\r\n");
  EXPECT_TRUE(tree_.Exists("C:\\SC\\ONE\\a.run"));
  // Files whose names start with "." in the install folder would be leftovers of the failed
  // commit; none may remain.
  std::vector<std::string> leftovers;
  for (const auto& e : std::filesystem::directory_iterator(tree_.Host("C:\\BLENK\\VASK")))
    if (e.path().filename().string().starts_with(".")) leftovers.push_back(e.path().filename().string());
  EXPECT_EQ(leftovers, std::vector<std::string>{});
}

TEST_F(ScenarioManagerTest, AnotherProgramStartedWhileTheRegisterCommitsLeavesItToItsWriter) {
  // Row 1 marked "Delete": the register and its count go from three rows to
  // two in one commit. Another program started at each step of that commit
  // finds the journal locked and leaves it alone; the commit ends whole.
  struct Held {
    common::CommitStep step;
    bool grapher;
  };
  // Each commit step is held once. At kMarked the other program is the grapher, elsewhere a second
  // NOXT.
  for (const Held held : {Held{common::CommitStep::kJournalWritten, false}, Held{common::CommitStep::kMarked, true},
                          Held{common::CommitStep::kRenamed, false}}) {
    SCOPED_TRACE(static_cast<int>(held.step));
    Register({kOne, kTwo, kThree});
    int others = 0;
    // Runs a whole other program from inside the commit, at the step being held.
    auto hold = [&](common::UnitEnvironment& environment) {
      environment.commit_step = [&](common::CommitStep step) {
        // `others` makes this run only at the first call for the held step, so exactly one other
        // program starts.
        if (step != held.step || others > 0) return;
        ++others;
        // The journal is read before the other program runs, so the check after it proves the
        // journal was left byte for byte.
        const std::string journal = tree_.Read("C:\\BLENK\\VASK\\NOXTCOMMIT.JNL");
        const auto other = shell_test::RunHeadless(
            held.grapher ? shell_test::K5mProgram() : shell_test::NoxtProgram(), tree_, "");
        // The other NOXT has an empty script and stops without a shut-down (3). The grapher ends
        // with 0.
        EXPECT_EQ(other.status, held.grapher ? 0 : 3);
        EXPECT_EQ(MessageTexts(other.log), std::vector<std::string>{});
        EXPECT_EQ(tree_.Read("C:\\BLENK\\VASK\\NOXTCOMMIT.JNL"), journal);
      };
    };
    EXPECT_EQ(Run("push 101 1015\nset 103 1017 1 2 3\npush 103 1002\n", hold), 3);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(MessageTexts(Log()), std::vector<std::string>{});
    EXPECT_EQ(ScenManContent(), kTwo.Record() + kThree.Record());
    EXPECT_EQ(tree_.Read(kScenNum), "  2\r\n");
    EXPECT_FALSE(tree_.Exists("C:\\SC\\ONE\\a.run"));
    EXPECT_FALSE(tree_.Exists("C:\\BLENK\\VASK\\NOXTCOMMIT.JNL"));
    // The next iteration rewrites the register and starts a new shell.
    shell_.reset();
  }
}

// ddate gives the later of two month-year pairs. The year decides first, then the month number,
// and a tie gives the second pair. E.g. Mar 91 against Jan 92 gives Jan 92 because 92 > 91.
TEST(Ddate, LaterOfTwoDates) {
  struct Case {
    const char* m1;
    int y1;
    const char* m2;
    int y2;
    const char* month;
    int year;
  } cases[] = {
      {"Mar", 91, "Jan", 92, "Jan", 92},  // later year
      {"Mar", 91, "Jan", 91, "Mar", 91},  // same year, later first month
      {"Jan", 91, "Mar", 91, "Mar", 91},
      {"Dec", 93, "Jan", 92, "Dec", 93},
      {"May", 90, "May", 90, "May", 90},  // equal: the second
      {"jan", 91, "Feb", 91, "Feb", 91},  // "jan" is no month (0)
      {"Feb", 91, "xyz", 91, "Feb", 91},
      {"abc", 91, "xyz", 91, "xyz", 91},  // both unknown: tie, the second
  };
  for (const Case& c : cases) {
    std::string month;
    int year = 0;
    shell::ddate(c.m1, c.y1, c.m2, c.y2, month, year);
    EXPECT_EQ(month, c.month) << c.m1 << c.y1 << " " << c.m2 << c.y2;
    EXPECT_EQ(year, c.year) << c.m1 << c.y1 << " " << c.m2 << c.y2;
  }
}

TEST(Ddate, MonthNumbersAreCaseSensitive) {
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(shell::MonthNumber(months[i]), i + 1);
  // Only the exact three-letter spelling with a capital first letter counts. Anything else, empty
  // included, gives 0.
  for (const char* other : {"jan", "JAN", "Ja", "", "J n"}) EXPECT_EQ(shell::MonthNumber(other), 0) << other;
}

}  // namespace
