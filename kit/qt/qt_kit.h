// The kit with real windows, what the programs' mains make, and the text
// window of a viewer program. The one header of the Qt backend that a
// program includes; no Qt in it.
#pragma once

#include <memory>
#include <string_view>

#include "kit/kit.h"

namespace kit {

/// The kit of this process, its backend from the environment (VASK_KIT):
/// real windows through Qt ("qt", the default) or the scripted "headless".
std::unique_ptr<Kit> CreateWindowedKit(const Resources& resources);
/// The same with explicit settings (tests).
std::unique_ptr<Kit> CreateWindowedKit(const Resources& resources, const KitOptions& options);

/// Shows a text file's bytes in a window of its own, as the kit's text viewer
/// shows them (fixed pitch, no wrapping, control bytes as blanks), titled
/// `title`; returns when the window is closed. For a program that is only a
/// viewer (the demo's WRITE.EXE stand-in). False when no window can be shown.
bool ShowTextWindow(std::string_view title, std::string_view bytes);

}  // namespace kit
