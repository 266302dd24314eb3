# Shared by the end-to-end scripts: X servers on free display numbers, the programs under test,
# waiting for windows and exits, and key presses as a person makes them.
# Expects TROV, SHOW and PROBE (the binaries) in the environment.
set -euo pipefail

readonly DIALOG_TITLE="THE TROV   -   By Vorklan"
readonly SHOW_TITLE="VORKLAN - TROV"
readonly E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d /tmp/trov-e2e.XXXXXX)
SERVER_PID=""
PROGRAM_PID=""

cleanup() {
  [ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for f in "$WORK"/program.out; do [ -f "$f" ] && sed 's/^/  program: /' "$f" >&2; done
  exit 1
}
skip() {
  echo "SKIP: $*"
  exit 77
}
step() { echo "-- $*"; }

# Starts an X server that picks a free display itself (-displayfd) and exports DISPLAY.
start_server() {
  : >"$WORK/display"
  "$@" -displayfd 3 3>"$WORK/display" >"$WORK/server.log" 2>&1 &
  SERVER_PID=$!
  for _ in $(seq 200); do
    if [ -s "$WORK/display" ]; then
      export DISPLAY=":$(head -n1 "$WORK/display")"
      return 0
    fi
    kill -0 "$SERVER_PID" 2>/dev/null || break
    sleep 0.1
  done
  SERVER_PID=""
  return 1
}

# Runs a program in the background, its output in $WORK/program.out.
start_program() {
  "$@" >"$WORK/program.out" 2>&1 &
  PROGRAM_PID=$!
}

# Waits for the program to end; fails after the timeout. Leaves its exit code in EXIT_CODE.
wait_exit() {
  local timeout=$1 deadline=$((SECONDS + $1))
  while kill -0 "$PROGRAM_PID" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the program did not end within ${timeout} s"
    sleep 0.1
  done
  EXIT_CODE=0
  wait "$PROGRAM_PID" || EXIT_CODE=$?
  PROGRAM_PID=""
}

# Prints the id of the mapped window with this title, waiting up to the timeout for it.
wait_window() {
  local title=$1 timeout=$2
  "$PROBE" watch "$title" "$timeout" | awk '{print $2}' || fail "no window \"$title\" within $timeout s"
}

window_shown() { "$PROBE" find "$1" >/dev/null; }

# Polls the display mode until it reads as expected (WIDTHxHEIGHT@RATE, or a prefix of it).
wait_mode() {
  local want=$1 timeout=$2 deadline=$((SECONDS + $2)) mode
  while true; do
    mode=$("$PROBE" mode)
    [[ $mode == "$want"* ]] && return 0
    [ $SECONDS -lt $deadline ] || fail "display mode $mode, not $want, after $timeout s"
    sleep 0.2
  done
}

# Types keys into a window the way a person does: focus it, then press and release.
keys_to() {
  local window=$1
  shift
  xdotool windowfocus --sync "$window"
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.2
  done
}

# Presses Escape the way an impatient person does, again and again until the program ends.
hold_escape_until_exit() {
  local window=$1 timeout=$2 deadline=$((SECONDS + $2))
  while kill -0 "$PROGRAM_PID" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool keydown Escape
    sleep 0.4
    xdotool keyup Escape
    sleep 0.6
  done
  wait_exit 10
}

# The dialog of a freshly started trov.
open_dialog() {
  start_program "$TROV"
  DIALOG=$(wait_window "$DIALOG_TITLE" 30)
}

# Watches, in the background, for the show's window while something that must not open it runs.
start_watching_for_show() {
  "$PROBE" watch "$SHOW_TITLE" 600 >"$WORK/watch.out" &
  WATCH_PID=$!
  sleep 0.3
}
expect_show_never_opened() {
  sleep 0.5
  kill "$WATCH_PID" 2>/dev/null || true
  wait "$WATCH_PID" 2>/dev/null || true
  [ ! -s "$WORK/watch.out" ] || fail "the show's window opened: $(cat "$WORK/watch.out")"
}

# Xorg with the dummy driver: a display whose modes really switch. Skips when Xorg cannot run.
readonly DESKTOP_MODE="1280x1024@60"
start_dummy_xorg() {
  [ "$(id -u)" -eq 0 ] || skip "Xorg with the dummy driver needs root here"
  command -v Xorg >/dev/null || skip "no Xorg"
  start_server Xorg -config "$E2E_DIR/dummy_xorg.conf" -noreset -nolisten tcp -logfile "$WORK/xorg.log" ||
    skip "Xorg cannot run here: $(tail -n3 "$WORK/server.log" | tr '\n' ' ')"
  wait_mode "$DESKTOP_MODE" 10
}
