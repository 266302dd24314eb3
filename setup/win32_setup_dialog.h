#pragma once
// The setup dialog (module DemoSetupDia) on Windows: the form of setup/setup_form.h in the
// system's own controls, with the same interface as the FLTK dialog's.
#include <windows.h>

#include <string>
#include <vector>

#include "setup/setup_form.h"

class TVorklanDemoSetup : public SetupForm {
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
  ~TVorklanDemoSetup() override;

  void label(const char* caption);
  void FormClose() override;
  void show();
  bool shown() const { return Form && IsWindowVisible(Form); }

  // The background picture, drawn by the form under its controls; null without one.
  HBITMAP BackgroundPicture = nullptr;
  SIZE PictureSize{};
  HFONT FormFont = nullptr;

 private:
  void ShowModes(const std::vector<std::string>& items, int selected, bool choosable) override;
  int SelectedMode() const override;
  bool IsChecked(CheckBox box) const override;
  void SetCheckBox(CheckBox box, bool checked, bool enabled) override;
  void ShowNote(const std::string& text) override;
};

// Windows always has its desktop: true, and `why` stays empty.
bool OpenSetupDialogDisplay(std::string* why);
// Shows the dialog and runs its messages until it closes (a quit request closes it as "Die"
// does); afterwards its window is gone.
void RunSetupDialog(TVorklanDemoSetup& dialog);
