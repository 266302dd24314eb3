# trov.exe asks Windows for a 1 ms timer while the show runs and gives the same period back as it
# ends. Under Wine, whose relay trace shows each call into winmm: the show started from the command
# line has asked (timeBeginPeriod) by the time its window is up, not yet given back, and once
# Escape ends it, exit 0, has given back that period (timeEndPeriod), once.
#
# Expects TROV_EXE (trov.exe); TROV_WINE is the loader that runs it (default wine) and TROV_WINEARCH
# its prefix's kind (default win32).
source "$(dirname "$0")/../e2e/lib.sh"
trap 'stop_wine; cleanup || true' EXIT
build_probe
start_server Xvfb -screen 0 1280x1024x24 -noreset -nolisten tcp || fail "Xvfb did not start"
# A prefix of its own, as the trace's filter is a setting of the prefix.
make_wine_prefix
step "tracing the timer calls of winmm"
"$WINE" reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ \
  /d 'winmm.timeBeginPeriod;winmm.timeEndPeriod' /f >>"$WORK/wineboot.out" 2>&1 || fail "cannot set the trace's filter"
wineserver -w

# The argument of each call of that name so far, one a line.
calls() { { grep -a "Call winmm.$1(" "$WORK/program.out" || true; } | sed 's/.*(\([0-9a-f]*\)).*/\1/'; }

step "the show asks for the fine timer while it runs"
WINEDEBUG=+relay start_program "$WINE" "$TROV_EXE" --no-dialog --windowed --mute
SHOW_WINDOW=$(wait_window "$SHOW_TITLE" 60)
sleep 2
BEGUN=$(calls timeBeginPeriod)
[ -n "$BEGUN" ] && [ "$(echo "$BEGUN" | wc -l)" -eq 1 ] || fail "timeBeginPeriod called ${BEGUN:-never}, not once"
[ $((16#$BEGUN)) -ge 1 ] && [ $((16#$BEGUN)) -le 2 ] || fail "a period of $((16#$BEGUN)) ms asked"
[ -z "$(calls timeEndPeriod)" ] || fail "the period was given back while the show runs"

step "Escape ends the show, which gives the same period back"
hold_escape_until_exit "$SHOW_WINDOW" 60
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
[ "$(calls timeEndPeriod)" = "$BEGUN" ] || fail "timeEndPeriod called with '$(calls timeEndPeriod)', not once with $BEGUN"
echo "PASS"
