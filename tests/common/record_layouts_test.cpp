// A labelled record is declared once, in the writer's form; the reader's form
// must pass over exactly the label's columns and read the rest alike.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/record_file.h"
#include "common/record_layouts.h"

namespace common {
namespace {

// One case: a name for test output, the writer's layout, and the reader's layout expected from it.
struct ReadFormCase {
  const char* name;
  const char* write;
  const char* read;
};

// Lets gtest name each parameter by the case name alone.
void PrintTo(const ReadFormCase& c, std::ostream* os) { *os << c.name; }

class LabelledReadForm : public testing::TestWithParam<ReadFormCase> {};

TEST_P(LabelledReadForm, PassesOverTheLabelOnly) {
  // Only the writer's layout is given; the read form is derived from it, and spec() gives each
  // form's layout text.
  const LabelledFormat format(GetParam().write);
  EXPECT_EQ(format.write.spec(), GetParam().write);
  EXPECT_EQ(format.read.spec(), GetParam().read);
}

// In every case only the leading A field of width w becomes wX; later A fields and skips stay as
// written, also inside repeated groups.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelledReadForm,
    testing::Values(ReadFormCase{"text", "(A12,A20)", "(12X,A20)"},
                    ReadFormCase{"wide_label", "(A120,I3)", "(120X,I3)"},
                    ReadFormCase{"later_A_items_kept", "(A20,A20,2X,A45)", "(20X,A20,2X,A45)"},
                    ReadFormCase{"inside_a_group", "(3(A20,1X,A1,1X,I2,1X,3(E12.4)))",
                                 "(3(20X,1X,A1,1X,I2,1X,3(E12.4)))"},
                    ReadFormCase{"later_skip_kept", "(A10,I4,1X,I2,1X,I2,10X,11E14.4)",
                                 "(10X,I4,1X,I2,1X,I2,10X,11E14.4)"}));

TEST(LabelledFormat, RefusesALayoutThatDoesNotStartWithALabel) {
  // Each layout here lacks a leading A item with a width of its own: it starts with a number, a
  // skip, a repeat count, a quoted text, has A without a width, or has no items.
  for (const char* layout : {"(I3,A5)", "(A,I2)", "(2A5)", "(2X,A5)", "", "()", "(\"Label\",A5)"})
    EXPECT_THROW(LabelledFormat{layout}, std::invalid_argument) << layout;
}

TEST(LabelledFormat, ReadsBackWhatItWrites) {
  // The 14-column label becomes 14X in the read form, so the reader supplies targets only for the
  // day and the name.
  const LabelledFormat format("(A14,I3,1X,A5)");
  const std::vector<std::string> records =
      FormatRecords(format.write, OutList() << "First day   : " << 123 << "Chate");
  ASSERT_EQ(records, std::vector<std::string>{"First day   : 123 Chate"});
  int32_t day = 0;
  std::string name(5, ' ');
  size_t next = 0;
  // Hands out the written records in order and returns false once all are given.
  const IoStatus status = ParseRecords(format.read, InList() >> day >> name, [&](std::string& record) {
    if (next == records.size()) return false;
    record = records[next++];
    return true;
  });
  EXPECT_EQ(status, IoStatus::kOk);
  EXPECT_EQ(day, 123);
  EXPECT_EQ(name, "Chate");
}

}  // namespace
}  // namespace common
