/*
 * Builds and writes the kit's JSON-lines log. JsonString quotes and escapes a text; the array
 * helpers and LogLine build on it. A LogLine starts an object with "ev" and appends key/value
 * pairs, and Text closes it. KitLog writes each line with a newline and does nothing when no file
 * is open.
 */
#include "kit/kit_log.h"

#include <cstdio>

namespace kit {

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  // Taken as unsigned char so bytes from 0x80 up are copied unchanged instead of counting as below
  // 0x20.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string JsonStrings(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) out += ",";
    out += JsonString(texts[i]);
  }
  return out + "]";
}

std::string JsonInts(const std::vector<int>& values) {
  std::string out = "[";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += ",";
    out += std::to_string(values[i]);
  }
  return out + "]";
}

LogLine::LogLine(std::string_view ev) : text_("{\"ev\":" + JsonString(ev)) {}

LogLine& LogLine::Str(std::string_view key, std::string_view value) {
  return Raw(key, JsonString(value));
}

LogLine& LogLine::Int(std::string_view key, long long value) {
  return Raw(key, std::to_string(value));
}

LogLine& LogLine::Bool(std::string_view key, bool value) {
  return Raw(key, value ? "true" : "false");
}

// Each field starts with a comma because the constructor has already written "ev".
LogLine& LogLine::Raw(std::string_view key, std::string_view json) {
  text_ += ",";
  text_ += JsonString(key);
  text_ += ":";
  text_ += json;
  return *this;
}

KitLog::~KitLog() {
  if (file_) std::fclose(file_);
}

bool KitLog::Open(const std::string& path) {
  if (path.empty()) return true;
  // "wb" truncates an old log. On failure file_ stays null, so Write drops every line.
  file_ = std::fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

void KitLog::Write(const LogLine& line) {
  if (!file_) return;
  std::string text = line.Text();
  text += "\n";
  std::fwrite(text.data(), 1, text.size(), file_);
  // Flushed on every line so each line reaches the file as soon as it is written.
  std::fflush(file_);
}

}  // namespace kit
