// The enhanced-metafile byte writer. Records are little-endian, each a type,
// a size (a multiple of 4) and its fields. The page is drawn in device
// units of 1/100 mm on a page of kMetafileWidthHmm by kMetafileHeightHmm,
// y downwards as the format has it.
#include "kit/draw/emf_writer.h"

#include "kit/draw/graphics_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kit {

namespace {

// Record types.
constexpr std::uint32_t kHeader = 1;
constexpr std::uint32_t kPolyline = 4;
constexpr std::uint32_t kEof = 14;
constexpr std::uint32_t kSetMapMode = 17;
constexpr std::uint32_t kSetBkMode = 18;
constexpr std::uint32_t kSetTextAlign = 22;
constexpr std::uint32_t kSetTextColor = 24;
constexpr std::uint32_t kMoveToEx = 27;
constexpr std::uint32_t kIntersectClipRect = 30;
constexpr std::uint32_t kSaveDc = 33;
constexpr std::uint32_t kRestoreDc = 34;
constexpr std::uint32_t kSelectObject = 37;
constexpr std::uint32_t kCreateBrushIndirect = 39;
constexpr std::uint32_t kDeleteObject = 40;
constexpr std::uint32_t kRectangle = 43;
constexpr std::uint32_t kLineTo = 54;
constexpr std::uint32_t kExtCreateFontIndirectW = 82;
constexpr std::uint32_t kExtTextOutW = 84;
constexpr std::uint32_t kExtCreatePen = 95;

constexpr std::uint32_t kNullBrush = 0x80000005;
constexpr std::uint32_t kNullPen = 0x80000008;
constexpr std::uint32_t kPenHandle = 1;
constexpr std::uint32_t kBrushHandle = 2;
constexpr std::uint32_t kFontHandle = 3;

constexpr int kPenWidth = 20;  // 0.2 mm

// Pens are geometric: a reader draws them at their width on any scale (a
// cosmetic pen may come out one device unit wide, a 25th of a pixel when a
// page is shown 1100 pixels wide), with flat ends and mitred joins as the
// screen draws its lines.
constexpr std::uint32_t kPsSolid = 0x0;
constexpr std::uint32_t kPsEndcapFlat = 0x200;
constexpr std::uint32_t kPsJoinMiter = 0x2000;
constexpr std::uint32_t kPsGeometric = 0x10000;
constexpr std::uint32_t kPenStyle = kPsGeometric | kPsEndcapFlat | kPsJoinMiter | kPsSolid;

class Bytes {
 public:
  void U8(std::uint8_t v) { b_.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v & 0xFF));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8((v >> (8 * i)) & 0xFF);
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    U32(u);
  }
  void Rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    I32(l);
    I32(t);
    I32(r);
    I32(b);
  }
  std::size_t size() const { return b_.size(); }
  void Patch32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b_[at + i] = (v >> (8 * i)) & 0xFF;
  }
  std::vector<std::uint8_t>& data() { return b_; }

 private:
  std::vector<std::uint8_t> b_;
};

// COLORREF: 0x00BBGGRR.
std::uint32_t ColorRef(std::uint32_t rgb) {
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

class Encoder {
 public:
  Encoder() {
    w_ = kMetafileWidthHmm;
    h_ = kMetafileHeightHmm;
  }

  std::vector<std::uint8_t> Encode(const DisplayList& page) {
    Header();
    Begin(kSetMapMode);
    b_.U32(1);  // MM_TEXT: logical units are device units
    End();
    Begin(kSetBkMode);
    b_.U32(1);  // TRANSPARENT
    End();
    for (const Primitive& p : page.items) {
      std::visit([&](const auto& prim) { Draw(prim); }, p);
    }
    SetClip(kWholePage);
    Begin(kEof);
    b_.U32(0);   // nPalEntries
    b_.U32(16);  // offPalEntries
    b_.U32(20);  // SizeLast
    End();
    b_.Patch32(bytes_field_, static_cast<std::uint32_t>(b_.size()));
    b_.Patch32(records_field_, records_);
    return std::move(b_.data());
  }

 private:
  // Device units of a page fraction; what is not a number or lies far off
  // the page is held where the 32-bit fields can carry it.
  static double Held(double v) { return std::isfinite(v) ? std::clamp(v, -100.0, 100.0) : 0.0; }
  std::int32_t X(double x) const { return static_cast<std::int32_t>(std::lround(Held(x) * w_)); }
  std::int32_t Y(double y) const {
    return static_cast<std::int32_t>(std::lround((1 - Held(y)) * h_));
  }

  void Begin(std::uint32_t type) {
    start_ = b_.size();
    b_.U32(type);
    b_.U32(0);
  }
  void End() {
    while ((b_.size() - start_) % 4) b_.U8(0);
    b_.Patch32(start_ + 4, static_cast<std::uint32_t>(b_.size() - start_));
    ++records_;
  }

  void Header() {
    Begin(kHeader);
    b_.Rect(0, 0, w_ - 1, h_ - 1);  // bounds, device units
    b_.Rect(0, 0, w_ - 1, h_ - 1);  // frame, 1/100 mm
    b_.U32(0x464D4520);             // " EMF"
    b_.U32(0x10000);                // version
    bytes_field_ = b_.size();
    b_.U32(0);  // size of the file, patched at the end
    records_field_ = b_.size();
    b_.U32(0);  // number of records, patched at the end
    b_.U16(4);  // handles: the table slot 0 and our three
    b_.U16(0);
    b_.U32(0);  // no description
    b_.U32(0);
    b_.U32(0);  // no palette
    b_.I32(w_);  // device size in pixels (1/100 mm each)
    b_.I32(h_);
    b_.I32(w_ / 100);  // the same in millimetres
    b_.I32(h_ / 100);
    b_.U32(0);  // no pixel format
    b_.U32(0);
    b_.U32(0);  // not OpenGL
    b_.I32(w_ * 10);  // micrometres
    b_.I32(h_ * 10);
    End();
  }

  void Select(std::uint32_t handle) {
    Begin(kSelectObject);
    b_.U32(handle);
    End();
  }
  void Delete(std::uint32_t handle) {
    Begin(kDeleteObject);
    b_.U32(handle);
    End();
  }
  void Pen(std::uint32_t rgb) {
    Begin(kExtCreatePen);
    b_.U32(kPenHandle);
    b_.U32(0);  // no brush bitmap: its offset and size
    b_.U32(0);
    b_.U32(0);  // nor its bits
    b_.U32(0);
    b_.U32(kPenStyle);
    b_.U32(kPenWidth);
    b_.U32(0);  // BS_SOLID
    b_.U32(ColorRef(rgb));
    b_.U32(0);  // no hatch
    b_.U32(0);  // no dash entries
    End();
    Select(kPenHandle);
  }
  void DropPen() {
    Select(kNullPen);
    Delete(kPenHandle);
  }
  void Brush(std::uint32_t style, std::uint32_t rgb, std::uint32_t hatch) {
    Begin(kCreateBrushIndirect);
    b_.U32(kBrushHandle);
    b_.U32(style);
    b_.U32(ColorRef(rgb));
    b_.U32(hatch);
    End();
    Select(kBrushHandle);
  }
  void DropBrush() {
    Select(kNullBrush);
    Delete(kBrushHandle);
  }
  void RectangleRecord(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    Begin(kRectangle);
    b_.Rect(l, t, r, b);
    End();
  }

  // Clipping lasts for a run of primitives with the same clip: a saved
  // state with the clip intersected, restored when the clip changes.
  void SetClip(const PageBox& clip) {
    if (clip == clip_) return;
    if (!(clip_ == kWholePage)) {
      Begin(kRestoreDc);
      b_.I32(-1);
      End();
    }
    clip_ = clip;
    if (clip == kWholePage) return;
    Begin(kSaveDc);
    End();
    Begin(kIntersectClipRect);
    b_.Rect(X(clip.x1), Y(clip.y2), X(clip.x2) + 1, Y(clip.y1) + 1);
    End();
  }

  void Draw(const ClearPrim& c) {
    SetClip(kWholePage);
    Select(kNullPen);
    Brush(0, c.colour, 0);
    RectangleRecord(X(c.box.x1), Y(c.box.y2), X(c.box.x2) + 1, Y(c.box.y1) + 1);
    DropBrush();
  }

  void Draw(const LinePrim& l) {
    SetClip(l.clip);
    Pen(l.colour);
    Begin(kMoveToEx);
    b_.I32(X(l.from.x));
    b_.I32(Y(l.from.y));
    End();
    Begin(kLineTo);
    b_.I32(X(l.to.x));
    b_.I32(Y(l.to.y));
    End();
    DropPen();
  }

  void Draw(const PolylinePrim& l) {
    if (l.points.size() < 2) return;
    SetClip(l.clip);
    Pen(l.colour);
    std::int32_t x1 = X(l.points[0].x), x2 = x1, y1 = Y(l.points[0].y), y2 = y1;
    for (const PagePoint& p : l.points) {
      x1 = std::min(x1, X(p.x));
      x2 = std::max(x2, X(p.x));
      y1 = std::min(y1, Y(p.y));
      y2 = std::max(y2, Y(p.y));
    }
    Begin(kPolyline);
    b_.Rect(x1, y1, x2, y2);
    b_.U32(static_cast<std::uint32_t>(l.points.size()));
    for (const PagePoint& p : l.points) {
      b_.I32(X(p.x));
      b_.I32(Y(p.y));
    }
    End();
    DropPen();
  }

  void Draw(const RectPrim& r) {
    SetClip(r.clip);
    if (r.outline) {
      Pen(r.colour);
    } else {
      Select(kNullPen);
    }
    switch (r.pattern) {
      case FillPattern::kHollow:
        Select(kNullBrush);
        break;
      case FillPattern::kSolid:
        Brush(0, r.fill_colour, 0);
        break;
      case FillPattern::kHatch:
      case FillPattern::kCrossHatch: {
        double a = std::fmod(std::fmod(r.pattern_angle, 180.0) + 180.0, 180.0);
        bool upright = a < 22.5 || a >= 157.5 || (a >= 67.5 && a < 112.5);
        std::uint32_t hatch;
        if (r.pattern == FillPattern::kCrossHatch) {
          hatch = upright ? 4 : 5;  // HS_CROSS, HS_DIAGCROSS
        } else if (a < 22.5 || a >= 157.5) {
          hatch = 0;  // HS_HORIZONTAL
        } else if (a < 67.5) {
          hatch = 3;  // HS_BDIAGONAL
        } else if (a < 112.5) {
          hatch = 1;  // HS_VERTICAL
        } else {
          hatch = 2;  // HS_FDIAGONAL
        }
        Brush(2, r.fill_colour, hatch);
        break;
      }
    }
    RectangleRecord(X(r.box.x1), Y(r.box.y2), X(r.box.x2) + 1, Y(r.box.y1) + 1);
    if (r.pattern != FillPattern::kHollow) DropBrush();
    if (r.outline) DropPen();
  }

  void Draw(const TextPrim& t) {
    if (t.text.empty()) return;
    const TextPlacement at = Place(t);
    ClipText(t, at);
    Font(t, at);
    TextColourAndAlignment(t);
    TextOut(t, at);
    Select(0x8000000D);  // SYSTEM_FONT
    Delete(kFontHandle);
  }

  // Where a text goes, in device units: its em height, the reference point
  // on the baseline, the advance of each character and the left end of the
  // line.
  struct TextPlacement {
    double hpx = 0;
    bool fixed = false;
    double rad = 0;  // the rotation, anticlockwise
    std::int32_t rx = 0, ry = 0;
    std::vector<std::int32_t> dx;
    std::int64_t total = 0;  // the sum of the advances
    std::int32_t left = 0;
  };

  TextPlacement Place(const TextPrim& t) const {
    TextPlacement at;
    at.hpx = std::clamp(Held(t.height) * h_, 1.0, 1.0 * h_);
    at.fixed = t.fixed_pitch || t.family == "mono";
    // The anchor is the middle of the character cell; the reference point
    // is on the baseline, a third of the height below it along the text's
    // own downward direction.
    at.rad = t.rotation * 3.14159265358979323846 / 180;
    const double drop = 0.33 * at.hpx;
    at.rx = X(t.at.x) + static_cast<std::int32_t>(std::lround(std::sin(at.rad) * drop));
    at.ry = Y(t.at.y) + static_cast<std::int32_t>(std::lround(std::cos(at.rad) * drop));
    at.dx.resize(t.text.size());
    for (std::size_t i = 0; i < t.text.size(); ++i) {
      at.dx[i] = static_cast<std::int32_t>(
          std::lround(CharAdvance(static_cast<unsigned char>(t.text[i]), at.fixed) * at.hpx * t.stretch));
      at.total += at.dx[i];
    }
    at.left = t.justify == 'C' ? at.rx - static_cast<std::int32_t>(at.total / 2)
              : t.justify == 'R' ? at.rx - static_cast<std::int32_t>(at.total)
                                 : at.rx;
    return at;
  }

  // A reader may carry the clip through a turned text's own rotation
  // (emf2svg-conv does) and so cut away a title that the clip never
  // touches. A turned text that lies inside its clip is written without
  // it: nothing of it is cut on any reader, as on the screen.
  void ClipText(const TextPrim& t, const TextPlacement& at) {
    const bool turned = std::fmod(t.rotation, 360.0) != 0;
    const bool inside =
        CellInside(t.clip, at.rx, at.ry, at.left - at.rx, static_cast<double>(at.total), at.hpx, at.rad);
    SetClip(turned && inside ? kWholePage : t.clip);
  }

  // The text's font, selected: height as the negative em size, escapement
  // in tenths of a degree.
  void Font(const TextPrim& t, const TextPlacement& at) {
    Begin(kExtCreateFontIndirectW);
    b_.U32(kFontHandle);
    b_.I32(-static_cast<std::int32_t>(std::lround(at.hpx)));
    b_.I32(t.stretch != 1 ? static_cast<std::int32_t>(std::lround(0.5 * at.hpx * t.stretch)) : 0);
    const std::int32_t tenths = static_cast<std::int32_t>(std::lround(t.rotation * 10));
    b_.I32(tenths);
    b_.I32(tenths);
    b_.I32(400);  // FW_NORMAL
    b_.U8(0);     // italic
    b_.U8(0);     // underline
    b_.U8(0);     // strike-out
    b_.U8(0);     // ANSI_CHARSET
    b_.U8(0);     // OUT_DEFAULT_PRECIS
    b_.U8(0);     // CLIP_DEFAULT_PRECIS
    b_.U8(0);     // DEFAULT_QUALITY
    b_.U8(at.fixed ? 0x31 : (t.family == "serif" ? 0x12 : 0x22));  // pitch and family
    const char* face = at.fixed ? "Courier New" : t.family == "serif" ? "Times New Roman" : "Arial";
    const std::size_t face_len = std::strlen(face);
    for (std::size_t i = 0; i < 32; ++i)
      b_.U16(i < face_len ? static_cast<std::uint16_t>(face[i]) : 0);
    End();
    Select(kFontHandle);
  }

  void TextColourAndAlignment(const TextPrim& t) {
    Begin(kSetTextColor);
    b_.U32(ColorRef(t.colour));
    End();
    Begin(kSetTextAlign);
    // TA_BASELINE with TA_LEFT, TA_CENTER or TA_RIGHT.
    b_.U32(24 | (t.justify == 'C' ? 6u : t.justify == 'R' ? 2u : 0u));
    End();
  }

  // The characters at the reference point, Latin-1 as UTF-16, each with its
  // advance.
  void TextOut(const TextPrim& t, const TextPlacement& at) {
    const std::size_t n = t.text.size();
    Begin(kExtTextOutW);
    b_.Rect(at.left, at.ry - static_cast<std::int32_t>(at.hpx), at.left + static_cast<std::int32_t>(at.total),
            at.ry + static_cast<std::int32_t>(at.hpx / 3));  // bounds
    b_.U32(1);      // GM_COMPATIBLE
    b_.F32(1);      // exScale
    b_.F32(1);      // eyScale
    b_.I32(at.rx);  // reference point
    b_.I32(at.ry);
    b_.U32(static_cast<std::uint32_t>(n));
    const std::uint32_t off_string = 76;
    const std::uint32_t string_bytes = static_cast<std::uint32_t>((2 * n + 3) / 4 * 4);
    b_.U32(off_string);
    b_.U32(0);              // options
    b_.Rect(0, 0, -1, -1);  // no opaquing rectangle
    b_.U32(off_string + string_bytes);
    for (char c : t.text) b_.U16(static_cast<unsigned char>(c));
    if (n % 2) b_.U16(0);
    for (std::int32_t d : at.dx) b_.I32(d);
    End();
  }

  // Whether the character cell of a text lies inside `clip` (device units):
  // the text runs from `start` to `start + length` along its line from the
  // reference point (rx, ry), turned `rad` anticlockwise, and its cell
  // reaches the em height above the baseline and a third of it below.
  bool CellInside(const PageBox& clip, std::int32_t rx, std::int32_t ry, double start, double length, double em,
                  double rad) const {
    const double along_x = std::cos(rad), along_y = -std::sin(rad);  // y runs down the page
    const double up_x = -std::sin(rad), up_y = -std::cos(rad);
    for (double a : {start, start + length}) {
      for (double u : {em, -em / 3}) {
        const double x = rx + a * along_x + u * up_x;
        const double y = ry + a * along_y + u * up_y;
        if (x < X(clip.x1) || x > X(clip.x2) + 1 || y < Y(clip.y2) || y > Y(clip.y1) + 1) return false;
      }
    }
    return true;
  }

  Bytes b_;
  std::int32_t w_;
  std::int32_t h_;
  std::size_t start_ = 0;
  std::size_t bytes_field_ = 0;
  std::size_t records_field_ = 0;
  std::uint32_t records_ = 0;
  PageBox clip_ = kWholePage;
};

}  // namespace

std::vector<std::uint8_t> EncodeEnhancedMetafile(const DisplayList& page) {
  return Encoder().Encode(page);
}

}  // namespace kit
