# The show's own full-screen path without the dialog, on a display whose modes really switch
# (Xorg's dummy driver, desktop 1280 x 1024): the desktop mode comes back after each way out, and
# a mode the display does not list is refused with a message box and the show runs windowed; an
# Escape pressed while the show loads ends it at its first frame, the desktop mode restored.
source "$(dirname "$0")/lib.sh"

start_dummy_xorg

for way in Escape close; do
  step "no dialog object: full screen at 800 x 600, left by $way"
  start_program "$SHOW"
  SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
  wait_mode "800x600@60" 30
  case $way in
    Escape) hold_escape_until_exit "$SHOW_WINDOW" 300 ;;
    close) "$PROBE" close "$SHOW_WINDOW" && wait_exit 300 ;;  # read once loading is over
  esac
  [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after $way"
  wait_mode "$DESKTOP_MODE" 10
done

step "trov --no-dialog --mode 800x600@60: full screen at once; Escape while it loads ends it"
start_program "$TROV" --no-dialog --mode 800x600@60
SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
wait_mode "800x600@60" 30
xdotool windowfocus --sync "$SHOW_WINDOW"
xdotool key Escape
wait_exit 60
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Escape during loading"
wait_mode "$DESKTOP_MODE" 10

step "1152 x 864 is not among the display's modes"
start_program "$SHOW" 1152 864 32 60
BOX=$(wait_window Error 60)
message=$(grep -A1 -F 'message box "Error": ' "$WORK/program.out" | sed 's/^message box "Error": //')
[ "$message" == $'Mode Switch Failed.\nRunning In Windowed Mode.' ] || fail "the box said: $message"
[ "$("$PROBE" mode)" == "$DESKTOP_MODE" ] || fail "the display left its mode for a refused one"
"$PROBE" close "$BOX"
SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
hold_escape_until_exit "$SHOW_WINDOW" 300
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Escape in the windowed show"
[ "$("$PROBE" mode)" == "$DESKTOP_MODE" ] || fail "the display mode changed"
echo "PASS"
