// What the kit is told by the platform: its settings from the environment,
// and the fixed clock a test may give it.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "kit/kit.h"
#include "kit/kit_impl.h"

namespace kit {

namespace {

std::string GetEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

KitOptions KitOptionsFromEnvironment() {
  KitOptions o;
  std::string backend = GetEnv("VASK_KIT");
  if (!backend.empty()) o.backend = backend;
  o.script = GetEnv("VASK_KIT_SCRIPT");
  o.log = GetEnv("VASK_KIT_LOG");
  o.drives = GetEnv("VASK_DRIVES");
  if (o.drives.empty()) {
    std::string home = GetEnv("HOME");
    o.drives = (home.empty() ? std::string("/tmp") : home) + "/.local/share/vask/drives";
  }
  o.clock = GetEnv("VASK_KIT_CLOCK");
  return o;
}

bool ParseClock(const std::string& text, std::tm& out) {
  std::tm tm{};
  int y, mo, d, h, mi, s;
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return false;
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  out = tm;
  return true;
}

}  // namespace kit
