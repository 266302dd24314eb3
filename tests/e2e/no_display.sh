# Without a display the program says so in one line, names the headless capture tool, and
# fails; no toolkit speaks up with its own error. What needs no display works without one.
source "$(dirname "$0")/lib.sh"

check_refusal() {
  local what=$1
  shift
  step "$what"
  EXIT_CODE=0
  "$@" >"$WORK/out" 2>"$WORK/err" || EXIT_CODE=$?
  [ "$EXIT_CODE" -ne 0 ] || fail "$what: exit code 0"
  [ ! -s "$WORK/out" ] || fail "$what: wrote to standard output: $(cat "$WORK/out")"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$what: not one line on standard error: $(cat "$WORK/err")"
  grep -q "trov-capture" "$WORK/err" || fail "$what: the capture tool is not named: $(cat "$WORK/err")"
  cat "$WORK/err"
}

check_refusal "no DISPLAY, no WAYLAND_DISPLAY" env -u DISPLAY -u WAYLAND_DISPLAY "$TROV"
check_refusal "both empty" env DISPLAY= WAYLAND_DISPLAY= "$TROV"
check_refusal "a DISPLAY nobody serves" env -u WAYLAND_DISPLAY DISPLAY=/nonexistent/trov-e2e:0 "$TROV"
check_refusal "a WAYLAND_DISPLAY with no compositor, no DISPLAY" \
  env -u DISPLAY WAYLAND_DISPLAY=trov-e2e-none XDG_RUNTIME_DIR="$WORK" "$TROV" --no-dialog
check_refusal "an absolute WAYLAND_DISPLAY with no compositor" \
  env -u DISPLAY WAYLAND_DISPLAY="$WORK/wayland-0" "$TROV" --windowed

for option in --help --version; do
  step "$option without a display: on standard output, exit 0"
  EXIT_CODE=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$TROV" "$option" >"$WORK/out" 2>"$WORK/err" || EXIT_CODE=$?
  [ "$EXIT_CODE" -eq 0 ] || fail "$option: exit code $EXIT_CODE"
  [ -s "$WORK/out" ] && [ ! -s "$WORK/err" ] || fail "$option: $(cat "$WORK/out" "$WORK/err")"
done
grep -q "^trov [0-9]" "$WORK/out" || fail "--version printed: $(cat "$WORK/out")"

for bad in --frobnicate "--mode 800x600:31" "--windowed --fullscreen" stray; do
  step "trov $bad: refused with a line and a hint, exit 2"
  EXIT_CODE=0
  # shellcheck disable=SC2086
  "$TROV" $bad >"$WORK/out" 2>"$WORK/err" || EXIT_CODE=$?
  [ "$EXIT_CODE" -eq 2 ] || fail "$bad: exit code $EXIT_CODE"
  [ ! -s "$WORK/out" ] || fail "$bad: wrote to standard output"
  [ "$(wc -l <"$WORK/err")" -eq 2 ] && grep -q "^Try 'trov --help'" "$WORK/err" || fail "$bad: $(cat "$WORK/err")"
done
echo "PASS"
