// Graphics, presentation graphics and hardcopy of the kit.
//
// Every drawing operation appends primitives to a display list in page
// fractions; nothing here paints. Outside a hardcopy job the drawing goes to
// the screen list (the window repaints it at any size); between
// IGrHardCopy(" " or a file name) and IGrHardCopy("S") it goes to the job's
// own list, which at "S" is handed to the page sink as a printed page
// (driver 10) or a metafile (driver 11).
//
// Positions passed to the graphics operations (igr...) are fractions of the
// current graphics area, x to the right and y upwards; IGrArea itself takes
// fractions of the whole window or page. Character sizes are factors of the
// standard character size (kStandardCharHeight of the page height).
// Presentation-graphics operations (ipg...) work in plot units inside the plot
// area that IPgArea places in the graphics area. GRAPHICS.md documents the
// palette, the fill styles and how the option letters are read.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "kit/draw/display_list.h"

namespace kit {

/// Standard character height as a fraction of the page height (size factor 1).
inline constexpr double kStandardCharHeight = 1.0 / 40.0;

/// Hardcopy drivers of igrhardcopyselect.
inline constexpr int kDriverPrinter = 10;
inline constexpr int kDriverMetafile = 11;

/// Fonts of igrcharfont; any other number draws the sans face.
inline constexpr int kSansFont = 1;
inline constexpr int kSerifFont = 2;
inline constexpr int kMonoFont = 3;
/// Family codes of WGrTextFont: the serif and the mono face; any other code
/// (the programs give kSansFamily) draws the sans face.
inline constexpr int kSerifFamily = 101;
inline constexpr int kSansFamily = 102;
inline constexpr int kMonoFamily = 103;

/// 0xRRGGBB of palette colour n (0 to 255; other numbers wrap into that range).
std::uint32_t PaletteRgb(int n);
/// 0xRRGGBB of palette colour n as a filled area shows it (solid bars, key
/// boxes): the family's hue, lighter shades than the lines' (GRAPHICS.md).
std::uint32_t PaletteFillRgb(int n);
/// Least contrast of a text with its background.
inline constexpr double kTextContrast = 4.5;
/// Contrast ratio of two colours (relative luminance, 1 to 21).
double ContrastRatio(std::uint32_t a, std::uint32_t b);
/// The colour a text is drawn in for `rgb` on `background`: the same hue,
/// darkened as far as needed for kTextContrast.
std::uint32_t ReadableTextRgb(std::uint32_t rgb, std::uint32_t background = 0xFFFFFF);
/// 0xRRGGBB of a named colour ("RED", "BLUE", ...; letter case ignored), or
/// -1 when the name is unknown.
std::int64_t NamedColourRgb(std::string_view name);

/// Where finished drawings go. The kit's backends implement it: the Qt
/// backend repaints, prints and writes files; the headless one logs pages.
class PageSink {
 public:
  virtual ~PageSink() = default;
  /// The screen list changed; repaint from Graphics::screen() when convenient.
  virtual void ScreenChanged() = 0;
  /// A finished printer job (driver 10): one page for the default printer.
  /// Not done: refused when there is no default printer, failed when the
  /// printer does not take the job; the message is the reason in plain
  /// words and names the printer.
  virtual common::Status PrintPage(const DisplayList& page) = 0;
  /// A finished metafile job (driver 11): `file_name` as the program passed
  /// it (trailing blanks removed, not yet mapped onto the host). Not done:
  /// failed, the message the reason in plain words ("the folder does not
  /// exist"); no file is left behind.
  virtual common::Status WriteMetafile(std::string_view file_name, const DisplayList& page) = 0;
  /// A failure inside the graphics layer, already recorded in its error state.
  virtual void ReportError(std::string_view /*text*/) {}
};

/// Error codes of the graphics error state (Graphics::error()).
enum class GraphicsError : int {
  kNone = 0,
  kBadUnits = 1,       // equal unit bounds, replaced by 0 and 1
  kBadArgument = 2,    // a value out of range, ignored or clamped
  kNoGraph = 3,        // a data operation without a started graph
  kBadFormat = 4,      // an edit format that does not parse
  kHardcopy = 5,       // a hardcopy job could not be started or finished
  kNoPrinter = 6,      // a printer job found no default printer to go to
};

/// The drawing state and the presentation-graphics engine of one program.
class Graphics {
 public:
  Graphics();
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  /// Where screen changes and finished jobs are delivered (may be null).
  void SetPageSink(PageSink* sink);

  /// The drawing of the window as it stands.
  const DisplayList& screen() const;
  /// True between the start and the finish of a hardcopy job.
  bool job_open() const;

  /// Starts the window's drawing afresh, as a printer or metafile job starts
  /// on a blank page: nothing drawn on the window before stays. The drawing
  /// settings (area, colour, character set, plot set-up) are kept.
  void NewScreenPage();

  /// Last error of the graphics layer (kNone when all went well) and its
  /// text; for a job that was not printed or written (kNoPrinter,
  /// kHardcopy) the text is the reason in plain words.
  GraphicsError error() const;
  const std::string& error_text() const;
  void ClearError();

  // ---- Graphics -------------------------------------------------------

  /// Sets the graphics area in fractions of the whole window or page.
  void IGrArea(float x1, float y1, float x2, float y2);
  /// Clears the graphics area to the background.
  void igrareaclear();
  /// Draws a border along the edges of the graphics area in the current colour.
  void igrborder();
  /// Selects colour n of the palette for what follows.
  void IGrColourN(int n);
  /// Selects a named colour ("RED"); an unknown name keeps the colour.
  void IGrColour(std::string_view name);
  /// Selects the character set: "H" outline fonts, "S" the plain stroke set.
  void IGrCharSet(std::string_view set);
  /// Selects font n of the character set (1 sans, 2 serif, 3 mono, others sans).
  void igrcharfont(int font);
  /// Character spacing: "P" proportional, "F" fixed.
  void igrcharspacing(std::string_view spacing);
  /// Justification of the texts that follow: "L", "C" or "R" about their point.
  void igrcharjustify(std::string_view justify);
  /// Text angle in degrees anticlockwise.
  void igrcharrotate(float angle);
  /// Character size as width and height factors of the standard size.
  void igrcharsize(float width, float height);
  /// Draws a text at (x, y) of the graphics area.
  void igrcharout(float x, float y, std::string_view text);
  /// Outline text font: family code, type, and the character box (width and
  /// height as fractions of the graphics area); the text takes the largest
  /// height whose average character fits the box, until igrcharsize.
  void WGrTextFont(int family, int type, float width, float height);
  /// Text orientation for the texts that follow (0 upright, 1 turned 90 degrees).
  void wgrtextorientation(int orientation);
  /// Moves the current point to (x, y) of the graphics area.
  void igrmoveto(float x, float y);
  /// Draws a line from the current point to (x, y) and moves there.
  void igrlineto(float x, float y);
  /// Draws a rectangle between two corners in the current fill pattern.
  void IGrRectangle(float x1, float y1, float x2, float y2);
  /// Fill pattern of the rectangles that follow: style, density, angle.
  void igrfillpattern(int style, int density, int angle);

  // ---- Presentation graphics: set-up ---------------------------------

  /// Starts a graph: data sets, values per set, layout ("C" stacked bars),
  /// style options, graph type ("H" histogram, "T" table, "L" line).
  void ipgnewgraph1(int nsets, int nvalues, std::string_view layout,
                    std::string_view options, std::string_view type);
  /// Starts a plot: plot type (1 bars, 4 line), sets, values, style, option.
  void ipgnewplot1(int plot_type, int nsets, int nvalues, int style, int option);
  /// Clips drawing: "G" to the graphics area, "P" to the plot area, "N" none.
  void ipgcliprectangle(std::string_view where);
  /// Look of data set `set`: fill style, density, angle, first and second colour.
  void ipgstyle(int set, int fill_style, int density, int angle, int colour1, int colour2);
  /// Outline colour of filled bars (0: no outline).
  void ipgstyleoutline(int colour);
  /// Marker number of data set `set`.
  void ipgmarker(int set, int marker);
  /// How often markers are drawn on lines (every n-th point; 0 none).
  void ipgmarkerfrequency(int first, int every);
  /// Plot units: x from, y from, x to, y to. Equal bounds become 0 and 1;
  /// y from above y to turns the y axis upside down.
  void ipgunits(float x1, float y1, float x2, float y2);
  /// Places the plot area in fractions of the graphics area.
  void IPgArea(float x1, float y1, float x2, float y2);
  /// Graphics-area position (fractions) of a point in plot units.
  void ipgunitstogrunits(float ux, float uy, float& gx, float& gy);
  /// Axis scaling of the graphs that follow: "LIN" or "LOG" for x and y.
  void ipgscaling(std::string_view x_scaling, std::string_view y_scaling);

  // ---- Presentation graphics: axes and scales ------------------------

  /// Draws the two axes through the plot area's lower-left corner.
  void ipgaxes();
  /// Bottom x scale; options "N" numbers, "T" ticks, "I" ticks inside.
  void ipgxscale(std::string_view options);
  /// Top x scale, options as ipgxscale.
  void ipgxscaletop(std::string_view options);
  /// Distance of the x scale numbers from the axis, as a share of the margin
  /// between the plot area and the graphics area's edge.
  void ipgxscalepos(float pos);
  /// Angles of the x scale numbers and of their placement, in degrees.
  void ipgxscaleangle(float number_angle, float placement_angle);
  /// Program-given x tick positions in plot units (none: the kit chooses).
  void ipgxuserscale(std::span<const float> positions);
  void ipgxuserscale(const float* positions, int n);
  /// Program-given x tick positions at bar positions of a histogram plot.
  void ipgxuserscalehist(std::span<const float> positions);
  void ipgxuserscalehist(const float* positions, int n);
  /// Which sides of the x axis carry ticks: inside 1/-1 and outside 1/-1.
  void ipgxtickpos1(int inside, int outside);
  /// Length of the x ticks as a factor of the standard tick length.
  void ipgxticklength(float factor);
  /// Left y scale, options as ipgxscale.
  void ipgyscaleleft(std::string_view options);
  /// Right y scale, options as ipgxscale.
  void ipgyscaleright(std::string_view options);
  /// Gap between a y axis and its scale numbers, in half character heights.
  void ipgyscalepos(float pos);
  /// Angles of the y scale numbers and of their placement, in degrees.
  void ipgyscaleangle(float number_angle, float placement_angle);
  /// Program-given y tick values in plot units (none: the kit chooses).
  void ipgyuserscale(std::span<const float> values);
  void ipgyuserscale(const float* values, int n);
  /// Which sides of the y axis carry ticks.
  void ipgytickpos1(int inside, int outside);
  /// Length of the y ticks as a factor of the standard tick length.
  void ipgyticklength(float factor);
  /// Decimal places of the scale numbers; -1 lets the kit choose.
  void ipgdecimalplaces(int places);

  // ---- Presentation graphics: titles ---------------------------------

  /// Title under the bottom x scale; options "C" centred, "L", "R", "9" turned.
  void ipgxlabel(std::string_view text, std::string_view options);
  /// Distance of the x title below the plot area, as a share of the margin
  /// between the plot area's bottom and the graphics area's bottom.
  void ipgxlabelpos(float pos);
  /// Title left of the left y scale; "9" turns it through 90 degrees.
  void ipgylabelleft(std::string_view text, std::string_view options);
  /// Distance of the y title left of the plot area, as a share of the margin
  /// between the plot area's left edge and the graphics area's.
  void ipgylabelpos(float pos);
  /// Graph title above the plot area.
  void ipgtitle(std::string_view text, std::string_view options);
  /// Height of the graph title above the plot area, as a share of the margin
  /// up to the graphics area's top.
  void ipgtitlepos(float pos);

  // ---- Presentation graphics: data -----------------------------------

  /// Draws the next data set of the current graph or plot as bars.
  void ipghistogram(std::span<const float> values);
  /// Draws the next data set as a line through its points at x = 1, 2, ...
  /// (or the x range of the units spread over the values).
  void ipglineplot(std::span<const float> values);
  /// A straight line between two points in plot units.
  void ipgjoin2(float x1, float y1, float x2, float y2);
  /// Key of all data sets: one entry per name; options "X" across the
  /// graphics area, "B" below the plot ("T" above).
  void ipgkeyall(std::span<const std::string> names, std::string_view options);
  /// One key entry of data set `set` at (x, y) of the graphics area.
  void ipgkeysingle(int set, float x, float y, std::string_view text);
  /// Distance of the key below the plot area, as a share of the margin down
  /// to the graphics area's bottom.
  void ipgxkeypos(float pos);
  /// Border around the plot area.
  void ipgborder();
  /// Texts under the x positions 1 to n (each cut or padded to `width`; -1 as given).
  void ipgxtext(std::span<const std::string> texts, int n = -1, int width = -1);
  /// Column heads above the columns of a table graph.
  void ipgxtexttop(std::span<const std::string> texts, int n = -1, int width = -1);
  /// Row labels left of the rows of a table graph.
  void ipgytextleft(std::span<const std::string> texts, int n = -1, int width = -1);
  /// Fills the next column of the table graph, top row first, each real
  /// written through the edit format (e.g. "(G10.4)").
  void ipgtablereal(std::span<const float> values, std::string_view format);
  /// Fills the next column of the table graph with integers, top row first.
  void ipgtableinteger(std::span<const std::int32_t> values);
  /// Largest of the first n values (0 when n < 1).
  static float irealmax1(std::span<const float> values, int n);
  static float irealmax1(const float* values, int n);

  // ---- Hardcopy ------------------------------------------------------

  /// Chooses the hardcopy driver (10 printer, 11 metafile) of the next job.
  void igrhardcopyselect(int option, int driver);
  /// " ": start a job on the selected driver; a file name: start a job that
  /// writes that file; "S": finish the open job (nothing when none is open).
  void IGrHardCopy(std::string_view name);

  struct State;  // the drawing and plotting state (graphics*.cpp, pg_*.cpp)

 private:
  std::unique_ptr<State> s_;
};

}  // namespace kit
