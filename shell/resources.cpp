/*
 * Builds the shell's dialog and picture table as plain data and hands out one shared copy of it.
 * Small helpers make fields and drawing shapes, leaving every other attribute at its default. One
 * function per dialog or picture fills in ids, texts, positions and sizes, and Build gathers them
 * all. ShellResources keeps the result in a function-local static, so the build runs on the first
 * call and every later call returns that same object. Fields the code never addresses keep literal
 * ids such as 1013.
 */
#include "shell/resources.h"

#include <string>
#include <utility>
#include <vector>

namespace shell {

namespace {

using kit::DialogResource;
using kit::FieldKind;
using kit::FieldResource;
using kit::GridCell;
using kit::GridColumn;
using kit::PictureResource;
using kit::PictureShape;

// 24-bit colour values; 0xFFFFFFFF, above that range, is what the helpers below pass where a field
// has no background or a shape no fill.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGrey = 0xC0C0C0;
constexpr std::uint32_t kDarkGrey = 0x808080;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kDarkBlue = 0x000080;
constexpr std::uint32_t kSky = 0xB8D8F0;
constexpr std::uint32_t kGreen = 0x2E8B3A;
constexpr std::uint32_t kLeaf = 0x5DBB4A;
constexpr std::uint32_t kSoil = 0x8B5A2B;
constexpr std::uint32_t kSubsoil = 0xB07D48;
constexpr std::uint32_t kSand = 0xD8B47A;
constexpr std::uint32_t kWater = 0x1E6FD0;
constexpr std::uint32_t kRed = 0xC83232;
constexpr std::uint32_t kYellow = 0xF0C020;

// A field at (x, y) of size w by h; everything not passed keeps FieldResource's default.
FieldResource Field(int id, FieldKind kind, std::string text, int x, int y, int w, int h) {
  FieldResource f;
  f.id = id;
  f.kind = kind;
  f.text = std::move(text);
  f.x = x;
  f.y = y;
  f.width = w;
  f.height = h;
  return f;
}

// A field with empty text that shows picture resource `picture`; it serves both plain pictures and
// picture buttons.
FieldResource Picture(int id, FieldKind kind, int picture, int x, int y, int w, int h) {
  FieldResource f = Field(id, kind, "", x, y, w, h);
  f.picture = picture;
  return f;
}

// Takes the field by value and returns the changed copy, so it wraps a Field(...) call; without a
// background argument the background stays 0xFFFFFFFF.
FieldResource Coloured(FieldResource f, std::uint32_t colour, std::uint32_t background = 0xFFFFFFFF) {
  f.colour = colour;
  f.background = background;
  return f;
}

// Every shape is built through Rect: Ellipse, Line and Text reuse its two corners and colour and
// then change the kind, with Line and Text getting fill 0xFFFFFFFF.
PictureShape Rect(int x1, int y1, int x2, int y2, std::uint32_t outline, std::uint32_t fill) {
  PictureShape s;
  s.kind = PictureShape::Kind::kRect;
  s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
  s.colour = outline;
  s.fill = fill;
  return s;
}

PictureShape Ellipse(int x1, int y1, int x2, int y2, std::uint32_t outline, std::uint32_t fill) {
  PictureShape s = Rect(x1, y1, x2, y2, outline, fill);
  s.kind = PictureShape::Kind::kEllipse;
  return s;
}

PictureShape Line(int x1, int y1, int x2, int y2, std::uint32_t colour) {
  PictureShape s = Rect(x1, y1, x2, y2, colour, 0xFFFFFFFF);
  s.kind = PictureShape::Kind::kLine;
  return s;
}

PictureShape Text(int x1, int y1, int x2, int y2, std::uint32_t colour, std::string text) {
  PictureShape s = Rect(x1, y1, x2, y2, colour, 0xFFFFFFFF);
  s.kind = PictureShape::Kind::kText;
  s.text = std::move(text);
  return s;
}

// --- dialogs ---------------------------------------------------------------

DialogResource MainDialog() {
  DialogResource d;
  d.id = kMainDialog;
  d.caption = "NOXT";  // replaced by the version text at start-up
  d.width = 380;
  d.height = 272;
  auto& f = d.fields;
  // The top row keeps the frames' margins (6 to 374); each "or" has room to
  // stand at full size, level with the buttons' texts.
  f.push_back(Field(kMainImportBlenk, FieldKind::kPushButton, "Import BLENK Project file", 6, 8, 106, 18));
  // Worked layout: the first button 6+106 ends at 112, "or" spans 115 to 125, the middle button
  // 126+128 ends at 254, "or" spans 257 to 267, and the last button 268+106 ends at 374, the right
  // edge of the group boxes below (6+368).
  f.push_back(Field(1013, FieldKind::kStatic, "or", 115, 13, 10, 10));
  f.push_back(Field(kMainSelectDir, FieldKind::kPushButton, "Select/Create Project Directory", 126, 8, 128, 18));
  f.push_back(Field(1017, FieldKind::kStatic, "or", 257, 13, 10, 10));
  f.push_back(Field(kMainImportVask, FieldKind::kPushButton, "Import VASK Project File", 268, 8, 106, 18));
  f.push_back(Field(1001, FieldKind::kGroupBox, "", 6, 30, 368, 30));
  f.push_back(Coloured(Field(1007, FieldKind::kStatic, "Current Project Directory:", 12, 41, 128, 10), kBlack));
  FieldResource dir = Field(kMainProjectDir, FieldKind::kEdit, "", 142, 39, 226, 14);
  dir.read_only = true;
  f.push_back(dir);
  // The picture sits 4 units inside this box on every side: 10 to 370 across and 70 to 218 down,
  // against 6 to 374 and 62 to 222.
  f.push_back(Field(1009, FieldKind::kGroupBox, "", 6, 62, 368, 160));
  f.push_back(Picture(1010, FieldKind::kPicture, kBitmapMain, 10, 70, 360, 148));
  f.push_back(Field(1003, FieldKind::kGroupBox, "", 6, 224, 368, 42));
  // The four tool buttons step 34 across (30 wide plus 4 apart) from x 14, and the banner takes
  // the rest of the box from 154 to 368.
  f.push_back(Picture(kMainInputGenerator, FieldKind::kPictureButton, kIconInputGenerator, 14, 232, 30, 28));
  f.push_back(Picture(kMainSimulation, FieldKind::kPictureButton, kIconSimulation, 48, 232, 30, 28));
  f.push_back(Picture(kMainGrapher, FieldKind::kPictureButton, kIconGrapher, 82, 232, 30, 28));
  f.push_back(Picture(kMainZalp, FieldKind::kPictureButton, kIconZalp, 116, 232, 30, 28));
  f.push_back(Picture(1011, FieldKind::kPicture, kBitmapBanner, 154, 236, 214, 20));
  return d;
}

DialogResource OptionsDialog() {
  DialogResource d;
  d.id = kOptionsDialog;
  d.width = 190;
  d.height = 264;
  d.title_bar = false;
  auto& f = d.fields;
  f.push_back(Picture(1010, FieldKind::kPicture, kBitmapOptions, 6, 6, 40, 40));
  f.push_back(Coloured(Field(1001, FieldKind::kStatic,
                             "The directory selected already contains a previously created Project.",
                             50, 8, 134, 34),
                       kDarkBlue, kGrey));
  f.push_back(Coloured(Field(1003, FieldKind::kStatic, "Please select one of ther following options.", 6, 50,
                             178, 10),
                       kBlue));
  const std::pair<int, const char*> buttons[] = {
      {kOptCopy, "Copy and restore existing project parameters into a new Project Directory"},
      {kOptRestore, "Restore existing project parameters and delete all other files in current Project Directory"},
      {kOptChooseAgain, "    Go back and select/create a different     Project Directory"},
      {kOptBrowse, "Browse the existing Project Parameter file."},
      {kOptGrapher, " Select Directory and Start VASK Grapher"},
      {kOptSimulation, "Select Directory and Start VASK Simulation"},
  };
  // The copy and restore buttons' texts take three lines: they get the
  // height for them, so every button reads in the dialog's own size.
  int y = 64;
  for (const auto& [id, text] : buttons) {
    // Worked positions: y starts at 64; copy and restore take 30+3 each (64, 97), the other four
    // 24+3 each (130, 157, 184, 211); the last ends at 235, five above Cancel at 240.
    const int height = id == kOptCopy || id == kOptRestore ? 30 : 24;
    f.push_back(Field(id, FieldKind::kPushButton, text, 8, y, 174, height));
    y += height + 3;
  }
  // x 65 centres the 60-wide button in the 190-wide dialog: (190-60)/2.
  f.push_back(Field(kCancelButton, FieldKind::kPushButton, "Cancel", 65, 240, 60, 16));
  return d;
}

std::vector<GridColumn> ScenarioColumns() {
  // Members not set here, such as choices, keep GridColumn's defaults, so only Status gets
  // entries.
  auto column = [](std::string header, int width, GridCell cell, int max_length) {
    GridColumn c;
    c.header = std::move(header);
    c.width = width;
    c.cell = cell;
    c.max_length = max_length;
    return c;
  };
  std::vector<GridColumn> columns;
  columns.push_back(column("Chem. Name", 70, GridCell::kReadOnlyText, 20));
  GridColumn status = column("Status", 40, GridCell::kDropDown, 0);
  // The first choice repeats the header; the row dialog selects entry 1 of a drop-down, so a row's
  // status box starts on it.
  status.choices = {"Status", "Keep", "Delete"};
  columns.push_back(status);
  columns.push_back(column("Location", 120, GridCell::kReadOnlyText, 80));
  columns.push_back(column("Type", 50, GridCell::kReadOnlyText, 20));
  columns.push_back(column("Date Created", 60, GridCell::kReadOnlyText, 0));
  // The widths sum to 70+40+120+50+60+300 = 640, the width ScenarioRowDialog fills.
  columns.push_back(column("Annotation", 300, GridCell::kText, 150));
  return columns;
}

DialogResource ScenarioDialog() {
  DialogResource d;
  d.id = kScenarioDialog;
  d.caption = "Scenario Manager";
  d.width = 502;
  d.height = 273;
  auto& f = d.fields;
  FieldResource grid = Field(kScenarioGrid, FieldKind::kGrid, "", 6, 6, 490, 198);
  // The 200 rows match the row field's range of 1 to 200 below; labels are pushed only for rows 1
  // to 12.
  grid.grid.rows = 200;
  for (int row = 1; row <= 12; ++row) grid.grid.row_labels.push_back(std::to_string(row));
  grid.grid.columns = ScenarioColumns();
  // Dialog 104 is built from the same ScenarioColumns, so a column changed there changes both the
  // grid and its row template.
  grid.grid.row_template = kScenarioRowDialog;
  f.push_back(grid);
  f.push_back(Field(1007, FieldKind::kStatic, "Currently Selected Scenario:", 6, 212, 130, 10));
  // Read-only and starting at 1: the field is shown, not typed into.
  FieldResource row = Field(kScenarioRowField, FieldKind::kInteger, "1", 138, 210, 30, 14);
  row.min = 1;
  row.max = 200;
  row.read_only = true;
  f.push_back(row);
  f.push_back(Field(kScenarioRecall, FieldKind::kPushButton,
                    "Recall Currently Selected Scenario and Perform Selected Maintenace", 6, 230, 242, 18));
  f.push_back(Field(kScenarioMaintain, FieldKind::kPushButton,
                    "Perform Selected Maintence, Don't Recall Currently Selected Scenario", 254, 230, 242, 18));
  // (502-60)/2 = 221 centres Cancel; the two buttons above span 6 to 248 and 254 to 496, 6 apart.
  f.push_back(Field(kCancelButton, FieldKind::kPushButton, "Cancel", 221, 252, 60, 16));
  return d;
}

// The row of the manager's grid as one dialog: one field per column.
DialogResource ScenarioRowDialog() {
  DialogResource d;
  d.id = kScenarioRowDialog;
  d.width = 640;
  d.height = 14;
  int x = 0;
  int id = 1001;
  // Field ids run from 1001 in column order (Chem. Name 1001 to Annotation 1006), and each field
  // starts where the previous one ended: x is 0, 70, 110, 230, 280 and 340, and the last ends at
  // 640, the dialog's width.
  for (const GridColumn& c : ScenarioColumns()) {
    FieldResource cell = Field(id++, c.cell == GridCell::kDropDown ? FieldKind::kComboBox : FieldKind::kEdit,
                               c.header, x, 0, c.width, 12);
    cell.entries = c.choices;
    // A drop-down starts on entry 1, its first choice; fields without choices get 0.
    cell.selected = c.choices.empty() ? 0 : 1;
    // Only the read-only text columns are locked; the Status box and the Annotation field (kText)
    // stay editable.
    cell.read_only = c.cell == GridCell::kReadOnlyText;
    d.fields.push_back(cell);
    x += c.width;
  }
  return d;
}

DialogResource ImportCaptionDialog() {
  DialogResource d;
  // Only a caption and a size: no fields.
  d.id = kImportCaptionDialog;
  d.caption = "Import BLENK Project File";
  d.width = 200;
  d.height = 100;
  return d;
}

DialogResource ImportDialog() {
  DialogResource d;
  d.id = kImportDialog;
  d.caption = "";
  d.title_bar = false;  // no close box: the dialog is left through OK only
  d.width = 300;
  d.height = 232;
  auto& f = d.fields;
  f.push_back(Field(1010, FieldKind::kFrame, "", 6, 6, 288, 196));
  f.push_back(Field(1017, FieldKind::kStatic, "Select BLENK Project", 14, 12, 140, 10));
  f.push_back(Field(kProjectList, FieldKind::kComboBox, "", 14, 24, 272, 80));
  f.push_back(Field(1013, FieldKind::kStatic, "Available crops for selected project", 14, 42, 160, 10));
  f.push_back(Field(kCropList, FieldKind::kComboBox, "", 14, 54, 272, 80));
  f.push_back(Field(1025, FieldKind::kStatic, "Location of BLENK Project", 14, 72, 160, 10));
  FieldResource location = Field(kProjectLocation, FieldKind::kEdit, "", 14, 84, 272, 14);
  location.read_only = true;
  f.push_back(location);
  f.push_back(Field(1028, FieldKind::kStatic, "Creation Date/Time of BLENK Project", 14, 102, 160, 10));
  FieldResource created = Field(kProjectCreated, FieldKind::kEdit, "", 14, 114, 120, 14);
  created.read_only = true;
  f.push_back(created);
  f.push_back(Field(1007, FieldKind::kStatic, "Current Project", 200, 102, 80, 10));
  // Unlike location and date, this field is not read-only; ProjectListChanged writes the picked
  // index into it.
  FieldResource index = Field(kProjectIndexField, FieldKind::kInteger, "1", 200, 114, 40, 14);
  f.push_back(index);
  // first_in_group opens the radio group that kStep4Radio joins, and checked makes STEP 3 the
  // choice when the dialog opens.
  FieldResource step3 = Field(kStep3Radio, FieldKind::kRadio, "Perform STEP 3 calculation (default)", 14, 136, 200, 12);
  step3.first_in_group = true;
  step3.checked = true;
  f.push_back(step3);
  f.push_back(Field(kStep4Radio, FieldKind::kRadio, "Perform STEP 4 calculation", 14, 152, 200, 12));
  f.push_back(Field(1031, FieldKind::kStatic, "(Allows STEP 3 defaults to be overidden)", 28, 166, 200, 10));
  f.push_back(Field(kOkButton, FieldKind::kDefaultButton, "OK", 120, 208, 60, 16));
  return d;
}

DialogResource DriveDialog() {
  DialogResource d;
  d.id = kDriveDialog;
  d.width = 160;
  d.height = 80;
  auto& f = d.fields;
  f.push_back(Field(1001, FieldKind::kStatic, "Installation drive:", 10, 10, 140, 10));
  FieldResource drives = Field(1026, FieldKind::kComboBox, "", 10, 24, 60, 100);
  // 23 entries, D: to Z:; selected 1 picks the first, D:, counting as the grid's drop-downs do.
  for (char c = 'D'; c <= 'Z'; ++c) drives.entries.push_back(std::string(1, c) + ":");
  drives.selected = 1;
  f.push_back(drives);
  f.push_back(Field(kOkButton, FieldKind::kDefaultButton, "OK", 50, 56, 60, 16));
  return d;
}

DialogResource CropDialog() {
  DialogResource d;
  d.id = kCropDialog;
  d.width = 180;
  d.height = 150;
  auto& f = d.fields;
  f.push_back(Field(1001, FieldKind::kStatic, "Please Select Crop", 10, 8, 160, 10));
  f.push_back(Field(1026, FieldKind::kListBox, "", 10, 22, 160, 96));
  f.push_back(Field(kOkButton, FieldKind::kDefaultButton, "OK", 60, 126, 60, 16));
  return d;
}

// --- pictures --------------------------------------------------------------

PictureResource NewPicture(int id, int width, int height, std::uint32_t background) {
  // The shapes below draw in the picture's own units, from (0, 0) to (width-1, height-1).
  PictureResource p;
  p.id = id;
  p.width = width;
  p.height = height;
  p.background = background;
  return p;
}

// A sheet of paper with rows of values and a pencil: the input generator.
PictureResource InputGeneratorIcon() {
  PictureResource p = NewPicture(kIconInputGenerator, 32, 32, kGrey);
  auto& s = p.shapes;
  s.push_back(Rect(5, 3, 23, 28, kBlack, kWhite));
  // Four rows of values at y 8, 12, 16 and 20; y 24 would pass the limit of 23.
  for (int y = 8; y <= 23; y += 4) s.push_back(Line(8, y, 20, y, kWater));
  // Three parallel diagonals one unit apart make the pencil, with a small black square at its
  // lower end as the tip.
  s.push_back(Line(14, 30, 29, 12, kBlack));
  s.push_back(Line(16, 30, 30, 14, kYellow));
  s.push_back(Line(15, 30, 29, 13, kYellow));
  s.push_back(Rect(13, 28, 15, 30, kBlack, kBlack));
  return p;
}

// A soil column under rain: the simulation.
PictureResource SimulationIcon() {
  PictureResource p = NewPicture(kIconSimulation, 32, 32, kSky);
  auto& s = p.shapes;
  s.push_back(Rect(4, 12, 28, 16, kGreen, kLeaf));
  s.push_back(Rect(4, 16, 28, 21, kSoil, kSoil));
  s.push_back(Rect(4, 21, 28, 25, kSubsoil, kSubsoil));
  s.push_back(Rect(4, 25, 28, 29, kSand, kSand));
  // An outline-only box, listed after the layers, frames the whole column from y 12 to 29.
  s.push_back(Rect(4, 12, 28, 29, kBlack, 0xFFFFFFFF));
  // Three drops, each 3 by 5, at x 8, 15 and 22.
  for (int x : {8, 15, 22}) s.push_back(Ellipse(x, 3, x + 3, 8, kWater, kWater));
  return p;
}

// Axes with three bars: the grapher.
PictureResource GrapherIcon() {
  PictureResource p = NewPicture(kIconGrapher, 32, 32, kWhite);
  auto& s = p.shapes;
  // The bars rise from y 27 to heights of 11, 19 and 8 and stand on the axes at x 5 and y 28.
  s.push_back(Rect(9, 16, 13, 27, kBlack, kWater));
  s.push_back(Rect(15, 8, 19, 27, kBlack, kRed));
  s.push_back(Rect(21, 19, 25, 27, kBlack, kGreen));
  s.push_back(Line(5, 3, 5, 28, kBlack));
  s.push_back(Line(5, 28, 29, 28, kBlack));
  return p;
}

// A greyed "Z" on a grey tile: ZALP, whose button is always disabled.
PictureResource ZalpIcon() {
  PictureResource p = NewPicture(kIconZalp, 32, 32, kGrey);
  auto& s = p.shapes;
  // 0xD8D8D8, lighter than kGrey, fills the tile; three kDarkGrey lines draw the Z's top, diagonal
  // and bottom.
  s.push_back(Rect(4, 4, 27, 27, kDarkGrey, 0xD8D8D8));
  s.push_back(Line(9, 9, 22, 9, kDarkGrey));
  s.push_back(Line(22, 9, 9, 22, kDarkGrey));
  s.push_back(Line(9, 22, 22, 22, kDarkGrey));
  return p;
}

// The main window's picture: a treated field above a soil column with
// water draining through it.
PictureResource MainBitmap() {
  PictureResource p = NewPicture(kBitmapMain, 348, 172, kSky);
  auto& s = p.shapes;
  s.push_back(Ellipse(290, 12, 322, 44, kYellow, kYellow));
  s.push_back(Rect(0, 70, 347, 80, kGreen, kLeaf));
  // Grass blades stand every 22 units from x 12 to 320, fifteen in all, each a pair of lines
  // leaning left and right from the ground at y 70.
  for (int x = 12; x < 340; x += 22) {
    s.push_back(Line(x, 70, x - 4, 56, kGreen));
    s.push_back(Line(x, 70, x + 4, 58, kGreen));
  }
  // Three layers fill y 80 to 171, the last row of the 172-high picture.
  s.push_back(Rect(0, 80, 347, 110, kSoil, kSoil));
  s.push_back(Rect(0, 110, 347, 140, kSubsoil, kSubsoil));
  s.push_back(Rect(0, 140, 347, 171, kSand, kSand));
  // x runs 40, 100, 160, 220 and 280, giving five columns of three drops at staggered depths, one
  // drop in each layer.
  for (int x = 40; x < 340; x += 60) {
    s.push_back(Ellipse(x, 88, x + 6, 96, kWater, kWater));
    s.push_back(Ellipse(x + 20, 118, x + 26, 126, kWater, kWater));
    s.push_back(Ellipse(x + 8, 150, x + 14, 158, kWater, kWater));
  }
  s.push_back(Text(10, 10, 250, 40, kDarkBlue, "NOXT project shell"));
  return p;
}

PictureResource BannerBitmap() {
  PictureResource p = NewPicture(kBitmapBanner, 218, 24, kDarkBlue);
  p.shapes.push_back(Text(6, 3, 212, 21, kWhite, "Soil and runoff simulations"));
  return p;
}

// An open folder holding a document: a folder that already holds a project.
PictureResource OptionsBitmap() {
  PictureResource p = NewPicture(kBitmapOptions, 48, 48, kGrey);
  auto& s = p.shapes;
  // Listed in order: the tab, the back of the folder, the sheet standing in it with four lines
  // from y 10 to 25, and last the front flap from y 24, filled 0xE8B830, across the lower part of
  // the sheet.
  s.push_back(Rect(4, 10, 20, 16, kBlack, kYellow));
  s.push_back(Rect(4, 14, 43, 42, kBlack, kYellow));
  s.push_back(Rect(14, 4, 36, 34, kBlack, kWhite));
  for (int y = 10; y <= 28; y += 5) s.push_back(Line(18, y, 32, y, kWater));
  s.push_back(Rect(4, 24, 43, 42, kBlack, 0xE8B830));
  return p;
}

kit::Resources Build() {
  kit::Resources r;
  // Eight dialogs and seven pictures, one for each identifier in shell/resources.h.
  r.dialogs = {MainDialog(),  OptionsDialog(), ScenarioDialog(), ScenarioRowDialog(), ImportCaptionDialog(),
               ImportDialog(), DriveDialog(),  CropDialog()};
  r.pictures = {InputGeneratorIcon(), SimulationIcon(), GrapherIcon(), ZalpIcon(),
                MainBitmap(),         BannerBitmap(),   OptionsBitmap()};
  return r;
}

}  // namespace

const kit::Resources& ShellResources() {
  // A function-local static: it is built once on the first call, initialised thread-safely under
  // C++11 and later, and the same object is returned for the rest of the program.
  static const kit::Resources resources = Build();
  return resources;
}

}  // namespace shell
