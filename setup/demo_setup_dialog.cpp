// The setup dialog on FLTK: a fixed 625 x 500 form over its background picture.
#include "setup/demo_setup_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "assets/resource_names.h"
#include "platform/icon_file.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "platform/signals.h"
#include "platform/x11_dialog.h"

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

// Every image of the program's icon, whose images are stored as PNG. Empty when it is missing.
std::vector<Fl_RGB_Image*> LoadIconImages() {
  std::vector<Fl_RGB_Image*> images;
  try {
    for (const IconFileImage& entry : ReadIconFile(FindDataResource(kIconResource.Name))) {
      auto* image = new Fl_PNG_Image(nullptr, entry.Bytes.data(), static_cast<int>(entry.Bytes.size()));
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

template <void (SetupForm::*Handler)()>
void Call(Fl_Widget*, void* dialog) {
  (static_cast<TVorklanDemoSetup*>(dialog)->*Handler)();
}

}  // namespace

TVorklanDemoSetup::TVorklanDemoSetup()
    : Fl_Double_Window(kFormWidth, kFormHeight, "Caption"), SetupForm(PlatformDisplay()) {
  color(FL_WHITE);
  WithFormFont(this);
  callback(Call<&SetupForm::FormClose>, this);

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
  cbWindowed = WithFormFont(new Fl_Check_Button(184, 242, 121, 17, "Windowed"));

  NoModeNote = WithFormFont(new Fl_Box(FL_NO_BOX, 100, 318, 290, 30, nullptr));
  NoModeNote->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  NoModeNote->hide();

  DemoButton = WithFormFont(new DefaultButton(113, 288, 75, 25, "Demo!"));
  DemoButton->callback(Call<&SetupForm::DemoButtonClick>, this);
  CancelButton = WithFormFont(new Fl_Button(286, 288, 75, 25, "Die"));
  CancelButton->shortcut(FL_Escape);
  CancelButton->callback(Call<&SetupForm::CancelButtonClick>, this);
  end();

  size_range(kFormWidth, kFormHeight, kFormWidth, kFormHeight);
  // The desktop groups the dialog with the show's window and gives it the program's icon.
  xclass("trov");
  iconImages_ = LoadIconImages();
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

void TVorklanDemoSetup::FormClose() { hide(); }

void TVorklanDemoSetup::ShowModes(const std::vector<std::string>& items, int selected, bool choosable) {
  cbResolution->clear();
  for (const std::string& item : items) {
    // Added raw: an item is never parsed for submenus or shortcuts.
    cbResolution->replace(cbResolution->add("", 0, nullptr), item.c_str());
  }
  cbResolution->value(selected);
  if (choosable) cbResolution->activate();
  else cbResolution->deactivate();
}

int TVorklanDemoSetup::SelectedMode() const { return cbResolution->value(); }

Fl_Check_Button* TVorklanDemoSetup::ButtonOf(CheckBox box) const {
  return box == CheckBox::VerticalSync ? cbVerticalSync : cbWindowed;
}

bool TVorklanDemoSetup::IsChecked(CheckBox box) const { return ButtonOf(box)->value() != 0; }

void TVorklanDemoSetup::SetCheckBox(CheckBox box, bool checked, bool enabled) {
  Fl_Check_Button* button = ButtonOf(box);
  button->value(checked ? 1 : 0);
  if (enabled) button->activate();
  else button->deactivate();
}

void TVorklanDemoSetup::ShowNote(const std::string& text) {
  noteText_ = text;
  NoModeNote->label(noteText_.c_str());
  if (text.empty()) NoModeNote->hide();
  else NoModeNote->show();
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
