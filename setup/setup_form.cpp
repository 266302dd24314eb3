#include "setup/setup_form.h"

#include <cstdint>

void SetupForm::FormCreate() {
  Cancelled = true;
  SetCheckBox(CheckBox::VerticalSync, true, true);
  SetCheckBox(CheckBox::Windowed, false, true);
}

void SetupForm::FormShow() { FillModeList(); }

void SetupForm::PresetCheckBoxes(bool verticalSync, bool windowed) {
  SetCheckBox(CheckBox::VerticalSync, verticalSync, true);
  SetCheckBox(CheckBox::Windowed, windowed, true);
}

void SetupForm::DemoButtonClick() {
  // Without a listed mode the preset one stays, and the show takes it in a window.
  Windowed = !TakeListedMode(SelectedMode(), this) || IsChecked(CheckBox::Windowed);
  VerticalSync = IsChecked(CheckBox::VerticalSync);
  Cancelled = false;
  FormClose();
}

void SetupForm::CancelButtonClick() {
  Cancelled = true;
  FormClose();
}

void SetupForm::FillModeList() {
  const int selected = ::FillModeList(display_, *this);
  if (DisplayModeCount > 0) {
    std::vector<std::string> captions;
    for (std::int32_t i = 0; i < DisplayModeCount; ++i) captions.emplace_back(DisplayModes[i].Caption);
    ShowModes(captions, selected, true);
    ShowNote("");
    SetCheckBox(CheckBox::Windowed, IsChecked(CheckBox::Windowed), true);
    return;
  }
  // The list shows what "Demo!" will start, rather than an empty line.
  ShowModes({std::to_string(Width) + " x " + std::to_string(Height) + " in a window"}, 0, false);
  ShowNote(std::string(EmptyModeListReason(display_)) + ": the show runs in a window.");
  SetCheckBox(CheckBox::Windowed, true, false);
}
