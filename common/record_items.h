// Item lists of one read or write statement: scalars, texts and array
// sections (a count of elements with a stride), matched in order with the
// data items of a RecordFormat.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace common {

namespace detail {

/// The items of one statement: the first N kept in place, so that the usual
/// statement (a record of a few dozen items at most) allocates nothing.
template <class T, size_t N>
class ItemBuffer {
 public:
  void push_back(const T& item) {
    if (size_ < N) {
      inline_[size_] = item;
    } else {
      if (size_ == N) heap_.assign(inline_.begin(), inline_.end());
      heap_.push_back(item);
    }
    ++size_;
  }
  std::span<const T> view() const {
    return size_ <= N ? std::span<const T>(inline_.data(), size_) : std::span<const T>(heap_);
  }
  void clear() {
    size_ = 0;
    heap_.clear();
  }

 private:
  std::array<T, N> inline_{};
  std::vector<T> heap_;
  size_t size_ = 0;
};

}  // namespace detail

/// Values for a write statement.
///   OutList out; out << 3 << 1.5f << "text"; out.Section(array, n, stride);
class OutList {
 public:
  using Value = std::variant<int32_t, float, std::string_view>;

  OutList& operator<<(int32_t v) { values_.push_back(Value(v)); return *this; }
  OutList& operator<<(float v) { values_.push_back(Value(v)); return *this; }
  OutList& operator<<(double v) { values_.push_back(Value(static_cast<float>(v))); return *this; }
  /// The text is referenced, not copied: it must outlive the write.
  OutList& operator<<(std::string_view v) { values_.push_back(Value(v)); return *this; }
  OutList& operator<<(const std::string& v) { values_.push_back(Value(std::string_view(v))); return *this; }
  OutList& operator<<(const char* v) { values_.push_back(Value(std::string_view(v))); return *this; }

  /// `count` elements of `first`, `first[stride]`, ...; a count of 0 adds nothing.
  template <typename T>
  OutList& Section(const T* first, int count, int stride = 1) {
    for (int i = 0; i < count; ++i) *this << first[static_cast<long>(i) * stride];
    return *this;
  }

  std::span<const Value> values() const { return values_.view(); }
  /// Empties the list, keeping its storage, so one list can serve many writes.
  void Clear() { values_.clear(); }

 private:
  detail::ItemBuffer<Value, 24> values_;
};

/// Targets for a read statement. A text target keeps its length (its size()
/// is the declared length of the blank-padded variable).
///   InList in; in >> n >> x >> name; in.Section(array, n, stride);
class InList {
 public:
  using Target = std::variant<int32_t*, float*, std::string*>;

  InList& operator>>(int32_t& v) { targets_.push_back(Target(&v)); return *this; }
  InList& operator>>(float& v) { targets_.push_back(Target(&v)); return *this; }
  InList& operator>>(std::string& v) { targets_.push_back(Target(&v)); return *this; }

  template <typename T>
  InList& Section(T* first, int count, int stride = 1) {
    for (int i = 0; i < count; ++i) *this >> first[static_cast<long>(i) * stride];
    return *this;
  }

  std::span<const Target> targets() const { return targets_.view(); }
  /// Empties the list, keeping its storage.
  void Clear() { targets_.clear(); }

 private:
  detail::ItemBuffer<Target, 24> targets_;
};

}  // namespace common
