/*
 * Provides shared helpers for the views. Titles are picked by averaging period or by year count,
 * subtitles are built from the loaded labels, and scale tops, tick values and panel month lengths
 * are computed. labels(1) is the scenario, labels(2) the crop and labels(3..5) compounds 1..3. The
 * title helpers return nullopt outside their known values, and the caller must deal with that. The
 * scale functions compare a float maximum against fixed steps in order and return either a step or
 * the value itself.
 */
#include "PELLIX/view_common.h"

#include <cmath>

#include "PELLIX/grapher_state.h"
#include "common/blank_padded.h"

namespace pellix {

// For example, iperiod 2 gives titles[1].
std::optional<std::string> TitleByPeriod(const TitleSet& titles, int iperiod) {
  if (iperiod < 1 || iperiod > 3) return std::nullopt;
  return std::string(titles[static_cast<size_t>(iperiod - 1)]);
}

std::optional<std::string> TitleByYears(const TitleSet& titles, int nyears) {
  switch (nyears) {
    case 20: return std::string(titles[0]);
    case 40: return std::string(titles[1]);
    case 60: return std::string(titles[2]);
    default: return std::nullopt;
  }
}

std::string CompoundName(const GrapherState& st, int ichem) {
  // Any index outside 1..3 gets 20 blanks, so labels is never indexed out of range.
  if (ichem < 1 || ichem > 3) return std::string(20, ' ');
  return st.labels(2 + ichem);
}

std::string TableSubtitle(const GrapherState& st, int ichem) {
  std::string s = "Scenario - ";
  s += common::Trimmed(CompoundName(st, ichem));
  s += "/";
  s += common::Trimmed(st.labels(1));
  s += ",";
  s += "  Crop - ";
  s += common::Trimmed(st.labels(2));
  return s;
}

std::string GraphSubtitle(const GrapherState& st, int ichem) {
  std::string s = "CROP: ";
  s += common::Trimmed(st.labels(2));
  s += "  SCENARIO: ";
  s += common::Trimmed(CompoundName(st, ichem));
  s += "/";
  s += common::Trimmed(st.labels(1));
  return s;
}

std::string ChemicalSubtitle(const GrapherState& st) {
  std::string s = "CROP: ";
  s += common::Trimmed(st.labels(2));
  s += "  CHEMICAL: ";
  s += common::Trimmed(st.labels(3));
  return s;
}

std::string CropChemtextSubtitle(const GrapherState& st) {
  std::string s = "CROP: ";
  s += common::Trimmed(st.labels(2));
  s += ",  ";
  // chemtext is appended untrimmed, trailing blanks included.
  s += st.chemtext;
  return s;
}

// The strict > keeps the first of equal maxima; for example, {3, 7, 7, 2} gives 7.
float RealMax(std::span<const float> values) {
  if (values.empty()) return 0.0f;
  float m = values[0];
  for (float v : values.subspan(1)) {
    if (v > m) m = v;
  }
  return m;
}

// The scale tops compare in the order written; a value that fits no step
// (including one that is not a number) keeps its own value.
float PrecipitationScaleTop(float m) {
  // For example, 120 gives 150, 60 gives 75, 30 gives 50, and 10 stays 10. Exactly 100 matches no
  // step and stays 100.
  if (m > 100.0f) return 150.0f;
  if (m >= 75.0f && m < 100.0f) return 100.0f;
  if (m >= 50.0f && m < 75.0f) return 75.0f;
  if (m >= 25.0f && m < 50.0f) return 50.0f;
  return m;
}

namespace {
/// The multiple of 5 strictly above m (m not negative).
float NextFiveAbove(float m) { return 5.0f * std::floor(m / 5.0f) + 5.0f; }
/// The multiple of 5 at or below m (m not negative).
float FiveAtOrBelow(float m) { return 5.0f * std::floor(m / 5.0f); }
}  // namespace

// For example, 12 gives 15 and 15 gives 20 (strictly above), 27 stays 27, 42 gives 40, 55 stays 55
// and 60 gives 75.
float StandingBarsScaleTop(float m) {
  if (m < 0.0f) return m;
  if (m < 25.0f) return NextFiveAbove(m);
  if (m < 30.0f) return m;
  if (m < 55.0f) return FiveAtOrBelow(m);
  if (m == 55.0f) return 55.0f;
  if (m > 55.0f) return 75.0f;
  return m;
}

// For example, 40 gives 45, 99.5 gives 100, 100 stays 100 and 101 gives 150.
float HangingBarsScaleTop(float m) {
  if (m < 0.0f) return m;
  if (m < 100.0f) return NextFiveAbove(m);
  if (m == 100.0f) return 100.0f;
  if (m > 100.0f) return 150.0f;
  return m;
}

// For example, 500 gives 1000, 3000 stays 3000 and 8000 gives 5000.
float ScaleTopHeldBetween1000And5000(float m) {
  if (m < 0.0f) return m;
  if (m < 1000.0f) return 1000.0f;
  if (m <= 5000.0f) return m;
  if (m > 5000.0f) return 5000.0f;
  return m;
}

// The last tick is top itself rather than 5t. For example, top 50 gives 0, 10, 20, 30, 40, 50.
std::array<float, 6> DailyTicks(float top) {
  const float t = 0.2f * top;
  return {0.0f, t, 2.0f * t, 3.0f * t, 4.0f * t, top};
}

int PanelDays(int slot) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The double modulo keeps the index in 0..11 for any slot. Slot 13 gives January (31 days), and
  // slot 0 gives index 11, December.
  const int month = ((slot - 1) % 12 + 12) % 12;
  return kDays[static_cast<size_t>(month)];
}

}  // namespace pellix
