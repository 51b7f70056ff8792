// Item lists keep the first items of a statement in place and the rest on the
// heap: a statement of any length must see every item, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/record_file.h"
#include "common/record_format.h"
#include "common/record_items.h"

namespace common {
namespace {

// Lengths around the in-place room of a list (24 items).
const int kLengths[] = {0, 1, 23, 24, 25, 48, 500};

// For each length, fills n values with i % 1000 and builds the record they should make, so lengths
// below, at and past the 24 in-place items are all checked.
TEST(RecordItems, EveryItemOfALongStatementIsWrittenInOrder) {
  for (int n : kLengths) {
    std::vector<int32_t> values(static_cast<size_t>(n));
    std::string expected;
    for (int i = 0; i < n; ++i) {
      values[static_cast<size_t>(i)] = i % 1000;
      const std::string digits = std::to_string(i % 1000);
      // Right-aligns each number in four columns, as I4 writes it: 7 becomes "   7" and 499
      // becomes " 499". Taking i % 1000 keeps every value within four columns.
      expected += std::string(4 - digits.size(), ' ') + digits;
    }
    OutList out;
    out.Section(values.data(), n);
    const std::vector<std::string> records =
        FormatRecords(RecordFormat::Parse("(" + std::to_string(n == 0 ? 1 : n) + "I4)"), out);
    ASSERT_EQ(records.size(), 1u) << n;
    EXPECT_EQ(records[0], expected) << n;
  }
}

TEST(RecordItems, EveryTargetOfALongStatementIsReadInOrder) {
  for (int n : kLengths) {
    std::string record;
    // Each item takes five columns, such as "  3.5", which F5.1 reads as the digit plus 0.5.
    for (int i = 0; i < n; ++i) record += "  " + std::to_string(i % 10) + ".5";
    // Targets start at -1, so any target the read never reaches fails the comparison below.
    std::vector<float> got(static_cast<size_t>(n), -1.0f);
    InList in;
    in.Section(got.data(), n);
    bool given = false;
    const IoStatus st = ParseRecords(RecordFormat::Parse("(" + std::to_string(n == 0 ? 1 : n) + "F5.1)"), in,
                                     [&](std::string& r) {
                                       // Gives the single record once and returns false on any
                                       // later request, so the read must take all n items from
                                       // that one record.
                                       if (given) return false;
                                       r = record;
                                       given = true;
                                       return true;
                                     });
    ASSERT_EQ(st, IoStatus::kOk) << n;
    for (int i = 0; i < n; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], static_cast<float>(i % 10) + 0.5f) << n << " item " << i;
  }
}

TEST(RecordItems, ClearedListStartsAfreshAfterSpillingOver) {
  std::vector<int32_t> a(30, 7);
  OutList out;
  out.Section(a.data(), 30);
  // The 30 items had already spilled past the in-place room; after Clear only the two later items
  // may reach the record, giving " 12 34" with I3.
  out.Clear();
  out << 12 << 34;
  const std::vector<std::string> records = FormatRecords(RecordFormat::Parse("(2I3)"), out);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0], " 12 34");
}

}  // namespace
}  // namespace common
