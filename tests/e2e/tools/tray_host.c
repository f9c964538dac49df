/* A minimal system tray for the end-to-end tests: it owns the XEmbed tray selection
 * (_NET_SYSTEM_TRAY_S<screen>) on the test's X display, so the program under test sees
 * a tray and docks its icon here, where real clicks (xdotool) can reach it.
 *
 *   quelmora-tray-host [X Y]   the panel's top-left corner on the screen (default 1300 860)
 *
 * It writes one line per happening on standard output:
 *   ready                     the selection is ours; icons may dock from now on
 *   docked <x> <y> <w> <h>    an icon sits at this rectangle of the root window
 *   undocked                  an icon went away (its program ended or removed it)
 * and ends when it is killed or the display goes away. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kIconSize = 24, kPanelWidth = 96, kMaxIcons = kPanelWidth / kIconSize };
enum { kRequestDock = 0, kXembedEmbeddedNotify = 0, kXembedVersion = 0 };

static int ignore_x_errors(Display *display, XErrorEvent *error) {
  /* An icon may vanish between its request and our reparenting; that is not fatal. */
  (void)display;
  (void)error;
  return 0;
}

static void send_xembed(Display *display, Window to, long message, long detail, long data1, long data2) {
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = to;
  event.xclient.message_type = XInternAtom(display, "_XEMBED", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = message;
  event.xclient.data.l[2] = detail;
  event.xclient.data.l[3] = data1;
  event.xclient.data.l[4] = data2;
  XSendEvent(display, to, False, NoEventMask, &event);
}

int main(int argc, char **argv) {
  setvbuf(stdout, NULL, _IOLBF, 0);
  const int panel_x = argc >= 3 ? atoi(argv[1]) : 1300;
  const int panel_y = argc >= 3 ? atoi(argv[2]) : 860;

  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "tray-host: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignore_x_errors);
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);

  char selection_name[64];
  snprintf(selection_name, sizeof selection_name, "_NET_SYSTEM_TRAY_S%d", screen);
  const Atom selection = XInternAtom(display, selection_name, False);
  const Atom opcode = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
  const Atom manager = XInternAtom(display, "MANAGER", False);
  const Atom orientation = XInternAtom(display, "_NET_SYSTEM_TRAY_ORIENTATION", False);

  if (XGetSelectionOwner(display, selection) != None) {
    fprintf(stderr, "tray-host: another tray already owns %s\n", selection_name);
    return 1;
  }

  /* No window manager runs on the test display: override-redirect keeps the panel
   * exactly where it is asked to be. */
  XSetWindowAttributes attributes;
  memset(&attributes, 0, sizeof attributes);
  attributes.override_redirect = True;
  attributes.background_pixel = 0x808080;
  attributes.event_mask = SubstructureNotifyMask;
  const Window panel = XCreateWindow(display, root, panel_x, panel_y, kPanelWidth, kIconSize, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask,
                                     &attributes);
  const long horizontal = 0;
  XChangeProperty(display, panel, orientation, XA_CARDINAL, 32, PropModeReplace, (const unsigned char *)&horizontal,
                  1);
  XMapRaised(display, panel);

  XSetSelectionOwner(display, selection, panel, CurrentTime);
  if (XGetSelectionOwner(display, selection) != panel) {
    fprintf(stderr, "tray-host: could not take %s\n", selection_name);
    return 1;
  }

  /* Tell clients already waiting for a tray that one is here now. */
  XEvent announce;
  memset(&announce, 0, sizeof announce);
  announce.xclient.type = ClientMessage;
  announce.xclient.window = root;
  announce.xclient.message_type = manager;
  announce.xclient.format = 32;
  announce.xclient.data.l[0] = CurrentTime;
  announce.xclient.data.l[1] = (long)selection;
  announce.xclient.data.l[2] = (long)panel;
  XSendEvent(display, root, False, StructureNotifyMask, &announce);
  XSync(display, False);
  printf("ready\n");

  Window icons[kMaxIcons] = {0};
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && event.xclient.message_type == opcode &&
        event.xclient.data.l[1] == kRequestDock) {
      const Window icon = (Window)event.xclient.data.l[2];
      int slot = 0;
      while (slot < kMaxIcons && icons[slot] != 0 && icons[slot] != icon) ++slot;
      if (slot == kMaxIcons) continue;
      icons[slot] = icon;
      XReparentWindow(display, icon, panel, slot * kIconSize, 0);
      XResizeWindow(display, icon, kIconSize, kIconSize);
      send_xembed(display, icon, kXembedEmbeddedNotify, 0, (long)panel, kXembedVersion);
      XMapRaised(display, icon);
      XSync(display, False);
      int x = 0, y = 0;
      Window child;
      XTranslateCoordinates(display, icon, root, 0, 0, &x, &y, &child);
      printf("docked %d %d %d %d\n", x, y, kIconSize, kIconSize);
    } else if (event.type == DestroyNotify || (event.type == ReparentNotify && event.xreparent.parent != panel)) {
      const Window gone = event.type == DestroyNotify ? event.xdestroywindow.window : event.xreparent.window;
      for (int slot = 0; slot < kMaxIcons; ++slot) {
        if (icons[slot] == gone) {
          icons[slot] = 0;
          printf("undocked\n");
        }
      }
    }
  }
}
