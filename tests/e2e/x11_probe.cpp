// What the end-to-end tests need to see of an X display and to do to it that xdotool cannot:
// find windows by title (also UTF-8 titles), ask a window to close as a window manager would, read
// its class and icon sizes,
// read the display mode, judge how bright a window (or a part of it) looks, and watch for a window
// to appear.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

std::string TitleOf(Display* display, Window window) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  for (Atom property : {netName, static_cast<Atom>(XA_WM_NAME)}) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
      std::string title(reinterpret_cast<char*>(data), count);
      XFree(data);
      if (type == utf8 || type == XA_STRING || !title.empty()) return title;
    }
  }
  return {};
}

std::vector<Window> TopLevelWindows(Display* display) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  std::vector<Window> windows;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    windows.assign(children, children + count);
    XFree(children);
  }
  return windows;
}

bool IsMapped(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

int Find(Display* display, const char* title) {
  int found = 0;
  for (Window window : TopLevelWindows(display)) {
    if (IsMapped(display, window) && TitleOf(display, window) == title) {
      std::printf("%lu\n", window);
      ++found;
    }
  }
  return found ? 0 : 1;
}

int Close(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return 0;
}

int Mode(Display* display) {
  XRRScreenConfiguration* config = XRRGetScreenInfo(display, DefaultRootWindow(display));
  if (!config) return 1;
  Rotation rotation;
  int count = 0;
  const SizeID current = XRRConfigCurrentConfiguration(config, &rotation);
  XRRScreenSize* sizes = XRRConfigSizes(config, &count);
  std::printf("%dx%d@%d\n", sizes[current].width, sizes[current].height, XRRConfigCurrentRate(config));
  XRRFreeScreenConfigInfo(config);
  return 0;
}

// One colour channel of a pixel, scaled to 0..255.
double Channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  const int shift = __builtin_ctzl(mask);
  return static_cast<double>((pixel & mask) >> shift) * 255.0 / static_cast<double>(mask >> shift);
}

// Mean red, green and blue of the window's pixels, or of a rectangle of them, each 0 to 255;
// null when the window cannot be read.
bool MeanColour(Display* display, Window window, char** rectangle, double rgb[3]) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  int x = 0, y = 0, width = attributes.width, height = attributes.height;
  if (rectangle) {
    x = std::atoi(rectangle[0]);
    y = std::atoi(rectangle[1]);
    width = std::atoi(rectangle[2]);
    height = std::atoi(rectangle[3]);
  }
  XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return false;
  rgb[0] = rgb[1] = rgb[2] = 0;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      rgb[0] += Channel(pixel, image->red_mask);
      rgb[1] += Channel(pixel, image->green_mask);
      rgb[2] += Channel(pixel, image->blue_mask);
    }
  }
  const double count = static_cast<double>(image->width) * image->height;
  for (int c = 0; c < 3; ++c) rgb[c] /= count;
  XDestroyImage(image);
  return true;
}

// Mean luminance of the window's pixels, or of a rectangle of them, 0 to 255.
int Brightness(Display* display, Window window, char** rectangle) {
  double rgb[3];
  if (!MeanColour(display, window, rectangle, rgb)) return 1;
  std::printf("%.0f\n", 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]);
  return 0;
}

// Mean colour of the window's pixels, or of a rectangle of them: "R G B", each 0 to 255.
int Colour(Display* display, Window window, char** rectangle) {
  double rgb[3];
  if (!MeanColour(display, window, rectangle, rgb)) return 1;
  std::printf("%.0f %.0f %.0f\n", rgb[0], rgb[1], rgb[2]);
  return 0;
}

// The window's class hint: its instance name and class.
int Class(Display* display, Window window) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return 1;
  std::printf("%s %s\n", hint.res_name, hint.res_class);
  XFree(hint.res_name);
  XFree(hint.res_class);
  return 0;
}

// The sizes of the icons the window offers the window manager, one WIDTHxHEIGHT a line.
int Icons(Display* display, Window window) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 24, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) != Success ||
      !data)
    return 1;
  const long* values = reinterpret_cast<const long*>(data);
  for (unsigned long at = 0; at + 2 <= count; at += 2 + values[at] * values[at + 1])
    std::printf("%ldx%ld\n", values[at], values[at + 1]);
  XFree(data);
  return 0;
}

// Waits until a window with the title is mapped: exit 0 at once when it is, 1 after the timeout.
int Watch(Display* display, const char* title, double seconds) {
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && TitleOf(display, event.xmap.window) == title) {
        std::printf("mapped %lu\n", event.xmap.window);
        return 0;
      }
    }
    for (Window window : TopLevelWindows(display))
      if (IsMapped(display, window) && TitleOf(display, window) == title) {
        std::printf("mapped %lu\n", window);
        return 0;
      }
    struct timespec pause {
      0, 20'000'000
    };
    nanosleep(&pause, nullptr);
  }
  return 1;
}

// Windows come and go while we look at them; a vanished one is simply not the one we want.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

int Usage() {
  std::fputs(
      "usage: x11_probe find TITLE | close WINDOW | mode | class WINDOW | icons WINDOW | brightness WINDOW [X Y W H] | "
      "colour WINDOW [X Y W H] | "
      "watch TITLE SECONDS\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("x11_probe: cannot open the display\n", stderr);
    return 2;
  }
  XSetErrorHandler(IgnoreError);
  const std::string command = argv[1];
  int result;
  if (command == "find" && argc == 3) result = Find(display, argv[2]);
  else if (command == "close" && argc == 3) result = Close(display, std::strtoul(argv[2], nullptr, 0));
  else if (command == "mode" && argc == 2) result = Mode(display);
  else if (command == "class" && argc == 3) result = Class(display, std::strtoul(argv[2], nullptr, 0));
  else if (command == "icons" && argc == 3) result = Icons(display, std::strtoul(argv[2], nullptr, 0));
  else if (command == "brightness" && (argc == 3 || argc == 7))
    result = Brightness(display, std::strtoul(argv[2], nullptr, 0), argc == 7 ? argv + 3 : nullptr);
  else if (command == "colour" && (argc == 3 || argc == 7))
    result = Colour(display, std::strtoul(argv[2], nullptr, 0), argc == 7 ? argv + 3 : nullptr);
  else if (command == "watch" && argc == 4) result = Watch(display, argv[2], std::atof(argv[3]));
  else result = Usage();
  XCloseDisplay(display);
  return result;
}
