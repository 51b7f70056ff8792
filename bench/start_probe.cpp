// Starts a program and measures it from outside, for scripts/bench:
//
//   start_probe window -- PROGRAM [ARGS...]
//     seconds from the start of PROGRAM until its first top-level window is
//     mapped on the X display of $DISPLAY; then the program is ended.
//     Prints: <seconds> <peak resident KiB>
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
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int Usage() {
  std::fprintf(stderr, "usage: start_probe window|rss -- PROGRAM [ARGS...]\n");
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

int Window(char** argv) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "start_probe: cannot open the display\n");
    return 2;
  }
  // Every window mapped as a child of the root window is reported to us.
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_request_check(c, xcb_change_window_attributes_checked(c, screen->root, XCB_CW_EVENT_MASK, &mask));

  pid_t pid = 0;
  const Clock::time_point t0 = Clock::now();
  if (!Spawn(argv, pid)) return 2;
  double seconds = -1;
  const Clock::time_point deadline = t0 + std::chrono::seconds(30);
  pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
  while (seconds < 0 && Clock::now() < deadline) {
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
      if ((ev->response_type & 0x7f) == XCB_MAP_NOTIFY &&
          !reinterpret_cast<xcb_map_notify_event_t*>(ev)->override_redirect && seconds < 0)
        seconds = std::chrono::duration<double>(Clock::now() - t0).count();
      std::free(ev);
    }
    if (seconds >= 0) break;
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
  if (seconds < 0) {
    std::fprintf(stderr, "start_probe: no window of %s within 30 s\n", argv[0]);
    return 3;
  }
  std::printf("%.6f %ld\n", seconds, kib);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::strcmp(argv[2], "--") != 0) return Usage();
  if (std::strcmp(argv[1], "window") == 0) return Window(argv + 3);
  if (std::strcmp(argv[1], "rss") == 0) return Rss(argv + 3);
  return Usage();
}
