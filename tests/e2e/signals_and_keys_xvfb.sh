# trov's command line, signals and keys under Xvfb, as a person or a script uses them: quit signals
# close the dialog as "Die" does, the toggle signal is caught before the program opens its display,
# a quick Escape tap and an Escape pressed while loading both end the show, the options start the
# show at once in a window of the size asked for, with the picture kept 4:3 and the sound muted,
# and without a sound device the program says so in one line of its own.
source "$(dirname "$0")/lib.sh"

start_server Xvfb -screen 0 1280x1024x24 -noreset -nolisten tcp || fail "Xvfb did not start"

for signal in TERM INT; do
  step "SIG$signal while the dialog is open: out as by \"Die\", nothing started"
  open_dialog
  start_watching_for_show
  kill -"$signal" "$PROGRAM_PID"
  wait_exit 10
  [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after SIG$signal"
  expect_show_never_opened
done

step "the toggle signal is caught before the program opens its display"
start_program "$TROV"
# The first socket the program opens is its connection to the X display.
connected=""
for _ in $(seq 200000); do
  for fd in /proc/"$PROGRAM_PID"/fd/*; do [ -S "$fd" ] && connected=yes && break; done
  [ -n "$connected" ] && break
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended before it opened the display"
done
[ -n "$connected" ] || fail "the program opened no display"
caught=$(awk '$1 == "SigCgt:" { print $2 }' /proc/"$PROGRAM_PID"/status)
(((16#$caught >> 9) & 1)) || fail "SIGUSR1 not caught yet when the display is opened (SigCgt $caught)"
for _ in $(seq 20); do
  kill -USR1 "$PROGRAM_PID"
  sleep 0.01
done
DIALOG=$(wait_window "$DIALOG_TITLE" 30)
kill -USR1 "$PROGRAM_PID"
start_watching_for_show
keys_to "$DIALOG" Escape
wait_exit 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after the toggle signals and Escape"
expect_show_never_opened  # a toggle with no show to switch changes nothing

step "--no-dialog --windowed --mode 1024x576 --keep-aspect --mute: the logo 4:3 between black bars"
start_program "$TROV" --no-dialog --windowed --mode 1024x576 --keep-aspect --mute
SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
[ "$(xdotool getwindowgeometry "$SHOW_WINDOW" | awk '/Geometry/ { print $2 }')" == 1024x576 ] ||
  fail "the window is not 1024 x 576: $(xdotool getwindowgeometry "$SHOW_WINDOW")"
# The picture is 768 x 576 in the middle, a bar of 128 pixels on either side.
wait_brighter "$SHOW_WINDOW" 240 240 "the picture never turned white" 140 0 744 576
for bar in "0 0 120 576" "904 0 120 576"; do
  # shellcheck disable=SC2086
  [ "$("$PROBE" brightness "$SHOW_WINDOW" $bar)" -lt 5 ] || fail "the bar at $bar is not black"
done

step "a quick tap of Escape, released before the next frame, ends the show"
xdotool windowfocus --sync "$SHOW_WINDOW"
xdotool key Escape
wait_exit 20
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after a tap of Escape"
! grep -q "sound" "$WORK/program.out" || fail "a muted show spoke of sound: $(cat "$WORK/program.out")"

step "Escape pressed while the show loads ends it at its first frame; no sound device: one line"
env -u SDL_AUDIODRIVER "$TROV" --no-dialog --windowed >"$WORK/program.out" 2>&1 &
PROGRAM_PID=$!
SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
xdotool windowfocus --sync "$SHOW_WINDOW"
xdotool key Escape
wait_exit 60
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Escape during loading"
# Where a sound device or server answers there is nothing to say; where none does, our one line,
# and nothing of the sound system's own.
other=$(grep -v -x "trov: no sound device; playing silently" "$WORK/program.out" |
  grep -iE "alsa|pulse|jack|pcm|audio|sound" || true)
[ -z "$other" ] || fail "the sound system spoke besides our line: $other"
echo "PASS"
