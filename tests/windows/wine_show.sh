# The Windows executable under Wine, as a person uses it. On Xvfb, whose one mode has no refresh
# rate, so that the dialog lists none and offers a window: the dialog with its caption and picture;
# Enter starts the show in the window the box names, which loads, creaks and plays its scenes until
# Escape; a windowed mode gets its exact client size; a mode the display refuses gives the message
# and a window. On Xorg's dummy driver, whose modes are listed: Enter switches the display to the
# preselected mode and Escape brings the desktop's back; the Windowed box gives a framed window in
# that mode and leaves the desktop's mode alone. With the argument "whole": the show from the
# command line to its natural end, exit 0.
#
# Expects TROV_EXE (trov.exe); TROV_WINE is the loader that runs it (default wine) and TROV_WINEARCH
# its prefix's kind (default win32).
source "$(dirname "$0")/../e2e/lib.sh"

trap 'stop_wine; cleanup || true' EXIT
build_probe
start_server Xvfb -screen 0 1280x1024x24 -noreset -nolisten tcp || fail "Xvfb did not start"
make_wine_prefix
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$WINE" "$TROV_EXE" >"$WORK/trov"
chmod +x "$WORK/trov"
TROV=$WORK/trov

# The client area is the X window Wine maps for it (no window manager draws a frame here).
client_size() { xdotool getwindowgeometry "$1" | awk '/Geometry:/ {print $2}'; }
colour_is() {  # WINDOW, X Y W H, then an awk test on r, g, b
  "$PROBE" colour "$1" $2 | awk "{ r = \$1; g = \$2; b = \$3; exit !($3) }"
}
# What the dialog's mode box holds and shows, from Wine's trace of its list (the dialog has no other
# list): the row selected last, as its text.
box_shows() {
  local selected
  selected=$(grep -a -o 'LISTBOX_SetSelection cur_sel=[-0-9]* index=[-0-9]*' "$WORK/program.out" |
    tail -1 | sed 's/.*index=//')
  grep -a -o "added item $selected L\".*\"" "$WORK/program.out" | tail -1 |
    sed 's/^added item [0-9]* L"//; s/"$//'
}
box_rows() { grep -a -c 'LISTBOX_InsertString.*added item' "$WORK/program.out"; }

if [ "${1:-}" = whole ]; then
  step "the whole show, from the command line to its natural end"
  start_program "$TROV" --no-dialog --windowed --mode 640x480
  SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
  opened=$SECONDS
  # Loading, the creak and the music's 864 sixteenths (92.6 s), drawn by Mesa's software rasteriser.
  wait_exit 400
  [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE at the show's end"
  # The clock is the music's position: the end cannot come before the music has played through.
  [ $((SECONDS - opened)) -ge 92 ] || fail "the show ended after $((SECONDS - opened)) s, before its music did"
  echo "PASS"
  exit 0
fi

step "the dialog shows its caption and its picture"
WINEDEBUG=trace+listbox open_dialog
[ "$(client_size "$DIALOG")" = 625x500 ] || fail "the dialog's client area is $(client_size "$DIALOG")"
# The picture's orange along the top edge, where no control lies.
colour_is "$DIALOG" "0 0 625 60" "r > 180 && g > 80 && g < 170 && b < 90" ||
  fail "no picture under the dialog: the top edge is $("$PROBE" colour "$DIALOG" 0 0 625 60)"

step "Enter starts the show in the window the box names"
# No mode listed: the box reads "1024 x 768 in a window", with Windowed ticked and locked.
[ "$(box_rows)" -eq 1 ] && [ "$(box_shows)" = "1024 x 768 in a window" ] ||
  fail "the mode box holds $(box_rows) rows and shows \"$(box_shows)\""
keys_to "$DIALOG" Return
SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
[ "$(client_size "$SHOW_WINDOW")" = 1024x768 ] || fail "the show's window is $(client_size "$SHOW_WINDOW"), not 1024x768"
! window_shown "$DIALOG_TITLE" || fail "the dialog is still on the screen beside the show"
read -r width height < <(client_size "$SHOW_WINDOW" | tr x ' ')
band="0 $((height * 42 / 100)) $width $((height * 16 / 100))"

step "the loading bar fills, the creak draws, then the scenes: the logo on white, the blue pole"
bar=0 dark=0 logo=0 pole=0
declare -A seen
deadline=$((SECONDS + 150))
until [ $pole -eq 1 ]; do
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the show ended by itself"
  ! window_shown Error || fail "the show put up an error box"
  [ $SECONDS -lt $deadline ] || fail "not seen in time: bar $bar, creak $dark, logo $logo, pole $pole"
  colour=$("$PROBE" colour "$SHOW_WINDOW") || continue
  seen[$colour]=1
  read -r r g b <<<"$colour"
  if [ $bar -eq 0 ]; then
    colour_is "$SHOW_WINDOW" "$band" "r > 200 && g > 200 && b > 200" && bar=1
  elif [ $dark -eq 0 ]; then
    [ "$r" -lt 60 ] && [ "$g" -lt 60 ] && [ "$b" -lt 60 ] && dark=1
  elif [ $logo -eq 0 ]; then
    [ "$r" -gt 200 ] && [ "$g" -gt 200 ] && [ "$b" -gt 200 ] && logo=1
  else
    [ "$b" -gt 70 ] && [ "$b" -gt $((r + 30)) ] && pole=1
  fi
  sleep 0.3
done
[ ${#seen[@]} -ge 8 ] || fail "the picture hardly changed: ${#seen[@]} different mean colours"

step "Escape ends the show"
hold_escape_until_exit "$SHOW_WINDOW" 60
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Escape in the show"

step "a windowed mode that fits gets exactly its client size"
start_program "$TROV" --no-dialog --windowed --mode 800x600
SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
[ "$(client_size "$SHOW_WINDOW")" = 800x600 ] || fail "the window's client area is $(client_size "$SHOW_WINDOW")"
hold_escape_until_exit "$SHOW_WINDOW" 60
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Escape in the window"

step "a mode the display refuses: the message, then a window of that size"
WINEDEBUG=trace+msgbox start_program "$TROV" --no-dialog --mode 720x400@60:32
BOX=$(wait_window Error 60)
grep -a -q 'MSGBOX_OnInit L"Mode Switch Failed.\\nRunning In Windowed Mode."' "$WORK/program.out" ||
  fail "the box does not give the mode switch message"
keys_to "$BOX" Return
SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
# The mode's size is then the outer size: the client area is that less the frame.
read -r width height < <(client_size "$SHOW_WINDOW" | tr x ' ')
[ "$width" -lt 720 ] && [ "$width" -gt 700 ] && [ "$height" -lt 400 ] && [ "$height" -gt 350 ] ||
  fail "the window's client area is ${width}x$height, not 720 x 400 less a frame"
hold_escape_until_exit "$SHOW_WINDOW" 60
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Escape in the window"

step "on a display whose modes are listed, Enter switches to the preselected mode, Escape back"
wineserver -k 2>/dev/null || true
kill "$SERVER_PID" && wait "$SERVER_PID" 2>/dev/null
SERVER_PID=""
start_dummy_xorg
WINEDEBUG=trace+listbox open_dialog
[ "$(box_shows)" = "1024 x 768 x 60 Hz, 32 bpp" ] || fail "the mode box shows \"$(box_shows)\""
keys_to "$DIALOG" Return
SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
wait_mode 1024x768@60 20
[ "$(client_size "$SHOW_WINDOW")" = 1024x768 ] || fail "the full-screen window is $(client_size "$SHOW_WINDOW")"
hold_escape_until_exit "$SHOW_WINDOW" 60
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Escape full screen"
wait_mode "$DESKTOP_MODE" 20

step "the Windowed box gives a framed window in that mode and leaves the desktop's mode alone"
open_dialog
# Focus starts on the mode list, whose first row is preselected (1024 x 768 at 60 Hz): Tab to
# "Use Vertical Sync", Tab to "Windowed", tick it.
keys_to "$DIALOG" Tab Tab space Return
SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
[ "$(client_size "$SHOW_WINDOW")" = 1024x768 ] || fail "the window's client area is $(client_size "$SHOW_WINDOW")"
mode=$("$PROBE" mode)
[[ $mode == "$DESKTOP_MODE"* ]] || fail "the desktop's mode became $mode for a window"
hold_escape_until_exit "$SHOW_WINDOW" 60
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Escape in the window"
echo "PASS"
