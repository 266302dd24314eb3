#pragma once
// The setup dialog (module DemoSetupDia) on Windows, of the system's own controls: display mode,
// vertical sync and windowed choice. The same interface as the FLTK dialog's.
#include <windows.h>

#include <string>

#include "show/launch_settings.h"

class TVorklanDemoSetup : public LaunchSettings {
 public:
  HWND Form = nullptr;
  HWND cbResolution = nullptr;
  HWND DemoButton = nullptr;
  HWND CancelButton = nullptr;
  HWND ResolutionLabel = nullptr;
  HWND cbVerticalSync = nullptr;
  HWND cbWindowed = nullptr;
  HWND NoModeNote = nullptr;  // shown when the display offers no full-screen mode

  TVorklanDemoSetup();
  ~TVorklanDemoSetup();
  TVorklanDemoSetup(const TVorklanDemoSetup&) = delete;
  TVorklanDemoSetup& operator=(const TVorklanDemoSetup&) = delete;

  void label(const char* caption);
  void FormCreate();
  void FormShow();
  void FormClose();
  void DemoButtonClick();
  void CancelButtonClick();
  void FillModeList();
  // Ticks the two check boxes as the command line asks, before the dialog is shown.
  void PresetCheckBoxes(bool verticalSync, bool windowed);
  void show();
  bool shown() const { return Form && IsWindowVisible(Form); }

  // The background picture, drawn by the form under its controls; null without one.
  HBITMAP BackgroundPicture = nullptr;
  SIZE PictureSize{};
  HFONT FormFont = nullptr;

 private:
  std::string noModeText_;
};

// Windows always has its desktop: true, and `why` stays empty.
bool OpenSetupDialogDisplay(std::string* why);
// Shows the dialog and runs its messages until it closes (a quit request closes it as "Die"
// does); afterwards its window is gone.
void RunSetupDialog(TVorklanDemoSetup& dialog);
