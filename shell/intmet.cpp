#include "shell/intmet.h"

namespace shell {

TimingResult intmet(common::UnitTable&, std::string_view, std::string_view, int32_t,
                    TimingRecords&, const DebugSink&) {
  return {false, "The timing rules are not available yet."};
}

}  // namespace shell
