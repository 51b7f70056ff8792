// A small loaded scenario for the view tests, written in the test.
#pragma once

#include <string>

#include "PELLIX/grapher_state.h"
#include "common/blank_padded.h"
#include "tests/pellix/test_grapher.h"

namespace pellix::testing {

/// Period labels "1".."20" right-justified, year labels "7" .. "26" centred,
/// year numbers 7..26, as a three-compound annual load leaves them.
inline void FillLabels(GrapherState& st) {
  for (int k = 1; k <= 20; ++k) {
    std::string per = std::to_string(k);
    if (per.size() < 2) per = " " + per;
    st.perlabel(k) = per;
    std::string year = std::to_string(6 + k);
    st.yearlabel(k) = common::BlankPadded(std::string(year.size() == 1 ? 3 : 2, ' ') + year, 7);
    st.peryear(k) = 6 + k;
  }
}

/// A three-compound, twenty-year scenario with simple values: the mass-balance
/// term t of period k and compound c is (t + k / 100 + c / 10) / 1000 kg/ha.
inline void FillThreeCompound(GrapherState& st) {
  st.intc.nchem = 3;
  st.intc.nyears = 20;
  st.intc.ichem = 1;
  st.labels(1) = common::BlankPadded("R1", 20);
  st.labels(2) = common::BlankPadded("Corn", 20);
  st.labels(3) = common::BlankPadded("Parentol", 20);
  st.labels(4) = common::BlankPadded("Metabol one", 20);
  st.labels(5) = common::BlankPadded("Metabol two", 20);
  st.version = common::BlankPadded("VASK shell 1.2", 56);
  st.chemtext = common::BlankPadded("Parentol, Koc 100", 45);
  FillLabels(st);
  for (int c = 1; c <= 3; ++c)
    for (int k = 1; k <= 20; ++k) {
      for (int t = 1; t <= 13; ++t)
        st.msbval(t, k, c) = (static_cast<float>(t) + static_cast<float>(k) / 100.0f + static_cast<float>(c) / 10.0f) / 1000.0f;
      for (int j = 1; j <= 6; ++j) st.cncval(j, k, c) = static_cast<float>(j * 100 + k + 1000 * c);
    }
  for (int k = 1; k <= 20; ++k)
    for (int i = 1; i <= 4; ++i) st.hydval(i, k) = static_cast<float>(i) + static_cast<float>(k) / 10.0f;
}

}  // namespace pellix::testing
