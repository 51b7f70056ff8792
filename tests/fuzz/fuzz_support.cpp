/*
 * Gives the fuzz targets one drives folder per process and the helpers around it. Drives maps
 * Windows-form paths onto a scratch folder, writes and removes files there, and hands unit tables
 * an environment whose fatal handler throws FatalFileError. SplitParts cuts one input into several
 * file contents at "@@" lines. HeadlessKit builds one kit on the same folder, and
 * SwallowNormalEnd, called from Guard's catch, lets only the two normal ends through.
 */
#include "tests/fuzz/fuzz_support.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/record_file.h"
#include "kit/kit.h"
#include "kit/paths.h"
#include "tests/support/test_support.h"

namespace vask_fuzz {

namespace fs = std::filesystem;

Drives& Drives::Get() {
  // Allocated once and never deleted, so the object is not destroyed at exit.
  static Drives* drives = new Drives;
  return *drives;
}

Drives::Drives() {
  // The folder goes when the process ends, after the last input.
  static const vask_test::ScratchDir folder("vask_fuzz");
  root_ = folder.path().string();
  fs::create_directories(folder / "C");
}

common::UnitEnvironment Drives::Environment() const {
  common::UnitEnvironment environment;
  const std::string drives = root_;
  // The bool argument is ignored, and both roots given to the mapping are the same folder.
  environment.map_path = [drives](std::string_view path, bool) {
    return kit::MapWindowsPath(path, drives, drives);
  };
  environment.fatal = [](std::string_view, std::string_view message) {
    throw FatalFileError{std::string(message)};
  };
  return environment;
}

std::string Drives::Host(std::string_view windows_path) const {
  return kit::MapWindowsPath(windows_path, root_, root_);
}

void Drives::Write(std::string_view windows_path, std::string_view content) const {
  const fs::path host = Host(windows_path);
  std::error_code ec;
  // Errors are ignored: if the folder cannot be made, the stream fails to open and the write does
  // nothing.
  fs::create_directories(host.parent_path(), ec);
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

void Drives::Remove(std::string_view windows_path) const {
  std::error_code ec;
  fs::remove_all(Host(windows_path), ec);
}

void Drives::MakeDir(std::string_view windows_path) const {
  std::error_code ec;
  fs::create_directories(Host(windows_path), ec);
}

std::vector<std::string_view> SplitParts(std::string_view data, size_t parts) {
  std::vector<std::string_view> out;
  size_t start = 0;
  // Each round cuts one piece, and cutting stops at parts - 1 pieces, so the last piece keeps
  // everything after, "@@" lines included. For example, "a\n@@\r\nb" with two parts gives "a\n"
  // and "b".
  while (out.size() + 1 < parts) {
    size_t at = start;
    size_t found = std::string_view::npos;
    size_t after = 0;
    while (at < data.size()) {
      // A separator line: "@@" at the start of the data or after a line end.
      const size_t p = data.find("@@", at);
      if (p == std::string_view::npos) break;
      const bool line_start = p == 0 || data[p - 1] == '\n';
      size_t q = p + 2;
      if (q < data.size() && data[q] == '\r') ++q;
      const bool line_end = q == data.size() || data[q] == '\n';
      if (line_start && line_end) {
        found = p;
        after = q < data.size() ? q + 1 : q;
        break;
      }
      // An "@@" that is not alone on its line does not split, so the search resumes one past it.
      at = p + 1;
    }
    if (found == std::string_view::npos) break;
    out.push_back(data.substr(start, found - start));
    start = after;
  }
  out.push_back(data.substr(std::min(start, data.size())));
  while (out.size() < parts) out.push_back({});
  return out;
}

kit::Kit& HeadlessKit(const kit::Resources& resources) {
  static std::unique_ptr<kit::Kit> slot;
  // Later calls return the same kit and ignore their `resources`.
  if (!slot) {
    kit::KitOptions options;
    options.backend = "headless";
    options.drives = Drives::Get().root();
    options.working_dir = Drives::Get().root();
    slot = kit::CreateKit(resources, options);
  }
  return *slot;
}

void SwallowNormalEnd() {
  try {
    // Rethrows the exception in flight, so this is only valid inside a catch handler; any other
    // type passes out unmatched.
    throw;
  } catch (const FatalFileError&) {
  } catch (const kit::KitExit&) {
  }
}

}  // namespace vask_fuzz
