// Pure helpers of the presentation-graphics scales: tick positions and the
// texts of scale numbers.
#pragma once

#include <string>
#include <vector>

namespace kit {

/// Ticks at the smallest step of 1, 2 or 5 times a power of ten that gives
/// at most eight intervals over [lo, hi] and is at least `min_step`, every
/// tick inside the range.
std::vector<double> LinearTicks(double lo, double hi, double min_step = 0);
/// The powers of ten inside [lo, hi] (lo > 0).
std::vector<double> DecadeTicks(double lo, double hi);
/// Fewest decimal places (0 to 4) that write every tick to within a
/// thousandth of the largest tick.
int AutoDecimals(const std::vector<double>& ticks);
/// A scale number with the given decimal places ("-0" written as "0").
std::string ScaleNumber(double v, int decimals);
/// A power of ten as a scale number: plain from 0.001 to 10000, else "1E-07".
std::string DecadeNumber(double v);

}  // namespace kit
