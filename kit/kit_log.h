// The kit's JSON-lines log (VASK_KIT_LOG): one object a line, each with "ev".
// kit/README.md lists every event and field.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

/// A JSON text of a string.
std::string JsonString(std::string_view text);
/// A JSON array of strings.
std::string JsonStrings(const std::vector<std::string>& texts);
/// A JSON array of integers.
std::string JsonInts(const std::vector<int>& values);

/// Builds one log object field by field.
class LogLine {
 public:
  explicit LogLine(std::string_view ev);
  LogLine& Str(std::string_view key, std::string_view value);
  LogLine& Int(std::string_view key, long long value);
  LogLine& Bool(std::string_view key, bool value);
  /// A value that is JSON already (array, object, number).
  LogLine& Raw(std::string_view key, std::string_view json);
  std::string Text() const { return text_ + "}"; }

 private:
  std::string text_;
};

class KitLog {
 public:
  KitLog() = default;
  ~KitLog();
  KitLog(const KitLog&) = delete;
  KitLog& operator=(const KitLog&) = delete;

  /// Opens (truncates) the log file; an empty path logs nothing.
  bool Open(const std::string& path);
  bool enabled() const { return file_ != nullptr; }
  void Write(const LogLine& line);

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace kit
