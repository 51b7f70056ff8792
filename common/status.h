// What a function that may not do what it was asked hands back: done, or not
// done with the reason in words a user can read. Every layer above the record
// files reports a refusal or a failure this way; the record layer itself keeps
// its error branches and its fatal end. A value that comes with the outcome
// stays in the caller's out-parameter or record.
#pragma once

#include <string>
#include <utility>

namespace common {

class [[nodiscard]] Status {
 public:
  /// Done.
  static Status Ok() { return Status(Kind::kOk, {}); }
  /// Not done because the input or a precondition does not allow it (a value
  /// outside its range, a count nothing can be made of); nothing was changed.
  static Status Refused(std::string message) { return Status(Kind::kRefused, std::move(message)); }
  /// Not done because something failed on the way: a file that cannot be
  /// opened, read or written, a program that cannot be started.
  static Status Failed(std::string message) { return Status(Kind::kFailed, std::move(message)); }

  bool ok() const { return kind_ == Kind::kOk; }
  /// A refusal rather than a failure (false when ok).
  bool refused() const { return kind_ == Kind::kRefused; }
  /// Why it was not done; empty when ok.
  const std::string& message() const { return message_; }

 private:
  enum class Kind { kOk, kRefused, kFailed };
  Status(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

  Kind kind_;
  std::string message_;
};

}  // namespace common
