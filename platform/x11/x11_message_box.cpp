/*
 * Forks a child that shows the box on its own X connection and reports back through its exit
 * status, while the parent polls for that exit and for the interrupt callback. In the child,
 * ShowBox fills one Box step by step: the font must be loaded before the layout can measure text,
 * and the layout must be done before the window is created at its size. The event loop then
 * redraws the box when it is exposed and returns once it is dismissed.
 */
#include "platform/x11_message_box.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/x11_dialog.h"

namespace {

// Must differ from 0, the status of a box that was shown; the parent tells the two apart by this
// value alone.
constexpr int kNoDisplayExit = 3;
constexpr int kPadding = 16;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kMinWidth = 240;

// The text in a UTF-8 font set where the locale has one, else in a Latin-1 font.
struct BoxFont {
  // After a successful LoadFont exactly one of these two is set, and measuring and drawing both
  // choose by `set`, so widths match what is drawn.
  XFontSet set = nullptr;
  XFontStruct* latin1 = nullptr;
  int ascent = 0, height = 0;
};

bool LoadFont(Display* display, BoxFont* font) {
  char** missing = nullptr;
  int missingCount = 0;
  char* fallback = nullptr;
  font->set =
      XCreateFontSet(display, "-*-*-medium-r-normal--*-120-*-*-*-*-*-*,fixed", &missing, &missingCount, &fallback);
  // The list of missing charsets is allocated even when the font set itself succeeds, so it is
  // freed before the result is looked at.
  if (missing) XFreeStringList(missing);
  if (font->set) {
    const XRectangle& extent = XExtentsOfFontSet(font->set)->max_logical_extent;
    // The extent's y is its top edge relative to the baseline, with y growing downwards, so it is
    // negative: y = -12 means an ascent of 12.
    font->ascent = -extent.y;
    font->height = extent.height;
    return true;
  }
  font->latin1 = XLoadQueryFont(display, "fixed");
  if (!font->latin1) return false;
  font->ascent = font->latin1->ascent;
  font->height = font->latin1->ascent + font->latin1->descent;
  return true;
}

int TextWidth(const BoxFont& font, const std::string& text) {
  const int length = static_cast<int>(text.size());
  if (!font.set) return XTextWidth(font.latin1, text.data(), length);
  XRectangle ink, logical;
  Xutf8TextExtents(font.set, text.data(), length, &ink, &logical);
  // The logical width includes the spacing around the glyphs; the ink width would ignore trailing
  // spaces.
  return logical.width;
}

// Starts with one empty line, so empty text still takes up a line, and a newline at the end adds
// an empty one: "a\nb\n" gives "a", "b" and "". `text` must not be null.
std::vector<std::string> Lines(const char* text) {
  std::vector<std::string> lines(1);
  for (const char* c = text; *c; ++c) {
    if (*c == '\n') lines.emplace_back();
    else lines.back() += *c;
  }
  return lines;
}

struct Box {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  BoxFont font;
  std::vector<std::string> lines;
  bool warning = false;
  int width = 0, height = 0, textLeft = 0, lineHeight = 0;
  int buttonX = 0, buttonY = 0;
  unsigned long background = 0, foreground = 0, yellow = 0;
};

unsigned long Colour(Display* display, const char* name, unsigned long fallback) {
  XColor colour, exact;
  const Colormap map = DefaultColormap(display, DefaultScreen(display));
  return XAllocNamedColor(display, map, name, &colour, &exact) ? colour.pixel : fallback;
}

// Works out all positions from the measured text. A warning with two lines, the widest 200 pixels,
// in a font 14 high: textLeft = 16 + 32 + 16 = 64, width = 64 + 200 + 16 = 280, lineHeight = 16,
// height = 16 + 32 + 16 + 24 + 16 = 104, and the button sits at (100, 64).
void LayOut(Box* box) {
  int textWidth = 0;
  for (const std::string& line : box->lines) textWidth = std::max(textWidth, TextWidth(box->font, line));
  box->lineHeight = box->font.height + 2;
  box->textLeft = kPadding + (box->warning ? kIconSize + kPadding : 0);
  box->width = std::max({box->textLeft + textWidth + kPadding, kButtonWidth + 2 * kPadding, kMinWidth});
  const int textHeight = static_cast<int>(box->lines.size()) * box->lineHeight;
  const int content = std::max(textHeight, box->warning ? kIconSize : 0);
  box->height = kPadding + content + kPadding + kButtonHeight + kPadding;
  box->buttonX = (box->width - kButtonWidth) / 2;
  box->buttonY = box->height - kPadding - kButtonHeight;
}

void PutText(const Box& box, int x, int y, const std::string& text) {
  const int length = static_cast<int>(text.size());
  if (box.font.set) Xutf8DrawString(box.display, box.window, box.font.set, box.gc, x, y, text.data(), length);
  else XDrawString(box.display, box.window, box.gc, x, y, text.data(), length);
}

void Draw(const Box& box) {
  Display* d = box.display;
  XClearWindow(d, box.window);
  if (box.warning) {
    XPoint corners[3] = {{static_cast<short>(kPadding + kIconSize / 2), static_cast<short>(kPadding)},
                         {static_cast<short>(kPadding + kIconSize), static_cast<short>(kPadding + kIconSize)},
                         {static_cast<short>(kPadding), static_cast<short>(kPadding + kIconSize)}};
    XSetForeground(d, box.gc, box.yellow);
    XFillPolygon(d, box.window, box.gc, corners, 3, Convex, CoordModeOrigin);
    XSetForeground(d, box.gc, box.foreground);
    XDrawLines(d, box.window, box.gc, corners, 3, CoordModeOrigin);
    // Three points give XDrawLines only two edges; this one closes the triangle.
    XDrawLine(d, box.window, box.gc, corners[2].x, corners[2].y, corners[0].x, corners[0].y);
    PutText(box, kPadding + kIconSize / 2 - TextWidth(box.font, "!") / 2, kPadding + kIconSize - 6, "!");
  }
  XSetForeground(d, box.gc, box.foreground);
  for (std::size_t i = 0; i < box.lines.size(); ++i) {
    // Xlib places text by its baseline, so the ascent is added to the top of the line.
    PutText(box, box.textLeft, kPadding + static_cast<int>(i) * box.lineHeight + box.font.ascent, box.lines[i]);
  }
  XDrawRectangle(d, box.window, box.gc, box.buttonX, box.buttonY, kButtonWidth, kButtonHeight);
  const int labelY = box.buttonY + (kButtonHeight + box.font.ascent) / 2 - 1;
  PutText(box, box.buttonX + (kButtonWidth - TextWidth(box.font, "OK")) / 2, labelY, "OK");
}

void CreateBoxWindow(Box* box, const char* caption) {
  Display* d = box->display;
  const int screen = DefaultScreen(d);
  box->background = Colour(d, "#d4d0c8", WhitePixel(d, screen));
  box->foreground = BlackPixel(d, screen);
  box->yellow = Colour(d, "#f0c000", box->foreground);
  box->window = XCreateSimpleWindow(d, RootWindow(d, screen), (DisplayWidth(d, screen) - box->width) / 2,
                                    (DisplayHeight(d, screen) - box->height) / 2, box->width, box->height, 1,
                                    box->foreground, box->background);
  XSizeHints* hints = XAllocSizeHints();
  // Equal minimum and maximum sizes ask the window manager to keep the size fixed, which the
  // layout relies on: it is never computed again.
  hints->flags = PPosition | PMinSize | PMaxSize;
  hints->min_width = hints->max_width = box->width;
  hints->min_height = hints->max_height = box->height;
  XSetWMNormalHints(d, box->window, hints);
  XFree(hints);
  XStoreName(d, box->window, caption);
  // XStoreName sets the old title property, which is not UTF-8; window managers that know this
  // newer one take the caption from here.
  XChangeProperty(d, box->window, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(caption),
                  static_cast<int>(std::strlen(caption)));
  MarkX11WindowAsDialog(d, box->window);
  // Selected before the window is mapped, so that the first Expose, which triggers the first
  // drawing, is not missed. Close requests arrive as client messages and need no mask.
  XSelectInput(d, box->window, ExposureMask | KeyPressMask | ButtonReleaseMask);
  box->gc = XCreateGC(d, box->window, 0, nullptr);
  if (box->font.latin1) XSetFont(d, box->gc, box->font.latin1->fid);
}

// Until OK is pressed (Return, Escape or space will do) or the window manager closes it.
void RunEvents(const Box& box) {
  Atom closeRequest = XInternAtom(box.display, "WM_DELETE_WINDOW", False);
  // Without this the window manager would cut the connection on closing, and Xlib would end the
  // process instead of letting the loop return.
  XSetWMProtocols(box.display, box.window, &closeRequest, 1);
  XMapRaised(box.display, box.window);
  for (;;) {
    XEvent event;
    XNextEvent(box.display, &event);
    switch (event.type) {
      case Expose:
        // The count says how many Expose events are still to come; drawing on the last one avoids
        // repainting for each uncovered strip.
        if (event.xexpose.count == 0) Draw(box);
        break;
      case KeyPress: {
        const KeySym key = XLookupKeysym(&event.xkey, 0);
        if (key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space) return;
        break;
      }
      case ButtonRelease: {
        const int x = event.xbutton.x - box.buttonX, y = event.xbutton.y - box.buttonY;
        // Both far edges count as inside, because XDrawRectangle outlines an area one pixel wider
        // and higher than the size it is given.
        if (x >= 0 && x <= kButtonWidth && y >= 0 && y <= kButtonHeight) return;
        break;
      }
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == closeRequest) return;
        break;
      default: break;
    }
  }
}

bool ShowBox(const char* text, const char* caption, bool warning) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  Box box;
  box.display = display;
  box.lines = Lines(text);
  box.warning = warning;
  if (!LoadFont(display, &box.font)) {
    XCloseDisplay(display);
    return false;
  }
  LayOut(&box);
  CreateBoxWindow(&box, caption);
  RunEvents(box);
  XDestroyWindow(display, box.window);
  XCloseDisplay(display);
  return true;
}

// The child: it dies with the caller, and the signals the caller had turned into events end it.
[[noreturn]] void RunBoxProcess(pid_t caller, const char* text, const char* caption, bool warning) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The caller may have died before the death signal was armed, and then none would arrive; a
  // changed parent reveals that case.
  if (getppid() != caller) _exit(0);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  // A blocked mask is inherited across fork, and a blocked signal would stay pending even with its
  // default action restored.
  sigprocmask(SIG_SETMASK, &none, nullptr);
  std::setlocale(LC_ALL, "");  // the child's own, for the font set
  // Leaves without running the exit handlers or flushing the stdio buffers that were copied from
  // the caller.
  _exit(ShowBox(text, caption, warning) ? 0 : kNoDisplayExit);
}

}  // namespace

X11MessageBoxResult RunX11MessageBox(const char* text, const char* caption, bool warning, bool (*interrupted)()) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return X11MessageBoxResult::NoDisplay;
  const pid_t caller = getpid();
  const pid_t child = fork();
  if (child < 0) return X11MessageBoxResult::NoDisplay;
  if (child == 0) RunBoxProcess(caller, text, caption, warning);
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) {
      // Only the agreed status means that nothing was shown. A child ended by a signal, or by
      // Xlib's own exit after a lost connection, counts as closed.
      const bool shown = !WIFEXITED(status) || WEXITSTATUS(status) != kNoDisplayExit;
      return shown ? X11MessageBoxResult::Closed : X11MessageBoxResult::NoDisplay;
    }
    // The child can no longer be waited for, for instance because it was reaped elsewhere; its
    // status is lost and the box is taken as closed.
    if (ended < 0 && errno != EINTR) return X11MessageBoxResult::Closed;
    if (interrupted && interrupted()) {
      kill(child, SIGKILL);
      // Reaps the killed child so that no zombie remains, waiting again when a signal breaks the
      // wait.
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return X11MessageBoxResult::Interrupted;
    }
    usleep(20000);
  }
}
