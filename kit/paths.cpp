#include "kit/paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/blank_padded.h"
#include "common/record_file.h"

namespace kit {

namespace fs = std::filesystem;

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// The name under `folder` that equals `name` without regard to case: the
// exact spelling when it exists, else the first in name order, else "".
std::string FindNoCase(const std::string& folder, const std::string& name) {
  std::error_code ec;
  if (fs::exists(fs::path(folder) / name, ec)) return name;
  std::vector<std::string> hits;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (EqualNoCase(entry, name)) hits.push_back(entry);
  }
  if (hits.empty()) return "";
  std::sort(hits.begin(), hits.end());
  return hits.front();
}

std::string JoinHost(const std::string& base, const std::string& name) {
  if (base.empty()) return name;
  if (base.back() == '/') return base + name;
  return base + "/" + name;
}

}  // namespace

namespace {

bool IsDriveForm(std::string_view path) { return common::IsDriveText(path.substr(0, 2)); }

// The host path when every component exists exactly as spelled, else "".
// Then each step of the case-blind walk below would find the name as it
// stands, so one look at the whole path gives the same answer as one look
// per component. Paths with "." or ".." take the walk.
std::string ExactHostPath(std::string_view path, std::string_view drives, std::string_view cwd) {
  std::string out;
  if (IsDriveForm(path)) {
    out = JoinHost(std::string(drives),
                   std::string(1, static_cast<char>(path[0] >= 'a' ? path[0] - 'a' + 'A' : path[0])));
    path.remove_prefix(2);
  } else if (!path.empty() && path.front() == '\\') {
    out = JoinHost(std::string(drives), "C");
  } else {
    out = std::string(cwd);
  }
  for (const std::string& part : SplitComponents(path)) {
    if (part == "." || part == "..") return "";
    out = JoinHost(out, part);
  }
  std::error_code ec;
  return fs::exists(out, ec) ? out : "";
}

}  // namespace

std::string MapWindowsPath(std::string_view path, std::string_view drives, std::string_view cwd) {
  // Windows ignores trailing blanks of a name; the programs pad their paths.
  while (!path.empty() && path.back() == ' ') path.remove_suffix(1);
  if (!path.empty() && path.front() == '/') return std::string(path);
  if (std::string exact = ExactHostPath(path, drives, cwd); !exact.empty()) return exact;

  std::string base;  // host folder the components start from
  std::string floor;  // ".." never climbs above this
  if (IsDriveForm(path)) {
    std::string root(drives);
    std::string letter(1, static_cast<char>(path[0] >= 'a' ? path[0] - 'a' + 'A' : path[0]));
    std::string found = FindNoCase(root, letter);
    base = JoinHost(root, found.empty() ? letter : found);
    path.remove_prefix(2);
  } else if (!path.empty() && (path.front() == '\\')) {
    std::string root(drives);
    std::string found = FindNoCase(root, "C");
    base = JoinHost(root, found.empty() ? "C" : found);
  } else {
    base = std::string(cwd);
    // Not `floor = "/"`: GCC 12 warns (-Wrestrict) on that assignment inlined here.
    floor.assign(1, '/');
  }
  if (floor.empty()) floor = base;

  std::vector<std::string> stack;  // components below base, as resolved
  bool exists = true;              // everything so far exists on the host
  for (const std::string& part : SplitComponents(path)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!stack.empty()) {
        stack.pop_back();
      } else if (base != floor) {
        // A relative path may climb above the working directory.
        fs::path up = fs::path(base).parent_path();
        base = up.empty() ? "/" : up.string();
      }
      continue;
    }
    std::string folder = base;
    for (const std::string& s : stack) folder = JoinHost(folder, s);
    std::string found = exists ? FindNoCase(folder, part) : "";
    if (found.empty()) {
      exists = false;
      stack.push_back(part);
    } else {
      stack.push_back(found);
    }
  }
  std::string out = base;
  for (const std::string& s : stack) out = JoinHost(out, s);
  return out;
}

std::string DriveFormOf(std::string_view host, std::string_view drives) {
  std::error_code ec;
  fs::path h = fs::weakly_canonical(fs::path(host), ec);
  if (ec) h = fs::path(host);
  fs::path d = fs::weakly_canonical(fs::path(drives), ec);
  if (ec) d = fs::path(drives);
  auto hi = h.begin();
  for (auto di = d.begin(); di != d.end(); ++di, ++hi) {
    if (di->empty()) continue;  // trailing separator of the drives folder
    if (hi == h.end() || *hi != *di) return std::string(host);
  }
  if (hi == h.end()) return std::string(host);
  std::string letter = hi->string();
  if (!common::IsDriveText(letter + ':')) return std::string(host);
  std::string out(1, static_cast<char>(letter[0] >= 'a' ? letter[0] - 'a' + 'A' : letter[0]));
  out += ':';
  ++hi;
  if (hi == h.end() || hi->empty()) return out + "\\";
  for (; hi != h.end(); ++hi) {
    if (hi->empty()) continue;
    out += '\\';
    out += hi->string();
  }
  return out;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  while (!pattern.empty() && pattern.back() == ' ') pattern.remove_suffix(1);
  if (pattern.empty() || pattern == "*.*" || pattern == "*") return true;
  // Iterative matching with one back-track point for the last '*'.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // "name.*" also matches "name" without an extension, as on Windows.
  if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*') return true;
  return p == pattern.size();
}

bool NameLess(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char x = Lower(a[i]), y = Lower(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool HasExtension(std::string_view path) {
  size_t sep = path.find_last_of("\\/");
  std::string_view name = sep == std::string_view::npos ? path : path.substr(sep + 1);
  return name.find('.') != std::string_view::npos;
}

std::string JoinPath(std::string_view base, std::string_view name) {
  std::string out(common::Trimmed(base));
  if (!out.empty() && out.back() != '\\' && out.back() != '/') out += '\\';
  out += name;
  return out;
}

void SplitLast(std::string_view path, std::string& folder, std::string& name) {
  size_t sep = path.find_last_of("\\/");
  if (sep == std::string_view::npos) {
    folder = "";
    name = std::string(path);
    if (IsDriveForm(path)) {
      folder = std::string(path.substr(0, 2)) + "\\";
      name = std::string(path.substr(2));
    }
    return;
  }
  folder = std::string(path.substr(0, sep + 1));
  name = std::string(path.substr(sep + 1));
}

std::vector<std::string> FilterPatterns(std::string_view filter) {
  std::vector<std::string> out;
  size_t bar = filter.find('|');
  while (bar != std::string_view::npos) {
    // The text after this bar, up to the next, is a pattern list; the text
    // after that bar is the next description.
    const size_t end = std::min(filter.find('|', bar + 1), filter.size());
    std::string_view list = filter.substr(bar + 1, end - bar - 1);
    while (!list.empty()) {
      const size_t semi = std::min(list.find(';'), list.size());
      std::string_view pattern = list.substr(0, semi);
      list.remove_prefix(std::min(semi + 1, list.size()));
      while (!pattern.empty() && (pattern.front() == ' ' || pattern.front() == '\t')) pattern.remove_prefix(1);
      while (!pattern.empty() && (pattern.back() == ' ' || pattern.back() == '\t')) pattern.remove_suffix(1);
      if (!pattern.empty()) out.emplace_back(pattern);
    }
    bar = end < filter.size() ? filter.find('|', end + 1) : std::string_view::npos;
  }
  return out;
}

std::string FilterExtension(std::string_view filter) {
  const std::vector<std::string> patterns = FilterPatterns(filter);
  if (patterns.empty()) return "";
  const std::string& first = patterns.front();
  const size_t dot = first.rfind('.');
  if (dot == std::string::npos) return "";
  std::string ext = first.substr(dot);
  if (ext.find_first_of("*?") != std::string::npos) return "";
  return ext;
}

}  // namespace kit
