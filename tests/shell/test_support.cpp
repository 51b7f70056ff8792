#include "tests/shell/test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "shell/resources.h"
#include "shell/torven.h"
#include "tests/support/test_support.h"

namespace shell_test {

namespace fs = std::filesystem;

// --- JSON -------------------------------------------------------------------

namespace {

const Json kNull;
const Json::Array kNoItems;

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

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
  Json Value() {
    const char c = Peek();
    Json v;
    if (c == '{') {
      ++pos_;
      Json::Object obj;
      if (Peek() == '}') {
        ++pos_;
      } else {
        for (;;) {
          std::string key = String();
          Expect(':');
          obj[key] = Value();
          if (Peek() == ',') {
            ++pos_;
            continue;
          }
          Expect('}');
          break;
        }
      }
      v.value = std::move(obj);
    } else if (c == '[') {
      ++pos_;
      Json::Array arr;
      if (Peek() == ']') {
        ++pos_;
      } else {
        for (;;) {
          arr.push_back(Value());
          if (Peek() == ',') {
            ++pos_;
            continue;
          }
          Expect(']');
          break;
        }
      }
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

std::vector<Json> ReadLog(const fs::path& path) {
  std::vector<Json> events;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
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

// --- installation trees -------------------------------------------------------

InstallTree::InstallTree() {
  std::string templ = (fs::temp_directory_path() / "noxt-tree-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  base_ = templ;
  root_ = base_ / "drives";
  scratch_ = base_ / "scratch";
  fs::create_directories(root_);
  fs::create_directories(scratch_);
}

InstallTree::~InstallTree() {
  std::error_code ec;
  fs::remove_all(base_, ec);
}

fs::path InstallTree::Host(std::string_view windows_path) const {
  std::string p(windows_path);
  fs::path out = root_;
  if (p.size() >= 2 && p[1] == ':') {
    out /= std::string(1, p[0]);
    p = p.substr(2);
  } else {
    out /= "C";
  }
  std::stringstream parts(p);
  std::string part;
  while (std::getline(parts, part, '\\'))
    if (!part.empty()) out /= part;
  return out;
}

void InstallTree::Write(std::string_view windows_path, std::string_view content) {
  const fs::path host = Host(windows_path);
  fs::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out << content;
}

void InstallTree::WriteRecords(std::string_view windows_path, const std::vector<std::string>& records) {
  std::string content;
  for (const std::string& r : records) content += r + "\r\n";
  Write(windows_path, content);
}

std::string InstallTree::Read(std::string_view windows_path) const {
  return vask_test::ReadFile(Host(windows_path));
}

bool InstallTree::Exists(std::string_view windows_path) const { return fs::exists(Host(windows_path)); }

void InstallTree::MakeDir(std::string_view windows_path) { fs::create_directories(Host(windows_path)); }

void InstallTree::Remove(std::string_view windows_path) { fs::remove_all(Host(windows_path)); }

void InstallTree::WriteConfig(std::string_view start_dir, std::string_view version, bool write_curdir,
                              std::string_view drive) {
  WriteRecords("C:\\LUM\\noxt.ini", {std::string(drive), "C:"});
  const std::string vask = std::string(drive) + "\\BLENK\\VASK";
  if (!start_dir.empty()) WriteRecords(vask + "\\STARTDIR.INI", {std::string(start_dir)});
  WriteRecords(vask + "\\versionnum.dat", {std::string(version)});
  if (write_curdir) WriteRecords(vask + "\\CURDIR.INI", {Padded("Unset", 120)});
}

void InstallTree::WriteStandIns(std::string_view drive) {
  const std::string vask = std::string(drive) + "\\BLENK\\VASK";
  const std::string script =
      "#!/bin/sh\nexec 2>/dev/null\necho \"$(basename \"$0\") $*\" >> '" + (base_ / "started.txt").string() + "'\n";
  for (const char* program : {"\\DRUV\\DRUV.exe", "\\progs\\HUNEX.exe", "\\K5M\\K5M.exe", "\\DRUV\\ZALP.exe"}) {
    Write(vask + program, script);
    fs::permissions(Host(vask + program), fs::perms::owner_all, fs::perm_options::add);
  }
}

std::vector<std::string> Records(const std::string& content) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find("\r\n", start);
    if (end == std::string::npos) {
      out.push_back(content.substr(start));
      break;
    }
    out.push_back(content.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

std::string Padded(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(width, text.size())));
  out.resize(width, ' ');
  return out;
}

// --- the shell inside the test process ----------------------------------------

InProcessShell::InProcessShell(const InstallTree& tree, std::string_view script,
                               const std::function<void(common::UnitEnvironment&)>& adjust) {
  static int serial = 0;
  const std::string tag = std::to_string(++serial);
  const fs::path script_path = tree.Scratch("script" + tag + ".txt");
  log_path_ = tree.Scratch("log" + tag + ".jsonl");
  std::ofstream(script_path) << script;
  kit::KitOptions options;
  options.backend = "headless";
  options.script = script_path.string();
  options.log = log_path_.string();
  options.drives = tree.root().string();
  options.working_dir = tree.Scratch("").string();
  kit_ = kit::CreateKit(shell::ShellResources(), options);
  common::UnitEnvironment environment = kit_->RecordEnvironment();
  if (adjust) adjust(environment);
  units_ = std::make_unique<common::UnitTable>(std::move(environment));
  state_ = std::make_unique<shell::ShellState>(*kit_, *units_);
}

InProcessShell::~InProcessShell() {
  state_.reset();
  units_.reset();
  kit_.reset();
}

std::vector<Json> InProcessShell::Log() const { return ReadLog(log_path_); }

void InProcessShell::StartUp() { shell::StartUp(*state_); }

int InProcessShell::RunLoop() {
  const int status = ExitStatusOf([&] { shell::RunEventLoop(*state_); });
  return status == -1 ? 0 : status;
}

void InProcessShell::Push(int dialog, int button) { Serve(kit::kPushButton, dialog, button); }

void InProcessShell::Serve(int type, int dialog, int word1, int word2, int word6) {
  kit::Event event;
  event.type = type;
  event.info[0] = dialog;
  event.info[1] = word1;
  event.info[2] = word2;
  event.info[6] = word6;
  shell::Dispatch(*state_, event);
}

// --- a program run headless -----------------------------------------------------

namespace {

// The run of `program` on the tree, headless, with `script` as its steps; the
// log goes to `log_path`.
vask_test::ProgramRun HeadlessRun(const fs::path& program, const InstallTree& tree, std::string_view script,
                                  const std::vector<std::string>& extra_env, fs::path& log_path) {
  static int serial = 0;
  const std::string tag = std::to_string(++serial);
  const fs::path script_path = tree.Scratch("run-script" + tag + ".txt");
  log_path = tree.Scratch("run-log" + tag + ".jsonl");
  std::ofstream(script_path) << script;

  vask_test::ProgramRun run;
  run.env = vask_test::HeadlessEnvironment(script_path, log_path, tree.root());
  run.env->insert(run.env->end(), extra_env.begin(), extra_env.end());
  run.argv = {program.string()};
  run.cwd = tree.Scratch("");
  return run;
}

}  // namespace

RunResult RunHeadless(const fs::path& program, const InstallTree& tree, std::string_view script,
                      int timeout_seconds, const std::vector<std::string>& extra_env) {
  fs::path log_path;
  vask_test::ProgramRun run = HeadlessRun(program, tree, script, extra_env, log_path);
  run.timeout_seconds = timeout_seconds;
  RunResult result;
  result.status = vask_test::RunProgram(run);
  result.log = ReadLog(log_path);
  return result;
}

pid_t StartHeadless(const fs::path& program, const InstallTree& tree, std::string_view script,
                    const std::vector<std::string>& extra_env, fs::path* log) {
  fs::path log_path;
  const pid_t pid = vask_test::StartProgram(HeadlessRun(program, tree, script, extra_env, log_path));
  if (log) *log = log_path;
  return pid;
}

fs::path NoxtProgram() { return fs::path(VASK_BINARY_DIR) / "shell" / "noxt"; }
fs::path K5mProgram() { return fs::path(VASK_BINARY_DIR) / "PELLIX" / "k5m"; }

}  // namespace shell_test
