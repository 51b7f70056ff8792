#include "PELLIX/pellix.h"

#include <string>
#include <vector>

#include "PELLIX/device.h"
#include "PELLIX/readin.h"
#include "PELLIX/resources.h"
#include "PELLIX/views.h"
#include "common/blank_padded.h"
#include "common/install_layouts.h"
#include "common/master_wqx_layout.h"
#include "common/record_format.h"
#include "common/record_file.h"
#include "common/record_items.h"
#include "kit/draw/graphics.h"
#include "kit/kit.h"

namespace pellix {

namespace {

using common::InList;
using common::RecordFormat;

constexpr int kNoxtUnit = 20;
constexpr int kCurdirUnit = 21;
constexpr int kMasterUnit = 98;
constexpr int kTableViewUnit = 88;

/// Root-window option value of the grapher.
constexpr int kRootWindowOptions = 39;

/// Captions of the grapher's message boxes: a missing precondition, and a
/// file, printer or program that failed.
constexpr std::string_view kWarning = "Warning";
constexpr std::string_view kError = "Error";

bool IsUnset(std::string_view projdir) { return common::CompareBlankPadded(projdir, "Unset") == 0; }

void Message(GrapherState& st, std::string_view title, const std::string& text) {
  st.kit.WMessageBox(kit::kOkOnly, kit::kExclamationIcon, kit::kFirstButton, text, title);
}

std::string ProjectDir(const GrapherState& st) { return std::string(common::Trimmed(st.projdir)); }

void ReadNoxtIni(GrapherState& st) {
  const RecordFormat& drive = common::LayoutsOf<common::NoxtIniLayouts>().drive;
  st.units.Open(kNoxtUnit, "C:\\LUM\\NOXT.INI", common::OpenMode::kMustExist);
  st.units.Read(kNoxtUnit, drive, InList() >> st.cdrv);
  // Every other path starts with the drive: a record that holds no drive
  // is NOXT.INI's fault, and the message names NOXT.INI.
  if (!common::IsDriveText(st.cdrv)) st.units.RejectValue(kNoxtUnit);
  st.units.Read(kNoxtUnit, drive, InList() >> st.cdrv2);
  st.units.Close(kNoxtUnit);
  // A commit a killed shell left half done is completed or undone before
  // any file it may touch is read; a journal that cannot be trusted is kept
  // and the user is told.
  const common::Status recovered =
      st.units.RecoverCommit(st.cdrv + "\\BLENK\\VASK\\" + std::string(common::kCommitJournalName));
  if (!recovered.ok()) st.kit.WMessageBox(kit::kOkOnly, kit::kExclamationIcon, kit::kFirstButton, recovered.message(), "Error");
}

void ReadCurdirIni(GrapherState& st) {
  const common::CurdirLayouts& layout = common::LayoutsOf<common::CurdirLayouts>();
  const std::string path = st.cdrv + "\\BLENK\\VASK\\CURDIR.INI";
  st.units.Open(kCurdirUnit, path, common::OpenMode::kMustExist);
  st.units.Read(kCurdirUnit, layout.directory, InList() >> st.projdir);
  if (!IsUnset(st.projdir)) st.units.Read(kCurdirUnit, layout.version_read, InList() >> st.version);
  st.units.Close(kCurdirUnit);
}

/// Reads the scenario flags R1..R4 from columns 18 to 21 of record 6. A
/// project directory without MASTER.WQX holds no project: the user is told
/// and the program ends, with no file made there.
void ReadScenarioFlags(GrapherState& st) {
  const std::string path = ProjectPath(st.projdir, "MASTER.WQX");
  st.kit.idebug(path);
  int size = -1;
  st.kit.iosfileinfo(path, size);
  if (size < 0) {
    Message(st, kWarning,
            "The project directory " + ProjectDir(st) +
                " holds no project parameter file MASTER.WQX. K5M will close.");
    st.kit.Exit(common::kFatalExitStatus);
  }
  st.units.Open(kMasterUnit, path, common::OpenMode::kMustExist);
  st.units.Read(kMasterUnit, common::LayoutsOf<common::MasterWqxLayouts>().scenario_flags,
                 InList().Section(st.scenflags.data(), 4));
  st.units.Close(kMasterUnit);
}

void TrimScenarioMenu(GrapherState& st) {
  for (int i = 1; i <= 4; ++i) {
    if (st.scenflags[i - 1] == 0) st.kit.WMenuItemDelete(kScenarioR1Command + i - 1);
  }
}

void ListScenarioFiles(GrapherState& st) {
  std::vector<std::string> names(st.scnlist.size());  // empty: each name comes back whole
  int n = static_cast<int>(names.size());
  st.kit.iosdirlist(st.projdir, "*.scn", names, n);
  st.nscn = n;
  for (int i = 0; i < n; ++i) st.scnlist[static_cast<size_t>(i)] = names[static_cast<size_t>(i)];
}

/// Radio buttons of the compounds the first scenario does not have are disabled.
void SetRadioStates(GrapherState& st) {
  kit::Kit& k = st.kit;
  k.WDialogSelect(kSelectChemicalDialog);
  switch (st.intc.nchem) {
    case 1:
      k.WDialogFieldState(kMetabolite1Radio, kit::kFieldDisabled);
      k.WDialogFieldState(kMetabolite2Radio, kit::kFieldDisabled);
      break;
    case 2:
      k.WDialogFieldState(kMetabolite1Radio, kit::kFieldEnabled);
      k.WDialogFieldState(kMetabolite2Radio, kit::kFieldDisabled);
      break;
    case 3:
      k.WDialogFieldState(kMetabolite1Radio, kit::kFieldEnabled);
      k.WDialogFieldState(kMetabolite2Radio, kit::kFieldEnabled);
      break;
    default:
      break;
  }
}

/// Draws the current view on `device` (the screen, the printer or a
/// metafile); idevice is the screen again afterwards.
void DrawOnDevice(GrapherState& st, int device) {
  st.intc.idevice = device;
  prnexp(st);
  st.intc.idevice = kScreenDevice;
}

/// The tables of the loaded period length; nothing before a valid load.
void DrawTable(GrapherState& st, void (*view)(GrapherState&, int)) {
  const int period = PeriodForYears(st.intc.nyears);
  if (period != 0) view(st, period);
}

[[noreturn]] void End(GrapherState& st) {
  st.kit.windowclose();
  st.kit.Exit(0);
}

void HandleMenu(GrapherState& st, int id) {
  switch (id) {
    case kExportCommand: RunJob(st, kMetafileDevice); break;
    case kSelectedYearTableCommand:
    case kMassBalanceTableCommand: DrawTable(st, ms20_1); break;
    case kChemicalCommand:
      st.kit.WDialogSelect(kSelectChemicalDialog);
      st.kit.WDialogShow(-1, -1, kCancelButton, kit::kSemiModeless);
      break;
    case kSeasonalGraphCommand: season(st); break;
    case kHydrologyTableCommand: DrawTable(st, hy20_1); break;
    case kMassBalanceGraphCommand: pgms1(st); break;
    case kHydrologyGraphCommand: pghyd2(st); break;
    case kPrintCommand: RunJob(st, kPrinterDevice); break;
    case kDosTablesCommand: DosTables(st); break;
    case kScenarioR1Command: ChooseScenario(st, "R1"); break;
    case kScenarioR2Command: ChooseScenario(st, "R2"); break;
    case kScenarioR3Command: ChooseScenario(st, "R3"); break;
    case kScenarioR4Command: ChooseScenario(st, "R4"); break;
    default: break;
  }
}

void HandlePushButton(GrapherState& st, int button) {
  if (button == kOkButton) {
    putget(st, kGetChoice);
    if (st.intc.iradio >= 1 && st.intc.iradio <= 3) {
      st.intc.ichem = st.intc.iradio;
      prnexp(st);
    }
    st.kit.WDialogHide();
  } else if (button == kCancelButton) {
    putget(st, kLeaveChoice);
    st.kit.WDialogHide();
  }
}

}  // namespace

std::string ProjectPath(std::string_view projdir, std::string_view name) {
  std::string path(common::Trimmed(projdir));
  path += '\\';
  path += common::Trimmed(name);
  return path;
}

void RunJob(GrapherState& st, int device) {
  kit::Graphics& gr = Gr(st);
  gr.ClearError();
  DrawOnDevice(st, device);
  const std::string reason = gr.error_text();
  if (gr.error() == kit::GraphicsError::kNoPrinter) {
    Message(st, kWarning, "The page could not be printed: " + reason + ".");
  } else if (gr.error() == kit::GraphicsError::kHardcopy) {
    Message(st, kError,
            device == kPrinterDevice ? "The page could not be printed: " + reason + "."
                        : "The metafile " + std::string(common::Trimmed(st.metafile)) +
                              " could not be written: " + reason + ".");
  }
}

bool LoadScenario(GrapherState& st) {
  const common::Status status = readin(st);
  if (!status.ok()) {
    Message(st, kError, status.message());
  }
  return status.ok();
}

bool StartUp(GrapherState& st) {
  kit::Kit& k = st.kit;
  // Floating-point exceptions stay masked (the default here): overflow and
  // division by zero give infinities or NaN and never stop the program.
  k.winitialise(" ");
  kit::WindowSpec root;
  root.flags = kRootWindowOptions;
  root.menu_id = kMainMenu;
  root.title = common::BlankPadded("KIRVA VASK Output Generator", 80);
  k.WindowOpen(root);
  k.WDialogLoad(kSelectChemicalDialog);

  ReadNoxtIni(st);
  ReadCurdirIni(st);
  if (IsUnset(st.projdir)) return false;
  ReadScenarioFlags(st);
  TrimScenarioMenu(st);

  st.intc.ichem = 1;
  st.intc.iradio = 1;
  st.intc.idevice = kScreenDevice;
  st.intc.iview = kStartView;

  ListScenarioFiles(st);
  if (st.nscn < 1) {
    Message(st, kWarning,
            "The project directory " + ProjectDir(st) +
                " holds no simulation results yet: it has no scenario file (*.scn). K5M will close.");
    k.windowclose();
    return false;
  }
  for (int i = 1; i <= st.nscn; ++i) {
    st.scnpath = ProjectPath(st.projdir, st.scnlist[static_cast<size_t>(i - 1)]);
    if (i == 1) {
      LoadScenario(st);
      prnexp(st);
    }
  }
  SetRadioStates(st);
  return true;
}

bool HandleEvent(GrapherState& st, int type, const std::array<int, 16>& info) {
  switch (type) {
    case kit::kMenuSelect:
      if (info[kit::kCommandWord] == kExitCommand) return false;
      HandleMenu(st, info[kit::kCommandWord]);
      break;
    case kit::kPushButton: HandlePushButton(st, info[kit::kCommandWord]); break;
    case kit::kExpose:
    case kit::kResize: DrawOnDevice(st, kScreenDevice); break;
    case kit::kCloseRequest:
      if (info[kit::kDialogWord] != 0) {
        st.kit.WindowCloseChild(info[kit::kDialogWord]);
        break;
      }
      return false;
    default: break;
  }
  return true;
}

void EventLoop(GrapherState& st) {
  for (;;) {
    const kit::Event ev = st.kit.wmessage();
    if (!HandleEvent(st, ev.type, ev.info)) End(st);
  }
}

void PELLIX(GrapherState& st) {
  if (!StartUp(st)) st.kit.Exit(0);
  EventLoop(st);
}

void prnexp(GrapherState& st) {
  const int period = PeriodForYears(st.intc.nyears);
  if (period != 0) st.iperiod = period;
  if (const ViewEntry* view = FindView(st.intc.iview)) view->Draw(st, st.iperiod);
}

void putget(GrapherState& st, int k) {
  if (k == kGetChoice) st.kit.WDialogGetRadioButton(kParentRadio, st.intc.iradio);
}

void ChooseScenario(GrapherState& st, std::string_view code) {
  bool found = false;
  for (int i = 0; i < st.nscn; ++i) {
    const std::string& name = st.scnlist[static_cast<size_t>(i)];
    if (name.compare(0, 2, code) == 0) {
      st.scnpath = ProjectPath(st.projdir, name);
      found = true;
    }
  }
  // Loading another scenario's file instead would show its results under
  // the name chosen.
  if (!found) {
    Message(st, kWarning,
            "Scenario " + std::string(code) + " has no results in the project directory " +
                ProjectDir(st) + ": no scenario file there begins with " + std::string(code) +
                ". The scenario shown stays loaded.");
    return;
  }
  if (LoadScenario(st)) prnexp(st);
}

void DosTables(GrapherState& st) {
  kit::Kit& k = st.kit;
  std::vector<std::string> names(st.tablist.size());  // empty: each name comes back whole
  int n = static_cast<int>(names.size());
  k.iosdirlist(st.projdir, "*.TAB", names, n);
  st.ntab = n;
  for (int i = 0; i < n; ++i) st.tablist[static_cast<size_t>(i)] = names[static_cast<size_t>(i)];

  std::string chosen = common::BlankPadded(ProjectPath(st.projdir, st.tablist[0]), kPathRoom);
  if (n == 0) return;
  k.WSelectFile("Summary Tables |*.TAB|", 0, chosen, "DOS Tables");
  if (k.winfodialog(kit::kExitButtonCommon) != kit::kCommonOk) return;
  const std::string path(common::Trimmed(chosen));

  // The file stays open (shared) while the viewer shows it. A name typed in
  // the dialog that does not exist is not made: the viewer would show an
  // empty file the user never had.
  if (st.units.Open(kTableViewUnit, path, common::OpenMode::kMustExist, common::Branch::kError) !=
      common::IoStatus::kOk) {
    const std::string& reason = st.units.last_reason();
    Message(st, kError,
            st.units.last_condition() == common::Condition::kFileNotFound
                ? "The summary table file " + path + " was not found."
                : "The summary table file " + path + " cannot be opened" +
                      (reason.empty() ? std::string() : ": " + reason) + ".");
    return;
  }
  st.tabfile = path;

  // The chosen path is the viewer's one argument, passed whole: it may hold
  // blanks and may be longer than any command-line field. The command line
  // has no way to carry a double quote inside a quoted argument; a name that
  // holds one would reach the viewer as other arguments, so it is refused.
  if (path.find('"') != std::string::npos) {
    Message(st, kError,
            "The viewer cannot be started on " + path +
                ": a file name with a double quote cannot be passed to it.");
    return;
  }
  const std::string viewer = st.cdrv + "\\TORVEN\\K5M\\WRITE.EXE";
  k.ClearError();
  k.IOsCommand(viewer + " \"" + path + "\"");
  if (k.LastError().code != 0) {
    Message(st, kError,
            "The text viewer " + viewer + " cannot be started: " + k.LastError().text + ".");
  }
}

}  // namespace pellix
