# A load error under Wine, as the Linux test has it: trov.exe with the figure's animation cut short
# loads with its wave output playing (into a PulseAudio null sink of the test's own, through Wine's
# PulseAudio driver) until that step fails, shows the loader's message, and once the box is
# answered exits 1, its sound thread stopped and joined on the way out (a thread left joinable
# ends the program in std::terminate, exit code 3).
#
# Expects TROV_EXE (trov.exe), BREAK_RESOURCE (break_resource.exe) and TROV_WINE, the loader that
# runs them (default wine). They run in a Wine prefix of the test's own, whose desktop is this
# test's X server (a shared prefix's may be another test's).
source "$(dirname "$0")/../e2e/lib.sh"
WINE=${TROV_WINE:-wine}
for tool in pulseaudio pactl c++; do
  command -v $tool >/dev/null || fail "$tool is not installed (scripts/deps lists it)"
done
c++ -std=c++20 -O1 -o "$WORK/x11_probe" "$E2E_DIR/x11_probe.cpp" -lX11 -lXrandr || fail "cannot build the X probe"
PROBE=$WORK/x11_probe

export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER
export WINEPREFIX=$WORK/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; pulseaudio --kill 2>/dev/null || true; cleanup || true' EXIT
pulseaudio -n --daemonize=yes --exit-idle-time=-1 --log-level=info --log-target=file:"$WORK/pulse.log" \
  -L module-native-protocol-unix -L "module-null-sink sink_name=rec rate=44100 format=s16le channels=2" ||
  fail "pulseaudio did not start: $(tail -3 "$WORK/pulse.log")"
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done

start_server Xvfb -screen 0 640x480x24 -noreset -nolisten tcp || fail "Xvfb did not start"
step "making the Wine prefix"
"$WINE" wineboot -i >"$WORK/wineboot.out" 2>&1 || fail "wineboot failed: $(tail -3 "$WORK/wineboot.out")"
wineserver -w

step "trov.exe with its figure animation cut short"
"$WINE" "$BREAK_RESOURCE" "$TROV_EXE" "$WORK/trov_broken.exe" ANIM_GUBBE 4 >"$WORK/break.out" 2>&1 ||
  fail "cannot break the resource (exit $?): $(cat "$WORK/break.out")"

step "the loader's message, with the sound device playing"
WINEDEBUG=trace+msgbox start_program "$WINE" "$WORK/trov_broken.exe" --no-dialog --mode 640x480
deadline=$((SECONDS + 90))
until BOX=$("$PROBE" find Error 2>/dev/null | head -n1) && [ -n "$BOX" ]; do
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended without its box"
  [ $SECONDS -lt $deadline ] || fail "no error box within 90 s"
  sleep 0.2
done
# The wave output played into the sink while the show loaded (the server logs each stream it takes).
grep -q "Created input .* on rec" "$WORK/pulse.log" || fail "nothing played into the sound server while the show loaded"
grep -a -q 'MSGBOX_OnInit L".*stroke animation' "$WORK/program.out" ||
  fail "the box does not give the loader's error: $(grep -a MSGBOX_OnInit "$WORK/program.out")"

step "answering the box ends the program with exit code 1"
keys_to "$BOX" Return
wait_exit 30
[ "$EXIT_CODE" -eq 1 ] || fail "exit code $EXIT_CODE after the load error's box, not 1"
echo "PASS"
