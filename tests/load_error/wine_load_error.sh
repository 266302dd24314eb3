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
trap 'stop_wine; stop_sound_server; cleanup || true' EXIT
build_probe
start_sound_server
start_server Xvfb -screen 0 640x480x24 -noreset -nolisten tcp || fail "Xvfb did not start"
make_wine_prefix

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
