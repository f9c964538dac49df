// first-frame RRGGBB MIN_PIXELS TIMEOUT_MS X Y WIDTH HEIGHT
//
// Watches what the X server shows (the root window's pixels, so whatever program draws
// there and without attaching to it) until at least MIN_PIXELS pixels of one colour
// appear in the region, then prints "seen <ms since the epoch>" and exits 0. Prints
// "ready" once connected, so the caller starts the program only then. Exits 1 on timeout.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long long now_ms(clockid_t clock) {
  struct timespec ts;
  clock_gettime(clock, &ts);
  return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

int main(int argc, char** argv) {
  if (argc != 8) {
    fprintf(stderr, "usage: first-frame RRGGBB MIN_PIXELS TIMEOUT_MS X Y WIDTH HEIGHT\n");
    return 2;
  }
  const unsigned long colour = strtoul(argv[1], NULL, 16);
  const long min_pixels = atol(argv[2]);
  const long long timeout = atoll(argv[3]);
  const int x = atoi(argv[4]), y = atoi(argv[5]);
  const unsigned width = (unsigned)atoi(argv[6]), height = (unsigned)atoi(argv[7]);

  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "first-frame: cannot open the display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  printf("ready\n");
  fflush(stdout);

  const long long deadline = now_ms(CLOCK_MONOTONIC) + timeout;
  const struct timespec pause = {0, 2 * 1000 * 1000};
  while (now_ms(CLOCK_MONOTONIC) < deadline) {
    XImage* image = XGetImage(display, root, x, y, width, height, AllPlanes, ZPixmap);
    long found = 0;
    if (image) {
      for (unsigned row = 0; row < height && found < min_pixels; ++row) {
        for (unsigned col = 0; col < width; ++col) {
          if ((XGetPixel(image, (int)col, (int)row) & 0xffffff) == colour && ++found >= min_pixels) break;
        }
      }
      XDestroyImage(image);
    }
    if (found >= min_pixels) {
      printf("seen %lld\n", now_ms(CLOCK_REALTIME));
      fflush(stdout);
      XCloseDisplay(display);
      return 0;
    }
    nanosleep(&pause, NULL);
  }
  fprintf(stderr, "first-frame: the colour %06lx did not show within %lld ms\n", colour, timeout);
  XCloseDisplay(display);
  return 1;
}
