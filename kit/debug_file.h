// The kit's debug file: "debug.txt" in the working directory, created afresh
// by the first line a process writes and appended to for the rest of the run.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kit {

inline constexpr const char* kDebugFileName = "debug.txt";

class DebugFile {
 public:
  DebugFile() = default;
  ~DebugFile();
  DebugFile(const DebugFile&) = delete;
  DebugFile& operator=(const DebugFile&) = delete;

  /// Writes one line (trailing blanks removed, CR LF at the end). The first
  /// line creates the file in `folder`; false when it cannot be written.
  bool Line(const std::string& folder, std::string_view text);
  /// Host path of the file once created ("" before).
  const std::string& path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};

/// "LABEL=value" with the integer without leading blanks.
std::string DebugIntegerLine(std::string_view label, int value);
/// "LABEL=value" with the value written through `format` ("(E12.4)",
/// "(F10.3)", "(G14.6)", "(I6)") without leading blanks.
std::string DebugRealLine(std::string_view label, double value, std::string_view format);

}  // namespace kit
