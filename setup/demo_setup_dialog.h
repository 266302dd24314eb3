#pragma once
// The setup dialog (module DemoSetupDia): display mode, vertical sync and windowed choice.
#include <FL/Fl_Double_Window.H>

#include <string>
#include <vector>

#include "show/launch_settings.h"

class Fl_Box;
class Fl_Button;
class Fl_Check_Button;
class Fl_Choice;
class Fl_Image;
class Fl_RGB_Image;

class TVorklanDemoSetup : public Fl_Double_Window, public LaunchSettings {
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

  void FormCreate();
  void FormShow();
  void FormClose();
  void DemoButtonClick();
  void CancelButtonClick();
  void FillModeList();
  // Ticks the two check boxes as the command line asks, before the dialog is shown.
  void PresetCheckBoxes(bool verticalSync, bool windowed);

  void show() override;

 private:
  Fl_Image* BackgroundPicture = nullptr;
  std::vector<Fl_RGB_Image*> iconImages_;
  std::string noModeText_;
};

// Opens the dialog's connection to the X display. False when there is none to open; `why` then
// says what went wrong, or is empty when the desktop has no X display at all (Wayland alone).
bool OpenSetupDialogDisplay(std::string* why);
// Shows the dialog and runs the toolkit until it closes (a quit signal closes it as "Die" does);
// afterwards its window is gone from the screen and the toolkit no longer stands between Xlib and
// whatever opens the next window.
void RunSetupDialog(TVorklanDemoSetup& dialog);
