// Start-up time of the program against a bare `wish` that maps a window of
// the same size, each timed from the fork of its process to the X MapNotify
// event of its top-level window, which this bench watches on the root
// window from outside (no polling, nothing added to the program).  The two
// sides alternate (A B A B ...) so that drift over the run weighs on both
// alike; the bench prints both medians and their ratio, and checks that both
// sides mapped a window of the same size.  For scale it also times a third
// side, a `wish` that shows one label of Japanese text in that window: the
// least that any Tk program showing Japanese text pays for its fonts.  And
// a fourth, a `wish` running bench/startup_page.tcl, which builds the
// program's first window as a plain Tk script (the same widgets, texts,
// fonts and grid cells, pixel for pixel): the program against it is what
// the program adds beyond its page.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" ./build/bench/bench_startup [pairs] [program] [page script]
//
// pairs defaults to 21 (at least 11 are taken), program to ./build/brisa,
// the page script to bench/startup_page.tcl (run it from the project root).
// Goal: ratio at most 1.2.
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support.h"

namespace {

using Clock = std::chrono::steady_clock;

// Width and height of the window a side mapped, and how long it took.
struct Mapped {
  double ms;
  int width;
  int height;
};

// Ends process `pid` and waits for it.
void stop(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

// Runs `argv` and waits for the first window that a client maps as a child
// of the root (a top-level window, override-redirect ones such as menus
// left out).  Throws when the process ends first or nothing is mapped
// within 20 seconds.
Mapped time_until_mapped(Display* dpy, const std::vector<std::string>& argv) {
  XSync(dpy, False);
  while (XPending(dpy) > 0) {  // events of the previous run
    XEvent stale;
    XNextEvent(dpy, &stale);
  }
  const auto start = Clock::now();
  const pid_t pid = bench::spawn({argv, "", ""});
  for (;;) {
    while (XPending(dpy) > 0) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type != MapNotify || ev.xmap.override_redirect) continue;
      const auto end = Clock::now();
      XWindowAttributes attrs{};
      const bool known = XGetWindowAttributes(dpy, ev.xmap.window, &attrs) != 0;
      stop(pid);
      return {std::chrono::duration<double, std::milli>(end - start).count(), known ? attrs.width : 0,
              known ? attrs.height : 0};
    }
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, 100);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
      throw std::runtime_error(argv[0] + " ended before it mapped a window");
    if (Clock::now() - start > std::chrono::seconds(20)) {
      stop(pid);
      throw std::runtime_error(argv[0] + " mapped no window within 20 s");
    }
  }
}

// Writes the Tcl script that titles and sizes the window as the program
// does, followed by `more`.
void write_script(const std::string& path, const char* more) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) throw std::runtime_error("cannot write " + path);
  std::fprintf(f, "wm title . benchwish\nwm geometry . 1280x730+100+85\n%s", more);
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int pairs = std::max(11, argc > 1 ? std::atoi(argv[1]) : 21);
    const std::string program = argc > 2 ? argv[2] : "./build/brisa";
    const std::string page_script = argc > 3 ? argv[3] : "bench/startup_page.tcl";
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) throw std::runtime_error("no X display (run it under xvfb-run)");
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);

    bench::TempDir dir("bench-startup");
    const std::string script = dir.path() + "/bare.tcl";
    const std::string labelled = dir.path() + "/label.tcl";
    write_script(script, "");
    write_script(labelled, "pack [label .l -text 対象DB]\n");
    const std::vector<std::string> ours = {program};
    const std::vector<std::string> bare = {"wish", script};
    const std::vector<std::string> with_label = {"wish", labelled};
    const std::vector<std::string> same_page = {"wish", page_script};

    time_until_mapped(dpy, ours);  // warm-up: file caches of both sides
    time_until_mapped(dpy, bare);
    time_until_mapped(dpy, with_label);
    time_until_mapped(dpy, same_page);
    bench::Side a, b, c, d;
    bool same_size = true;
    // Each round runs the four sides in a turned order, so that every side
    // follows every other one equally often: whatever a side leaves for the
    // X server and the system to clean up then weighs on all sides alike.
    const std::vector<const std::vector<std::string>*> sides = {&ours, &bare, &with_label, &same_page};
    for (int i = 0; i < pairs; ++i) {
      Mapped round[4]{};
      for (int k = 0; k < 4; ++k) {
        const int side = (i + k) % 4;
        round[side] = time_until_mapped(dpy, *sides[side]);
      }
      const Mapped& x = round[0];
      const Mapped& y = round[1];
      const Mapped& z = round[3];
      a.ms.push_back(x.ms);
      b.ms.push_back(y.ms);
      c.ms.push_back(round[2].ms);
      d.ms.push_back(z.ms);
      if (z.width != 1280 || z.height != 730) {
        std::fprintf(stderr, "run %d: the page script mapped %dx%d\n", i + 1, z.width, z.height);
        same_size = false;
      }
      if (x.width != y.width || x.height != y.height || x.width != 1280 || x.height != 730) {
        std::fprintf(stderr, "run %d: program mapped %dx%d, wish %dx%d\n", i + 1, x.width, x.height, y.width,
                     y.height);
        same_size = false;
      }
    }
    XCloseDisplay(dpy);
    bench::report("start-up to the main window's MapNotify", "program", a, "bare wish", b, 1.2);
    bench::report("  for scale", "wish with one Japanese label", c, "bare wish", b, 0);
    bench::report("  for scale", "wish building the same page", d, "bare wish", b, 0);
    bench::report("  what the program adds to its page", "program", a, "wish building the same page", d, 0);
    std::printf("windows mapped: %s\n", same_size ? "1280x730 on both sides" : "SIZES DIFFER (the run is not valid)");
    return same_size ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_startup: %s\n", e.what());
    return 1;
  }
}
