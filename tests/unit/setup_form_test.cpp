/*
 * Runs the setup dialog's logic with no toolkit: a view with plain fields implements the hooks
 * through which SetupForm shows modes, reads the selection and sets check boxes. A test feeds
 * modes to a fake display, lets FormShow fill the view, alters the fields as a user would, calls a
 * button handler and then reads the settings left in the form. The mode list is global, so it is
 * emptied before each test.
 */
#include "setup/setup_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_display.h"

namespace {

// A view that keeps its controls' state in plain fields, as a toolkit's controls would.
class FormUnderTest final : public SetupForm {
 public:
  std::vector<std::string> Items;
  int Selected = -1;
  bool Choosable = true;
  bool Checked[2] = {};  // vertical sync, windowed
  bool Enabled[2] = {true, true};
  std::string Note;
  bool Closed = false;

  // FormCreate runs here and not in the base constructor, because a virtual call made there would
  // not reach these overrides, and the fields they write would not be initialised yet. The size
  // and rate set before it are the presets: the row FormShow selects, or the window size when no
  // mode is listed.
  explicit FormUnderTest(DisplayModeSource& display) : SetupForm(display) {
    Width = 1024;
    Height = 768;
    BitsPerPixel = 32;
    RefreshRate = 60;
    FormCreate();
  }

  // Only notes the request, so a test can go on using the form after a button has closed it.
  void FormClose() override { Closed = true; }
  void Select(int item) { Selected = item; }
  void Tick(bool verticalSync, bool windowed) {
    Checked[0] = verticalSync;
    Checked[1] = windowed;
  }

 private:
  void ShowModes(const std::vector<std::string>& items, int selected, bool choosable) override {
    Items = items;
    Selected = selected;
    Choosable = choosable;
  }
  int SelectedMode() const override { return Selected; }
  bool IsChecked(CheckBox box) const override { return Checked[Index(box)]; }
  void SetCheckBox(CheckBox box, bool checked, bool enabled) override {
    Checked[Index(box)] = checked;
    Enabled[Index(box)] = enabled;
  }
  void ShowNote(const std::string& text) override { Note = text; }
  static int Index(CheckBox box) { return box == CheckBox::VerticalSync ? 0 : 1; }
};

class SetupFormTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearDisplayModes(); }
  FakeDisplay display;
};

TEST_F(SetupFormTest, IsCreatedCancelledWithVerticalSyncTickedAndTakesThePresets) {
  FormUnderTest form(display);
  EXPECT_TRUE(form.Cancelled);
  EXPECT_TRUE(form.Checked[0]);
  EXPECT_FALSE(form.Checked[1]);
  form.PresetCheckBoxes(false, true);
  EXPECT_FALSE(form.Checked[0]);
  EXPECT_TRUE(form.Checked[1]);
  EXPECT_FALSE(form.Closed);
}

TEST_F(SetupFormTest, ListsTheModesWithThePresetSelectedAndDemoTakesTheChosenRowAndBoxes) {
  display.Offers({{1280, 1024, 32, 60}, {1024, 768, 32, 60}, {800, 600, 16, 75}});
  FormUnderTest form(display);
  form.FormShow();
  EXPECT_EQ(form.Items, (std::vector<std::string>{"1280 x 1024 x 60 Hz, 32 bpp", "1024 x 768 x 60 Hz, 32 bpp",
                                                  "800 x 600 x 75 Hz, 16 bpp"}));
  // Row 1 is the 1024 x 768, 60 Hz, 32 bpp mode, equal to the presets from the constructor.
  EXPECT_EQ(form.Selected, 1);
  EXPECT_TRUE(form.Choosable);
  EXPECT_EQ(form.Note, "");

  struct Case {
    int Row;
    bool VerticalSync, Windowed;
  };
  // Neither row is the preselected one, so the presets cannot pass for the chosen mode: row 2 must
  // give 800, 600, 16 bpp and 75 Hz.
  for (const Case c : {Case{2, false, false}, Case{0, true, true}}) {
    SCOPED_TRACE(c.Row);
    form.Select(c.Row);
    form.Tick(c.VerticalSync, c.Windowed);
    // Both flags are put back to their state before a click, or the second pass would succeed on
    // what the first one left.
    form.Cancelled = true;
    form.Closed = false;
    form.DemoButtonClick();
    const DisplayModeEntry& row = DisplayModes[c.Row];
    EXPECT_EQ((std::vector<int>{form.Width, form.Height, form.BitsPerPixel, form.RefreshRate}),
              (std::vector<int>{row.Width, row.Height, row.BitsPerPixel, row.RefreshRate}));
    EXPECT_EQ(form.VerticalSync, c.VerticalSync);
    EXPECT_EQ(form.Windowed, c.Windowed);
    EXPECT_FALSE(form.Cancelled);
    EXPECT_TRUE(form.Closed);
  }
}

// Xvfb's one mode has no refresh rate, so nothing is listed: the box must not show an empty line
// but the window "Demo!" will open.
TEST_F(SetupFormTest, WithNoModeTheBoxShowsTheWindowDemoOpens) {
  display.Offers({{1280, 1024, 32, 0}});
  FormUnderTest form(display);
  form.FormShow();
  ASSERT_EQ(DisplayModeCount, 0);
  EXPECT_EQ(form.Items, std::vector<std::string>{"1024 x 768 in a window"});
  EXPECT_EQ(form.Selected, 0);
  EXPECT_FALSE(form.Choosable);
  EXPECT_EQ(form.Note, "The display reports no refresh rate: the show runs in a window.");
  EXPECT_TRUE(form.Checked[1]);
  EXPECT_FALSE(form.Enabled[1]);

  form.DemoButtonClick();
  // Ties the text to the result: the size the click leaves in the form has to be the one the box
  // announced, here the preset 1024 x 768.
  EXPECT_EQ(std::to_string(form.Width) + " x " + std::to_string(form.Height) + " in a window", form.Items[0]);
  EXPECT_TRUE(form.Windowed);
  EXPECT_FALSE(form.Cancelled);

  // A later showing that finds a mode offers it, and the choice of a window again.
  display.Offers({{800, 600, 32, 60}});
  form.FormShow();
  EXPECT_EQ(form.Items, std::vector<std::string>{"800 x 600 x 60 Hz, 32 bpp"});
  EXPECT_TRUE(form.Choosable);
  EXPECT_EQ(form.Note, "");
  EXPECT_TRUE(form.Enabled[1]);
}

TEST_F(SetupFormTest, DieLeavesCancelledAndClosed) {
  display.Offers({{1024, 768, 32, 60}});
  FormUnderTest form(display);
  form.FormShow();
  // A new form is already cancelled, so the flag is lowered first to show that the button raises
  // it.
  form.Cancelled = false;
  form.CancelButtonClick();
  EXPECT_TRUE(form.Cancelled);
  EXPECT_TRUE(form.Closed);
  EXPECT_EQ(form.Width, 1024);
}

}  // namespace
