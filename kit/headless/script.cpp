#include "kit/headless/script.h"

#include <cstdlib>

namespace kit::headless {

namespace {

// Words of a line; a word in double quotes runs to the LAST double quote of
// the line, so paths keep their backslashes and no escapes are needed.
bool Tokenize(std::string_view line, std::vector<std::string>& words, int& quoted_index,
              std::string& error) {
  quoted_index = -1;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    if (line[i] == '"') {
      size_t last = line.rfind('"');
      if (last == i) {
        error = "unterminated text";
        return false;
      }
      quoted_index = static_cast<int>(words.size());
      words.emplace_back(line.substr(i + 1, last - i - 1));
      i = last + 1;
      continue;
    }
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '"') ++j;
    words.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return true;
}

bool ToInt(const std::string& word, int& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(word.c_str(), &end, 10);
  if (*end != '\0') return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

Step ParseStep(std::string_view line, int number) {
  Step s;
  s.line = number;
  // A "#" outside the quoted text (first to last double quote) starts a comment.
  size_t cut = line.size();
  const size_t first_quote = line.find('"');
  const size_t last_quote = line.rfind('"');
  for (size_t i = 0; i < line.size(); ++i) {
    const bool quoted = first_quote != std::string_view::npos && first_quote < i && i < last_quote;
    if (line[i] == '#' && !quoted) {
      cut = i;
      break;
    }
  }
  line = line.substr(0, cut);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
    line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  s.source = std::string(line);
  if (line.empty()) return s;

  std::vector<std::string> w;
  int quoted = -1;
  if (!Tokenize(line, w, quoted, s.error)) return s;
  const std::string& verb = w[0];
  auto numbers = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      int v = 0;
      if (static_cast<int>(i) == quoted || !ToInt(w[i], v)) {
        s.error = "not a number: " + w[i];
        return false;
      }
      s.numbers.push_back(v);
    }
    return true;
  };
  auto bad = [&](const char* why) {
    s.kind = Step::Kind::kBad;
    s.error = why;
    return s;
  };

  if (verb == "push") {
    if (w.size() != 3) return bad("push needs a dialog and a button");
    s.kind = Step::Kind::kPush;
    if (!numbers(1, 3)) s.kind = Step::Kind::kBad;
  } else if (verb == "change") {
    if (w.size() != 3 && w.size() != 5) return bad("change needs a dialog, a field and maybe a row and a column");
    s.kind = Step::Kind::kChange;
    if (!numbers(1, w.size())) s.kind = Step::Kind::kBad;
  } else if (verb == "set") {
    if (w.size() != 4 && w.size() != 6) return bad("set needs a dialog, a field, maybe a row and a column, and a value");
    s.kind = Step::Kind::kSet;
    if (!numbers(1, w.size() - 1)) {
      s.kind = Step::Kind::kBad;
      return s;
    }
    const size_t v = w.size() - 1;
    if (static_cast<int>(v) == quoted) {
      s.has_text = true;
      s.text = w[v];
    } else if (!ToInt(w[v], s.value)) {
      return bad("the value is neither a number nor a text in double quotes");
    }
  } else if (verb == "menu") {
    if (w.size() != 2) return bad("menu needs an identifier");
    s.kind = Step::Kind::kMenu;
    if (!numbers(1, 2)) s.kind = Step::Kind::kBad;
  } else if (verb == "expose" || verb == "resize") {
    if (w.size() != 1) return bad("expose and resize take nothing");
    s.kind = verb == "expose" ? Step::Kind::kExpose : Step::Kind::kResize;
  } else if (verb == "close") {
    if (w.size() > 2) return bad("close takes at most a window");
    s.kind = Step::Kind::kClose;
    if (w.size() == 2) {
      if (!numbers(1, 2)) s.kind = Step::Kind::kBad;
    } else {
      s.numbers.push_back(0);
    }
  } else if (verb == "answer") {
    s.kind = Step::Kind::kAnswer;
    if (w.size() == 3 && w[1] == "ok" && quoted == 2) {
      s.answer_ok = true;
      s.has_text = true;
      s.text = w[2];
    } else if (w.size() == 2 && w[1] == "cancel") {
      s.answer_ok = false;
    } else if (w.size() == 3 && w[1] == "message" && quoted < 0 &&
               (w[2] == "ok" || w[2] == "yes" || w[2] == "cancel" || w[2] == "no")) {
      s.answer_message = true;
      s.answer_ok = w[2] == "ok" || w[2] == "yes";
      s.text = w[2];
    } else {
      return bad("answer ok \"PATH\", answer cancel or answer message ok|cancel|yes|no");
    }
  } else {
    return bad("unknown step");
  }
  return s;
}

std::vector<Step> ParseScript(std::string_view text) {
  std::vector<Step> steps;
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    Step s = ParseStep(line, number);
    if (s.kind == Step::Kind::kBad && s.error.empty()) continue;
    steps.push_back(std::move(s));
  }
  return steps;
}

}  // namespace kit::headless
