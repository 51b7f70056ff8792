// Drawing state, plain graphics operations and the hardcopy jobs.
#include "kit/draw/graphics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "common/blank_padded.h"
#include "kit/draw/graphics_state.h"
#include "kit/draw/graphics_text.h"

namespace kit {

// Any leading spaces that remain after common::Trimmed are removed here as well, so callers get
// text that starts with a non-space.
std::string_view Trim(std::string_view s) {
  s = common::Trimmed(s);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// The letter is looked for anywhere in the options, ignoring case, so HasOption("ab", 'B') is
// true; empty options give false.
bool HasOption(std::string_view options, char letter) {
  char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (char c : options)
    if (std::toupper(static_cast<unsigned char>(c)) == up) return true;
  return false;
}

namespace {

// The first non-blank letter of an option text, upper case (0 when none).
char FirstLetter(std::string_view text) {
  // Only spaces are skipped, so "  fixed" gives 'F', while a tab counts as the first letter.
  for (char c : text)
    if (c != ' ') return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return 0;
}

// Orders the corners whichever way they were given, so (0.8,0.2) and (0.1,0.5) become
// {0.1,0.2,0.8,0.5}.
PageBox Normalised(PagePoint a, PagePoint b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

// ---- State helpers -------------------------------------------------------

void Graphics::State::Emit(Primitive p) {
  // Every text reads on the white page whatever colour number selected it.
  if (auto* t = std::get_if<TextPrim>(&p)) t->colour = ReadableTextRgb(t->colour);
  target().Add(std::move(p));
  // The sink is told of a change only when one is set and no hardcopy job is open.
  if (!job_open && sink) sink->ScreenChanged();
}

// A new error overwrites the previous code and text, and it stays until ClearError.
void Graphics::State::Fail(GraphicsError code, std::string text) {
  error = code;
  error_text = std::move(text);
  if (sink) sink->ReportError(error_text);
}

double Graphics::State::CharHeight() const {
  // A height set by WGrTextFont takes precedence; igrcharsize sets it back to 0, which returns to
  // the standard height scaled by size_h.
  if (text_font_height > 0) return text_font_height;
  return kStandardCharHeight * size_h;
}

TextPrim Graphics::State::MakeText(PagePoint at, std::string_view text, char justify_as,
                                   double rotation_deg) const {
  TextPrim t;
  t.at = at;
  t.text = std::string(common::Trimmed(text));
  // The height is capped at 1.0, the full page height.
  t.height = std::min(CharHeight(), 1.0);  // no text taller than the page
  // The width-to-height ratio becomes the stretch only for sizes set by igrcharsize with a
  // positive height: a width of 2 and a height of 1 give a stretch of 2.
  t.stretch = (text_font_height > 0 || size_h <= 0) ? 1.0 : size_w / size_h;
  t.justify = justify_as;
  t.rotation = rotation_deg;
  // Fixed spacing forces the mono family even when the serif font is selected.
  if (fixed_pitch || font == kMonoFont) {
    t.family = "mono";
  } else if (font == kSerifFont) {
    t.family = "serif";
  } else {
    t.family = "sans";
  }
  t.fixed_pitch = fixed_pitch;
  t.colour = colour;
  // Texts are clipped to the area, as lines and rectangles are.
  t.clip = AreaClip();
  return t;
}

void Graphics::State::FitLength(TextPrim& t, double length) {
  double natural = TextAdvance(t.text, t.fixed_pitch || t.family == "mono") * t.height * t.stretch;
  // Only shrinks, and only when the length is positive: a natural width of 0.4 with a length of
  // 0.3 scales the height by 0.75.
  if (natural > length && length > 0) t.height *= length / natural;
}

PageBox Graphics::State::DataClip() const {
  // 'P' clips to the plot box and 'N' does not clip; any other mode, including unset, clips to the
  // graphics area.
  switch (clip_mode) {
    case 'P':
      return plot;
    case 'N':
      return kWholePage;
    default:
      return area;
  }
}

// A negative colour number means the current drawing colour instead of a palette entry.
std::uint32_t Graphics::State::Rgb(int n) const { return n < 0 ? colour : PaletteRgb(n); }

RectPrim Graphics::State::MakeBar(PageBox box, const SetStyle& style, PageBox clip) const {
  RectPrim r;
  r.box = box;
  r.clip = clip;
  r.fill_colour = Rgb(style.colour1);
  r.pattern_angle = style.angle;
  // Fill styles 0, 2 and 3 are hollow, hatch and crosshatch; every other style, negatives
  // included, is solid, and only a solid fill with a palette number takes PaletteFillRgb.
  const bool solid = style.fill_style != 0 && style.fill_style != 2 && style.fill_style != 3;
  if (solid && style.colour1 >= 0) r.fill_colour = PaletteFillRgb(style.colour1);
  switch (style.fill_style) {
    case 0:
      r.pattern = FillPattern::kHollow;
      break;
    case 2:
      r.pattern = FillPattern::kHatch;
      break;
    case 3:
      r.pattern = FillPattern::kCrossHatch;
      break;
    default:
      r.pattern = FillPattern::kSolid;
      break;
  }
  // A hollow bar would draw nothing without an outline, so it always gets one, in the outline
  // colour when that is set and otherwise in the set's own colour.
  if (r.pattern == FillPattern::kHollow) {
    r.outline = true;
    r.colour = Rgb(outline_colour >= 0 ? outline_colour : style.colour1);
  } else {
    // A filled bar gets an outline only when an outline colour is set.
    r.outline = outline_colour >= 0;
    r.colour = outline_colour >= 0 ? PaletteRgb(outline_colour) : r.fill_colour;
  }
  return r;
}

// ---- Graphics: construction, sink, errors --------------------------------

Graphics::Graphics() : s_(std::make_unique<State>()) {}
Graphics::~Graphics() = default;

void Graphics::SetPageSink(PageSink* sink) { s_->sink = sink; }
const DisplayList& Graphics::screen() const { return s_->screen; }
bool Graphics::job_open() const { return s_->job_open; }
void Graphics::NewScreenPage() {
  s_->screen.clear();
  if (s_->sink) s_->sink->ScreenChanged();
}
GraphicsError Graphics::error() const { return s_->error; }
const std::string& Graphics::error_text() const { return s_->error_text; }
void Graphics::ClearError() {
  s_->error = GraphicsError::kNone;
  s_->error_text.clear();
}

// ---- Graphics: drawing ---------------------------------------------------

void Graphics::IGrArea(float x1, float y1, float x2, float y2) {
  // The corners are ordered and then clamped to [0,1], so an area partly off the page is cut down
  // to the page.
  PageBox b = Normalised({x1, y1}, {x2, y2});
  auto clamp01 = [](double v) { return std::clamp(v, 0.0, 1.0); };
  b = {clamp01(b.x1), clamp01(b.y1), clamp01(b.x2), clamp01(b.y2)};
  // A corner pair with no width or height, such as x1 = x2 = 0.2, fails, and the earlier area
  // stays in force.
  if (b.x2 <= b.x1 || b.y2 <= b.y1) {
    s_->Fail(GraphicsError::kBadArgument, "graphics area has no size");
    return;
  }
  s_->area = b;
}

// Clears to white whatever the current colour is.
void Graphics::igrareaclear() { s_->Emit(ClearPrim{s_->area, 0xFFFFFF}); }

void Graphics::igrborder() {
  RectPrim r;
  r.box = s_->area;
  r.colour = s_->colour;
  // The border is never clipped, so its own edges on the area boundary are kept.
  r.clip = kWholePage;
  s_->Emit(r);
}

void Graphics::IGrColourN(int n) { s_->colour = PaletteRgb(n); }

void Graphics::IGrColour(std::string_view name) {
  std::int64_t rgb = NamedColourRgb(name);
  // A negative result marks an unknown name; the current colour stays unchanged.
  if (rgb < 0) {
    s_->Fail(GraphicsError::kBadArgument, "unknown colour name \"" + std::string(Trim(name)) + "\"");
    return;
  }
  s_->colour = static_cast<std::uint32_t>(rgb);
}

// Any first letter other than 'S', or no letter at all, turns the stroke set off.
void Graphics::IGrCharSet(std::string_view set) { s_->stroke_set = FirstLetter(set) == 'S'; }

void Graphics::igrcharfont(int font) { s_->font = font; }

void Graphics::igrcharspacing(std::string_view spacing) {
  s_->fixed_pitch = FirstLetter(spacing) == 'F';
}

void Graphics::igrcharjustify(std::string_view justify) {
  char c = FirstLetter(justify);
  // Letters other than L, C and R are ignored, and the earlier justification is kept.
  if (c == 'L' || c == 'C' || c == 'R') s_->justify = c;
}

void Graphics::igrcharrotate(float angle) { s_->rotation = angle; }

void Graphics::igrcharsize(float width, float height) {
  // Negative sizes become 0; a height of 0 makes MakeText use a stretch of 1.
  s_->size_w = std::max(0.0f, width);
  s_->size_h = std::max(0.0f, height);
  s_->text_font_height = 0;
}

void Graphics::igrcharout(float x, float y, std::string_view text) {
  s_->Emit(s_->MakeText(s_->AreaToPage(x, y), text, s_->justify, s_->rotation));
}

void Graphics::WGrTextFont(int family, int /*type*/, float width, float height) {
  // Family codes of the roman and modern faces pick a serif or fixed face;
  // every other code draws the plain sans face.
  s_->font = family == kSerifFamily ? kSerifFont : family == kMonoFamily ? kMonoFont : kSansFont;
  // A TrueType face brings its own pitch: the fixed spacing an earlier
  // drawing chose (igrcharspacing "F") does not carry over to it.
  s_->fixed_pitch = family == kMonoFamily;
  // A height of 0 or less still changes the face and the pitch but keeps the previous text height.
  if (height <= 0) return;
  // The character box is width by height of the graphics area; the text
  // takes the largest height whose average character fits that box.
  double h = height * s_->area.height();
  // When a width is also given, the height is lowered until an average character fits that width
  // of the area.
  if (width > 0) {
    constexpr double kAverageAdvance = 0.56;
    h = std::min(h, width * s_->area.width() * kNominalAspect / kAverageAdvance);
  }
  s_->text_font_height = h;
}

// Orientation 1 turns text to 90 degrees; any other value sets it upright.
void Graphics::wgrtextorientation(int orientation) { s_->rotation = orientation == 1 ? 90 : 0; }

void Graphics::igrmoveto(float x, float y) { s_->current = s_->AreaToPage(x, y); }

void Graphics::igrlineto(float x, float y) {
  PagePoint to = s_->AreaToPage(x, y);
  s_->Emit(LinePrim{s_->current, to, s_->colour, s_->AreaClip()});
  // The end point becomes the current point, so successive igrlineto calls draw a connected path.
  s_->current = to;
}

void Graphics::IGrRectangle(float x1, float y1, float x2, float y2) {
  RectPrim r;
  r.box = Normalised(s_->AreaToPage(x1, y1), s_->AreaToPage(x2, y2));
  r.colour = s_->colour;
  r.pattern = s_->fill;
  // The fill uses the same colour as the outline, with the pattern and angle set by
  // igrfillpattern.
  r.fill_colour = s_->colour;
  r.pattern_angle = s_->fill_angle;
  r.outline = true;
  r.clip = s_->AreaClip();
  s_->Emit(r);
}

void Graphics::igrfillpattern(int style, int /*density*/, int angle) {
  // Density is ignored; styles map to patterns as in MakeBar, and every other style is solid.
  switch (style) {
    case 0:
      s_->fill = FillPattern::kHollow;
      break;
    case 2:
      s_->fill = FillPattern::kHatch;
      break;
    case 3:
      s_->fill = FillPattern::kCrossHatch;
      break;
    default:
      s_->fill = FillPattern::kSolid;
      break;
  }
  s_->fill_angle = angle;
}

// ---- Hardcopy -------------------------------------------------------------

void Graphics::igrhardcopyselect(int /*option*/, int driver) {
  // Only the printer and metafile drivers are accepted; on failure the earlier selection stays.
  if (driver != kDriverPrinter && driver != kDriverMetafile) {
    s_->Fail(GraphicsError::kBadArgument, "unknown hardcopy driver " + std::to_string(driver));
    return;
  }
  s_->selected_driver = driver;
}

void Graphics::IGrHardCopy(std::string_view name) {
  std::string_view trimmed = Trim(name);
  // Only a lone "S" or "s" after trimming finishes a job; any other text, empty included, starts
  // one.
  bool finish = trimmed.size() == 1 && (trimmed[0] == 'S' || trimmed[0] == 's');
  if (s_->job_open) {
    // A job is finished by "S"; a new start while one is open finishes the
    // open one first, so no page is lost.
    s_->job_open = false;
    // The job is taken out and emptied before it is handed to the sink; with no sink set, the page
    // is dropped.
    DisplayList page = std::exchange(s_->job, {});
    if (s_->sink) {
      // The driver and file recorded when the job started are used, not the current selection.
      const bool metafile = s_->job_driver == kDriverMetafile;
      const common::Status done =
          metafile ? s_->sink->WriteMetafile(s_->job_file, page) : s_->sink->PrintPage(page);
      // Only a printer refusal maps to kNoPrinter; every other failure, metafile or printer, is
      // kHardcopy.
      if (!done.ok())
        s_->Fail(!metafile && done.refused() ? GraphicsError::kNoPrinter : GraphicsError::kHardcopy,
                 done.message());
    }
  }
  if (finish) return;
  // Without a name no metafile job is opened, though any job that was open has already been
  // written.
  if (s_->selected_driver == kDriverMetafile && trimmed.empty()) {
    s_->Fail(GraphicsError::kHardcopy, "metafile job without a file name");
    return;
  }
  s_->job_open = true;
  // The driver is fixed at the start, so a later igrhardcopyselect does not redirect the open job.
  s_->job_driver = s_->selected_driver;
  s_->job_file = std::string(trimmed);
  s_->job.clear();
}

}  // namespace kit
