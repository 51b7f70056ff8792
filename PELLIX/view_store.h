// What the views keep from one drawing to the next.
#pragma once

#include <array>

namespace pellix {

/// Twenty period rows of one table column or bar set.
using PeriodColumn = std::array<float, 20>;

/// Working storage of the view routines. Each drawing overwrites what it
/// uses; it matters only where a drawing copies nothing (an unknown compound
/// index) and for the lower bound of the percentile comparison.
struct ViewStore {
  std::array<PeriodColumn, 3> cn20_1{};  ///< view 1 columns
  std::array<PeriodColumn, 3> cn20_2{};  ///< view 2 columns
  std::array<PeriodColumn, 9> ms20_1{};  ///< view 3 columns
  std::array<PeriodColumn, 8> ms20_2{};  ///< view 4 columns
  std::array<PeriodColumn, 5> hy20_1{};  ///< view 5 columns
  std::array<PeriodColumn, 7> pgms1{};   ///< view 10 bar sets
  std::array<PeriodColumn, 6> pgms2{};   ///< view 9 bar sets
  std::array<PeriodColumn, 1> pgann1{};  ///< view 8 bars
  std::array<PeriodColumn, 1> pgann2{};  ///< view 7 bars
  /// Lower bound of view 12's logarithmic axis: 0 at start, then the top of
  /// the last drawing times 1.0E-7, whatever scenario or compound follows.
  float pgann3_lower = 0.0f;
};

}  // namespace pellix
