# The setup dialog under Xvfb, as a person uses it: every way out but "Demo!" ends the program
# without opening the show; Enter starts the show, which loads and plays until Escape.
source "$(dirname "$0")/lib.sh"

# -noreset: without it the server resets whenever its last client leaves, and a program that
# connects during that reset is turned away.
start_server Xvfb -screen 0 1280x1024x24 -noreset -nolisten tcp || fail "Xvfb did not start"

for way in Escape Die close; do
  step "leaving the dialog by $way"
  open_dialog
  start_watching_for_show
  case $way in
    Escape) keys_to "$DIALOG" Escape ;;
    Die) xdotool mousemove --window "$DIALOG" 323 300 click 1 ;;  # the middle of "Die"
    close) "$PROBE" close "$DIALOG" ;;  # what the window manager's close button sends
  esac
  wait_exit 20
  [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after $way"
  expect_show_never_opened
done

step "the dialog carries the program's class and icon; with no mode to offer, Demo! starts a window"
open_dialog
[[ "$("$PROBE" class "$DIALOG")" == "trov "* ]] || fail "the dialog's class is $("$PROBE" class "$DIALOG")"
"$PROBE" icons "$DIALOG" | grep -qx 32x32 || fail "the dialog offers no 32 x 32 icon: $("$PROBE" icons "$DIALOG")"
# Xvfb reports no refresh rate, so the list is empty and the show must open a window.
keys_to "$DIALOG" Return
SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
! window_shown Error || fail "the show tried full screen"
kill -TERM "$PROGRAM_PID"
wait_exit 60
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after SIGTERM in the show"

step "Enter starts the show"
open_dialog
keys_to "$DIALOG" Return
SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
! window_shown "$DIALOG_TITLE" || fail "the dialog is still on the screen beside the show"

step "the show loads and plays: the logo scene on white follows loading and the creak"
deadline=$((SECONDS + 240))
until [ "$("$PROBE" brightness "$SHOW_WINDOW")" -gt 200 ]; do
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the show ended by itself"
  ! window_shown Error || fail "the show put up an error box"
  [ $SECONDS -lt $deadline ] || fail "the show's window never turned white"
  sleep 1
done

step "Escape ends the show"
hold_escape_until_exit "$SHOW_WINDOW" 60
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Escape in the show"
echo "PASS"
