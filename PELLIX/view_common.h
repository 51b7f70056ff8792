// Pieces shared by the views: titles, subtitles, scale tops and maxima.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pellix {

struct GrapherState;

/// A rectangle in fractions of the drawing area: left, bottom, right, top.
struct Rect {
  float x1 = 0, y1 = 0, x2 = 1, y2 = 1;
  bool operator==(const Rect&) const = default;
};

/// Three titles, picked by an averaging period 1, 2 or 3.
using TitleSet = std::array<const char*, 3>;

/// The title for averaging period `iperiod` (1, 2, 3); none for any other.
std::optional<std::string> TitleByPeriod(const TitleSet& titles, int iperiod);
/// The title for 20, 40 or 60 simulated years; none for any other count.
std::optional<std::string> TitleByYears(const TitleSet& titles, int nyears);

/// Name of compound `ichem` (20 characters), blanks for an unknown index.
std::string CompoundName(const GrapherState& st, int ichem);

/// "Scenario - <compound>/<scenario>,  Crop - <crop>", each part trimmed.
std::string TableSubtitle(const GrapherState& st, int ichem);
/// "CROP: <crop>  SCENARIO: <compound>/<scenario>", each part trimmed.
std::string GraphSubtitle(const GrapherState& st, int ichem);
/// "CROP: <crop>  CHEMICAL: <compound 1>", each part trimmed.
std::string ChemicalSubtitle(const GrapherState& st);
/// "CROP: <crop>,  " followed by all 45 characters of the compound text.
std::string CropChemtextSubtitle(const GrapherState& st);

/// Largest of the values, scanning from the first; 0 for an empty list.
float RealMax(std::span<const float> values);

/// Top of view 14's precipitation scale from its largest value: the next of
/// 50, 75, 100 and 150 from 25 up; below 25, and at exactly 100, the value.
float PrecipitationScaleTop(float m);
/// Top of the scale of view 15's standing bars from 2.1 times their largest
/// value: the next multiple of 5 below 25, the value up to 30, the multiple
/// of 5 at or below it up to 55, and 75 above 55.
float StandingBarsScaleTop(float m);
/// Top of the scale of view 15's hanging bars from 2.1 times their largest
/// value: the next multiple of 5 below 100, 100 itself, and 150 above.
float HangingBarsScaleTop(float m);
/// Top of the scale of views 16 and 17: the largest value held between
/// 1000 and 5000.
float ScaleTopHeldBetween1000And5000(float m);
/// The six y tick values 0, t, 2t, 3t, 4t, top with t = top / 5.
std::array<float, 6> DailyTicks(float top);
/// Days of month slot m as the daily panels show them (February always 28).
int PanelDays(int slot);

}  // namespace pellix
