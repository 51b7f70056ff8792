// TORVEN, the shell's main program: start-up, the event loop and shut-down.
#pragma once

#include "kit/kit.h"

namespace shell {

struct ShellState;

/// Units of the configuration files.
inline constexpr int kConfigUnit = 20;

/// Start-up: reads NOXT.INI, STARTDIR.INI and versionnum.dat, publishes the
/// project directory in CURDIR.INI and shows the main window.
void StartUp(ShellState& state);

/// Serves one event of the loop.
void Dispatch(ShellState& state, const kit::Event& event);

/// Waits for events and serves them until the shut-down has run.
void RunEventLoop(ShellState& state);

/// Shut-down: CURDIR.INI becomes the single record "Unset", the windows close
/// and the loop ends. Ends the program at once when CURDIR.INI is missing.
void ShutDown(ShellState& state);

/// TORVEN: start-up, loop, shut-down; ends the process with status 0.
[[noreturn]] void torven(ShellState& state);

}  // namespace shell
