// An SVG page as a metafile converter (emf2svg-conv) writes it, read back
// for the metafile tests: the page size, every shape's fill and stroke, and
// every text with where a renderer puts it and the clip it applies to it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vask_test {

/// A point in SVG user units.
struct SvgPoint {
  double x = 0;
  double y = 0;
};

/// An upright box in SVG user units, y downwards.
struct SvgBox {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  /// Holds `b` whole, up to `slack` units past an edge.
  bool Holds(const SvgBox& b, double slack = 0) const {
    return b.x1 >= x1 - slack && b.x2 <= x2 + slack && b.y1 >= y1 - slack && b.y2 <= y2 + slack;
  }
};

/// An SVG transform: x' = a x + c y + e, y' = b x + d y + f.
struct SvgAffine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  SvgPoint operator()(SvgPoint p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  /// This transform applied after `inner`.
  SvgAffine Then(const SvgAffine& inner) const;
  /// The upright box that holds `box` carried through this transform.
  SvgBox Bounds(const SvgBox& box) const;
};

/// The transform of a `transform` attribute (matrix, translate, scale and
/// rotate, composed as SVG composes them).
SvgAffine ParseSvgTransform(std::string_view text);

/// A drawn element other than a text: its kind, its fill and stroke colours
/// as written ("" for none), the stroke's width and how its lines end and
/// meet ("" when the attribute is not written).
struct SvgShape {
  std::string element;
  std::string fill;
  std::string stroke;
  double stroke_width = 1;
  std::string linecap;
  std::string linejoin;
};

/// A text element. Its own coordinates are those of the element: `at` is the
/// anchor on the baseline, `clip` the bounds of its clip path, both before
/// `to_page` (the element's transform and its groups') carries them onto the
/// page, as a renderer applies a clip path to an element with a transform.
struct SvgText {
  std::string text;  // UTF-8
  std::string fill;
  SvgPoint at;
  char anchor = 'L';  // 'L' start, 'C' middle, 'R' end
  double font_size = 0;
  std::optional<SvgBox> clip;
  SvgAffine to_page;
  /// The text's ink in its own coordinates, for an advance of `width`: caps
  /// reach 0.72 of the size above the baseline, descenders 0.21 below.
  SvgBox Ink(double width) const;
};

/// What the tests read of an SVG page.
struct SvgPage {
  double width = 0;
  double height = 0;
  std::vector<SvgShape> shapes;
  std::vector<SvgText> texts;
};

/// Reads the page of an SVG text written by the converter (flat elements,
/// clip paths defined before use, texts as CDATA).
SvgPage ReadSvgPage(std::string_view svg);

/// A Latin-1 text as UTF-8 (how a converter writes the metafile's texts).
std::string Latin1ToUtf8(std::string_view text);

}  // namespace vask_test
