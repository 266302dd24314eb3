#pragma once
// The setup dialog's decisions, whatever toolkit draws it: what the form holds when created, what
// the two buttons do, what the mode list offers, and that a display without a listed mode gets
// the show in a window. A view derives from it, makes the controls and lets them be read and set
// through the calls it overrides.
#include <string>
#include <vector>

#include "setup/display_mode_list.h"
#include "show/launch_settings.h"

class SetupForm : public LaunchSettings {
 public:
  explicit SetupForm(DisplayModeSource& display) : display_(display) {}
  virtual ~SetupForm() = default;
  SetupForm(const SetupForm&) = delete;
  SetupForm& operator=(const SetupForm&) = delete;

  // The handlers of the design's form. A view calls FormCreate once its controls exist and
  // FormShow before it shows itself; FormClose hides it.
  void FormCreate();
  void FormShow();
  virtual void FormClose() = 0;
  void DemoButtonClick();
  void CancelButtonClick();
  void FillModeList();
  // Ticks the two check boxes as the command line asks, before the dialog is shown.
  void PresetCheckBoxes(bool verticalSync, bool windowed);

 protected:
  enum class CheckBox { VerticalSync, Windowed };

  // Replaces the items of the mode list and selects one; a list that is not `choosable` only
  // shows its item and takes no input.
  virtual void ShowModes(const std::vector<std::string>& items, int selected, bool choosable) = 0;
  virtual int SelectedMode() const = 0;  // -1 when no item is selected
  virtual bool IsChecked(CheckBox box) const = 0;
  virtual void SetCheckBox(CheckBox box, bool checked, bool enabled) = 0;
  // The note under the buttons; hidden when the text is empty.
  virtual void ShowNote(const std::string& text) = 0;

 private:
  DisplayModeSource& display_;
};
