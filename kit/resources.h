// A program's resources as plain data: dialogs (fields with identifiers,
// kinds, texts, places and sizes in dialog units), menus and pictures. Each
// program writes its own table (shell/resources.cpp, PELLIX/resources.cpp)
// and hands it to the kit when it creates it.
//
// Dialog units: x units are a quarter of the dialog font's average character
// width, y units an eighth of its height (about 1.5 and 1.6 pixels for the
// "System" 8 font that the backends use).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

/// Kinds of dialog fields.
enum class FieldKind {
  kPushButton,     // text button; reports a push-button event with its id
  kDefaultButton,  // the same, pressed by Enter
  kPictureButton,  // push button showing picture `picture`
  kStatic,         // label text
  kPicture,        // static picture `picture`
  kGroupBox,       // frame with a caption
  kFrame,          // frame without caption
  kEdit,           // one-line text field
  kInteger,        // integer field (range `min` to `max` when max > min)
  kRadio,          // radio button; `first_in_group` opens a new group
  kCheckBox,
  kComboBox,       // drop-down list of `entries`
  kListBox,        // list of `entries`
  kGrid,           // grid of `grid`
};

/// Kinds of grid cells.
enum class GridCell {
  kText,          // editable text
  kReadOnlyText,  // text the user cannot change
  kDropDown,      // one of `choices`, reported as its position from 1
};

struct GridColumn {
  std::string header;
  int width = 40;                    // dialog units
  GridCell cell = GridCell::kText;
  int max_length = 0;                // 0: no limit
  std::vector<std::string> choices;  // kDropDown entries; the first is shown at first
};

struct GridResource {
  int rows = 0;                          // rows when loaded
  std::vector<std::string> row_labels;   // labels of the first rows; the rest blank
  std::vector<GridColumn> columns;
  int row_template = 0;                  // dialog that described the row (documentation)
};

/// One field of a dialog.
struct FieldResource {
  int id = 0;
  FieldKind kind = FieldKind::kStatic;
  std::string text;               // caption, label or initial value
  int x = 0, y = 0, width = 0, height = 0;  // dialog units
  int picture = 0;                // picture id for kPictureButton and kPicture
  bool first_in_group = false;    // kRadio: begins a group
  bool checked = false;           // kRadio, kCheckBox: initial state
  std::vector<std::string> entries;  // kComboBox, kListBox
  int selected = 0;               // entry selected at load (from 1; 0 none)
  int min = 0, max = 0;           // kInteger range
  bool read_only = false;         // initial state
  bool disabled = false;
  std::uint32_t colour = 0xFFFFFFFF;      // text colour 0xRRGGBB; all ones: default
  std::uint32_t background = 0xFFFFFFFF;  // background colour; all ones: default
  GridResource grid;              // kGrid
};

struct DialogResource {
  int id = 0;
  std::string caption;
  int width = 0, height = 0;      // dialog units
  std::string font = "System";
  int font_size = 8;
  bool title_bar = true;          // false: no caption bar (and no close box)
  std::vector<FieldResource> fields;
};

/// A menu entry; a pull-down when `entries` is not empty.
struct MenuEntry {
  std::string text;               // "&" marks the access key
  int id = 0;
  std::vector<MenuEntry> entries;
};

struct MenuResource {
  int id = 0;
  std::vector<MenuEntry> entries; // the menu bar
};

/// A shape of a picture that the program draws itself (pixels of the picture).
struct PictureShape {
  enum class Kind { kRect, kEllipse, kLine, kText };
  Kind kind = Kind::kRect;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::uint32_t colour = 0;       // outline or text colour 0xRRGGBB
  std::uint32_t fill = 0xFFFFFFFF;  // fill colour; all ones: not filled
  std::string text;
};

/// A bitmap or icon: XPM lines, PNG bytes, or shapes drawn on `background`.
struct PictureResource {
  int id = 0;
  int width = 32, height = 32;    // pixels
  std::vector<std::string> xpm;   // XPM lines (without C quoting), when given
  std::vector<std::uint8_t> png;  // PNG data, when given
  std::uint32_t background = 0xC0C0C0;
  std::vector<PictureShape> shapes;
};

struct Resources {
  std::vector<DialogResource> dialogs;
  std::vector<MenuResource> menus;
  std::vector<PictureResource> pictures;

  const DialogResource* FindDialog(int id) const;
  const MenuResource* FindMenu(int id) const;
  const PictureResource* FindPicture(int id) const;
};

}  // namespace kit
