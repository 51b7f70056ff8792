// The drawing and plotting state behind kit::Graphics, shared by
// graphics.cpp (drawing, hardcopy) and the pg_*.cpp files (presentation
// graphics). Not part of the kit's interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/draw/graphics.h"

namespace kit {

/// Width-to-height ratio of the page that layout offsets assume where a
/// length along x is derived from a length along y (tick lengths, gaps).
inline constexpr double kNominalAspect = 1.4;
/// Width-to-height ratio that fitting a text into a width assumes: the
/// narrowest page the programs show (a 960 by 768 window), so a text fitted
/// for it fits on wider windows and on paper too.
inline constexpr double kFitAspect = 1.25;
/// Share of the room a fitted text may fill, leaving air at its ends.
inline constexpr double kFitShare = 0.92;
/// Standard tick length as a fraction of the page height (factor 1).
inline constexpr double kStandardTick = 0.008;
/// Height of the band of column heads above a table graph, as a fraction
/// of the graphics area's height.
inline constexpr double kTableHeadBand = 0.045;
/// Share of its slot that a bar (or a group of side-by-side bars) fills.
inline constexpr double kBarShare = 0.8;

/// Look of one data set (ipgstyle, ipgmarker); -1 colours mean "current".
struct SetStyle {
  int fill_style = 1;
  int density = 1;
  int angle = 0;
  int colour1 = -1;
  int colour2 = -1;
  int marker = 0;
};

/// Settings of one axis' scale.
struct AxisSettings {
  std::vector<double> user_ticks;  // program-given positions (plot units)
  bool have_user_ticks = false;
  double scale_pos = -1;           // -1: the default of the axis
  double number_angle = 0;
  int tick_inside = 1;
  int tick_outside = -1;
  double tick_length = 1;
  double label_pos = -1;           // -1: the default of the axis
  bool log = false;
};

struct Graphics::State {
  PageSink* sink = nullptr;
  DisplayList screen;
  DisplayList job;
  bool job_open = false;
  int selected_driver = kDriverPrinter;
  int job_driver = kDriverPrinter;
  std::string job_file;

  GraphicsError error = GraphicsError::kNone;
  std::string error_text;

  // Drawing state.
  PageBox area = kWholePage;          // graphics area, page fractions
  std::uint32_t colour = 0x000000;
  bool stroke_set = false;            // "S" plain stroke set, else outline fonts
  int font = kSansFont;
  bool fixed_pitch = false;
  // Centred from the start, so the first page of a run sets its texts like
  // every later one even where a view sets the justification late.
  char justify = 'C';
  double rotation = 0;
  double size_w = 1;
  double size_h = 1;
  double text_font_height = 0;        // > 0 after WGrTextFont: page-height fraction
  PagePoint current;                  // current point, page fractions
  FillPattern fill = FillPattern::kHollow;
  double fill_angle = 0;

  // Presentation graphics.
  PageBox plot{0.1, 0.1, 0.9, 0.9};   // plot area, page fractions
  double ux1 = 0, uy1 = 0, ux2 = 1, uy2 = 1;
  char clip_mode = 'G';               // 'G' graphics area, 'P' plot area, 'N' none
  std::vector<SetStyle> styles = std::vector<SetStyle>(16);
  int outline_colour = -1;            // -1: bars without outline
  int marker_every = 0;

  char graph_type = 'H';              // 'H' bars, 'L' line, 'T' table
  bool stacked = false;
  int nsets = 1;
  int nvalues = 0;
  int next_set = 1;                   // data set drawn by the next data call
  std::vector<double> stack_top;      // stacked bars: top of the pile per value (NaN: none yet)

  AxisSettings x;
  AxisSettings y;
  int decimals = -1;
  double title_pos = -1;
  double key_pos = -1;
  int table_column = 0;               // columns of the table graph filled so far

  // ---- helpers (graphics.cpp) ----
  DisplayList& target() { return job_open ? job : screen; }
  void Emit(Primitive p);
  void Fail(GraphicsError code, std::string text);
  /// Page position of (fx, fy) given in fractions of the graphics area.
  PagePoint AreaToPage(double fx, double fy) const {
    return {area.x1 + fx * area.width(), area.y1 + fy * area.height()};
  }
  /// Character height as a fraction of the page height.
  double CharHeight() const;
  /// A text primitive at a page position with the current text settings.
  TextPrim MakeText(PagePoint at, std::string_view text, char justify_as,
                    double rotation_deg) const;
  /// The clip of ordinary drawing (the graphics area).
  PageBox AreaClip() const { return area; }
  /// The clip of plotted data, by ipgcliprectangle.
  PageBox DataClip() const;
  std::uint32_t Rgb(int palette_or_current) const;
  /// Shrinks a text so that it is at most `length` long (page-height units
  /// along its own direction); a text that fits keeps its size.
  static void FitLength(TextPrim& t, double length);
  /// A filled or hollow rectangle in the given look.
  RectPrim MakeBar(PageBox box, const SetStyle& style, PageBox clip) const;

  // ---- plot mapping (pg_setup.cpp) ----
  bool BarGraph() const { return graph_type == 'H'; }
  /// Plot units of value i (1-based) of a data set.
  double ValueX(int i) const;
  /// Page x / y of a position in plot units.
  double MapX(double ux) const;
  double MapY(double uy) const;
  /// The y range as drawn (log axes with a non-positive end get a fallback).
  void EffectiveY(double& lo, double& hi) const;
  void EffectiveX(double& lo, double& hi) const;
  /// Width of one value's slot in plot units (bar graphs).
  double SlotWidth() const;
  void ResetGraph(int sets, int values);
  /// The data sets' looks back to the defaults, for a new line plot.
  void FreshLineStyles();
};

/// Leading and trailing blanks removed.
std::string_view Trim(std::string_view s);
/// True when `options` holds the letter (either case).
bool HasOption(std::string_view options, char letter);

}  // namespace kit
