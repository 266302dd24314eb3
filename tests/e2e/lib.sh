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

# The X probe built here, for the tests of a build that makes none (the Windows builds).
build_probe() {
  c++ -std=c++20 -O1 -o "$WORK/x11_probe" "$E2E_DIR/x11_probe.cpp" -lX11 -lXrandr || fail "cannot build the X probe"
  PROBE=$WORK/x11_probe
}

# A Wine prefix of the test's own, made on the test's X server (a prefix's desktop stays on the
# display of the first program started in it); quiet, and without Mono and Gecko, which the show
# does not need. Sets WINE, the loader (TROV_WINE, default wine); TROV_WINEARCH, when given, is the
# prefix's kind.
make_wine_prefix() {
  WINE=${TROV_WINE:-wine}
  export WINEPREFIX=$WORK/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ -n "${TROV_WINEARCH:-}" ]; then export WINEARCH=$TROV_WINEARCH; fi
  step "making the Wine prefix"
  "$WINE" wineboot -i >"$WORK/wineboot.out" 2>&1 || fail "wineboot failed: $(tail -3 "$WORK/wineboot.out")"
  wineserver -w
}
# Wine's server outlives the programs: it goes before its prefix does. Only the test's own.
stop_wine() {
  [ "${WINEPREFIX:-}" = "$WORK/wine" ] || return 0
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

# A PulseAudio server of the test's own, in a runtime folder of its own so that it meets no other,
# with a null sink, "rec", the default; its monitor, rec.monitor, records what is played there.
# Waits until the mean brightness of WINDOW (or of its region X Y W H) is above LEVEL; fails with
# MESSAGE after SECONDS, or at once when the program ends first.
wait_brighter() {
  local window=$1 level=$2 message=$4 deadline=$((SECONDS + $3))
  shift 4
  until [ "$("$PROBE" brightness "$window" "$@" 2>/dev/null || echo 0)" -gt "$level" ]; do
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the show ended by itself"
    [ $SECONDS -lt $deadline ] || fail "$message"
    sleep 0.2
  done
}

start_sound_server() {
  for tool in pulseaudio pactl; do
    command -v $tool >/dev/null || fail "$tool is not installed (scripts/deps lists it)"
  done
  export XDG_RUNTIME_DIR=$WORK/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  unset PULSE_SERVER
  SOUND_SERVER=1
  pulseaudio -n --daemonize=yes --exit-idle-time=-1 --log-level=info --log-target=file:"$WORK/pulse.log" \
    -L module-native-protocol-unix -L "module-null-sink sink_name=rec rate=44100 format=s16le channels=2" ||
    fail "pulseaudio did not start: $(tail -3 "$WORK/pulse.log")"
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl set-default-sink rec || fail "no null sink"
}
stop_sound_server() {
  [ -n "${SOUND_SERVER:-}" ] || return 0
  pulseaudio --kill 2>/dev/null || true
}
