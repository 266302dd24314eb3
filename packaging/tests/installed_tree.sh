# `cmake --install` into an empty prefix puts every file in its place, and each is what the
# desktop expects: the entry and the metainfo validate, the icons have their sizes, the manual
# pages render without a warning and name what they must.
# Expects BUILD_DIR (a build tree) and APP_ID in the environment.
set -euo pipefail

PREFIX=$(mktemp -d /tmp/trov-installed.XXXXXX)
trap 'rm -rf "$PREFIX"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$BUILD_DIR" --prefix "$PREFIX" >/dev/null

expected=(
  bin/trov
  bin/trov-capture
  "share/applications/$APP_ID.desktop"
  "share/metainfo/$APP_ID.metainfo.xml"
  share/man/man6/trov.6.gz
  share/man/man6/trov-capture.6.gz
)
for size in 16 22 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/trov.png"); done
actual=$(cd "$PREFIX" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$actual" == "$wanted" ] || fail "installed files differ from the list:
$(diff <(echo "$wanted") <(echo "$actual"))"
for program in trov trov-capture; do
  [ -x "$PREFIX/bin/$program" ] || fail "bin/$program is not executable"
done

desktop-file-validate "$PREFIX/share/applications/$APP_ID.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$PREFIX/share/metainfo/$APP_ID.metainfo.xml" || fail "the metainfo does not validate"

# A PNG's width and height stand in its header at bytes 16 to 23.
for size in 16 22 24 32 48 64 128 256; do
  icon="$PREFIX/share/icons/hicolor/${size}x${size}/apps/trov.png"
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$width $height" == "$size $size" ] || fail "the ${size}x${size} icon is ${width}x${height}"
done

for page in trov trov-capture; do
  text=$(MANWIDTH=100 man --warnings -l "$PREFIX/share/man/man6/$page.6.gz" 2>"$PREFIX/warnings")
  [ ! -s "$PREFIX/warnings" ] || fail "man $page: $(cat "$PREFIX/warnings")"
  for section in NAME SYNOPSIS OPTIONS SIGNALS "EXIT STATUS"; do
    grep -q "^$section" <<<"$text" || fail "man $page has no $section section"
  done
done
grep -q -- "--keep-aspect" <(man -l "$PREFIX/share/man/man6/trov.6.gz") || fail "man trov does not list --keep-aspect"
grep -q "no sound device" <(man -l "$PREFIX/share/man/man6/trov.6.gz") || fail "man trov says nothing of a missing sound device"
echo PASS
