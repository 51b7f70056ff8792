// The scripted backend (VASK_KIT=headless): events come from the steps of
// VASK_KIT_SCRIPT, answers of dialogs and message boxes too, and what the
// program shows is written to the log (see kit/README.md).
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>

#include "kit/draw/display_list_json.h"
#include "kit/headless/script.h"
#include "kit/kit_impl.h"
#include "kit/emf_file.h"

namespace kit {

namespace {

using headless::Step;

// Drives the kit from a script: the constructor parses the whole script into steps_, NextEvent
// walks the steps in order through the cursor next_, answer steps wait in answers_ until a dialog
// or message box asks, and every page or screen drawing is logged as JSON instead of shown.
class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(Kit::Impl& kit) : Backend(kit) {
    // With no script the steps stay empty, so the first NextEvent finds nothing and ends the
    // program with kScriptExhaustedStatus.
    if (kit.options.script.empty()) {
      kit_.Log(LogLine("script-error").Str("text", "VASK_KIT_SCRIPT is not set"));
      return;
    }
    // Read in binary so the text reaches the parser unchanged; StripComment drops a trailing '\r'
    // itself.
    std::ifstream in(kit.options.script, std::ios::binary);
    if (!in) {
      kit_.Log(LogLine("script-error").Str("text", "cannot read " + kit.options.script));
      return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Blank and comment-only lines are dropped by ParseScript; lines it cannot understand stay as
    // kBad steps and are logged when their turn comes.
    steps_ = headless::ParseScript(text.str());
  }

  std::string Name() const override { return "headless"; }

  void OpenRoot(const WindowSpec&, const MenuResource*) override {}
  // Closing the root and ending the program both flush, so the last screen drawing reaches the log
  // before the log says the window closed or the program ended.
  void CloseRoot() override { FlushScreen(); }
  void DeleteMenuItem(int) override {}
  void OpenChild(int, int, int, int, int, std::string_view) override {}
  void CloseChild(int) override {}
  void ShowText(int, const std::string&, const std::string&) override {}
  void DialogLoaded(DialogModel&) override {}
  void ShowDialog(DialogModel&, int, int, int) override {}
  void HideDialog(DialogModel&) override {}
  void TitleChanged(DialogModel&) override {}
  void FieldChanged(DialogModel&, FieldModel&) override {}
  void BeforeExit() override { FlushScreen(); }

  Event NextEvent() override {
    // Flushed first, so whatever was drawn while the program handled the last event is logged
    // before the next step.
    FlushScreen();
    // Steps that are not events (bad lines, answers, field settings, printer choices) are used up
    // here and the loop moves on; only event steps return.
    while (next_ < steps_.size()) {
      const Step& s = steps_[next_++];
      kit_.Log(LogLine("step").Int("line", s.line).Str("text", s.source));
      Event e;
      switch (s.kind) {
        case Step::Kind::kBad:
          kit_.Log(LogLine("script-error").Int("line", s.line).Str("text", s.error));
          continue;
        case Step::Kind::kAnswer:
          // Not used now: the answer waits, in order, for the next message box or file or folder
          // dialog, which takes it through TakeAnswer.
          answers_.push_back(s);
          continue;
        case Step::Kind::kSet:
          ApplySet(s);
          continue;
        case Step::Kind::kPrinter:
          printer_ = s.text;
          continue;
        case Step::Kind::kPush:
          e.type = kPushButton;
          // A kPush step always has two numbers: a word that is not a number turns the step into
          // kBad in TakeNumbers.
          e.info[kDialogWord] = s.numbers[0];
          e.info[kCommandWord] = s.numbers[1];
          return e;
        case Step::Kind::kChange:
          e.type = kFieldChanged;
          e.info[kDialogWord] = s.numbers[0];
          e.info[kFieldWord] = s.numbers[1];
          // Four numbers mean a grid cell: "change 3 7 2 4" packs column 4 and row 2, and also
          // moves the field's current cell so the program reads the same row and column; an
          // unknown dialog or field skips the move but the event still goes out.
          if (s.numbers.size() == 4) {
            e.info[kGridCellWord] = GridPack(s.numbers[3], s.numbers[2]);
            if (DialogModel* d = kit_.Dialog(s.numbers[0]))
              if (FieldModel* f = d->Find(s.numbers[1])) {
                f->current_row = s.numbers[2];
                f->current_column = s.numbers[3];
              }
          }
          return e;
        case Step::Kind::kMenu:
          e.type = kMenuSelect;
          e.info[kCommandWord] = s.numbers[0];
          return e;
        case Step::Kind::kExpose:
          e.type = kExpose;
          return e;
        case Step::Kind::kResize:
          e.type = kResize;
          return e;
        case Step::Kind::kClose:
          e.type = kCloseRequest;
          // A "close" step without a window carries 0, the root window.
          e.info[kDialogWord] = s.numbers[0];
          return e;
      }
    }
    kit_.Log(LogLine("script-exhausted"));
    kit_.Log(LogLine("exit").Int("status", kScriptExhaustedStatus));
    // Every C output stream is flushed before the throw unwinds the program, so the exit lines
    // above are not lost.
    std::fflush(nullptr);
    throw KitExit{kScriptExhaustedStatus};
  }

  // With no answer waiting, a box with OK gives OK, any other gives its default button when it is
  // 1 to 3, else OK: a Yes/No/Cancel box with default 2 gives 2. With an answer, ok or yes gives
  // OK, cancel on a Yes/No/Cancel box gives kCommonCancelOfThree, and any other negative answer
  // gives kCommonCancel.
  int MessageBox(int buttons, int, int default_button, std::string_view,
                 std::string_view) override {
    Step answer;
    if (!TakeAnswer(true, answer)) {
      // OK is the default; a box without OK answers its default button.
      if (buttons == kOkOnly || buttons == kOkCancel) return kCommonOk;
      return default_button >= 1 && default_button <= 3 ? default_button : kCommonOk;
    }
    if (answer.answer_ok) return kCommonOk;
    return (buttons == kYesNoCancel && answer.text == "cancel") ? kCommonCancelOfThree : kCommonCancel;
  }

  bool SelectFile(std::string_view, int, const std::string&, std::string& chosen,
                  std::string_view) override {
    // Takes only an "answer ok"/"answer cancel" step, never a message answer; with none the dialog
    // counts as cancelled.
    return PathAnswer("file", chosen);
  }

  bool SelectDir(int, const std::string&, std::string& chosen, std::string_view) override {
    return PathAnswer("folder", chosen);
  }

  bool ConfirmCreate(const std::string&) override {
    Step answer;
    // Uses a message answer; with none waiting the creation is confirmed.
    if (!TakeAnswer(true, answer)) return true;
    return answer.answer_ok;
  }

  // PageSink
  void ScreenChanged() override { screen_dirty_ = true; }
  common::Status PrintPage(const DisplayList& page) override {
    // The page is logged in every case, with ok false when the step "printer none" left no
    // printer, and then the job is refused.
    kit_.Log(LogLine("page").Str("device", "printer").Str("file", "").Bool("ok", !printer_.empty())
                 .Raw("list", DisplayListToJson(page)));
    if (printer_.empty()) return common::Status::Refused("there is no default printer");
    return common::Status::Ok();
  }
  common::Status WriteMetafile(std::string_view file_name, const DisplayList& page) override {
    // The program's path is mapped to a host path first; the log keeps both names and whether the
    // write worked, and the caller gets the write's own status.
    const std::string host = kit_.Map(file_name);
    const common::Status written = WriteEnhancedMetafile(host, page);
    kit_.Log(LogLine("page").Str("device", "metafile").Str("file", file_name).Str("host", host)
                 .Bool("ok", written.ok()).Raw("list", DisplayListToJson(page)));
    return written;
  }
  // Graphics errors become the kit's last error under the operation name "graphics".
  void ReportError(std::string_view text) override { kit_.Fail("graphics", text); }

 private:
  void FlushScreen() {
    // Only a screen marked changed by ScreenChanged is logged, and the flag is cleared first, so
    // each change is logged once.
    if (!screen_dirty_ || !kit_.graphics) return;
    screen_dirty_ = false;
    kit_.Log(LogLine("page").Str("device", "screen").Str("file", "")
                 .Raw("list", DisplayListToJson(kit_.graphics->screen())));
  }

  // The answer for a message box (`message`) or a file or folder dialog: a
  // pending one given before, else the very next step when it is an answer.
  bool TakeAnswer(bool message, Step& out) {
    // Answers given ahead are searched oldest first, and only one of the wanted kind counts: a
    // message answer never serves a file dialog, nor the other way round.
    for (auto it = answers_.begin(); it != answers_.end(); ++it)
      if (it->answer_message == message) {
        out = *it;
        answers_.erase(it);
        return true;
      }
    // Otherwise only the very next step is looked at; it is logged here because NextEvent will not
    // see it.
    if (next_ < steps_.size() && steps_[next_].kind == Step::Kind::kAnswer &&
        steps_[next_].answer_message == message) {
      out = steps_[next_++];
      kit_.Log(LogLine("step").Int("line", out.line).Str("text", out.source));
      return true;
    }
    return false;
  }

  bool PathAnswer(const char* what, std::string& chosen) {
    Step answer;
    if (!TakeAnswer(false, answer)) {
      kit_.Log(LogLine("script-error").Str("text", std::string("no answer for the ") + what +
                                                        " dialog; taken as cancel"));
      return false;
    }
    // "answer cancel" returns false and leaves chosen unchanged.
    if (!answer.answer_ok) return false;
    chosen = answer.text;
    return true;
  }

  void ApplySet(const Step& s) {
    // A kSet step always has at least the dialog and the field, since a bad number makes the step
    // kBad.
    const int dialog = s.numbers[0], field = s.numbers[1];
    DialogModel* d = kit_.Dialog(dialog);
    FieldModel* f = d ? d->Find(field) : nullptr;
    if (!f) {
      kit_.Log(LogLine("script-error").Int("line", s.line)
                   .Str("text", "no field " + std::to_string(field) + " in dialog " +
                                    std::to_string(dialog)));
      return;
    }
    // Grid cells and text fields take text; a number without quotes becomes its digits, so "set 3
    // 5 42" gives "42".
    const std::string text = s.has_text ? s.text : std::to_string(s.value);
    if (s.numbers.size() == 4) {
      const int row = s.numbers[2], column = s.numbers[3];
      const auto& columns = f->res->grid.columns;
      // Row and column count from 1: a column must lie within the grid's columns and a row within
      // f->rows.
      if (f->kind() != FieldKind::kGrid || column < 1 ||
          column > static_cast<int>(columns.size()) || row < 1 || row > f->rows) {
        kit_.Log(LogLine("script-error").Int("line", s.line).Str("text", "no such grid cell"));
        return;
      }
      const GridColumn& col = columns[static_cast<size_t>(column - 1)];
      // A number given to a drop-down cell picks a choice counting from 1: value 2 stores
      // choices[1]; a quoted text is stored as written.
      if (col.cell == GridCell::kDropDown && !s.has_text) {
        if (s.value < 1 || s.value > static_cast<int>(col.choices.size())) {
          kit_.Log(LogLine("script-error").Int("line", s.line).Str("text", "no such choice"));
          return;
        }
        f->Cell(row, column) = col.choices[static_cast<size_t>(s.value - 1)];
      } else {
        f->Cell(row, column) = text;
      }
      return;
    }
    switch (f->kind()) {
      case FieldKind::kInteger:
        // Quoted text that is not a number gives 0 through atoi; text is rewritten so both forms
        // of the field agree.
        f->integer = s.has_text ? std::atoi(s.text.c_str()) : s.value;
        f->text = std::to_string(f->integer);
        break;
      case FieldKind::kComboBox:
      case FieldKind::kListBox:
        if (s.has_text) {
          f->selected = 0;
          // selected ends as the 1-based place of the last entry equal to the text, or 0 when none
          // matches.
          for (size_t i = 0; i < f->entries.size(); ++i)
            if (f->entries[i] == s.text) f->selected = static_cast<int>(i) + 1;
        } else {
          f->selected = s.value;
        }
        break;
      case FieldKind::kRadio: {
        std::vector<FieldModel*> group = d->RadioGroup(field);
        // The value is a 1-based place in the radio group: 2 checks the second button and clears
        // the rest; 0 or a place past the group clears all.
        for (size_t i = 0; i < group.size(); ++i)
          group[i]->checked = static_cast<int>(i) + 1 == s.value;
        break;
      }
      case FieldKind::kCheckBox:
        // Any nonzero value checks the box.
        f->checked = s.value != 0;
        break;
      default:
        f->text = text;
        break;
    }
  }

  std::vector<Step> steps_;
  // Index of the next unread step, moved by both NextEvent and TakeAnswer.
  size_t next_ = 0;
  // Answers given before any dialog asked, kept in script order.
  std::deque<Step> answers_;
  // Set by ScreenChanged, cleared by FlushScreen.
  bool screen_dirty_ = false;
  // The default printer; none (empty) after the step "printer none".
  std::string printer_ = "headless printer";
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(Kit::Impl& kit) {
  return std::make_unique<HeadlessBackend>(kit);
}

}  // namespace kit
