# Without a display the program says so in one line, names the headless capture tool, and
# fails; no toolkit speaks up with its own error.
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
echo "PASS"
