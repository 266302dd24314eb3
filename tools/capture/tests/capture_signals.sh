# trov-capture as a script or a person at the terminal stops it: SIGTERM to the tool, SIGINT to its
# whole process group (Ctrl+C, which reaches ffmpeg too), in every mode. It must end promptly with
# the signal's status and leave nothing behind: no output, no intermediate file, no ffmpeg.
# Then a video onto a full disk: every failed write is a failure, and nothing is left.
# Expects CAPTURE (the tool) in the environment.
set -euo pipefail

WORK=$(mktemp -d /tmp/trov-capture-signals.XXXXXX)
PID=""
cleanup() {
  [ -n "$PID" ] && kill -KILL -- "-$PID" 2>/dev/null
  for dir in "$WORK"/disk*; do mountpoint -q "$dir" && umount "$dir"; done
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$WORK/err" ] && tr '\r' '\n' <"$WORK/err" | tail -n 5 | sed 's/^/  tool: /' >&2
  exit 1
}

# Waits until the file exists (or the tool has ended); without a file, for the show to load.
wait_for() {
  [ -n "$1" ] || { sleep 3; return 0; }
  for _ in $(seq 600); do
    [ -e "$1" ] && return 0
    kill -0 "$PID" 2>/dev/null || return 0
    sleep 0.1
  done
}

stop_while_working() {
  local signal=$1 mode=$2 started=$3
  shift 3
  rm -rf "$WORK/out" && mkdir "$WORK/out"
  # A process group of its own, as a shell job has.
  setsid "$CAPTURE" "$@" >/dev/null 2>"$WORK/err" &
  PID=$!
  wait_for "$started"
  sleep 1
  kill -0 "$PID" 2>/dev/null || fail "$mode: the tool ended before the signal"
  if [ "$signal" = INT ]; then kill -INT -- "-$PID"; else kill -TERM "$PID"; fi
  local sent=$SECONDS
  while kill -0 "$PID" 2>/dev/null; do
    [ $((SECONDS - sent)) -lt 30 ] || fail "$mode: still running 30 s after SIG$signal"
    sleep 0.1
  done
  local status=0
  wait "$PID" || status=$?
  PID=""
  local want=$((128 + $(kill -l "$signal")))
  [ "$status" -eq "$want" ] || fail "$mode: exit status $status after SIG$signal, not $want"
  [ -z "$(ls -A "$WORK/out")" ] || fail "$mode: left behind after SIG$signal: $(ls -A "$WORK/out")"
  ! pgrep -f "$WORK/out" >/dev/null || fail "$mode: a process on $WORK/out lives on: $(pgrep -af "$WORK/out")"
  echo "ok: $mode, SIG$signal: status $status within $((SECONDS - sent)) s, nothing left"
}

for signal in TERM INT; do
  stop_while_working $signal "--at" "" --at 92000 --fps 1000 --out "$WORK/out/x.png"
  stop_while_working $signal "--sheet" "" --sheet "$WORK/out/sheet.png" --size 160x120
  stop_while_working $signal "--video" "$WORK/out/v.mp4.video.mp4" --video "$WORK/out/v.mp4" --size 160x120
  stop_while_working $signal "--bench" "" --bench --size 160x120
done

# A video whose writing fails: the tool says so, exits 1, says nothing of "wrote", leaves nothing.
video_fails() {
  local what=$1 dir=$2 out=$3
  local status=0
  "$CAPTURE" --video "$out" --from 1000 --to 3000 --size 160x120 --fps 20 >/dev/null 2>"$WORK/err" || status=$?
  [ "$status" -eq 1 ] || fail "$what: exit status $status, not 1"
  ! grep -q "wrote" "$WORK/err" || fail "$what: the tool says it wrote the video"
  local left
  left=$(find "$dir" -mindepth 1 ! -lname '*' -print)
  [ -z "$left" ] || fail "$what: left behind: $left"
  echo "ok: $what: $(tr '\r' '\n' <"$WORK/err" | grep -v '^\[' | tr '\n' ' ')"
}

mkdir "$WORK/full" && ln -s /dev/full "$WORK/full/v.mp4"
video_fails "the joined video onto /dev/full" "$WORK/full" "$WORK/full/v.mp4"

[ "$(id -u)" -eq 0 ] || { echo "SKIP: a small disk of our own (tmpfs) needs root here"; exit 77; }
# 64 KiB take the frames (about 10 KiB) but not the 2 s of raw sound (353 KiB); 400 KiB take both
# but not the joined video besides them (about 60 KiB more).
for size in 64k 400k; do
  mkdir "$WORK/disk$size"
  mount -t tmpfs -o size=$size trov-capture-test "$WORK/disk$size"
  video_fails "a video onto a full $size disk" "$WORK/disk$size" "$WORK/disk$size/v.mp4"
  umount "$WORK/disk$size"
done
echo PASS
