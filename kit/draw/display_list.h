// The display list: what a drawing leaves behind, as a plain value that the
// screen, the printer, the metafile writer and the headless log all read.
//
// Every position is a fraction of the whole page (or window): x from 0 at the
// left to 1 at the right, y from 0 at the bottom to 1 at the top. Colours are
// resolved to 0xRRGGBB at the moment of drawing, so a renderer needs no
// palette.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kit {

/// A point in page fractions, y upwards.
struct PagePoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const PagePoint&, const PagePoint&) = default;
};

/// A rectangle in page fractions; (x1, y1) lower left, (x2, y2) upper right.
struct PageBox {
  double x1 = 0;
  double y1 = 0;
  double x2 = 1;
  double y2 = 1;
  friend bool operator==(const PageBox&, const PageBox&) = default;
  double width() const { return x2 - x1; }
  double height() const { return y2 - y1; }
};

/// The whole page, the clip of a primitive that nothing clips.
inline constexpr PageBox kWholePage{0, 0, 1, 1};

/// How the inside of a rectangle is filled.
enum class FillPattern : std::uint8_t {
  kHollow,      // outline only
  kSolid,       // filled with the fill colour
  kHatch,       // parallel lines at the pattern angle
  kCrossHatch,  // two crossing sets of lines
};

/// An area wiped to the background colour (everything drawn under it is gone).
struct ClearPrim {
  PageBox box;
  std::uint32_t colour = 0xFFFFFF;
  friend bool operator==(const ClearPrim&, const ClearPrim&) = default;
};

/// A straight line of one pixel-ish width.
struct LinePrim {
  PagePoint from;
  PagePoint to;
  std::uint32_t colour = 0;
  PageBox clip = kWholePage;
  friend bool operator==(const LinePrim&, const LinePrim&) = default;
};

/// An open line through two or more points.
struct PolylinePrim {
  std::vector<PagePoint> points;
  std::uint32_t colour = 0;
  PageBox clip = kWholePage;
  friend bool operator==(const PolylinePrim&, const PolylinePrim&) = default;
};

/// A rectangle: an outline, a filled area, or both.
struct RectPrim {
  PageBox box;                   // normalised: x1 <= x2, y1 <= y2
  bool outline = true;           // draw the edges in `colour`
  std::uint32_t colour = 0;      // outline colour
  FillPattern pattern = FillPattern::kHollow;
  std::uint32_t fill_colour = 0;
  double pattern_angle = 0;      // degrees, for the hatched patterns
  PageBox clip = kWholePage;
  friend bool operator==(const RectPrim&, const RectPrim&) = default;
};

/// A line of text anchored at one point.
struct TextPrim {
  PagePoint at;                  // anchor: baseline-middle band, see `justify`
  std::string text;              // as the program gave it (trailing blanks kept)
  double height = 0.025;         // character height as a fraction of the page height
  double stretch = 1;            // width factor / height factor of the character size
  char justify = 'L';            // 'L' left edge, 'C' centre, 'R' right edge at `at.x`
  double rotation = 0;           // degrees anticlockwise
  std::string family = "sans";   // "sans", "serif" or "mono"
  bool fixed_pitch = false;      // fixed spacing: every character the same width
  std::uint32_t colour = 0;
  PageBox clip = kWholePage;
  friend bool operator==(const TextPrim&, const TextPrim&) = default;
};
// The anchor's y is the middle of the character cell (not the baseline), so a
// text centred on a row's middle height stands in the middle of the row.

using Primitive = std::variant<ClearPrim, LinePrim, PolylinePrim, RectPrim, TextPrim>;

/// One page (or the window's content): the primitives in drawing order.
struct DisplayList {
  std::vector<Primitive> items;
  friend bool operator==(const DisplayList&, const DisplayList&) = default;

  bool empty() const { return items.empty(); }
  std::size_t size() const { return items.size(); }
  void clear() { items.clear(); }
  /// Appends a primitive; a clear of the whole page first forgets everything
  /// drawn before it, so a page that is redrawn often does not grow.
  void Add(Primitive p);
};

/// The primitives of one kind, in drawing order (a test and dump helper).
template <class T>
std::vector<T> PrimitivesOf(const DisplayList& list) {
  std::vector<T> out;
  for (const Primitive& p : list.items)
    if (const T* t = std::get_if<T>(&p)) out.push_back(*t);
  return out;
}

}  // namespace kit
