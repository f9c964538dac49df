/* A minimal system tray for the end-to-end tests: it owns the XEmbed tray selection
 * (_NET_SYSTEM_TRAY_S<screen>) on the test's X display, so the program under test sees
 * a tray and docks its icon here, where real clicks (xdotool) can reach it.
 *
 *   quelmora-tray-host [X Y]   the panel's top-left corner on the screen (default 1300 860)
 *
 * It writes one line per happening on standard output:
 *   ready                          the selection is ours; icons may dock from now on
 *   docked <window> <pid> <x> <y> <w> <h>
 *                                  an icon is embedded, mapped and sits at this rectangle of
 *                                  the root window: a click there reaches it. <pid> is its
 *                                  program's (_NET_WM_PID), 0 when it names none
 *   undocked <window>              an icon went away (its program ended or removed it)
 * and ends when it is killed or the display goes away.
 *
 * An icon is reported only once the server says it is viewable inside the panel with the
 * slot's geometry: the dock request, the reparenting, the program's own map and resize
 * and our map reach the server in no fixed order on a busy machine, and a click sent
 * before they are all through may land beside the icon. */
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

struct Icon {
  Window window;
  long pid;
  int reported; /* the last rectangle written is still the icon's */
};

static long window_pid(Display *display, Window window) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *data = NULL;
  long pid = 0;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      data) {
    if (type == XA_CARDINAL && format == 32 && count == 1) pid = *(long *)data;
    XFree(data);
  }
  return pid;
}

/* Writes the icon's place once the server has it viewable in its slot; puts it back
 * into the slot when its program moved or resized it after docking. */
static void report_when_in_place(Display *display, Window panel, Window root, struct Icon *icon, int slot) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, icon->window, &attributes)) return;
  Window parent_root, parent, *children = NULL;
  unsigned int count = 0;
  if (!XQueryTree(display, icon->window, &parent_root, &parent, &children, &count)) return;
  if (children) XFree(children);
  if (parent != panel) return;
  if (attributes.x != slot * kIconSize || attributes.y != 0 || attributes.width != kIconSize ||
      attributes.height != kIconSize) {
    icon->reported = 0;
    XMoveResizeWindow(display, icon->window, slot * kIconSize, 0, kIconSize, kIconSize);
    return; /* its ConfigureNotify brings us back here */
  }
  if (attributes.map_state != IsViewable) {
    icon->reported = 0;
    return; /* its MapNotify brings us back here */
  }
  if (icon->reported) return;
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display, icon->window, root, 0, 0, &x, &y, &child);
  printf("docked 0x%lx %ld %d %d %d %d\n", icon->window, icon->pid, x, y, kIconSize, kIconSize);
  icon->reported = 1;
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

  struct Icon icons[kMaxIcons];
  memset(icons, 0, sizeof icons);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && event.xclient.message_type == opcode &&
        event.xclient.data.l[1] == kRequestDock) {
      const Window window = (Window)event.xclient.data.l[2];
      int slot = 0;
      while (slot < kMaxIcons && icons[slot].window != 0 && icons[slot].window != window) ++slot;
      if (slot == kMaxIcons) continue;
      icons[slot].window = window;
      icons[slot].pid = window_pid(display, window);
      icons[slot].reported = 0;
      XReparentWindow(display, window, panel, slot * kIconSize, 0);
      XResizeWindow(display, window, kIconSize, kIconSize);
      send_xembed(display, window, kXembedEmbeddedNotify, 0, (long)panel, kXembedVersion);
      XMapRaised(display, window);
      XSync(display, False);
      report_when_in_place(display, panel, root, &icons[slot], slot);
    } else if (event.type == MapNotify || event.type == ConfigureNotify || event.type == ReparentNotify ||
               event.type == UnmapNotify) {
      /* The panel hears of its children's changes (SubstructureNotifyMask). */
      const Window changed = event.type == MapNotify         ? event.xmap.window
                             : event.type == ConfigureNotify ? event.xconfigure.window
                             : event.type == UnmapNotify     ? event.xunmap.window
                                                             : event.xreparent.window;
      for (int slot = 0; slot < kMaxIcons; ++slot) {
        if (icons[slot].window != changed) continue;
        if (event.type == ReparentNotify && event.xreparent.parent != panel) {
          icons[slot].window = 0;
          printf("undocked 0x%lx\n", changed);
        } else {
          report_when_in_place(display, panel, root, &icons[slot], slot);
        }
      }
    } else if (event.type == DestroyNotify) {
      for (int slot = 0; slot < kMaxIcons; ++slot) {
        if (icons[slot].window == event.xdestroywindow.window) {
          icons[slot].window = 0;
          printf("undocked 0x%lx\n", event.xdestroywindow.window);
        }
      }
    }
  }
}
