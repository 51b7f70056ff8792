// The headless kit's log read back: a JSON object a line, each parsed into a
// value, in the order written. Tests of every layer ask it which events came,
// how many and in what order.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vask_test {

/// A parsed JSON value (null, bool, number, string, array or object).
struct Json {
  using Array = std::vector<Json>;
  using Object = std::map<std::string, Json>;
  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value = nullptr;

  bool operator==(const Json&) const = default;

  bool IsString() const { return std::holds_alternative<std::string>(value); }
  bool IsNumber() const { return std::holds_alternative<double>(value); }
  bool IsBool() const { return std::holds_alternative<bool>(value); }
  bool Has(const std::string& key) const;
  /// Member `key` of an object (a null value when absent or not an object).
  const Json& operator[](const std::string& key) const;
  /// The text of a string value ("" otherwise).
  std::string Str() const;
  /// The value of a number (0 otherwise).
  long Int() const;
  bool Bool() const;
  const Array& Items() const;
  /// Texts of an array of strings.
  std::vector<std::string> Strings() const;
};

/// Parses one JSON text; throws std::runtime_error on malformed input.
Json ParseJson(std::string_view text);

/// The events of a JSON-lines log file, in order (a missing file: none).
std::vector<Json> ReadLog(const std::filesystem::path& path);

/// The lines of a log file as written, for the tests of the log's own text.
std::vector<std::string> ReadLogLines(const std::filesystem::path& path);

/// Events with "ev" equal to `ev`.
std::vector<Json> EventsOf(const std::vector<Json>& log, std::string_view ev);

/// The "argv" of every "spawn" event, the first word reduced to its file name.
std::vector<std::vector<std::string>> SpawnedArgv(const std::vector<Json>& log);

/// Texts of every "message" event.
std::vector<std::string> MessageTexts(const std::vector<Json>& log);

/// The "page" events of `device` ("screen", "printer", "metafile"), in order.
std::vector<Json> PagesOf(const std::vector<Json>& log, std::string_view device);

/// Whether a text drawn on a "page" event's display list holds `text`.
bool PageShows(const Json& page, std::string_view text);

}  // namespace vask_test
