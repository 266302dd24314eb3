# The same pictures on Windows as on Linux: a moment of each scene drawn by the Windows build
# under Wine (its window system, WGL, Wine's OpenGL on Mesa) and by Linux's trov-capture (EGL on
# Mesa), compared pixel by pixel. Both draw with the same Mesa on the same processor, so every pixel
# must be equal; a wrong scene, a missing texture or a different size fails, and the failure says
# how many pixels differ, where, and by how much.
#
# Expects FRAME_CAPTURE (frame_capture.exe), LINUX_CAPTURE (trov-capture of a Linux build),
# TROV_WINE (the loader) and TROV_WINEARCH (its prefix's kind).
source "$(dirname "$0")/../e2e/lib.sh"

[ -x "$LINUX_CAPTURE" ] || skip "no Linux trov-capture at $LINUX_CAPTURE: build the dev preset first"
trap 'stop_wine; cleanup || true' EXIT
start_server Xvfb -screen 0 1280x1024x24 -noreset -nolisten tcp || fail "Xvfb did not start"
make_wine_prefix

# ms size scene: the logo on white, the door, the figure's strokes, the pole, the greetings over the
# blurred title, the credits; two of them at a wide size as well.
MOMENTS=(
  "3000 640x480 logo" "9000 640x480 door" "14800 640x480 figure" "36000 640x480 pole"
  "66000 640x480 greetings" "86000 640x480 credits" "9000 1280x720 door" "66000 1280x720 greetings"
)

step "drawing ${#MOMENTS[@]} moments on both systems"
pids=()
for row in "${MOMENTS[@]}"; do
  read -r ms size scene <<<"$row"
  name="$scene-$ms-$size"
  "$TROV_WINE" "$FRAME_CAPTURE" "$ms" "${size%x*}" "${size#*x}" "$WORK/windows-$name.png" \
    >"$WORK/windows-$name.out" 2>&1 &
  pids+=($!)
  "$LINUX_CAPTURE" --at "$ms" --size "$size" --out "$WORK/linux-$name.png" >"$WORK/linux-$name.out" 2>&1 &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
if [ $failed -ne 0 ]; then
  for f in "$WORK"/*.out; do grep -v '^ALSA lib' "$f" | sed "s|^|  $(basename "$f" .out): |" >&2; done
  fail "a capture failed"
fi

# Differing pixels of two RGB pictures of WIDTH: their number, the box around them, the largest
# difference of a channel; nothing when they are equal.
differences() {  # A B WIDTH
  # cmp's status 1 says they differ, which the report below says better.
  { cmp -l "$1" "$2" || [ $? -eq 1 ]; } | awk -v w="$3" '
    function octal(s, v, i) { for (i = 1; i <= length(s); i++) v = v * 8 + substr(s, i, 1); return v }
    { p = int(($1 - 1) / 3); d = octal($2) - octal($3); if (d < 0) d = -d
      if (!(p in seen)) { seen[p] = 1; n++ }
      x = p % w; y = int(p / w)
      if (n == 1 || x < x0) x0 = x; if (x > x1) x1 = x; if (n == 1 || y < y0) y0 = y; if (y > y1) y1 = y
      if (d > max) max = d }
    END { if (n) printf "%d pixels differ, within x %d-%d, y %d-%d, by up to %d\n", n, x0, x1, y0, y1, max }'
}

rgb() { ffmpeg -loglevel error -i "$1" -f rawvideo -pix_fmt rgb24 -; }
bad=0
for row in "${MOMENTS[@]}"; do
  read -r ms size scene <<<"$row"
  name="$scene-$ms-$size"
  rgb "$WORK/windows-$name.png" >"$WORK/windows-$name.rgb" || fail "cannot read the Windows picture of $name"
  rgb "$WORK/linux-$name.png" >"$WORK/linux-$name.rgb" || fail "cannot read the Linux picture of $name"
  [ "$(stat -c %s "$WORK/windows-$name.rgb")" = "$(stat -c %s "$WORK/linux-$name.rgb")" ] ||
    fail "$name: the pictures differ in size"
  result=$(differences "$WORK/windows-$name.rgb" "$WORK/linux-$name.rgb" "${size%x*}")
  if [ -n "$result" ]; then
    echo "  $scene at $ms ms, $size: $result"
    bad=1
  else
    echo "  $scene at $ms ms, $size: identical"
  fi
done
[ $bad -eq 0 ] || fail "the Windows build draws other pictures than Linux"
echo "PASS"
