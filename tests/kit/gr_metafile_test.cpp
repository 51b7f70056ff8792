// The enhanced-metafile writer: the record structure of the bytes, and a
// page read back by an independent reader (emf2svg-conv) into SVG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "kit/draw/graphics.h"
#include "kit/draw/emf_writer.h"
#include "kit/emf_file.h"
#include "tests/support/svg_page.h"
#include "tests/support/test_support.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// A page with a title, a turned axis title, axes with a scale and four bars.
DisplayList BarPage() {
  Graphics g;
  g.IGrArea(0.1f, 0.1f, 0.9f, 0.9f);
  g.igrareaclear();
  g.IGrColourN(223);
  g.igrborder();
  g.igrcharjustify("C");
  g.igrcharout(0.5f, 0.9f, "Annual Mass Balance");
  g.IPgArea(0.1f, 0.2f, 0.9f, 0.8f);
  g.ipgnewgraph1(1, 4, " ", " ", "H");
  g.ipgstyle(1, 4, 1, 0, 96, 96);
  g.ipgstyleoutline(223);
  g.ipgunits(1, 0, 4, 10);
  const float v[] = {1, 5, 7, 10};
  g.ipghistogram(v);
  g.ipgaxes();
  g.ipgyscaleleft("NT");
  g.ipgylabelleft("Mass (g/ha)", "9C");
  return g.screen();
}

using vask_test::ReadFile;
using vask_test::RunProgram;

class GrMetafile : public ::testing::Test {
 protected:
  vask_test::ScratchDir scratch_{"gr_metafile"};
  fs::path dir = scratch_.path();
};

TEST_F(GrMetafile, RecordsWalkFromHeaderToEnd) {
  std::vector<std::uint8_t> b = EncodeEnhancedMetafile(BarPage());
  ASSERT_GE(b.size(), 108u);
  EXPECT_EQ(U32At(b, 0), 1u);                   // header record
  EXPECT_EQ(U32At(b, 40), 0x464D4520u);         // " EMF"
  EXPECT_EQ(U32At(b, 48), b.size());            // size of the whole file
  std::size_t at = 0;
  std::uint32_t records = 0, last = 0, texts = 0;
  while (at < b.size()) {
    std::uint32_t size = U32At(b, at + 4);
    ASSERT_EQ(size % 4, 0u) << "record at " << at;
    ASSERT_GE(size, 8u);
    last = U32At(b, at);
    if (last == 84) ++texts;  // a text record, not outlines
    at += size;
    ++records;
  }
  EXPECT_EQ(at, b.size());
  EXPECT_EQ(U32At(b, 52), records);  // the header's record count
  EXPECT_EQ(last, 14u);              // the end-of-file record
  EXPECT_EQ(texts, PrimitivesOf<TextPrim>(BarPage()).size());
}

// A text record carries the text and its turn, and the clip goes with it
// where the clip can cut it. A turned text inside its clip goes without: a
// reader may turn the clip with the text (emf2svg-conv does) and cut the
// text where the clip never reaches.
TEST_F(GrMetafile, TextRecordsCarryTheTextTurnAndClip) {
  struct Case {
    const char* name;
    float turn;
    float y;  // of the area (0.1, 0.1) to (0.5, 0.5), at x 0.5
    const char* text;
    int clips;
  };
  const Case cases[] = {
      {"across, inside", 0, 0.5f, "Up", 1},
      {"turned, inside", 90, 0.5f, "Up", 0},
      {"turned, past the top", 90, 0.98f, "Up", 1},
      {"turned, longer than the area is high", 90, 0.5f, "A title far longer than its area is high", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Graphics g;
    g.IGrArea(0.1f, 0.1f, 0.5f, 0.5f);  // a clip other than the page
    g.igrcharrotate(c.turn);
    g.igrcharout(0.5f, c.y, c.text);
    std::vector<std::uint8_t> b = EncodeEnhancedMetafile(g.screen());
    std::size_t at = 0;
    int saves = 0, restores = 0, clips = 0;
    std::string text;
    std::int32_t escapement = -1;
    while (at < b.size()) {
      std::uint32_t type = U32At(b, at), size = U32At(b, at + 4);
      if (type == 33) ++saves;
      if (type == 34) ++restores;
      if (type == 30) ++clips;
      if (type == 82) escapement = static_cast<std::int32_t>(U32At(b, at + 20));
      if (type == 84) {
        std::uint32_t chars = U32At(b, at + 44), off = U32At(b, at + 48);
        for (std::uint32_t i = 0; i < chars; ++i) text += static_cast<char>(b[at + off + 2 * i]);
      }
      at += size;
    }
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(escapement, static_cast<std::int32_t>(c.turn * 10));  // tenths of a degree
    EXPECT_EQ(clips, c.clips);
    EXPECT_EQ(saves, c.clips);
    EXPECT_EQ(restores, c.clips);  // the clip is given up before the end
  }
}

// Every pen is geometric, 0.2 mm wide, solid, with flat ends and mitred
// joins as the screen draws its lines: a reader may draw a cosmetic pen one
// device unit wide, which vanishes when the page is shown at its size.
TEST_F(GrMetafile, PensAreGeometricWithFlatEndsAndMitredJoins) {
  std::vector<std::uint8_t> b = EncodeEnhancedMetafile(BarPage());
  std::size_t at = 0;
  int pens = 0, cosmetic = 0;
  while (at < b.size()) {
    std::uint32_t type = U32At(b, at), size = U32At(b, at + 4);
    if (type == 38) ++cosmetic;  // EMR_CREATEPEN
    if (type == 95) {            // EMR_EXTCREATEPEN
      ++pens;
      EXPECT_EQ(size, 52u);
      EXPECT_EQ(U32At(b, at + 8), 1u);  // the pen's handle
      for (std::size_t field : {12u, 16u, 20u, 24u}) EXPECT_EQ(U32At(b, at + field), 0u);  // no bitmap
      EXPECT_EQ(U32At(b, at + 28), 0x00012200u);  // PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_FLAT | PS_SOLID
      EXPECT_EQ(U32At(b, at + 32), 20u);          // 0.2 mm
      EXPECT_EQ(U32At(b, at + 36), 0u);           // BS_SOLID
      EXPECT_EQ(U32At(b, at + 40), 0x00141414u);  // colour 223 as 0x00BBGGRR
      EXPECT_EQ(U32At(b, at + 44), 0u);           // no hatch
      EXPECT_EQ(U32At(b, at + 48), 0u);           // no dashes
    }
    at += size;
  }
  EXPECT_EQ(cosmetic, 0);
  // One pen for each line and each outlined rectangle.
  const DisplayList page = BarPage();
  std::size_t drawn = PrimitivesOf<LinePrim>(page).size() + PrimitivesOf<PolylinePrim>(page).size();
  for (const RectPrim& r : PrimitivesOf<RectPrim>(page)) drawn += r.outline ? 1 : 0;
  EXPECT_EQ(pens, static_cast<int>(drawn));
}

TEST_F(GrMetafile, ReadBackAsSvgHoldsTheTextsAndTheBars) {
  if (RunProgram({"emf2svg-conv", "--version"}) == 127) GTEST_SKIP() << "emf2svg-conv not installed";
  fs::path emf = dir / "page.emf";
  fs::path svg = dir / "page.svg";
  const common::Status written = WriteEnhancedMetafile(emf.string(), BarPage());
  ASSERT_TRUE(written.ok()) << written.message();
  ASSERT_EQ(RunProgram({"emf2svg-conv", "-w", "1100", "-i", emf.string(), "-o", svg.string()}), 0);
  std::string text = ReadFile(svg);
  // The frame, axes, ticks and bar outlines at 0.2 mm, 1100 / 277 pixels a
  // millimetre, with flat ends and mitred joins.
  int strokes = 0;
  for (const vask_test::SvgShape& s : vask_test::ReadSvgPage(text).shapes) {
    if (s.stroke != "#141414") continue;
    ++strokes;
    EXPECT_NEAR(s.stroke_width, 0.2 * 1100 / 277, 0.001) << s.element;
    EXPECT_EQ(s.linecap, "butt");
    EXPECT_EQ(s.linejoin, "miter");
  }
  EXPECT_GT(strokes, 10);
  EXPECT_NE(text.find("Annual Mass Balance"), std::string::npos);
  EXPECT_NE(text.find("Mass (g/ha)"), std::string::npos);
  // The scale numbers 0 to 10 in steps of 2, each a text of its own.
  for (const char* number : {"0", "2", "4", "6", "8", "10"})
    EXPECT_NE(text.find(std::string("[CDATA[") + number + "]]"), std::string::npos) << number;
  // Four rectangles filled in the bars' colour.
  char fill[32];
  std::snprintf(fill, sizeof fill, "fill=\"#%06X\"", PaletteFillRgb(96));
  std::regex bar(std::string("<rect[^>]*") + fill, std::regex::icase);
  auto n = std::distance(std::sregex_iterator(text.begin(), text.end(), bar), std::sregex_iterator());
  EXPECT_EQ(n, 4);
}

TEST_F(GrMetafile, ValuesFarOffThePageStayInTheirFields) {
  DisplayList list;
  list.Add(LinePrim{{0, 1e30}, {std::nan(""), 0.5}, 0, kWholePage});
  RectPrim r;
  r.box = {0.1, -1e12, 0.2, 1e12};
  list.Add(r);
  std::vector<std::uint8_t> b = EncodeEnhancedMetafile(list);
  std::size_t at = 0;
  while (at < b.size()) {
    if (U32At(b, at) == 43) {  // the rectangle: held a hundred pages away
      EXPECT_EQ(static_cast<std::int32_t>(U32At(b, at + 12)), -99 * kMetafileHeightHmm);
      EXPECT_EQ(static_cast<std::int32_t>(U32At(b, at + 20)), 101 * kMetafileHeightHmm + 1);
    }
    at += U32At(b, at + 4);
  }
  EXPECT_EQ(at, b.size());
}

// A name that cannot be written gets the reason in plain words and leaves
// the folder as it was: no new file, no part of one, an old file unchanged.
TEST_F(GrMetafile, UnwritableNameLeavesNothingBehind) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    const char* reason;
  };
  const Case cases[] = {
      {"missing/page.emf", [](const fs::path&) {}, "the folder does not exist"},
      {"old.emf",
       [](const fs::path& target) {
         std::ofstream(target) << "old page";
         fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
       },
       "the file is read-only"},
      {"folder.emf", [](const fs::path& target) { fs::create_directories(target / "inside"); },
       "a folder of that name is in the way"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = dir / c.name;
    c.prepare(target);
    std::vector<std::string> before;
    for (const auto& e : fs::recursive_directory_iterator(dir)) before.push_back(e.path().string());
    std::sort(before.begin(), before.end());
    const std::string old_bytes = fs::is_regular_file(target) ? ReadFile(target) : "";
    const common::Status written = WriteEnhancedMetafile(target.string(), BarPage());
    EXPECT_FALSE(written.ok());
    EXPECT_EQ(written.message(), c.reason);
    std::vector<std::string> after;
    for (const auto& e : fs::recursive_directory_iterator(dir)) after.push_back(e.path().string());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    if (fs::is_regular_file(target)) {
      EXPECT_EQ(ReadFile(target), old_bytes);
    }
  }
}

TEST_F(GrMetafile, RewritingReplacesTheFileWhole) {
  // A user's file, and a link, named as a new file beside the target might
  // be named both stay as they are.
  fs::path target = dir / "page.emf";
  std::ofstream(dir / "page.emf.part") << "the user's part";
  std::ofstream(dir / "notes.txt") << "the user's notes";
  // The first name the writer tries for its new file.
  fs::create_symlink(dir / "notes.txt", dir / (".page.emf." + std::to_string(::getpid()) + "-1.tmp"));
  ASSERT_TRUE(WriteEnhancedMetafile(target.string(), BarPage()).ok());
  ASSERT_TRUE(WriteEnhancedMetafile(target.string(), DisplayList{}).ok());
  std::vector<std::uint8_t> empty = EncodeEnhancedMetafile(DisplayList{});
  EXPECT_EQ(fs::file_size(target), empty.size());
  EXPECT_EQ(ReadFile(dir / "page.emf.part"), "the user's part");
  EXPECT_EQ(ReadFile(dir / "notes.txt"), "the user's notes");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  const std::string link = ".page.emf." + std::to_string(::getpid()) + "-1.tmp";
  EXPECT_EQ(names, (std::vector<std::string>{link, "notes.txt", "page.emf", "page.emf.part"}));
}

}  // namespace
}  // namespace kit
