// Failure cases of the record layer met while fuzzing it: malformed layouts
// end in a refusal, never in a hang.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "common/record_format.h"

namespace common {
namespace {

// Layouts whose groups expand to nothing at all. Parsing them once looped
// over every count of every level (10^15 turns for the first row) before
// finding that nothing was to be done.
TEST(FailureRecordLayer, GroupsThatExpandToNothingParseAtOnce) {
  struct Case {
    const char* name;
    const char* layout;
  };
  const Case cases[] = {
      {"nested empty groups", "99999(99999(99999()))"},
      {"zero counts inside", "99999(99999(0I5,0(F4.1)))"},
      {"empty group among items", "I3,99999(99999()),A2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    const RecordFormat f = RecordFormat::Parse(c.layout);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(1));
    for (const auto& op : f.ops()) EXPECT_NE(op.kind, EditItem::Kind::kGroup);
  }
  EXPECT_EQ(RecordFormat::Parse("I3,99999(99999()),A2").ops().size(), 2u);
}

// A group that expands to more steps than a layout may hold is refused with
// a message, after a bounded amount of work.
TEST(FailureRecordLayer, GroupsThatExpandTooFarAreRefused) {
  EXPECT_THROW(RecordFormat::Parse("99999(99999(I1))"), std::invalid_argument);
  EXPECT_THROW(RecordFormat::Parse("99999(99999('literal'))"), std::invalid_argument);
}

// Malformed layouts are refused with a short message naming the column.
TEST(FailureRecordLayer, MalformedLayoutsAreRefused) {
  for (const char* layout : {"(I3", "I3)", "F5", "G10.0", "A0", "3'x'", "I", "Q4", "1000000I2",
                             "'open", "I3.", "((((", "5"}) {
    SCOPED_TRACE(layout);
    EXPECT_THROW(RecordFormat::Parse(layout), std::invalid_argument);
  }
}

}  // namespace
}  // namespace common
