# In step as heard: the show plays into a PulseAudio null sink of a server of the test's own while
# ffmpeg grabs the screen and the sink's monitor, both stamped by the wall clock. The logo's first
# white frame and the hard cut to the greetings must come within a frame of the music's matching
# samples as heard (the frame that shows a moment is the first drawn after it), and the heard
# music must be the music itself, without a gap, from its first sample to the cut (the show is
# ended there: the rest would only add minutes).
#
# Expects TROV (the program) or TROV_EXE (trov.exe, run by TROV_WINE, default wine, in a Wine
# prefix of the test's own, whose desktop is this test's X server; its wave output reaches the same
# sound server through Wine's PulseAudio driver); MUSIC is the main music's MP3 (by default the
# committed one). The test builds its reader of the recordings (heard_in_step.cpp) and, unless
# PROBE names it, the X probe.
source "$(dirname "$0")/lib.sh"
if [ -n "${TROV_EXE:-}" ]; then TROV="${TROV_WINE:-wine} $TROV_EXE"; fi
MUSIC=${MUSIC:-$E2E_DIR/../../resources/main_music.mp3}
export SDL_AUDIODRIVER=pulseaudio

for tool in ffmpeg ffprobe c++; do
  command -v $tool >/dev/null || fail "$tool is not installed (scripts/deps lists it)"
done
c++ -std=c++20 -O2 -o "$WORK/heard_in_step" "$E2E_DIR/heard_in_step.cpp" || fail "cannot build the reader"
if [ -z "${PROBE:-}" ]; then build_probe; fi

stop_recorders() {
  for pid in ${GRAB_PIDS:-}; do kill -INT "$pid" 2>/dev/null || true; done
  for pid in ${GRAB_PIDS:-}; do wait "$pid" || true; done
  GRAB_PIDS=""
}
stop_all() {
  stop_recorders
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
readonly WIDTH=320 HEIGHT=240 GRAB_RATE=240
start_server Xvfb -screen 0 ${WIDTH}x${HEIGHT}x24 -noreset -nolisten tcp || fail "Xvfb did not start"
if [ -n "${TROV_EXE:-}" ]; then make_wine_prefix; fi

step "grabbing the screen and the sink from the start"
# Two recorders, each stamping what it takes with the wall clock: one ffmpeg taking both would
# stamp the pictures some 20 ms late. The pictures keep their stamps to the microsecond.
ffmpeg -nostdin -loglevel error -thread_queue_size 4096 -use_wallclock_as_timestamps 1 -f x11grab \
  -framerate $GRAB_RATE -video_size ${WIDTH}x${HEIGHT} -i "$DISPLAY" -copyts -vf scale=64:48,format=gray \
  -fps_mode passthrough -enc_time_base 1:1000000 -c:v rawvideo -f nut "$WORK/picture.nut" 2>"$WORK/grab.log" &
GRAB_PIDS=$!
ffmpeg -nostdin -loglevel error -thread_queue_size 4096 -use_wallclock_as_timestamps 1 -f pulse -sample_rate 44100 \
  -channels 2 -i rec.monitor -copyts -c:a pcm_s16le -f nut "$WORK/heard.nut" 2>"$WORK/listen.log" &
GRAB_PIDS="$GRAB_PIDS $!"
sleep 1
for pid in $GRAB_PIDS; do
  kill -0 "$pid" 2>/dev/null || fail "ffmpeg did not start recording: $(cat "$WORK/grab.log" "$WORK/listen.log")"
done

step "the show from its start to the greetings"
start_program $TROV --no-dialog --mode ${WIDTH}x${HEIGHT}
SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
# Loading and the creak (about 7 s), then the logo's white; the cut comes 54.9 s of music later.
wait_brighter "$SHOW_WINDOW" 200 90 "the logo did not come in time"
sleep 56
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the show ended by itself"
sleep 1
stop_recorders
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

# The frame that shows a moment is the first one drawn after its sample: it starts within a frame
# of it (16.7 ms at 60 Hz) and is on screen once drawn, so the last grab not to show it comes at
# most a frame and that frame's drawing after the sample. DRAW_MS allows 12 ms: the first logo
# frame of the sanitized build took 10 ms to draw here (Mesa compiles its shaders for the first
# textured frame), a frame of the release build 1 to 5 ms. Nothing shows before its sample, within
# what the recording can tell: the null sink hands its monitor each block (6 ms) as it begins to
# play it.
readonly FRAME_MS=16.7 DRAW_MS=12 SINK_BLOCK_MS=6
in_step() {  # NAME: the figures NAME_ms (the first grab showing it) and NAME_frame_before_ms
  awk -v shown="$(figure "$1_ms")" -v before="$(figure "$1_frame_before_ms")" \
    -v frame=$FRAME_MS -v draw=$DRAW_MS -v block=$SINK_BLOCK_MS \
    'BEGIN { number = "^-?[0-9.]+$"
           exit !(shown ~ number && before ~ number && shown >= -block && before <= frame + draw) }'
}
[ "$(figure windows_off)" = 0 ] ||
  fail "$(figure windows_off) of $(figure windows) windows of 100 ms heard off the music, the first at $(figure first_off_s) s"
[ "$(figure windows)" -ge 540 ] || fail "only $(figure windows) windows of the music were heard"
in_step logo_white ||
  fail "the logo's first white frame is $(figure logo_white_ms) ms off the music's first sample (the grab before it $(figure logo_white_frame_before_ms))"
in_step greetings_cut ||
  fail "the cut to the greetings is $(figure greetings_cut_ms) ms off its sample (the grab before it $(figure greetings_cut_frame_before_ms))"
echo "PASS"
