/*
 * Turns a display list into one line of JSON text. DisplayListToJson visits each primitive with
 * Writer, which appends one object per primitive to a shared output string. The helpers Num,
 * Colour, Box and Clip format the fields, and JsonQuote quotes the texts. Fields that hold their
 * plain value are left out: a clip equal to the whole page, a stretch of 1, a rotation of 0, the
 * fill of a hollow rectangle and the angle of a solid one.
 */
#include "kit/draw/display_list_json.h"

#include <cmath>
#include <cstdio>

namespace kit {

std::string JsonQuote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // The byte is taken unsigned so that bytes above 127 compare as 0x80 to 0xFF rather than as
    // negative values.
    unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (u < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", u);
          out += buf;
        } else if (u >= 0x80) {
          // Program texts are single-byte; the upper half is written as Latin-1.
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", u);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

namespace {

// Rounds to 4 decimals and then drops trailing zeros, so 0.5 gives "0.5000", then "0.5", and 2
// gives "2." and then "2"; NaN and infinities are written as 0.
void Num(std::string& out, double v) {
  char buf[32];
  if (!std::isfinite(v)) v = 0;
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  // Shortest form: no trailing zeros, no "-0".
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  // A value that rounds to a whole number is left with a bare point after the zeros are stripped,
  // and the point goes too.
  if (s.back() == '.') s.pop_back();
  // A tiny negative value such as -0.00001 prints as "-0.0000" and strips down to "-0", which is
  // written as "0".
  if (s == "-0") s = "0";
  out += s;
}

void Colour(std::string& out, std::uint32_t rgb) {
  char buf[16];
  // Only the low 24 bits are kept, so 0xFF102030 is written as "#102030".
  std::snprintf(buf, sizeof buf, "\"#%06x\"", rgb & 0xFFFFFFu);
  out += buf;
}

void Box(std::string& out, const PageBox& b) {
  out += '[';
  Num(out, b.x1);
  out += ',';
  Num(out, b.y1);
  out += ',';
  Num(out, b.x2);
  out += ',';
  Num(out, b.y2);
  out += ']';
}

void Clip(std::string& out, const PageBox& clip) {
  // A clip equal to kWholePage is left out entirely, so an object with no "clip" field means the
  // whole page.
  if (clip == kWholePage) return;
  out += ",\"clip\":";
  Box(out, clip);
}

// Any value other than solid, hatch or crosshatch, including kHollow, is named "hollow".
const char* PatternName(FillPattern p) {
  switch (p) {
    case FillPattern::kSolid:
      return "solid";
    case FillPattern::kHatch:
      return "hatch";
    case FillPattern::kCrossHatch:
      return "crosshatch";
    default:
      return "hollow";
  }
}

// Holds a reference to the caller's string; each overload appends exactly one JSON object with no
// separator, so the caller writes the commas.
struct Writer {
  std::string& out;
  void operator()(const ClearPrim& c) {
    out += "{\"k\":\"clear\",\"box\":";
    Box(out, c.box);
    out += ",\"c\":";
    Colour(out, c.colour);
    out += '}';
  }
  void operator()(const LinePrim& l) {
    out += "{\"k\":\"line\",\"p\":[";
    Num(out, l.from.x);
    out += ',';
    Num(out, l.from.y);
    out += ',';
    Num(out, l.to.x);
    out += ',';
    Num(out, l.to.y);
    out += "],\"c\":";
    Colour(out, l.colour);
    Clip(out, l.clip);
    out += '}';
  }
  void operator()(const PolylinePrim& l) {
    out += "{\"k\":\"polyline\",\"p\":[";
    for (std::size_t i = 0; i < l.points.size(); ++i) {
      // Points are written flat as x,y,x,y… and a comma is added only between points, so an empty
      // polyline gives "p":[].
      if (i) out += ',';
      Num(out, l.points[i].x);
      out += ',';
      Num(out, l.points[i].y);
    }
    out += "],\"c\":";
    Colour(out, l.colour);
    Clip(out, l.clip);
    out += '}';
  }
  void operator()(const RectPrim& r) {
    out += "{\"k\":\"rect\",\"box\":";
    Box(out, r.box);
    out += ",\"outline\":";
    if (r.outline) {
      Colour(out, r.colour);
    } else {
      // A rectangle without an outline gets an explicit null rather than a missing field.
      out += "null";
    }
    out += ",\"pattern\":\"";
    out += PatternName(r.pattern);
    out += '"';
    // A hollow rectangle carries no fill colour, and only the two hatch patterns carry an angle.
    if (r.pattern != FillPattern::kHollow) {
      out += ",\"fill\":";
      Colour(out, r.fill_colour);
    }
    if (r.pattern == FillPattern::kHatch || r.pattern == FillPattern::kCrossHatch) {
      out += ",\"angle\":";
      Num(out, r.pattern_angle);
    }
    Clip(out, r.clip);
    out += '}';
  }
  void operator()(const TextPrim& t) {
    out += "{\"k\":\"text\",\"at\":[";
    Num(out, t.at.x);
    out += ',';
    Num(out, t.at.y);
    out += "],\"text\":";
    out += JsonQuote(t.text);
    out += ",\"h\":";
    Num(out, t.height);
    if (t.stretch != 1) {
      out += ",\"stretch\":";
      Num(out, t.stretch);
    }
    out += ",\"j\":\"";
    // The justify character is appended raw between quotes, without going through JsonQuote.
    out += t.justify;
    out += '"';
    if (t.rotation != 0) {
      out += ",\"rot\":";
      Num(out, t.rotation);
    }
    out += ",\"font\":";
    out += JsonQuote(t.family);
    out += ",\"c\":";
    Colour(out, t.colour);
    Clip(out, t.clip);
    out += '}';
  }
};

}  // namespace

std::string DisplayListToJson(const DisplayList& list) {
  std::string out = "[";
  bool first = true;
  for (const Primitive& p : list.items) {
    // The comma goes before every item except the first, so an empty list gives "[]".
    if (!first) out += ',';
    first = false;
    std::visit(Writer{out}, p);
  }
  out += ']';
  return out;
}

}  // namespace kit
