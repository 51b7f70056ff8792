// The headless backend: script steps in, events and the JSON-lines log out.
#include <gtest/gtest.h>

#include "kit/draw/graphics.h"
#include "kit/headless/script.h"
#include "kit/kit.h"
#include "kit_test_util.h"
#include "tests/support/headless_log.h"

namespace kit {
namespace {

using namespace testing;
using headless::ParseStep;
using headless::Step;
using vask_test::Json;
using vask_test::PageShows;
using vask_test::PagesOf;
using vask_test::ParseJson;
using vask_test::ReadLog;
using vask_test::ReadLogLines;

// Each case gives a script line and the parse it must yield: a # outside quotes starts a comment
// while one inside quotes is kept, a bare close gets the number 0, and the last integer of a set
// step is its value, not one of its numbers, as the 42 below shows.
TEST(ScriptTest, Steps) {
  struct Case {
    const char* line;
    Step::Kind kind;
    std::vector<int> numbers;
    const char* text;
  } cases[] = {
      {"push 101 1002", Step::Kind::kPush, {101, 1002}, ""},
      {"  change 108 1027   # another project", Step::Kind::kChange, {108, 1027}, ""},
      {"change 103 1017 4 2", Step::Kind::kChange, {103, 1017, 4, 2}, ""},
      {"set 101 1014 \"C:\\proj # not a comment\"", Step::Kind::kSet, {101, 1014}, "C:\\proj # not a comment"},
      {"set 103 1017 2 2 3", Step::Kind::kSet, {103, 1017, 2, 2}, ""},
      {"menu 40034", Step::Kind::kMenu, {40034}, ""},
      {"expose", Step::Kind::kExpose, {}, ""},
      {"resize", Step::Kind::kResize, {}, ""},
      {"close", Step::Kind::kClose, {0}, ""},
      {"close 1", Step::Kind::kClose, {1}, ""},
      {"answer ok \"C:\\x\\R1.TAB\"", Step::Kind::kAnswer, {}, "C:\\x\\R1.TAB"},
      {"answer cancel", Step::Kind::kAnswer, {}, ""},
      {"answer message ok", Step::Kind::kAnswer, {}, "ok"},
      {"printer none", Step::Kind::kPrinter, {}, ""},
      {"printer \"PDF\"", Step::Kind::kPrinter, {}, "PDF"},
      {"push 101", Step::Kind::kBad, {}, ""},
      {"push 101 x", Step::Kind::kBad, {101}, ""},
      {"jump 1", Step::Kind::kBad, {}, ""},
      {"set 101 1014 \"open", Step::Kind::kBad, {}, ""},
      {"answer maybe", Step::Kind::kBad, {}, ""},
      {"printer", Step::Kind::kBad, {}, ""},
      {"printer PDF", Step::Kind::kBad, {}, ""},
  };
  for (const Case& c : cases) {
    Step s = ParseStep(c.line, 1);
    EXPECT_EQ(s.kind, c.kind) << c.line << " " << s.error;
    // For a bad step only the presence of an error text is checked, so the numbers listed for a
    // bad case, such as {101}, are never compared.
    if (c.kind == Step::Kind::kBad) {
      EXPECT_FALSE(s.error.empty()) << c.line;
      continue;
    }
    EXPECT_EQ(s.numbers, c.numbers) << c.line;
    EXPECT_EQ(s.text, c.text) << c.line;
  }
  Step set = ParseStep("set 101 1020 42", 3);
  EXPECT_FALSE(set.has_text);
  EXPECT_EQ(set.value, 42);
  // A line holding only a comment is not an error.
  EXPECT_EQ(ParseStep("# only a comment", 1).error, "");
  // Blank lines and comment lines are dropped, so these five lines give two steps.
  EXPECT_EQ(headless::ParseScript("\n# x\npush 1 2\n\nmenu 3\n").size(), 2u);
}

class HeadlessKitTest : public ::testing::Test {
 protected:
  // Keeps the options in options_ so that Log() and Events() read the same log file this kit
  // writes.
  std::unique_ptr<Kit> Start(const std::string& script) {
    options_ = HeadlessOptions(dir_, script);
    return CreateKit(resources_, options_);
  }
  /// The log's lines as written (these tests check its text).
  std::vector<std::string> Log() { return ReadLogLines(options_.log); }
  /// The log's events.
  std::vector<Json> Events() { return ReadLog(options_.log); }
  /// The log's lines without the "step" and "event" lines.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const std::string& l : Log()) {
      const std::string ev = ParseJson(l)["ev"].Str();
      // Drops the lines that echo script steps and events, leaving only what the program displayed
      // or reported.
      if (ev != "step" && ev != "event") out.push_back(l);
    }
    return out;
  }

  ScratchDir dir_;
  Resources resources_ = SampleResources();
  KitOptions options_;
};

TEST_F(HeadlessKitTest, EventsFromSteps) {
  auto kit = Start(
      "push 101 2\n"
      "change 101 1027   # not reported until enabled\n"
      "menu 40034\n"
      "change 101 1017 4 2\n"
      "expose\nresize\nclose 3\n");
  // The first wmessage returns the push step as a button event, and its second number becomes
  // info[1].
  kit->WDialogLoad(101);
  Event e = kit->wmessage();
  EXPECT_EQ(e.type, kPushButton);
  EXPECT_EQ(e.info[0], 101);
  EXPECT_EQ(e.info[1], 2);
  // The change step is consumed without becoming an event because kFieldChanged is not yet
  // enabled; the call returns the menu step that follows it.
  e = kit->wmessage();  // the field change is passed over
  EXPECT_EQ(e.type, kMenuSelect);
  EXPECT_EQ(e.info[1], 40034);
  kit->wmessageenable(kFieldChanged, 1);
  int type = 0;
  kit->wmessage(type, e);
  EXPECT_EQ(type, kFieldChanged);
  EXPECT_EQ(e.info[0], 101);
  EXPECT_EQ(e.info[2], 1017);
  int column = 0, row = 0;
  // The step "change 101 1017 4 2" gives row 4 and column 2, and wgridpos decodes info[6] back
  // into that pair, so the numbers after the field are row and then column.
  kit->wgridpos(e.info[6], column, row);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(kit->wmessage().type, kExpose);
  EXPECT_EQ(kit->wmessage().type, kResize);
  e = kit->wmessage();
  EXPECT_EQ(e.type, kCloseRequest);
  EXPECT_EQ(e.info[0], 3);
  // Once the script is used up, wmessage throws KitExit carrying the number from the last close
  // step (3) instead of waiting forever.
  try {
    kit->wmessage();
    FAIL() << "the exhausted script did not end the program";
  } catch (const KitExit& exit) {
    EXPECT_EQ(exit.status, 3);
  }
  const std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 2u);
  // The last two log lines are script-exhausted and then exit with that status.
  EXPECT_EQ(log[log.size() - 2], "{\"ev\":\"script-exhausted\"}");
  EXPECT_EQ(log.back(), "{\"ev\":\"exit\",\"status\":3}");
}

TEST_F(HeadlessKitTest, FieldsPutSetGet) {
  auto kit = Start(
      "set 101 1014 \"typed text\"\n"
      "set 101 1020 17\n"
      "set 101 1026 3\n"
      "set 101 1008 3\n"
      "set 101 1017 2 2 3\n"
      "set 101 1017 3 3 \"edited note\"\n"
      "push 101 1\n");
  kit->WDialogLoad(101);
  kit->WDialogSelect(101);
  // The program's puts come before the first wmessage, and the set steps replace them when
  // wmessage runs the script up to the push.
  kit->WDialogPutString(1014, "C:\\proj");
  kit->WDialogPutMenu(1027, {"Proj A  ", "Proj B", "unused"}, 2, 1);
  kit->WGridRows(1017, 3);
  kit->WGridPutString(1017, 1, {"Atrazine", "Bentazon", "Cyan"}, 3);
  int selected = 0;
  // No step has run yet, so the selection is still the one the program put.
  kit->WDialogGetMenu(1027, selected);
  EXPECT_EQ(selected, 1);
  int choice = 0;
  kit->WDialogGetRadioButton(1007, choice);
  EXPECT_EQ(choice, 1);

  EXPECT_EQ(kit->wmessage().type, kPushButton);
  // The string arrives padded with blanks to the buffer's 12 characters: "typed text" is 10
  // characters plus 2 blanks.
  std::string text(12, ' ');
  kit->WDialogGetString(1014, text);
  EXPECT_EQ(text, "typed text  ");
  int value = 0;
  kit->WDialogGetInteger(1020, value);
  EXPECT_EQ(value, 17);
  kit->WDialogGetMenu(1026, selected);
  EXPECT_EQ(selected, 3);
  kit->WDialogGetRadioButton(1007, choice);
  // The step "set 101 1008 3" leaves group 1007 reporting choice 3.
  EXPECT_EQ(choice, 3);
  std::vector<int> choices(200);
  int rows = 200;
  // rows goes in as the capacity (200) and comes back as the grid's row count (3) set by
  // WGridRows.
  kit->WGridGetMenu(1017, 2, choices, rows);
  EXPECT_EQ(rows, 3);
  // "set 101 1017 2 2 3" puts choice 3 in row 2 of column 2; rows 1 and 3 read 1.
  EXPECT_EQ(std::vector<int>(choices.begin(), choices.begin() + 3), (std::vector<int>{1, 3, 1}));
  std::vector<std::string> notes(200, std::string(15, ' '));
  rows = 200;
  kit->WGridGetString(1017, 3, notes, rows);
  // "set 101 1017 3 3 ..." wrote row 3 of column 3, which is index 2; untouched rows keep their
  // blank 15-character buffers.
  EXPECT_EQ(notes[2], "edited note    ");
  EXPECT_EQ(notes[0], std::string(15, ' '));
  std::string name;
  kit->WGridGetString(1017, 1, 2, name);
  EXPECT_EQ(name, "Bentazon");

  kit->WDialogPutRadioButton(1008);
  kit->WDialogGetRadioButton(1007, choice);
  // Putting field 1008 makes the group headed by 1007 report choice 2.
  EXPECT_EQ(choice, 2);
}

TEST_F(HeadlessKitTest, LogOfWhatTheProgramShows) {
  auto kit = Start("answer message ok\n");
  kit->winitialise(" ");
  // Blank-only and blank-padded strings are logged trimmed: this title is logged as "", and the
  // dialog title below without its trailing blanks.
  kit->WindowOpen({kWindowHidden, -1, -1, 0, 0, 0, "   "});
  kit->WDialogLoad(101);
  kit->WDialogSelect(101);
  kit->WDialogTitle("Version 1.0     ");
  kit->WDialogPutString(1014, "Unset");
  kit->WDialogPutInteger(1020, 5);
  kit->WDialogFieldState(1014, kFieldReadOnly);
  // The log records state 0 for the button instead of the requested read-only state.
  kit->WDialogFieldState(1, kFieldReadOnly);  // a button cannot be read-only
  kit->WDialogShow(-1, -1, 1, kModeless);
  // The "answer message ok" step answers this box at once, logged as answer 1, and winfodialog
  // then reports kCommonOk.
  kit->WMessageBox(kOkOnly, kExclamationIcon, 1, "No BLENK projects available.", "Warning");
  EXPECT_EQ(kit->winfodialog(kExitButtonCommon), kCommonOk);
  kit->WDialogHide();
  kit->WMenuItemDelete(40035);
  // The failed put is logged as an error line and kept in LastError; the program carries on.
  kit->WDialogPutString(9999, "x");  // no such field
  EXPECT_EQ(kit->LastError().op, "WDialogPutString");
  kit->windowclose();
  // Exit throws KitExit instead of ending the process, so the test can go on to read the log.
  EXPECT_THROW(kit->Exit(0), KitExit);

  EXPECT_EQ(Shown(), (std::vector<std::string>{
      R"({"ev":"init","settings":"","backend":"headless"})",
      R"({"ev":"window","flags":128,"menu":0,"title":"","hidden":true})",
      R"({"ev":"load","dialog":101})",
      R"({"ev":"title","dialog":101,"text":"Version 1.0"})",
      R"({"ev":"put","dialog":101,"field":1014,"value":"Unset"})",
      R"({"ev":"put","dialog":101,"field":1020,"value":5})",
      R"({"ev":"state","dialog":101,"field":1014,"state":2})",
      R"({"ev":"state","dialog":101,"field":1,"state":0})",
      R"({"ev":"show","dialog":101,"x":-1,"y":-1,"field":1,"type":2,"title":"Version 1.0"})",
      R"({"ev":"message","title":"Warning","text":"No BLENK projects available.","buttons":0,"icon":2,"answer":1})",
      R"({"ev":"hide","dialog":101})",
      R"({"ev":"menu-delete","id":40035})",
      R"({"ev":"error","op":"WDialogPutString","text":"no field 9999 in dialog 101"})",
      R"({"ev":"windowclose"})",
      R"({"ev":"exit","status":0})",
  }));
}

TEST_F(HeadlessKitTest, MessageBoxAnswers) {
  auto kit = Start("answer message no\npush 101 1\nanswer message cancel\n");
  // The answer "no" to a yes/no box is reported as kCommonCancel.
  kit->WMessageBox(kYesNo, kQuestionIcon, 1, "Create?", "Q");
  EXPECT_EQ(kit->winfodialog(kExitButtonCommon), kCommonCancel);
  // The next step is a push, not an answer, so the box takes OK and leaves the push for the
  // following wmessage.
  kit->WMessageBox(kOkOnly, kExclamationIcon, 1, "No answer step next: OK", "Warning");
  EXPECT_EQ(kit->winfodialog(kExitButtonCommon), kCommonOk);
  EXPECT_EQ(kit->wmessage().type, kPushButton);
  kit->WMessageBox(kOkCancel, kExclamationIcon, 1, "m", "t");
  EXPECT_EQ(kit->winfodialog(kExitButtonCommon), kCommonCancel);
}

TEST_F(HeadlessKitTest, FileDialogs) {
  auto kit = Start(
      "answer ok \"C:\\proj\\VIEW\"\n"
      "answer ok \"C:\\proj\\R1.TAB\"\n"
      "answer cancel\n"
      "push 101 1\n"
      "answer ok \"C:\\proj\\a.wmf\"\n");
  // Save with the filter's extension added to a typed name without one.
  std::string name(99, ' ');
  // "C:\proj\VIEW" has no extension, so the filter's .WMF is appended, and the result is padded
  // back to the buffer's 99 characters.
  kit->WSelectFile("Windows Metafile |*.WMF|", kSaveDialog | kAppendExtension, name, "Save a Graph");
  EXPECT_EQ(kit->winfodialog(kExitButtonCommon), kCommonOk);
  EXPECT_EQ(name.substr(0, 18), "C:\\proj\\VIEW.WMF  ");
  EXPECT_EQ(name.size(), 99u);
  std::string table = "C:\\proj\\a.TAB";
  table.resize(80, ' ');
  // The name logged for this dialog is the previous result; the buffer's trailing blanks are not
  // part of it.
  kit->WSelectFile("Summary Tables |*.TAB|", 0, table, "DOS Tables");
  EXPECT_EQ(table.substr(0, 16), "C:\\proj\\R1.TAB  ");
  // The cancel leaves the buffer as it was, and its log line has no result field.
  kit->WSelectFile("Summary Tables |*.TAB|", 0, table, "DOS Tables");
  EXPECT_EQ(kit->winfodialog(kExitButtonCommon), kCommonCancel);
  EXPECT_EQ(table.substr(0, 16), "C:\\proj\\R1.TAB  ");  // unchanged
  // The answer may also come after the event that opens the dialog.
  EXPECT_EQ(kit->wmessage().type, kPushButton);
  std::string wmf;
  // The answer step came after the push, so it is consumed here; "a.wmf" already has an extension,
  // so nothing is appended, and the empty buffer comes back unpadded.
  kit->WSelectFile("Windows Metafile |*.WMF|", kSaveDialog | kAppendExtension, wmf, "Save a Table");
  EXPECT_EQ(wmf, "C:\\proj\\a.wmf");

  const std::vector<std::string> shown = Shown();
  EXPECT_EQ(shown[0],
            R"({"ev":"dialog","kind":"save","title":"Save a Graph","filter":"Windows Metafile |*.WMF|","name":"","answer":"ok","result":"C:\\proj\\VIEW.WMF"})");
  EXPECT_EQ(shown[2],
            R"({"ev":"dialog","kind":"open","title":"DOS Tables","filter":"Summary Tables |*.TAB|","name":"C:\\proj\\R1.TAB","answer":"cancel"})");
}

TEST_F(HeadlessKitTest, FolderDialogCreatesAndChangesWorkingDirectory) {
  auto kit = Start(
      "answer ok \"C:\\Projects\\New One\"\n"
      "answer ok \"C:\\Projects\\Other\"\n"
      "answer message no\n");
  std::string dir = "C:\\BLENKPROJECTS";
  dir.resize(255, ' ');
  // The answer names a folder that does not exist, so it is created under options_.drives and
  // becomes the working directory.
  kit->WSelectDir(kDirEditBox | kDirCreate | kDirChange, dir, "Select/Create Project Directory");
  EXPECT_EQ(kit->winfodialog(kExitButtonCommon), kCommonOk);
  EXPECT_EQ(dir.substr(0, 24), "C:\\Projects\\New One     ");
  EXPECT_EQ(dir.size(), 255u);
  const std::string host = options_.drives + "/C/Projects/New One";
  EXPECT_TRUE(std::filesystem::is_directory(host));
  EXPECT_EQ(kit->WorkingDirectory(), host);
  // The debug file and relative paths follow the new working directory.
  EXPECT_EQ(kit->HostPath("x.txt"), host + "/x.txt");

  // Declining the creation is a cancel; nothing changes.
  kit->WSelectDir(76, dir, "Select/Create Project Directory");
  // The "answer message no" step declines the creation, which counts as a cancel: the buffer, the
  // working directory and the disk stay as they were.
  EXPECT_EQ(kit->winfodialog(kExitButtonCommon), kCommonCancel);
  EXPECT_EQ(dir.substr(0, 24), "C:\\Projects\\New One     ");
  EXPECT_FALSE(std::filesystem::exists(options_.drives + "/C/Projects/Other"));
  EXPECT_EQ(kit->WorkingDirectory(), host);
}

TEST_F(HeadlessKitTest, FolderDialogHandsBackDriveForm) {
  // The answer is a host path with a trailing slash inside the drives folder.
  auto kit = Start("answer ok \"" + (dir_ / "drives/C/Proj/").string() + "\"\n");
  // The folder is created after Start but before the dialog step runs, so it exists when the
  // answer is applied.
  std::filesystem::create_directories(dir_ / "drives/C/Proj");
  std::string dir;
  kit->WSelectDir(76, dir, "t");
  // A host path inside the drives folder is handed back in drive form, without the trailing
  // separator.
  EXPECT_EQ(dir, "C:\\Proj");
}

// A typed relative name is a folder inside the one the dialog showed, handed
// back whole: twice the same name goes two levels down, never into
// "REL2\REL2" relative to a moved working directory; a name from the root
// of the drive gets its drive.
TEST_F(HeadlessKitTest, FolderDialogResolvesTypedRelativeNames) {
  auto kit = Start(
      "answer ok \"REL2\"\n"
      "answer ok \"REL2\"\n"
      "answer ok \"..\\Side\"\n"
      "answer ok \"\\Top\"\n");
  std::filesystem::create_directories(options_.drives + "/C/Proj");
  std::string dir = "C:\\Proj";
  dir.resize(255, ' ');
  const struct {
    const char* result;
    const char* host;
  } steps[] = {{"C:\\Proj\\REL2", "/C/Proj/REL2"},
               {"C:\\Proj\\REL2\\REL2", "/C/Proj/REL2/REL2"},
               {"C:\\Proj\\REL2\\Side", "/C/Proj/REL2/Side"},
               {"C:\\Top", "/C/Top"}};
  // Each dialog starts from dir as the previous iteration left it, so "..\Side" is taken from
  // C:\Proj\REL2\REL2 and "\Top" keeps the C drive.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.result);
    kit->WSelectDir(76, dir, "Select/Create Project Directory");
    ASSERT_EQ(kit->winfodialog(kExitButtonCommon), kCommonOk);
    // Trailing blanks are cut off before comparing, because dir is padded to 255 characters.
    EXPECT_EQ(dir.substr(0, dir.find_last_not_of(' ') + 1), step.result);
    EXPECT_EQ(kit->WorkingDirectory(), options_.drives + step.host);
    EXPECT_TRUE(std::filesystem::is_directory(options_.drives + step.host));
  }
}

TEST_F(HeadlessKitTest, ViewerAndChildWindows) {
  auto kit = Start("close 1\n");
  // The file is written as MASTER.WQX but opened below as master.wqx, and the open succeeds with
  // error code 0.
  WriteFile(options_.drives + "/C/proj/MASTER.WQX", "line 1\r\n");
  int handle = 0;
  kit->WindowOpenChild(handle);
  // The first child window gets handle 1, the window that the "close 1" step targets.
  EXPECT_EQ(handle, 1);
  kit->WEditFile("C:\\proj\\master.wqx", kEditViewOnly, 772, 4, 8);
  EXPECT_EQ(kit->LastError().code, 0);
  // A missing file sets LastError for WEditFile instead of stopping the program.
  kit->WEditFile("C:\\proj\\missing.wqx", kEditViewOnly, 772, 4, 8);
  EXPECT_EQ(kit->LastError().op, "WEditFile");
  Event e = kit->wmessage();
  EXPECT_EQ(e.type, kCloseRequest);
  EXPECT_EQ(e.info[0], handle);
  kit->WindowCloseChild(handle);
  const std::vector<std::string> shown = Shown();
  EXPECT_EQ(shown[0], R"({"ev":"child-open","window":1,"title":""})");
  const Json viewer = ParseJson(shown[1]);
  EXPECT_EQ(viewer["file"].Str(), "C:\\proj\\master.wqx");
  EXPECT_TRUE(viewer["ok"].Bool());
  EXPECT_EQ(shown.back(), R"({"ev":"child-close","window":1})");
}

TEST_F(HeadlessKitTest, ScreenPageLoggedAtTheNextWait) {
  auto kit = Start("expose\nexpose\n");
  kit->gr().IGrArea(0, 0, 1, 1);
  kit->gr().igrcharout(0.5f, 0.5f, "Hello");
  // Text drawn before a wait is logged as one screen page at that wait.
  kit->wmessage();
  kit->wmessage();  // nothing drawn since: no second page
  int pages = 0;
  for (const Json& page : PagesOf(Events(), "screen"))
    if (page["file"].IsString() && page["file"].Str().empty() && page.Has("list")) {
      ++pages;
      EXPECT_TRUE(PageShows(page, "Hello"));
    }
  EXPECT_EQ(pages, 1);
}

// "printer none" takes the default printer away from the jobs that follow;
// "printer NAME" gives one again.
TEST_F(HeadlessKitTest, PrinterStepsDecideWhetherAPageIsPrinted) {
  auto kit = Start("printer none\nexpose\nprinter \"PDF\"\nexpose\n");
  Graphics& gr = kit->gr();
  for (GraphicsError want : {GraphicsError::kNoPrinter, GraphicsError::kNone}) {
    // The first pass consumes "printer none" and one expose; the second consumes the printer "PDF"
    // step and the other expose, so each hardcopy sees the printer setting of its own pass.
    kit->wmessage();
    // Clearing first keeps the first pass's kNoPrinter from carrying over into the second check.
    gr.ClearError();
    gr.igrhardcopyselect(1, kDriverPrinter);
    gr.IGrHardCopy(" ");
    gr.igrcharout(0.5f, 0.5f, "page");
    gr.IGrHardCopy("S");
    EXPECT_EQ(gr.error(), want);
  }
  // After the successful job, no error text is left behind.
  EXPECT_EQ(gr.error_text(), "");
  int refused = 0;
  for (const Json& page : PagesOf(Events(), "printer"))
    refused += page["file"].IsString() && page["file"].Str().empty() && page["ok"].IsBool() &&
               !page["ok"].Bool();
  // Only the job under "printer none" is logged as a refused printer page.
  EXPECT_EQ(refused, 1);
}

TEST_F(HeadlessKitTest, BadStepsAreLoggedAndPassedOver) {
  auto kit = Start("bogus 1 2\nset 999 1 5\npush 101 1\n");
  EXPECT_EQ(kit->wmessage().type, kPushButton);
  const std::vector<std::string> log = Log();
  // "bogus" fails to parse; the error is logged with its script line number, and the step is
  // skipped.
  EXPECT_EQ(log[1], R"({"ev":"script-error","line":1,"text":"unknown step"})");
  // "set 999 1 5" parses but fails when applied, because dialog 999 was never loaded; the push
  // after it is still delivered.
  EXPECT_EQ(log[3], R"({"ev":"script-error","line":2,"text":"no field 1 in dialog 999"})");
}

}  // namespace
}  // namespace kit
