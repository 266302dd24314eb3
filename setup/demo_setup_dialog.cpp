// The setup dialog on FLTK: a fixed 625 x 500 form over its background picture.
#include "setup/demo_setup_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cstdint>

#include "assets/resource_names.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "platform/signals.h"
#include "platform/x11_dialog.h"
#include "setup/display_mode_list.h"

namespace {

constexpr int kFormWidth = 625;
constexpr int kFormHeight = 500;
// Tahoma at 8 points on a 96 dpi screen is 11 pixels high; FLTK's sans is the closest we have.
constexpr Fl_Font kFormFont = FL_HELVETICA;
constexpr Fl_Fontsize kFormFontSize = 11;

// Null when the picture is not among the resources yet: the dialog works without it.
Fl_Image* LoadBackgroundPicture() {
  try {
    const auto bytes = FindDataResource(kDialogPictureResource.Name);
    auto* picture = new Fl_PNG_Image(kDialogPictureResource.Name, bytes.data(), static_cast<int>(bytes.size()));
    if (picture->fail() == 0) return picture;
    delete picture;
  } catch (const ResourceNotFound&) {
  }
  return nullptr;
}

std::uint32_t ReadLE32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

// Every image of the program's icon, whose images are stored as PNG. Empty when it is missing.
std::vector<Fl_RGB_Image*> LoadiconImages_() {
  std::vector<Fl_RGB_Image*> images;
  try {
    const auto file = FindDataResource(kIconResource.Name);
    const std::size_t count = file.size() >= 6 ? file[4] | file[5] << 8 : 0;
    for (std::size_t i = 0; i < count && 6 + 16 * (i + 1) <= file.size(); ++i) {
      const std::uint8_t* entry = file.data() + 6 + 16 * i;
      const std::uint32_t bytes = ReadLE32(entry + 8), offset = ReadLE32(entry + 12);
      if (offset > file.size() || bytes > file.size() - offset) continue;
      auto* image = new Fl_PNG_Image(nullptr, file.data() + offset, static_cast<int>(bytes));
      if (image->fail() == 0) images.push_back(image);
      else delete image;
    }
  } catch (const ResourceNotFound&) {
  }
  return images;
}

// The button Enter presses, framed the way a dialog marks its default button.
class DefaultButton : public Fl_Button {
 public:
  using Fl_Button::Fl_Button;

  int handle(int event) override {
    if (event == FL_SHORTCUT && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      simulate_key_action();
      do_callback();
      return 1;
    }
    return Fl_Button::handle(event);
  }

  void draw() override {
    Fl_Button::draw();
    fl_color(FL_BLACK);
    fl_rect(x(), y(), w(), h());
  }
};

template <typename Widget>
Widget* WithFormFont(Widget* widget) {
  widget->labelfont(kFormFont);
  widget->labelsize(kFormFontSize);
  return widget;
}

template <void (TVorklanDemoSetup::*Handler)()>
void Call(Fl_Widget*, void* dialog) {
  (static_cast<TVorklanDemoSetup*>(dialog)->*Handler)();
}

}  // namespace

TVorklanDemoSetup::TVorklanDemoSetup() : Fl_Double_Window(kFormWidth, kFormHeight, "Caption") {
  color(FL_WHITE);
  WithFormFont(this);
  callback(Call<&TVorklanDemoSetup::FormClose>, this);

  // Children in the order of drawing (back to front) and of keyboard focus.
  BackgroundPicture = LoadBackgroundPicture();
  Image = new Fl_Box(FL_NO_BOX, 0, 0, kFormWidth, kFormHeight, nullptr);
  if (BackgroundPicture) {
    Image->image(BackgroundPicture);
    Image->size(BackgroundPicture->w(), BackgroundPicture->h());
  }

  ResolutionLabel = WithFormFont(new Fl_Box(FL_NO_BOX, 112, 195, 54, 13, "Resolution:"));
  ResolutionLabel->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);

  cbResolution = WithFormFont(new Fl_Choice(184, 192, 201, 21));
  cbResolution->textfont(kFormFont);
  cbResolution->textsize(kFormFontSize);

  cbVerticalSync = WithFormFont(new Fl_Check_Button(184, 219, 121, 17, "Use Vertical Sync"));
  cbVerticalSync->value(1);
  cbWindowed = WithFormFont(new Fl_Check_Button(184, 242, 121, 17, "Windowed"));
  cbWindowed->value(0);

  NoModeNote = WithFormFont(new Fl_Box(FL_NO_BOX, 100, 318, 290, 30, nullptr));
  NoModeNote->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  NoModeNote->hide();

  DemoButton = WithFormFont(new DefaultButton(113, 288, 75, 25, "Demo!"));
  DemoButton->callback(Call<&TVorklanDemoSetup::DemoButtonClick>, this);
  CancelButton = WithFormFont(new Fl_Button(286, 288, 75, 25, "Die"));
  CancelButton->shortcut(FL_Escape);
  CancelButton->callback(Call<&TVorklanDemoSetup::CancelButtonClick>, this);
  end();

  size_range(kFormWidth, kFormHeight, kFormWidth, kFormHeight);
  // The desktop groups the dialog with the show's window and gives it the program's icon.
  xclass("trov");
  iconImages_ = LoadiconImages_();
  icons(const_cast<const Fl_RGB_Image**>(iconImages_.data()), static_cast<int>(iconImages_.size()));
  FormCreate();
}

TVorklanDemoSetup::~TVorklanDemoSetup() {
  Image->image(nullptr);
  delete BackgroundPicture;
  for (Fl_RGB_Image* image : iconImages_) delete image;
}

void TVorklanDemoSetup::show() {
  if (!shown()) {
    int x, y, w, h;
    Fl::screen_work_area(x, y, w, h, 0);
    position(x + (w - kFormWidth) / 2, y + (h - kFormHeight) / 2);
  }
  if (!visible()) FormShow();
  Fl_Double_Window::show();
  MarkX11WindowAsDialog(fl_display, fl_xid(this));
}

void TVorklanDemoSetup::FormCreate() { Cancelled = true; }

void TVorklanDemoSetup::PresetCheckBoxes(bool verticalSync, bool windowed) {
  cbVerticalSync->value(verticalSync ? 1 : 0);
  cbWindowed->value(windowed ? 1 : 0);
}

void TVorklanDemoSetup::FormShow() { FillModeList(); }

void TVorklanDemoSetup::FormClose() { hide(); }

void TVorklanDemoSetup::DemoButtonClick() {
  // With no mode that passed the display's tests the preset mode stays, off full screen.
  Windowed = !TakeListedMode(cbResolution->value(), this) || cbWindowed->value() != 0;
  VerticalSync = cbVerticalSync->value() != 0;
  Cancelled = false;
  FormClose();
}

void TVorklanDemoSetup::CancelButtonClick() {
  Cancelled = true;
  FormClose();
}

void TVorklanDemoSetup::FillModeList() {
  cbResolution->clear();
  const int selected = ::FillModeList(PlatformDisplay(), *this);
  for (std::int32_t i = 0; i < DisplayModeCount; ++i) {
    // Added raw: a caption is never parsed for submenus or shortcuts.
    const int item = cbResolution->add("", 0, nullptr);
    cbResolution->replace(item, DisplayModes[i].Caption);
  }
  if (DisplayModeCount > 0) {
    cbResolution->value(selected);
    return;
  }
  noModeText_ = std::string(EmptyModeListReason(PlatformDisplay())) + ": the show runs in a window.";
  NoModeNote->label(noModeText_.c_str());
  NoModeNote->show();
  cbWindowed->value(1);
  cbWindowed->deactivate();
}

bool OpenSetupDialogDisplay(std::string* why) {
  std::string name;
  void* display = OpenX11Display(&name);
  if (!display) {
    *why = name.empty() ? "" : "cannot open the X display \"" + name + "\"";
    return false;
  }
  fl_open_display(static_cast<Display*>(display));
  return true;
}

void RunSetupDialog(TVorklanDemoSetup& dialog) {
  // Waits no longer than this for the toolkit, so that a quit signal is seen (seconds).
  constexpr double kSignalPoll = 0.2;
  dialog.show();
  while (Fl::first_window()) {
    Fl::wait(kSignalPoll);
    if (TakeQuitSignal() != 0 && dialog.shown()) dialog.CancelButtonClick();
  }
  // The hidden dialog must be off the screen before the show's window appears.
  Fl::flush();
  SyncX11Display(fl_display);
  // Listing the modes started the platform's window system under FLTK's Xlib error handler,
  // which it would chain to. Close it, drop FLTK's handler, and let the show start it afresh.
  ShutdownPlatform();
  DropX11ErrorHandler();
}
