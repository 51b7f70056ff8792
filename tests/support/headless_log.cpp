/*
 * Reads the headless kit's log back into Json values. A small recursive-descent parser turns each
 * line into a Json. The Json accessors fall back to null, 0, "" or an empty array instead of
 * failing, so lookups such as e["argv"].Strings() can be chained on any event. ReadLog feeds each
 * nonblank line to ParseJson, and the filters below then select from the parsed events in log
 * order. Malformed text is reported by throwing std::runtime_error with the offset the parser had
 * reached.
 */
#include "tests/support/headless_log.h"

#include <fstream>
#include <stdexcept>
#include <utility>

namespace vask_test {

namespace fs = std::filesystem;

namespace {

// These are static fallbacks, so operator[] and Items can return a reference that stays valid when
// the key or array is missing.
const Json kNull;
const Json::Array kNoItems;

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  // The whole text must be one value with only blanks after it, so "1 2" fails at offset 2.
  Json ParseAll() {
    Json v = Value();
    Blanks();
    if (pos_ != text_.size()) Fail("text after the value");
    return v;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("json: " + what + " at " + std::to_string(pos_));
  }
  void Blanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r'))
      ++pos_;
  }
  // Skips blanks first, so every token reader after a Peek starts on a nonblank character. Word
  // relies on this because it does not skip blanks itself.
  char Peek() {
    Blanks();
    if (pos_ >= text_.size()) Fail("unexpected end");
    return text_[pos_];
  }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected ") + c);
    ++pos_;
  }
  bool Word(std::string_view w) {
    if (text_.substr(pos_, w.size()) == w) {
      pos_ += w.size();
      return true;
    }
    return false;
  }
  // The comma-separated members of an object or array up to `close`, each
  // read by `member`.
  template <typename Member>
  void Members(char close, Member&& member) {
    // An empty container such as "[]" or "{ }" is closed at once. Otherwise a comma must separate
    // members, and a trailing comma sends member() onto the closing mark, which then fails.
    if (Peek() == close) {
      ++pos_;
      return;
    }
    for (;;) {
      member();
      if (Peek() != ',') break;
      ++pos_;
    }
    Expect(close);
  }
  Json Value() {
    const char c = Peek();
    Json v;
    if (c == '{') {
      ++pos_;
      Json::Object obj;
      Members('}', [&] {
        std::string key = String();
        Expect(':');
        // A repeated key keeps the last value read.
        obj[key] = Value();
      });
      v.value = std::move(obj);
    } else if (c == '[') {
      ++pos_;
      Json::Array arr;
      Members(']', [&] { arr.push_back(Value()); });
      v.value = std::move(arr);
    } else if (c == '"') {
      v.value = String();
    } else if (Word("true")) {
      v.value = true;
    } else if (Word("false")) {
      v.value = false;
    } else if (Word("null")) {
      v.value = nullptr;
    } else {
      size_t used = 0;
      // stod sees at most the next 40 characters and reports through `used` how many formed the
      // number, so "12,3" advances by 2. Anything it cannot read, such as a bare word, becomes
      // "bad value".
      const std::string rest(text_.substr(pos_, 40));
      double d = 0;
      try {
        d = std::stod(rest, &used);
      } catch (...) {
        Fail("bad value");
      }
      pos_ += used;
      v.value = d;
    }
    return v;
  }
  // Encodes a code point below 0x10000 in one to three UTF-8 bytes; for example 0xE9 gives 0xC3
  // then 0xA9.
  static void PutUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  std::string String() {
    Expect('"');
    std::string out;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      char c = text_[pos_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) Fail("bad escape");
      c = text_[pos_++];
      switch (c) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (pos_ + 4 > text_.size()) Fail("bad \\u");
          PutUtf8(out, static_cast<unsigned>(std::stoul(std::string(text_.substr(pos_, 4)), nullptr, 16)));
          pos_ += 4;
          break;
        }
        // An escaped quote, backslash or slash, like any other escaped character, is kept as the
        // character itself.
        default: out += c; break;
      }
    }
    if (pos_ >= text_.size()) Fail("unterminated string");
    ++pos_;
    return out;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

bool Json::Has(const std::string& key) const {
  const auto* obj = std::get_if<Object>(&value);
  return obj && obj->count(key) > 0;
}

const Json& Json::operator[](const std::string& key) const {
  const auto* obj = std::get_if<Object>(&value);
  if (!obj) return kNull;
  auto it = obj->find(key);
  return it == obj->end() ? kNull : it->second;
}

std::string Json::Str() const {
  const auto* s = std::get_if<std::string>(&value);
  return s ? *s : std::string();
}

// Numbers are stored as double and cut toward zero, so 2.9 gives 2 and -2.9 gives -2.
long Json::Int() const {
  const auto* d = std::get_if<double>(&value);
  return d ? static_cast<long>(*d) : 0;
}

bool Json::Bool() const {
  const auto* b = std::get_if<bool>(&value);
  return b && *b;
}

const Json::Array& Json::Items() const {
  const auto* a = std::get_if<Array>(&value);
  return a ? *a : kNoItems;
}

std::vector<std::string> Json::Strings() const {
  std::vector<std::string> out;
  for (const Json& item : Items()) out.push_back(item.Str());
  return out;
}

Json ParseJson(std::string_view text) { return JsonParser(text).ParseAll(); }

std::vector<std::string> ReadLogLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A missing file yields no lines and so no events. Blank lines are skipped, but any other line
// that is not valid JSON makes this throw.
std::vector<Json> ReadLog(const fs::path& path) {
  std::vector<Json> events;
  for (const std::string& line : ReadLogLines(path))
    if (!line.empty()) events.push_back(ParseJson(line));
  return events;
}

std::vector<Json> EventsOf(const std::vector<Json>& log, std::string_view ev) {
  std::vector<Json> out;
  for (const Json& e : log)
    if (e["ev"].Str() == ev) out.push_back(e);
  return out;
}

std::vector<std::vector<std::string>> SpawnedArgv(const std::vector<Json>& log) {
  std::vector<std::vector<std::string>> out;
  for (const Json& e : EventsOf(log, "spawn")) {
    std::vector<std::string> argv = e["argv"].Strings();
    // Only the program word is reduced, so "bin/tool" becomes "tool" while the arguments stay as
    // logged.
    if (!argv.empty()) argv[0] = fs::path(argv[0]).filename().string();
    out.push_back(argv);
  }
  return out;
}

std::vector<std::string> MessageTexts(const std::vector<Json>& log) {
  std::vector<std::string> out;
  for (const Json& e : EventsOf(log, "message")) out.push_back(e["text"].Str());
  return out;
}

std::vector<Json> PagesOf(const std::vector<Json>& log, std::string_view device) {
  std::vector<Json> out;
  for (const Json& e : EventsOf(log, "page"))
    if (e["device"].Str() == device) out.push_back(e);
  return out;
}

// Matches a substring of any display-list primitive whose "k" is "text", so "Save" is found in
// "Save as".
bool PageShows(const Json& page, std::string_view text) {
  for (const Json& primitive : page["list"].Items())
    if (primitive["k"].Str() == "text" && primitive["text"].Str().find(text) != std::string::npos) return true;
  return false;
}

}  // namespace vask_test
