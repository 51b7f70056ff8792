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
/// Most decimal places a scale number is written with.
inline constexpr int kMaxScaleDecimals = 10;
/// Fewest decimal places (0 to kMaxScaleDecimals) that write every tick to
/// within a thousandth of the largest tick and give every tick its
/// own text; -1 when no such number exists (exponent form).
int AutoDecimals(const std::vector<double>& ticks);
/// A scale number with the given decimal places ("-0" written as "0");
/// decimals -1 write it in exponent form with three significant digits.
std::string ScaleNumber(double v, int decimals);
/// A power of ten as a scale number: plain from 0.001 to 10000, else "1E-07".
std::string DecadeNumber(double v);

}  // namespace kit
