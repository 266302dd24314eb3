# The sound device lost mid-show, under Wine: trov.exe plays through Wine's PulseAudio driver into
# a null sink of the test's own, and the sound server is killed a moment into the logo. The wave
# output stops taking buffers; the show hands over to the silent output and goes on at the music's
# pace: the door comes the logo's 64 sixteenths (6.86 s) after its first white frame, later only by
# the time Wine takes to stop playing and the second the wave output then waits before it gives the
# device up (2.6 s in all, measured). Without the hand-over the music time stands still and the
# logo stays.
#
# Expects TROV_EXE (trov.exe) and TROV_WINE, the loader that runs it (default wine).
source "$(dirname "$0")/../e2e/lib.sh"
trap 'stop_wine; stop_sound_server; cleanup || true' EXIT
build_probe
start_sound_server
start_server Xvfb -screen 0 320x240x24 -noreset -nolisten tcp || fail "Xvfb did not start"
make_wine_prefix

step "the show, playing into the sound server"
start_program "$WINE" "$TROV_EXE" --no-dialog --mode 320x240
SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
brightness() { "$PROBE" brightness "$SHOW_WINDOW" 2>/dev/null || echo -1; }
now() { date +%s.%N; }
deadline=$((SECONDS + 90))
until [ "$(brightness)" -gt 200 ]; do
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the show ended by itself"
  [ $SECONDS -lt $deadline ] || fail "the logo did not come in time"
  sleep 0.05
done
logo=$(now)
grep -q "Created input .* on rec" "$WORK/pulse.log" || fail "the show did not play into the sound server"

step "the sound server goes; the door must still come on the music's time"
sleep 1
pulseaudio --kill || fail "the sound server could not be stopped"
until [ "$(brightness)" -lt 100 ]; do
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the show ended when the sound device was lost"
  awk -v a="$logo" -v b="$(now)" 'BEGIN { exit !(b - a < 15) }' || fail "the logo stayed: the music time stood still"
  sleep 0.05
done
door=$(now)
after=$(awk -v a="$logo" -v b="$door" 'BEGIN { printf "%.2f", b - a }')
echo "  the door came ${after} s after the logo's first white frame"
# 6.86 s of music, and the device's end and the wave output's wait: more than a second, less than
# four.
awk -v s="$after" 'BEGIN { exit !(s >= 7.9 && s <= 10.9) }' ||
  fail "the door came ${after} s after the logo, not 6.86 s and the wait for the lost device"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the show ended by itself"
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
PROGRAM_PID=""
echo "PASS"
