// Item lists of one read or write statement: scalars, texts and array
// sections (a count of elements with a stride), matched in order with the
// data items of a RecordFormat.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace common {

/// Values for a write statement.
///   OutList out; out << 3 << 1.5f << "text"; out.Section(array, n, stride);
class OutList {
 public:
  using Value = std::variant<int32_t, float, std::string_view>;

  OutList& operator<<(int32_t v) { values_.emplace_back(v); return *this; }
  OutList& operator<<(float v) { values_.emplace_back(v); return *this; }
  OutList& operator<<(double v) { values_.emplace_back(static_cast<float>(v)); return *this; }
  /// The text is referenced, not copied: it must outlive the write.
  OutList& operator<<(std::string_view v) { values_.emplace_back(v); return *this; }
  OutList& operator<<(const std::string& v) { values_.emplace_back(std::string_view(v)); return *this; }
  OutList& operator<<(const char* v) { values_.emplace_back(std::string_view(v)); return *this; }

  /// `count` elements of `first`, `first[stride]`, ...; a count of 0 adds nothing.
  template <typename T>
  OutList& Section(const T* first, int count, int stride = 1) {
    for (int i = 0; i < count; ++i) *this << first[static_cast<long>(i) * stride];
    return *this;
  }

  const std::vector<Value>& values() const { return values_; }
  /// Empties the list, keeping its storage, so one list can serve many writes.
  void Clear() { values_.clear(); }

 private:
  std::vector<Value> values_;
};

/// Targets for a read statement. A text target keeps its length (its size()
/// is the declared length of the blank-padded variable).
///   InList in; in >> n >> x >> name; in.Section(array, n, stride);
class InList {
 public:
  using Target = std::variant<int32_t*, float*, std::string*>;

  InList& operator>>(int32_t& v) { targets_.emplace_back(&v); return *this; }
  InList& operator>>(float& v) { targets_.emplace_back(&v); return *this; }
  InList& operator>>(std::string& v) { targets_.emplace_back(&v); return *this; }

  template <typename T>
  InList& Section(T* first, int count, int stride = 1) {
    for (int i = 0; i < count; ++i) *this >> first[static_cast<long>(i) * stride];
    return *this;
  }

  const std::vector<Target>& targets() const { return targets_; }
  /// Empties the list, keeping its storage.
  void Clear() { targets_.clear(); }

 private:
  std::vector<Target> targets_;
};

}  // namespace common
