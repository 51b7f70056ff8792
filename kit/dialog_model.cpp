// The dialog model that both backends share: what each dialog and field
// holds, and the operations on dialogs, fields and the grid. The program's
// puts write the model, the backend shows it, the gets read it.
#include "kit/kit.h"

#include <cstdlib>

#include "common/blank_padded.h"
#include "kit/kit_impl.h"
#include "kit/text_util.h"

namespace kit {

// --- model ------------------------------------------------------------------

std::string& FieldModel::Cell(int row, int column) {
  // Cells are 1-based, and a row or column below 1 is taken as 1. The grid grows only as far as
  // the cell asked for, so rows can differ in length: Cell(3, 2) on an empty grid makes three
  // rows, and only the third holds two cells.
  if (row < 1) row = 1;
  if (column < 1) column = 1;
  if (static_cast<int>(cells.size()) < row) cells.resize(static_cast<size_t>(row));
  auto& r = cells[static_cast<size_t>(row - 1)];
  if (static_cast<int>(r.size()) < column) r.resize(static_cast<size_t>(column));
  return r[static_cast<size_t>(column - 1)];
}

// Returns the first field with this id, or null when the dialog has none.
FieldModel* DialogModel::Find(int field) {
  for (FieldModel& f : fields)
    if (f.id() == field) return &f;
  return nullptr;
}

std::vector<FieldModel*> DialogModel::RadioGroup(int field) {
  std::vector<FieldModel*> group;
  // The start index ends up at the last field carrying the id; if it stays at size(), there is no
  // such field.
  size_t start = fields.size();
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].id() == field) start = i;
  if (start == fields.size() || fields[start].kind() != FieldKind::kRadio) return group;
  // Back to the first button of the group the field belongs to.
  while (start > 0 && !fields[start].res->first_in_group &&
         fields[start - 1].kind() == FieldKind::kRadio)
    --start;
  // The group runs forward from its first button until a field that is not a radio button, or
  // until the next button that starts a group. For example, radio A (first), B, C, radio D (first)
  // gives A, B, C for B or C.
  for (size_t i = start; i < fields.size(); ++i) {
    if (fields[i].kind() != FieldKind::kRadio) break;
    if (i > start && fields[i].res->first_in_group) break;
    group.push_back(&fields[i]);
  }
  return group;
}

// The model keeps pointers to `res` and its field resources, so the resource must outlive the
// model, and its field list must not move while the model is in use.
DialogModel MakeDialogModel(const DialogResource& res) {
  DialogModel d;
  d.res = &res;
  d.title = res.caption;
  for (const FieldResource& fr : res.fields) {
    FieldModel f;
    f.res = &fr;
    f.text = fr.text;
    f.entries = fr.entries;
    f.selected = fr.selected;
    f.checked = fr.checked;
    // Disabled wins over read-only when the resource sets both.
    f.state = fr.disabled ? kFieldDisabled : (fr.read_only ? kFieldReadOnly : kFieldEnabled);
    // An integer field starts from the leading number of its text; atoi gives 0 for text that does
    // not start with one.
    if (fr.kind == FieldKind::kInteger) f.integer = std::atoi(fr.text.c_str());
    if (fr.kind == FieldKind::kGrid) {
      f.rows = fr.grid.rows;
      for (int r = 1; r <= f.rows; ++r)
        for (int c = 1; c <= static_cast<int>(fr.grid.columns.size()); ++c) {
          const GridColumn& col = fr.grid.columns[static_cast<size_t>(c - 1)];
          // A drop-down column starts on its first choice; every other cell starts empty.
          f.Cell(r, c) = col.cell == GridCell::kDropDown && !col.choices.empty() ? col.choices[0]
                                                                                 : std::string();
        }
    }
    d.fields.push_back(std::move(f));
  }
  return d;
}

// --- dialogs ----------------------------------------------------------------

void Kit::WDialogLoad(int id) {
  Impl& k = *impl_;
  const DialogResource* res = k.resources.FindDialog(id);
  if (!res) {
    k.Fail("WDialogLoad", "no dialog " + std::to_string(id));
    return;
  }
  // Loading an id that is already loaded replaces its model and drops what the program put into
  // it; a shown copy is hidden first, so the backend does not keep showing the old one.
  if (DialogModel* old = k.Dialog(id); old && old->shown) k.backend->HideDialog(*old);
  k.dialogs[id] = MakeDialogModel(*res);
  // The new dialog becomes current, so the puts that follow go to it.
  k.current = id;
  k.Log(LogLine("load").Int("dialog", id));
  k.backend->DialogLoaded(k.dialogs[id]);
}

void Kit::WDialogSelect(int id) {
  Impl& k = *impl_;
  if (!k.Dialog(id)) {
    k.Fail("WDialogSelect", "dialog " + std::to_string(id) + " not loaded");
    return;
  }
  // Only a loaded dialog can become current; otherwise the current dialog stays as it was.
  k.current = id;
}

void Kit::WDialogShow(int x, int y, int field, int type) {
  Impl& k = *impl_;
  DialogModel* d = k.Current();
  if (!d) {
    k.Fail("WDialogShow", "no current dialog");
    return;
  }
  d->shown = true;
  d->show_type = type;
  k.Log(LogLine("show").Int("dialog", d->id()).Int("x", x).Int("y", y).Int("field", field)
            .Int("type", type).Str("title", TrimRight(d->title)));
  k.backend->ShowDialog(*d, x, y, field);
}

void Kit::WDialogHide() {
  Impl& k = *impl_;
  DialogModel* d = k.Current();
  if (!d) {
    k.Fail("WDialogHide", "no current dialog");
    return;
  }
  d->shown = false;
  k.Log(LogLine("hide").Int("dialog", d->id()));
  k.backend->HideDialog(*d);
}

void Kit::WDialogTitle(std::string_view title) {
  Impl& k = *impl_;
  DialogModel* d = k.Current();
  if (!d) {
    k.Fail("WDialogTitle", "no current dialog");
    return;
  }
  d->title = TrimRight(title);
  k.Log(LogLine("title").Int("dialog", d->id()).Str("text", d->title));
  k.backend->TitleChanged(*d);
}

void Kit::WDialogPutString(int field, std::string_view text) {
  Impl& k = *impl_;
  FieldModel* f = k.CurrentField("WDialogPutString", field);
  if (!f) return;
  f->text = std::string(text);
  // An integer field keeps its number in step with the text: "12abc" stores 12 and "abc" stores 0.
  if (f->kind() == FieldKind::kInteger) f->integer = std::atoi(f->text.c_str());
  k.Log(LogLine("put").Int("dialog", k.current).Int("field", field).Str("value", text));
  k.backend->FieldChanged(*k.Current(), *f);
}

void Kit::WDialogGetString(int field, std::string& text) {
  Impl& k = *impl_;
  FieldModel* f = k.CurrentField("WDialogGetString", field);
  if (!f) return;
  // A combo or list box answers with its selected entry. It gives an empty text when nothing (0)
  // or an index outside the entries is selected; its text is not read.
  if (f->kind() == FieldKind::kComboBox || f->kind() == FieldKind::kListBox) {
    const bool valid = f->selected >= 1 && f->selected <= static_cast<int>(f->entries.size());
    GiveText(text, valid ? f->entries[static_cast<size_t>(f->selected - 1)] : std::string());
    return;
  }
  GiveText(text, f->text);
}

void Kit::WDialogPutInteger(int field, int value) {
  Impl& k = *impl_;
  FieldModel* f = k.CurrentField("WDialogPutInteger", field);
  if (!f) return;
  f->integer = value;
  f->text = std::to_string(value);
  k.Log(LogLine("put").Int("dialog", k.current).Int("field", field).Int("value", value));
  k.backend->FieldChanged(*k.Current(), *f);
}

void Kit::WDialogGetInteger(int field, int& value) {
  Impl& k = *impl_;
  FieldModel* f = k.CurrentField("WDialogGetInteger", field);
  if (!f) return;
  // An integer field answers with its stored number. Any other field's text is parsed, and when it
  // does not start with a number `value` keeps what the caller had; for example, "  7 kg" gives 7.
  if (f->kind() == FieldKind::kInteger) {
    value = f->integer;
    return;
  }
  char* end = nullptr;
  long v = std::strtol(f->text.c_str(), &end, 10);
  if (end != f->text.c_str()) value = static_cast<int>(v);
}

void Kit::WDialogPutMenu(int field, const std::vector<std::string>& entries, int count,
                         int selected) {
  Impl& k = *impl_;
  FieldModel* f = k.CurrentField("WDialogPutMenu", field);
  if (!f) return;
  // count is clamped to 0..entries.size(), so a count of 5 with three entries puts three.
  if (count < 0) count = 0;
  if (count > static_cast<int>(entries.size())) count = static_cast<int>(entries.size());
  f->entries.clear();
  for (int i = 0; i < count; ++i) f->entries.push_back(TrimRight(entries[static_cast<size_t>(i)]));
  // A selection outside 1..count becomes 0, meaning nothing is selected.
  f->selected = (selected >= 1 && selected <= count) ? selected : 0;
  k.Log(LogLine("put").Int("dialog", k.current).Int("field", field)
            .Raw("entries", JsonStrings(f->entries)).Int("selected", f->selected));
  k.backend->FieldChanged(*k.Current(), *f);
}

void Kit::WDialogGetMenu(int field, int& selected) {
  Impl& k = *impl_;
  FieldModel* f = k.CurrentField("WDialogGetMenu", field);
  if (!f) return;
  selected = f->selected;
}

void Kit::WDialogPutRadioButton(int field) {
  Impl& k = *impl_;
  FieldModel* f = k.CurrentField("WDialogPutRadioButton", field);
  if (!f) return;
  // Every button of the group is set, the given one checked and the others cleared, and each one
  // is redrawn. A field that is not a radio button has an empty group, so nothing changes.
  for (FieldModel* b : k.Current()->RadioGroup(field)) {
    b->checked = (b == f);
    k.backend->FieldChanged(*k.Current(), *b);
  }
  k.Log(LogLine("put").Int("dialog", k.current).Int("field", field).Bool("checked", true));
}

void Kit::WDialogGetRadioButton(int field, int& choice) {
  Impl& k = *impl_;
  if (!k.CurrentField("WDialogGetRadioButton", field)) return;
  std::vector<FieldModel*> group = k.Current()->RadioGroup(field);
  // choice is the 1-based position of the checked button within its group, not its field id, and 0
  // when none is checked; group A, B, C with B checked gives 2.
  choice = 0;
  for (size_t i = 0; i < group.size(); ++i)
    if (group[i]->checked) choice = static_cast<int>(i) + 1;
}

void Kit::WDialogFieldState(int field, int state) {
  Impl& k = *impl_;
  FieldModel* f = k.CurrentField("WDialogFieldState", field);
  if (!f) return;
  // Only text fields can be read-only; anything else is disabled by 2.
  if (state == kFieldReadOnly && f->kind() != FieldKind::kEdit && f->kind() != FieldKind::kInteger)
    state = kFieldDisabled;
  f->state = state;
  k.Log(LogLine("state").Int("dialog", k.current).Int("field", field).Int("state", state));
  k.backend->FieldChanged(*k.Current(), *f);
}

// --- grid -------------------------------------------------------------------

namespace {
// Returns null when the field is missing from the current dialog or is not a grid, and the caller
// then does nothing.
FieldModel* GridField(Kit::Impl& k, std::string_view op, int field) {
  FieldModel* f = k.CurrentField(op, field);
  if (f && f->kind() != FieldKind::kGrid) {
    k.Fail(op, "field " + std::to_string(field) + " is not a grid");
    return nullptr;
  }
  return f;
}

int ColumnCount(const FieldModel& f) { return static_cast<int>(f.res->grid.columns.size()); }
}  // namespace

void Kit::WGridRows(int field, int rows) {
  Impl& k = *impl_;
  FieldModel* f = GridField(k, "WGridRows", field);
  if (!f) return;
  if (rows < 0) rows = 0;
  // Rows past the old count get defaults only where their cells are empty. Cells of rows cut off
  // by an earlier shrink stay stored, so going from 5 rows to 2 and back to 4 brings back the old
  // texts of rows 3 and 4.
  for (int r = f->rows + 1; r <= rows; ++r)
    for (int c = 1; c <= ColumnCount(*f); ++c) {
      const GridColumn& col = f->res->grid.columns[static_cast<size_t>(c - 1)];
      std::string& cell = f->Cell(r, c);
      if (cell.empty() && col.cell == GridCell::kDropDown && !col.choices.empty())
        cell = col.choices[0];
    }
  f->rows = rows;
  k.Log(LogLine("grid-rows").Int("dialog", k.current).Int("field", field).Int("rows", rows));
  k.backend->FieldChanged(*k.Current(), *f);
}

void Kit::WGridPutString(int field, int column, int row, std::string_view text) {
  Impl& k = *impl_;
  FieldModel* f = GridField(k, "WGridPutString", field);
  if (!f) return;
  // Unlike Cell, a put refuses a cell outside the grid's current rows and columns instead of
  // growing it.
  if (column < 1 || column > ColumnCount(*f) || row < 1 || row > f->rows) {
    k.Fail("WGridPutString", "no cell " + std::to_string(column) + "," + std::to_string(row));
    return;
  }
  f->Cell(row, column) = TrimRight(text);
  k.Log(LogLine("grid").Int("dialog", k.current).Int("field", field).Int("column", column)
            .Int("row", row).Str("value", TrimRight(text)));
  k.backend->FieldChanged(*k.Current(), *f);
}

void Kit::WGridPutString(int field, int column, const std::vector<std::string>& texts,
                         int count) {
  Impl& k = *impl_;
  FieldModel* f = GridField(k, "WGridPutString", field);
  if (!f) return;
  if (column < 1 || column > ColumnCount(*f)) {
    k.Fail("WGridPutString", "no column " + std::to_string(column));
    return;
  }
  // Only min(count, rows, texts.size()) cells are written, starting from row 1.
  count = std::min({count, f->rows, static_cast<int>(texts.size())});
  std::vector<std::string> values;
  for (int r = 1; r <= count; ++r) {
    f->Cell(r, column) = TrimRight(texts[static_cast<size_t>(r - 1)]);
    values.push_back(f->Cell(r, column));
  }
  k.Log(LogLine("grid").Int("dialog", k.current).Int("field", field).Int("column", column)
            .Raw("rows", JsonStrings(values)));
  k.backend->FieldChanged(*k.Current(), *f);
}

void Kit::WGridGetString(int field, int column, int row, std::string& text) {
  Impl& k = *impl_;
  FieldModel* f = GridField(k, "WGridGetString", field);
  if (!f) return;
  if (column < 1 || column > ColumnCount(*f) || row < 1 || row > f->rows) {
    k.Fail("WGridGetString", "no cell " + std::to_string(column) + "," + std::to_string(row));
    return;
  }
  GiveText(text, f->Cell(row, column));
}

void Kit::WGridGetString(int field, int column, std::vector<std::string>& texts, int& count) {
  Impl& k = *impl_;
  FieldModel* f = GridField(k, "WGridGetString", field);
  if (!f) return;
  // n is count limited to 0..rows. If texts is too short, it is lengthened with blank entries as
  // long as its first entry, and count comes back as n.
  const int n = std::max(0, std::min(count, f->rows));
  if (static_cast<int>(texts.size()) < n)
    texts.resize(static_cast<size_t>(n), texts.empty() ? std::string() : std::string(texts[0].size(), ' '));
  for (int r = 1; r <= n; ++r) GiveText(texts[static_cast<size_t>(r - 1)], f->Cell(r, column));
  count = n;
}

void Kit::WGridGetMenu(int field, int column, std::vector<int>& choices, int& count) {
  Impl& k = *impl_;
  FieldModel* f = GridField(k, "WGridGetMenu", field);
  if (!f) return;
  if (column < 1 || column > ColumnCount(*f)) {
    k.Fail("WGridGetMenu", "no column " + std::to_string(column));
    count = 0;
    return;
  }
  const GridColumn& col = f->res->grid.columns[static_cast<size_t>(column - 1)];
  const int n = std::max(0, std::min(count, f->rows));
  if (static_cast<int>(choices.size()) < n) choices.resize(static_cast<size_t>(n));
  for (int r = 1; r <= n; ++r) {
    int choice = 0;
    // A row's choice is the 1-based index of its cell text among the column's choices, or 0 when
    // it matches none; with duplicate choices the last match counts.
    for (size_t i = 0; i < col.choices.size(); ++i)
      if (col.choices[i] == f->Cell(r, column)) choice = static_cast<int>(i) + 1;
    choices[static_cast<size_t>(r - 1)] = choice;
  }
  count = n;
}

void Kit::wgridpos(int packed, int& column, int& row) {
  // The packed value holds column * 65536 + row, so 196613 gives column 3, row 5.
  column = packed / 65536;
  row = packed % 65536;
}

}  // namespace kit
