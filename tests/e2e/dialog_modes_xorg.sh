# The dialog on a display whose modes really switch (Xorg's dummy driver, desktop 1280 x 1024):
# it lists the display's modes, preselects 1024 x 768 at 60 Hz, 32 bpp, and "Demo!" switches to
# the chosen mode, which the end of the show puts back.
source "$(dirname "$0")/lib.sh"

start_dummy_xorg

run_show_in() {
  local mode=$1
  SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
  wait_mode "$mode" 30
  hold_escape_until_exit "$SHOW_WINDOW" 300
  [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Escape in the show"
  wait_mode "$DESKTOP_MODE" 10
}

step "Enter takes the preselected row: 1024 x 768, not the first row (1280 x 1024)"
open_dialog
keys_to "$DIALOG" Return
run_show_in "1024x768@60"

step "the list ends at 640 x 480: the display's four modes, no fallback rows"
open_dialog
# The list has the focus first; space opens it at the preselected row.
keys_to "$DIALOG" space Down Down Down Down Down Down Return Return
run_show_in "640x480@"
step "Tab twice reaches \"Windowed\": checked, the show keeps the desktop's mode"
open_dialog
keys_to "$DIALOG" Tab Tab space Return
run_show_in "$DESKTOP_MODE"
echo "PASS"
