// A temporary installation drive for the tests of the input generator's
// tables and chemical database, and helpers that build fixed-column records.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/record_file.h"
#include "kit/paths.h"
#include "test_support.h"

namespace shell_test {

/// What the record layer's fatal path reported; thrown by the test handler
/// so that a fatal condition ends the statement instead of the process.
struct FatalReport {
  std::string caption;
  std::string message;
};

/// A drive folder "C" in a fresh installation tree; a unit table made with
/// Environment() maps Windows-form paths onto it and throws FatalReport at a
/// fatal file condition (no kit is involved).
class TempDrive {
 public:
  TempDrive() : root_(tree_.root()) {
    std::filesystem::create_directories(root_ / "C" / "BLENK" / "VASK" / "DRUV");
  }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  /// Host path of <root>/C/BLENK/VASK/<relative> (relative with "/").
  std::filesystem::path Vask(std::string_view relative) const {
    return root_ / "C" / "BLENK" / "VASK" / std::filesystem::path(relative);
  }
  const std::filesystem::path& root() const { return root_; }

  /// The record layer's environment on this drive.
  common::UnitEnvironment Environment() const {
    common::UnitEnvironment environment;
    const std::string drives = root_.string();
    environment.map_path = [drives](std::string_view path, bool) {
      return kit::MapWindowsPath(path, drives, drives);
    };
    environment.fatal = [](std::string_view caption, std::string_view message) {
      throw FatalReport{std::string(caption), std::string(message)};
    };
    return environment;
  }

  /// Writes `bytes` into <root>/C/BLENK/VASK/<relative>.
  void Write(std::string_view relative, std::string_view bytes) const {
    vask_test::WriteFile(Vask(relative), bytes);
  }

 private:
  InstallTree tree_;  // the folders, removed at the end
  std::filesystem::path root_;
};

/// Puts `text` into `record` from column `column` (counted from 1).
inline void Put(std::string& record, int column, std::string_view text) {
  record.replace(static_cast<size_t>(column) - 1, text.size(), text);
}

/// Puts `text` right-justified into columns `first` to `last`.
inline void PutRight(std::string& record, int first, int last, std::string_view text) {
  const size_t width = static_cast<size_t>(last - first + 1);
  if (text.size() > width) throw std::logic_error("field too narrow for the fixture value");
  Put(record, first + static_cast<int>(width - text.size()), text);
}

}  // namespace shell_test
