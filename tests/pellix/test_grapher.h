// The grapher's state as main builds it, for the tests: a headless kit, a
// unit table and the state that refers to both.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "PELLIX/grapher_state.h"
#include "PELLIX/resources.h"
#include "common/record_file.h"
#include "kit/kit.h"
#include "kit/paths.h"
#include "tests/support/test_support.h"

namespace pellix::testing {

/// A grapher state on a headless kit without script or log (its Exit throws
/// kit::KitExit). The unit table maps program paths onto `drives` (also the
/// working directory; a scratch folder of its own when empty). At a fatal
/// condition it calls `fatal`, or else prints the message and ends the
/// process with status 1 as the program does. Used like a pointer to the
/// state.
class TestGrapher {
 public:
  explicit TestGrapher(std::string drives = {}, common::FatalHandler fatal = {}) {
    if (drives.empty()) {
      own_drives_.emplace("k5m_grapher");
      drives = own_drives_->path().string();
    }
    kit::KitOptions options;
    options.drives = drives;
    options.working_dir = drives;
    common::UnitEnvironment environment;
    environment.map_path = [drives](std::string_view path, bool) {
      return kit::MapWindowsPath(path, drives, drives);
    };
    environment.fatal = fatal ? std::move(fatal) : [](std::string_view caption, std::string_view message) {
      std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                   static_cast<int>(message.size()), message.data());
      std::exit(common::kFatalExitStatus);
    };
    Make(std::move(options), std::move(environment));
  }

  /// A grapher state on a headless kit made with `options` (script, log,
  /// folders); the unit table is made with `environment`, or with the kit's
  /// own, as the program makes it, when none is given.
  TestGrapher(kit::KitOptions options, std::optional<common::UnitEnvironment> environment) {
    Make(std::move(options), std::move(environment));
  }

  GrapherState& operator*() const { return *state_; }
  GrapherState* operator->() const { return state_.get(); }
  kit::Kit& kit() const { return *kit_; }

 private:
  void Make(kit::KitOptions options, std::optional<common::UnitEnvironment> environment) {
    static const kit::Resources resources = PellixResources();
    options.backend = "headless";
    kit_ = kit::CreateKit(resources, options);
    units_ = std::make_unique<common::UnitTable>(environment ? std::move(*environment) : kit_->RecordEnvironment());
    state_ = std::make_unique<GrapherState>(*kit_, *units_);
  }

  // Declared in the order they are made: the state goes first, the kit next,
  // the folder last.
  std::optional<vask_test::ScratchDir> own_drives_;
  std::unique_ptr<kit::Kit> kit_;
  std::unique_ptr<common::UnitTable> units_;
  std::unique_ptr<GrapherState> state_;
};

}  // namespace pellix::testing
