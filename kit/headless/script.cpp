#include "kit/headless/script.h"

#include <cstdlib>
#include <utility>

#include "common/status.h"

namespace kit::headless {

namespace {

// Words of a line; a word in double quotes runs to the LAST double quote of
// the line, so paths keep their backslashes and no escapes are needed. A
// refusal says why the line cannot be split.
common::Status Tokenize(std::string_view line, std::vector<std::string>& words, int& quoted_index) {
  quoted_index = -1;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    if (line[i] == '"') {
      size_t last = line.rfind('"');
      if (last == i) return common::Status::Refused("unterminated text");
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
  return common::Status::Ok();
}

bool ToInt(const std::string& word, int& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(word.c_str(), &end, 10);
  if (*end != '\0') return false;
  out = static_cast<int>(v);
  return true;
}

// The line without its comment and without surrounding blanks. A "#"
// outside the quoted text (first to last double quote) starts a comment.
std::string_view StripComment(std::string_view line) {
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
  return line;
}

// The words of a step; w[0] is the verb, w[quoted] the text in double quotes
// (quoted is -1 when the line has none).
struct Words {
  std::vector<std::string> w;
  int quoted = -1;
  size_t size() const { return w.size(); }
};

// The step is not understood, for the reason given.
void Refuse(Step& s, const char* why) {
  s.kind = Step::Kind::kBad;
  s.error = why;
}

// Appends words [from, to) to s.numbers. A word that is not a number (or is
// the quoted text) makes the step bad and ends the list there.
bool TakeNumbers(const Words& words, size_t from, size_t to, Step& s) {
  for (size_t i = from; i < to; ++i) {
    int v = 0;
    if (static_cast<int>(i) == words.quoted || !ToInt(words.w[i], v)) {
      s.kind = Step::Kind::kBad;
      s.error = "not a number: " + words.w[i];
      return false;
    }
    s.numbers.push_back(v);
  }
  return true;
}

// push D B
void ParsePush(const Words& words, Step& s) {
  if (words.size() != 3) return Refuse(s, "push needs a dialog and a button");
  s.kind = Step::Kind::kPush;
  TakeNumbers(words, 1, 3, s);
}

// change D F [ROW COL]
void ParseChange(const Words& words, Step& s) {
  if (words.size() != 3 && words.size() != 5)
    return Refuse(s, "change needs a dialog, a field and maybe a row and a column");
  s.kind = Step::Kind::kChange;
  TakeNumbers(words, 1, words.size(), s);
}

// set D F [ROW COL] VALUE, the value a number or a text in double quotes
void ParseSet(const Words& words, Step& s) {
  if (words.size() != 4 && words.size() != 6)
    return Refuse(s, "set needs a dialog, a field, maybe a row and a column, and a value");
  s.kind = Step::Kind::kSet;
  if (!TakeNumbers(words, 1, words.size() - 1, s)) return;
  const size_t v = words.size() - 1;
  if (static_cast<int>(v) == words.quoted) {
    s.has_text = true;
    s.text = words.w[v];
  } else if (!ToInt(words.w[v], s.value)) {
    Refuse(s, "the value is neither a number nor a text in double quotes");
  }
}

// menu ID
void ParseMenu(const Words& words, Step& s) {
  if (words.size() != 2) return Refuse(s, "menu needs an identifier");
  s.kind = Step::Kind::kMenu;
  TakeNumbers(words, 1, 2, s);
}

// expose, resize
void ParseRedraw(const Words& words, Step& s) {
  if (words.size() != 1) return Refuse(s, "expose and resize take nothing");
  s.kind = words.w[0] == "expose" ? Step::Kind::kExpose : Step::Kind::kResize;
}

// close [WINDOW], the root window 0 when none is named
void ParseClose(const Words& words, Step& s) {
  if (words.size() > 2) return Refuse(s, "close takes at most a window");
  s.kind = Step::Kind::kClose;
  if (words.size() == 2) {
    TakeNumbers(words, 1, 2, s);
  } else {
    s.numbers.push_back(0);
  }
}

// answer ok "PATH", answer cancel, answer message ok|cancel|yes|no
void ParseAnswer(const Words& words, Step& s) {
  const std::vector<std::string>& w = words.w;
  s.kind = Step::Kind::kAnswer;
  if (w.size() == 3 && w[1] == "ok" && words.quoted == 2) {
    s.answer_ok = true;
    s.has_text = true;
    s.text = w[2];
  } else if (w.size() == 2 && w[1] == "cancel") {
    s.answer_ok = false;
  } else if (w.size() == 3 && w[1] == "message" && words.quoted < 0 &&
             (w[2] == "ok" || w[2] == "yes" || w[2] == "cancel" || w[2] == "no")) {
    s.answer_message = true;
    s.answer_ok = w[2] == "ok" || w[2] == "yes";
    s.text = w[2];
  } else {
    Refuse(s, "answer ok \"PATH\", answer cancel or answer message ok|cancel|yes|no");
  }
}

// printer "NAME", printer none: the default printer of the jobs that follow
void ParsePrinter(const Words& words, Step& s) {
  const std::vector<std::string>& w = words.w;
  s.kind = Step::Kind::kPrinter;
  if (w.size() == 2 && words.quoted == 1 && !w[1].empty()) {
    s.has_text = true;
    s.text = w[1];
  } else if (!(w.size() == 2 && words.quoted < 0 && w[1] == "none")) {
    Refuse(s, "printer \"NAME\" or printer none");
  }
}

using StepParser = void (*)(const Words& words, Step& s);

constexpr std::pair<std::string_view, StepParser> kParsers[] = {
    {"push", ParsePush},     {"change", ParseChange}, {"set", ParseSet},
    {"menu", ParseMenu},     {"expose", ParseRedraw}, {"resize", ParseRedraw},
    {"close", ParseClose},   {"answer", ParseAnswer}, {"printer", ParsePrinter},
};

}  // namespace

Step ParseStep(std::string_view line, int number) {
  Step s;
  s.line = number;
  line = StripComment(line);
  s.source = std::string(line);
  if (line.empty()) return s;

  Words words;
  if (const common::Status split = Tokenize(line, words.w, words.quoted); !split.ok()) {
    s.error = split.message();
    return s;
  }
  for (const auto& [verb, parse] : kParsers) {
    if (words.w[0] == verb) {
      parse(words, s);
      return s;
    }
  }
  Refuse(s, "unknown step");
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
