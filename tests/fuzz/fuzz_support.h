// Shared pieces of the fuzz targets: a scratch drives folder that the record
// layer's paths map into, a fatal handler that throws instead of ending the
// process, the splitting of one input into several files, and a headless kit.
//
// A reader that meets a fatal file condition (a missing file, an end of file
// without a branch, an unreadable field) ends the program through the record
// layer: that is a normal outcome here, caught by Guard(). Anything else that
// escapes (a crash, a sanitizer report, another exception) is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/record_file.h"

namespace kit {
class Kit;
struct Resources;
}  // namespace kit

namespace vask_fuzz {

/// Thrown by the fatal handler that the fuzz targets install.
struct FatalFileError {
  std::string message;
};

/// The drives folder of this process, made once as a scratch folder
/// (tests/support) and removed at exit. Unit tables made with Environment()
/// map paths onto it (the kit's mapping) and throw FatalFileError at a fatal
/// condition.
class Drives {
 public:
  static Drives& Get();

  const std::string& root() const { return root_; }
  /// Host path of a Windows-form path ("C:\A\B" -> <root>/C/A/B).
  std::string Host(std::string_view windows_path) const;
  /// Writes `content` as it is to the file at `windows_path` (folders made).
  void Write(std::string_view windows_path, std::string_view content) const;
  /// Removes a file or folder tree if it exists.
  void Remove(std::string_view windows_path) const;
  /// Makes a folder and its parents.
  void MakeDir(std::string_view windows_path) const;
  /// The record layer's environment of the fuzz targets' unit tables.
  common::UnitEnvironment Environment() const;

 private:
  Drives();
  std::string root_;
};

/// Runs `body`; a fatal file condition and a kit exit are normal ends.
template <typename Body>
void Guard(Body&& body);

/// Splits `data` at lines that hold only "@@" (LF or CR LF after it) into at
/// most `parts` pieces; missing pieces are empty.
std::vector<std::string_view> SplitParts(std::string_view data, size_t parts);

/// A headless kit on the drives folder: no script, no log, Exit throws
/// kit::KitExit; the unit tables use Drives::Environment(), not the kit's. The first
/// call makes it; `resources` must live as long as the process.
kit::Kit& HeadlessKit(const kit::Resources& resources);

/// The input as text.
inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// Rethrows anything that is neither a fatal file condition nor a kit exit.
void SwallowNormalEnd();

template <typename Body>
void Guard(Body&& body) {
  try {
    body();
  } catch (...) {
    SwallowNormalEnd();
  }
}

}  // namespace vask_fuzz
