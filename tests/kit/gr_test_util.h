// Helpers shared by the graphics tests: near comparison of page boxes and
// points, and the primitives of a display list by kind.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/draw/display_list.h"

namespace kit::test {

inline constexpr double kTol = 1e-6;

inline ::testing::AssertionResult BoxNear(const PageBox& a, const PageBox& e, double tol = kTol) {
  if (std::abs(a.x1 - e.x1) <= tol && std::abs(a.y1 - e.y1) <= tol &&
      std::abs(a.x2 - e.x2) <= tol && std::abs(a.y2 - e.y2) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "box (" << a.x1 << ", " << a.y1 << ", " << a.x2 << ", " << a.y2 << ") expected ("
         << e.x1 << ", " << e.y1 << ", " << e.x2 << ", " << e.y2 << ")";
}

inline ::testing::AssertionResult PointNear(const PagePoint& a, const PagePoint& e,
                                            double tol = kTol) {
  if (std::abs(a.x - e.x) <= tol && std::abs(a.y - e.y) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "point (" << a.x << ", " << a.y << ") expected (" << e.x << ", " << e.y << ")";
}

/// The texts of a list, in drawing order.
inline std::vector<std::string> Texts(const DisplayList& list) {
  std::vector<std::string> out;
  for (const TextPrim& t : PrimitivesOf<TextPrim>(list)) out.push_back(t.text);
  return out;
}

}  // namespace kit::test
