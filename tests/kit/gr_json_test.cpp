// The JSON dump of a display list, as the headless log writes each page.
#include <gtest/gtest.h>

#include "kit/draw/display_list_json.h"
#include "kit/draw/graphics.h"

namespace kit {
namespace {

// One primitive of each kind, checked against the exact text. Keys are short and colours are
// lowercase #rrggbb. The clip is left out for a whole-page clip, stretch and rotation are left out
// at their defaults, the font defaults to sans, and an unoutlined rectangle writes outline null.
TEST(GrJson, EachKindOfPrimitive) {
  DisplayList list;
  list.Add(ClearPrim{{0.1, 0.2, 0.9, 0.8}, 0xFFFFFF});
  list.Add(LinePrim{{0.125, 0.5}, {0.75, 0.5}, 0x191919, {0.1, 0.2, 0.9, 0.8}});
  list.Add(PolylinePrim{{{0, 0}, {0.5, 1}, {1, 0}}, 0xFF0000, kWholePage});
  RectPrim bar;
  bar.box = {0.2, 0.2, 0.3, 0.45};
  bar.colour = 0x191919;
  bar.pattern = FillPattern::kSolid;
  bar.fill_colour = 0x15BD15;
  list.Add(bar);
  RectPrim hatched;
  hatched.box = {0, 0, 1, 1};
  hatched.outline = false;
  hatched.pattern = FillPattern::kHatch;
  hatched.fill_colour = 0x0000FF;
  hatched.pattern_angle = 45;
  list.Add(hatched);
  TextPrim t;
  t.at = {0.5, 0.93};
  // Quotes and a backslash, which must come out escaped.
  t.text = "Mass \"balance\" \\ 1";
  t.height = 0.04;
  t.justify = 'C';
  t.colour = 0x191919;
  list.Add(t);
  TextPrim turned = t;
  turned.text = "Mass (g/ha)";
  turned.rotation = 90;
  turned.stretch = 1.2;
  turned.family = "mono";
  list.Add(turned);
  EXPECT_EQ(DisplayListToJson(list),
            "["
            "{\"k\":\"clear\",\"box\":[0.1,0.2,0.9,0.8],\"c\":\"#ffffff\"},"
            "{\"k\":\"line\",\"p\":[0.125,0.5,0.75,0.5],\"c\":\"#191919\",\"clip\":[0.1,0.2,0.9,0.8]},"
            "{\"k\":\"polyline\",\"p\":[0,0,0.5,1,1,0],\"c\":\"#ff0000\"},"
            "{\"k\":\"rect\",\"box\":[0.2,0.2,0.3,0.45],\"outline\":\"#191919\",\"pattern\":\"solid\","
            "\"fill\":\"#15bd15\"},"
            "{\"k\":\"rect\",\"box\":[0,0,1,1],\"outline\":null,\"pattern\":\"hatch\",\"fill\":\"#0000ff\","
            "\"angle\":45},"
            "{\"k\":\"text\",\"at\":[0.5,0.93],\"text\":\"Mass \\\"balance\\\" \\\\ 1\",\"h\":0.04,\"j\":\"C\","
            "\"font\":\"sans\",\"c\":\"#191919\"},"
            "{\"k\":\"text\",\"at\":[0.5,0.93],\"text\":\"Mass (g/ha)\",\"h\":0.04,\"stretch\":1.2,\"j\":\"C\","
            "\"rot\":90,\"font\":\"mono\",\"c\":\"#191919\"}"
            "]");
}

TEST(GrJson, EmptyListAndQuoting) {
  EXPECT_EQ(DisplayListToJson(DisplayList{}), "[]");
  EXPECT_EQ(JsonQuote("a\tb\nc"), "\"a\\tb\\nc\"");
  EXPECT_EQ(JsonQuote(std::string("\x01", 1)), "\"\\u0001\"");
  EXPECT_EQ(JsonQuote("\xB5g/l"), "\"\\u00b5g/l\"");  // a Latin-1 micro sign
}

TEST(GrJson, NumbersAreShortAndRounded) {
  DisplayList list;
  // At most four decimals, with trailing zeros dropped: 1/3 gives 0.3333, 0.123456 rounds to
  // 0.1235, and both -0.0 and 0.00004 print as 0.
  list.Add(LinePrim{{1.0 / 3, -0.0}, {0.123456, 0.00004}, 0, kWholePage});
  EXPECT_EQ(DisplayListToJson(list),
            "[{\"k\":\"line\",\"p\":[0.3333,0,0.1235,0],\"c\":\"#000000\"}]");
}

}  // namespace
}  // namespace kit
