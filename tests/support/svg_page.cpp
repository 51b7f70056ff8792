/*
 * Reads an SVG page back into the shapes and texts a test checks, scanning it tag by tag without
 * building a document tree. ReadSvgPage keeps a stack of group transforms and records each clip
 * path's bounds when its definition is met. It then attaches to every text the transform and clip
 * box in force, which SvgAffine::Then and Bounds let a test carry onto the page. Attribute values
 * come out of the map that ReadTag fills, and a missing attribute falls back to a default.
 */
#include "tests/support/svg_page.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <regex>

namespace vask_test {

namespace {

using Attributes = std::map<std::string, std::string, std::less<>>;

/// The numbers of a text, in order (commas and blanks part them).
std::vector<double> Numbers(std::string_view text) {
  // Each match is one number, so "10,-3.5e2" gives 10 and -350, and "1.5.5" gives 1.5 and 0.5.
  static const std::regex number(R"([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
  std::vector<double> out;
  const std::string s(text);
  for (auto it = std::sregex_iterator(s.begin(), s.end(), number); it != std::sregex_iterator(); ++it)
    out.push_back(std::strtod(it->str().c_str(), nullptr));
  return out;
}

// Takes the first number in the attribute, so a unit is ignored and width "210mm" reads as 210. An
// absent or number-free attribute gives `otherwise`.
double Number(const Attributes& attrs, std::string_view name, double otherwise) {
  auto it = attrs.find(name);
  if (it == attrs.end()) return otherwise;
  const std::vector<double> n = Numbers(it->second);
  return n.empty() ? otherwise : n[0];
}

std::string Text(const Attributes& attrs, std::string_view name) {
  auto it = attrs.find(name);
  return it == attrs.end() ? std::string() : it->second;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/// One tag from `at` (just past its '<'): its name, attributes and whether
/// it closes itself; `at` ends past its '>'.
struct Tag {
  std::string name;
  Attributes attrs;
  bool closing = false;       // </name>
  bool self_closing = false;  // <name ... />
};

Tag ReadTag(std::string_view svg, size_t& at) {
  Tag tag;
  if (at < svg.size() && svg[at] == '/') {
    tag.closing = true;
    ++at;
  }
  while (at < svg.size() && !IsBlank(svg[at]) && svg[at] != '>' && svg[at] != '/') tag.name += svg[at++];
  while (at < svg.size()) {
    while (at < svg.size() && IsBlank(svg[at])) ++at;
    if (at >= svg.size()) break;
    if (svg[at] == '>') {
      ++at;
      break;
    }
    if (svg[at] == '/') {
      tag.self_closing = true;
      ++at;
      continue;
    }
    std::string name;
    while (at < svg.size() && !IsBlank(svg[at]) && svg[at] != '=' && svg[at] != '>') name += svg[at++];
    while (at < svg.size() && IsBlank(svg[at])) ++at;
    // An attribute without '=' is dropped, and scanning resumes at the next character.
    if (at >= svg.size() || svg[at] != '=') continue;
    ++at;
    while (at < svg.size() && IsBlank(svg[at])) ++at;
    if (at >= svg.size()) break;
    // The first character after '=' is taken as the quote, and the value runs to its next
    // occurrence. With no closing quote the tag ends here.
    const char quote = svg[at++];
    const size_t end = svg.find(quote, at);
    if (end == std::string_view::npos) break;
    tag.attrs[name] = std::string(svg.substr(at, end - at));
    at = end + 1;
  }
  return tag;
}

/// The bounds of the points of a path's `d`, all of whose numbers come in
/// x, y pairs (moves and straight lines, as the converter writes clips).
SvgBox PathBounds(std::string_view d) {
  const std::vector<double> n = Numbers(d);
  SvgBox box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  // Reads the numbers as x, y pairs and ignores an odd last number. A `d` with no pair leaves the
  // box inverted at infinity, so Holds is false for any finite box.
  for (size_t i = 0; i + 1 < n.size(); i += 2) {
    box.x1 = std::min(box.x1, n[i]);
    box.x2 = std::max(box.x2, n[i]);
    box.y1 = std::min(box.y1, n[i + 1]);
    box.y2 = std::max(box.y2, n[i + 1]);
  }
  return box;
}

}  // namespace

// The result maps p to this(in(p)): translate(5, 0).Then(scale(2)) sends (1, 0) to (2, 0) and then
// to (7, 0).
SvgAffine SvgAffine::Then(const SvgAffine& in) const {
  return {a * in.a + c * in.b, b * in.a + d * in.b, a * in.c + c * in.d,
          b * in.c + d * in.d, a * in.e + c * in.f + e, b * in.e + d * in.f + f};
}

// Carries all four corners through and takes their extremes. A quarter turn of the box from (0, 0)
// to (2, 1) gives the box from (-1, 0) to (0, 2).
SvgBox SvgAffine::Bounds(const SvgBox& box) const {
  SvgBox out{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (SvgPoint corner : {SvgPoint{box.x1, box.y1}, SvgPoint{box.x2, box.y1}, SvgPoint{box.x1, box.y2},
                          SvgPoint{box.x2, box.y2}}) {
    const SvgPoint p = (*this)(corner);
    out.x1 = std::min(out.x1, p.x);
    out.x2 = std::max(out.x2, p.x);
    out.y1 = std::min(out.y1, p.y);
    out.y2 = std::max(out.y2, p.y);
  }
  return out;
}

SvgAffine ParseSvgTransform(std::string_view text) {
  static const std::regex item(R"((\w+)\s*\(([^)]*)\))");
  SvgAffine m;
  const std::string s(text);
  // Items compose left to right, each applied inside the ones before it, so "translate(10)
  // scale(2)" maps x to 2x + 10. An unknown kind or an unexpected count of numbers adds the
  // identity.
  for (auto it = std::sregex_iterator(s.begin(), s.end(), item); it != std::sregex_iterator(); ++it) {
    const std::string kind = (*it)[1];
    std::vector<double> n = Numbers((*it)[2].str());
    SvgAffine t;
    if (kind == "matrix" && n.size() == 6) {
      t = {n[0], n[1], n[2], n[3], n[4], n[5]};
    } else if (kind == "translate" && !n.empty()) {
      t.e = n[0];
      t.f = n.size() > 1 ? n[1] : 0;
    } else if (kind == "scale" && !n.empty()) {
      t.a = n[0];
      t.d = n.size() > 1 ? n[1] : n[0];
    } else if (kind == "rotate" && !n.empty()) {
      const double r = n[0] * std::numbers::pi / 180;
      const SvgAffine turn{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
      const double cx = n.size() == 3 ? n[1] : 0, cy = n.size() == 3 ? n[2] : 0;
      // Turns about (cx, cy) by moving that point to the origin, turning, and moving back. With
      // one or two numbers the turn is about the origin.
      t = SvgAffine{1, 0, 0, 1, cx, cy}.Then(turn).Then(SvgAffine{1, 0, 0, 1, -cx, -cy});
    }
    m = m.Then(t);
  }
  return m;
}

SvgBox SvgText::Ink(double width) const {
  // For width 10 at x 50, a 'C' anchor starts the ink at 45 and an 'R' anchor at 40. At font size
  // 20 on baseline 100, the box runs from y 85.6 to 104.2.
  const double left = anchor == 'C' ? at.x - width / 2 : anchor == 'R' ? at.x - width : at.x;
  return {left, at.y - 0.72 * font_size, left + width, at.y + 0.21 * font_size};
}

SvgPage ReadSvgPage(std::string_view svg) {
  SvgPage page;
  std::map<std::string, SvgBox, std::less<>> clips;
  // The stack starts with the identity and is never popped below it, so a stray </g> leaves the
  // page transform in place.
  std::vector<SvgAffine> groups{SvgAffine{}};
  std::string clip_id;  // inside <clipPath id=...>
  size_t at = 0;
  while ((at = svg.find('<', at)) != std::string_view::npos) {
    ++at;
    // Declarations, comments and CDATA openings are skipped to the next '>'. If none follows, `at`
    // becomes npos and the outer find ends the loop.
    if (at < svg.size() && (svg[at] == '?' || svg[at] == '!')) {
      at = svg.find('>', at);
      continue;
    }
    const Tag tag = ReadTag(svg, at);
    if (tag.closing) {
      if (tag.name == "g" && groups.size() > 1) groups.pop_back();
      if (tag.name == "clipPath") clip_id.clear();
      continue;
    }
    if (tag.name == "svg") {
      page.width = Number(tag.attrs, "width", 0);
      page.height = Number(tag.attrs, "height", 0);
    } else if (tag.name == "g") {
      // A self-closing group has no children, so it pushes nothing that a </g> would pop.
      if (!tag.self_closing) groups.push_back(groups.back().Then(ParseSvgTransform(Text(tag.attrs, "transform"))));
      continue;
    } else if (tag.name == "clipPath") {
      clip_id = Text(tag.attrs, "id");
      continue;
    }
    // Inside a clip path only path bounds are kept, with a later path replacing an earlier one,
    // and nothing there is drawn.
    if (!clip_id.empty()) {
      if (tag.name == "path") clips[clip_id] = PathBounds(Text(tag.attrs, "d"));
      continue;
    }
    auto colour = [&](std::string_view name) {
      const std::string c = Text(tag.attrs, name);
      // A colour of "none" reads as "", the same as an absent attribute.
      return c == "none" ? std::string() : c;
    };
    if (tag.name != "text") {
      if (tag.name == "path" || tag.name == "rect" || tag.name == "polyline" || tag.name == "polygon" ||
          tag.name == "line" || tag.name == "ellipse" || tag.name == "circle")
        page.shapes.push_back({tag.name, colour("fill"), colour("stroke"), Number(tag.attrs, "stroke-width", 1),
                               Text(tag.attrs, "stroke-linecap"), Text(tag.attrs, "stroke-linejoin")});
      continue;
    }
    if (tag.self_closing) continue;
    SvgText t;
    t.fill = colour("fill");
    t.at = {Number(tag.attrs, "x", 0), Number(tag.attrs, "y", 0)};
    const std::string anchor = Text(tag.attrs, "text-anchor");
    t.anchor = anchor == "middle" ? 'C' : anchor == "end" ? 'R' : 'L';
    t.font_size = Number(tag.attrs, "font-size", 16);
    // The text's own transform applies inside those of its groups, while `at` and `clip` stay in
    // the element's coordinates.
    t.to_page = groups.back().Then(ParseSvgTransform(Text(tag.attrs, "transform")));
    static const std::regex url(R"(url\(#([^)]*)\))");
    std::smatch m;
    const std::string clip = Text(tag.attrs, "clip-path");
    if (std::regex_search(clip, m, url)) {
      auto it = clips.find(m[1].str());
      // A clip path that is not defined clips everything away.
      t.clip = it != clips.end() ? it->second : SvgBox{};
    }
    // The body runs to the next "</text>", or to the end of the page when there is none. If it
    // holds a CDATA section, only what lies between the markers is kept.
    const size_t end = svg.find("</text>", at);
    std::string_view body = svg.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    constexpr std::string_view kOpen = "<![CDATA[", kClose = "]]>";
    if (size_t open = body.find(kOpen); open != std::string_view::npos) {
      body.remove_prefix(open + kOpen.size());
      body = body.substr(0, body.find(kClose));
    }
    t.text = std::string(body);
    page.texts.push_back(std::move(t));
  }
  return page;
}

// Each byte of 0x80 or above becomes two bytes; for example 0xFC gives 0xC3 then 0xBC.
std::string Latin1ToUtf8(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace vask_test
