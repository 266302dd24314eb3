# In step as heard: the show plays into a PulseAudio null sink of a server of the test's own while
# ffmpeg grabs the screen and the sink's monitor, both stamped by the wall clock. The logo's first
# white frame and the hard cut to the greetings must come within a frame of the music's matching
# samples as heard (the frame that shows a moment is drawn after it), and the heard music must be the music itself, without a gap, from its first
# sample to the cut (the show is ended there: the rest would only add minutes).
#
# Expects TROV (the program) or TROV_EXE (trov.exe, run by TROV_WINE, default wine, in a Wine
# prefix of the test's own, whose desktop is this test's X server; its wave output reaches the same
# sound server through Wine's PulseAudio driver); MUSIC is the main music's MP3 (by default the committed one). The test builds its reader of the recordings
# (heard_in_step.cpp) and, unless PROBE names it, the X probe.
source "$(dirname "$0")/lib.sh"
if [ -n "${TROV_EXE:-}" ]; then TROV="${TROV_WINE:-wine} $TROV_EXE"; fi
MUSIC=${MUSIC:-$E2E_DIR/../../resources/main_music.mp3}
export SDL_AUDIODRIVER=pulseaudio

for tool in ffmpeg ffprobe c++; do
  command -v $tool >/dev/null || fail "$tool is not installed (scripts/deps lists it)"
done
c++ -std=c++20 -O2 -o "$WORK/heard_in_step" "$E2E_DIR/heard_in_step.cpp" || fail "cannot build the reader"
if [ -z "${PROBE:-}" ]; then build_probe; fi

stop_all() {
  if [ -n "${GRAB_PID:-}" ]; then kill -INT "$GRAB_PID" 2>/dev/null || true; fi
  stop_wine
  stop_sound_server
  cleanup || true  # the X server goes even when the program has gone already
}
trap stop_all EXIT
# The sound server gets a home of its own too, so that it leaves nothing behind.
export HOME=$WORK/home
mkdir -m 700 "$HOME"
start_sound_server

# A small screen: the grab's load stays light, or its sound input drops packets.
readonly WIDTH=320 HEIGHT=240 GRAB_RATE=120
start_server Xvfb -screen 0 ${WIDTH}x${HEIGHT}x24 -noreset -nolisten tcp || fail "Xvfb did not start"
if [ -n "${TROV_EXE:-}" ]; then make_wine_prefix; fi

step "grabbing the screen and the sink from the start"
ffmpeg -nostdin -loglevel error -thread_queue_size 4096 -use_wallclock_as_timestamps 1 -f x11grab \
  -framerate $GRAB_RATE -video_size ${WIDTH}x${HEIGHT} -i "$DISPLAY" \
  -thread_queue_size 4096 -use_wallclock_as_timestamps 1 -f pulse -sample_rate 44100 -channels 2 -i rec.monitor \
  -copyts -map 0:v -vf scale=64:48,format=gray -fps_mode passthrough -c:v rawvideo -f nut "$WORK/picture.nut" \
  -map 1:a -c:a pcm_s16le -f nut "$WORK/heard.nut" 2>"$WORK/grab.log" &
GRAB_PID=$!
sleep 1
kill -0 $GRAB_PID 2>/dev/null || fail "ffmpeg did not start grabbing: $(cat "$WORK/grab.log")"

step "the show from its start to the greetings"
start_program $TROV --no-dialog --mode ${WIDTH}x${HEIGHT}
SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
# Loading and the creak (about 7 s), then the logo's white; the cut comes 54.9 s of music later.
deadline=$((SECONDS + 90))
until [ "$("$PROBE" brightness "$SHOW_WINDOW" 2>/dev/null || echo 0)" -gt 200 ]; do
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the show ended by itself"
  [ $SECONDS -lt $deadline ] || fail "the logo did not come in time"
  sleep 0.2
done
sleep 56
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the show ended by itself"
sleep 1
kill -INT $GRAB_PID
wait $GRAB_PID || true
GRAB_PID=""
kill "$PROGRAM_PID" 2>/dev/null
wait "$PROGRAM_PID" 2>/dev/null || true
PROGRAM_PID=""

step "reading the recordings"
ffmpeg -nostdin -loglevel error -i "$WORK/picture.nut" -f rawvideo "$WORK/picture.raw" || fail "no picture recorded"
ffprobe -v error -select_streams v -show_entries packet=pts_time -of csv=p=0 "$WORK/picture.nut" >"$WORK/picture.csv"
ffmpeg -nostdin -loglevel error -i "$WORK/heard.nut" -f s16le "$WORK/heard.raw" || fail "no sound recorded"
ffprobe -v error -select_streams a -show_entries packet=pts_time,size -of csv=p=0 "$WORK/heard.nut" >"$WORK/heard.csv"
ffmpeg -nostdin -loglevel error -i "$MUSIC" -f s16le -ac 2 -ar 44100 "$WORK/music.raw" || fail "cannot decode $MUSIC"
"$WORK/heard_in_step" "$WORK/music.raw" "$WORK/heard.raw" "$WORK/heard.csv" "$WORK/picture.raw" "$WORK/picture.csv" \
  >"$WORK/figures" || fail "the recordings could not be read: $(cat "$WORK/figures")"
sed 's/^/  /' "$WORK/figures"
figure() { awk -v name="$1" '$1 == name { print $2 }' "$WORK/figures"; }

# The frame whose music time first passes a sample starts up to a frame after it and is seen once
# drawn, within the next frame, or two on a machine busy with other tests (the cut has come 15 to
# 42 ms after its sample here); a grab sees it up to its own interval after that. A picture that
# comes a frame before its sample, or later than that, is out of step. SLACK_MS widens that either
# way where the sound system hides part of its latency (Wine: see sound_tests.cmake).
in_step() {
  awk -v ms="$1" -v grab=$((1000 / GRAB_RATE)) -v slack="${SLACK_MS:-0}" \
    'BEGIN { exit !(ms >= -16.7 - slack && ms <= 50 + grab + slack) }'
}
[ "$(figure windows_off)" = 0 ] ||
  fail "$(figure windows_off) of $(figure windows) windows of 100 ms heard off the music, the first at $(figure first_off_s) s"
[ "$(figure windows)" -ge 540 ] || fail "only $(figure windows) windows of the music were heard"
in_step "$(figure logo_white_ms)" || fail "the logo's first white frame is $(figure logo_white_ms) ms off the music's first sample"
in_step "$(figure greetings_cut_ms)" || fail "the cut to the greetings is $(figure greetings_cut_ms) ms off its sample"
echo "PASS"
