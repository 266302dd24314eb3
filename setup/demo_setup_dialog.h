#pragma once
// The setup dialog (module DemoSetupDia) on FLTK: the controls of the form in setup/setup_form.h.
#include <FL/Fl_Double_Window.H>

#include <string>
#include <vector>

#include "setup/setup_form.h"

class Fl_Box;
class Fl_Button;
class Fl_Check_Button;
class Fl_Choice;
class Fl_Image;
class Fl_RGB_Image;

class TVorklanDemoSetup : public Fl_Double_Window, public SetupForm {
 public:
  Fl_Choice* cbResolution;
  Fl_Button* DemoButton;
  Fl_Button* CancelButton;
  Fl_Box* ResolutionLabel;
  Fl_Check_Button* cbVerticalSync;
  Fl_Check_Button* cbWindowed;
  Fl_Box* Image;
  Fl_Box* NoModeNote;  // shown when the display offers no full-screen mode

  TVorklanDemoSetup();
  ~TVorklanDemoSetup() override;

  void FormClose() override;
  void show() override;

 private:
  void ShowModes(const std::vector<std::string>& items, int selected, bool choosable) override;
  int SelectedMode() const override;
  bool IsChecked(CheckBox box) const override;
  void SetCheckBox(CheckBox box, bool checked, bool enabled) override;
  void ShowNote(const std::string& text) override;
  Fl_Check_Button* ButtonOf(CheckBox box) const;

  Fl_Image* BackgroundPicture = nullptr;
  std::vector<Fl_RGB_Image*> iconImages_;
  std::string noteText_;
};

// Opens the dialog's connection to the X display. False when there is none to open; `why` then
// says what went wrong, or is empty when the desktop has no X display at all (Wayland alone).
bool OpenSetupDialogDisplay(std::string* why);
// Shows the dialog and runs the toolkit until it closes (a quit signal closes it as "Die" does);
// afterwards its window is gone from the screen and the toolkit no longer stands between Xlib and
// whatever opens the next window.
void RunSetupDialog(TVorklanDemoSetup& dialog);
