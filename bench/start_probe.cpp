// Starts a program and measures it from outside, for scripts/bench:
//
//   start_probe window -- PROGRAM [ARGS...]
//     seconds from the start of PROGRAM until its first top-level window is
//     mapped on the X display of $DISPLAY; then the program is ended.
//     Prints: <seconds> <peak resident KiB>
//   start_probe paint -- PROGRAM [ARGS...]
//     seconds from the start of PROGRAM until the first paint of a top-level
//     window of it that shows something (an area of more than one colour:
//     the server clearing a fresh window to its background does not count),
//     seen through the X damage extension; then the program is ended.
//     Prints: <seconds to the paint> <peak resident KiB> <seconds to the map>
//   start_probe rss -- PROGRAM [ARGS...]
//     runs PROGRAM to its end. Prints: <exit status> <peak resident KiB>
//
// The program is started directly (no shell), with this process's
// environment and working directory. Exit status 2 when it cannot be
// started, 3 when it ends or 30 seconds pass before a window appears.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int Usage() {
  std::fprintf(stderr, "usage: start_probe window|paint|rss -- PROGRAM [ARGS...]\n");
  return 2;
}

bool Spawn(char** argv, pid_t& pid) {
  const int rc = posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ);
  if (rc != 0) {
    std::fprintf(stderr, "start_probe: cannot start %s: %s\n", argv[0], std::strerror(rc));
    return false;
  }
  return true;
}

/// Waits for the child and returns its peak resident size in KiB.
long Reap(pid_t pid, int& status) {
  struct rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return -1;
  }
  return usage.ru_maxrss;
}

int Rss(char** argv) {
  pid_t pid = 0;
  if (!Spawn(argv, pid)) return 2;
  int status = 0;
  const long kib = Reap(pid, status);
  std::printf("%d %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), kib);
  return 0;
}

/// Whether the rectangle of `window` holds more than one pixel value.
bool ShowsSomething(xcb_connection_t* c, xcb_window_t window, const xcb_rectangle_t& area) {
  if (area.width == 0 || area.height == 0) return false;
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, area.x, area.y, area.width, area.height, ~0u),
      nullptr);
  if (!image) return false;
  const uint8_t* data = xcb_get_image_data(image);
  const int n = xcb_get_image_data_length(image);
  const int bytes = image->depth > 16 ? 4 : image->depth > 8 ? 2 : 1;
  bool varied = false;
  for (int i = bytes; i + bytes <= n && !varied; i += bytes) varied = std::memcmp(data, data + i, bytes) != 0;
  // START_PROBE_SAVE=FILE keeps the painted area as a PPM image, to see what
  // the time was taken of.
  const char* save = std::getenv("START_PROBE_SAVE");
  if (varied && save && bytes == 4 && n >= area.width * area.height * 4) {
    if (std::FILE* f = std::fopen(save, "wb")) {
      std::fprintf(f, "P6\n%d %d\n255\n", area.width, area.height);
      for (int i = 0; i < area.width * area.height; ++i) {
        const uint8_t rgb[3] = {data[4 * i + 2], data[4 * i + 1], data[4 * i]};
        std::fwrite(rgb, 1, 3, f);
      }
      std::fclose(f);
    }
  }
  std::free(image);
  return varied;
}

/// Starts the program and waits for its first top-level window to be mapped
/// (`paint` false) or painted (`paint` true), then ends it.
int Watch(char** argv, bool paint) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "start_probe: cannot open the display\n");
    return 2;
  }
  uint8_t damage_notify = 0;
  if (paint) {
    const xcb_query_extension_reply_t* damage_ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage_ext || !damage_ext->present) {
      std::fprintf(stderr, "start_probe: the display has no damage extension\n");
      return 2;
    }
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    damage_notify = damage_ext->first_event + XCB_DAMAGE_NOTIFY;
  }
  // Windows created and mapped as children of the root window are reported
  // to us; each gets a damage object as soon as it exists, long before the
  // program can paint into it.
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_request_check(c, xcb_change_window_attributes_checked(c, screen->root, XCB_CW_EVENT_MASK, &mask));

  pid_t pid = 0;
  const Clock::time_point t0 = Clock::now();
  if (!Spawn(argv, pid)) return 2;
  double mapped = -1, painted = -1;
  std::map<xcb_damage_damage_t, xcb_window_t> watched;
  const Clock::time_point deadline = t0 + std::chrono::seconds(30);
  pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
  auto done = [&] { return paint ? painted >= 0 : mapped >= 0; };
  while (!done() && Clock::now() < deadline) {
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
      const double now = std::chrono::duration<double>(Clock::now() - t0).count();
      const uint8_t type = ev->response_type & 0x7f;
      if (type == XCB_CREATE_NOTIFY && paint) {
        const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(ev);
        if (!e->override_redirect && e->parent == screen->root) {
          const xcb_damage_damage_t d = xcb_generate_id(c);
          xcb_damage_create(c, d, e->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
          watched[d] = e->window;
          xcb_flush(c);
        }
      } else if (type == XCB_MAP_NOTIFY) {
        if (!reinterpret_cast<xcb_map_notify_event_t*>(ev)->override_redirect && mapped < 0) mapped = now;
      } else if (paint && type == damage_notify && painted < 0) {
        const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
        if (watched.count(e->damage) && ShowsSomething(c, e->drawable, e->area)) {
          painted = now;
        } else {
          xcb_damage_subtract(c, e->damage, XCB_NONE, XCB_NONE);  // report the next paint
          xcb_flush(c);
        }
      }
      std::free(ev);
    }
    if (done()) break;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "start_probe: %s ended before its window appeared\n", argv[0]);
      return 3;
    }
    poll(&pfd, 1, 20);
  }
  kill(pid, SIGTERM);
  int status = 0;
  const long kib = Reap(pid, status);
  xcb_disconnect(c);
  if (!done()) {
    std::fprintf(stderr, "start_probe: no window of %s within 30 s\n", argv[0]);
    return 3;
  }
  if (paint) std::printf("%.6f %ld %.6f\n", painted, kib, mapped);
  else std::printf("%.6f %ld\n", mapped, kib);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::strcmp(argv[2], "--") != 0) return Usage();
  if (std::strcmp(argv[1], "window") == 0) return Watch(argv + 3, false);
  if (std::strcmp(argv[1], "paint") == 0) return Watch(argv + 3, true);
  if (std::strcmp(argv[1], "rss") == 0) return Rss(argv + 3);
  return Usage();
}
