# A message box does not shield the show from being ended: under Xvfb, whose one mode refuses the
# show's full screen, "Mode Switch Failed" comes up; SIGTERM then takes the box down and ends the
# show, and a show killed outright takes its box with it.
source "$(dirname "$0")/lib.sh"

start_server Xvfb -screen 0 1024x768x24 -noreset -nolisten tcp || fail "Xvfb did not start"

# Starts the show and waits for its box; leaves the box's window in BOX.
show_the_box() {
  start_program "$SHOW"
  BOX=$(wait_window Error 60)
  grep -q "Mode Switch Failed" "$WORK/program.out" || fail "not the mode switch box: $(cat "$WORK/program.out")"
}

wait_box_gone() {
  local deadline=$((SECONDS + 10))
  while window_shown Error; do
    [ $SECONDS -lt $deadline ] || fail "the box is still on the screen $1"
    sleep 0.1
  done
}

step "SIGTERM while the box is up"
show_the_box
kill -TERM "$PROGRAM_PID"
wait_box_gone "10 s after SIGTERM"
wait_exit 120
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after SIGTERM"
! window_shown "$SHOW_TITLE" || fail "the show's window stayed"

step "the show killed while the box is up"
show_the_box
helpers=$(pgrep -P "$PROGRAM_PID" || true)
kill -KILL "$PROGRAM_PID"
wait_exit 10
wait_box_gone "10 s after the show was killed"
for helper in $helpers; do
  state=$(ps -o stat= -p "$helper" || true)
  [ -z "$state" ] || [[ $state == Z* ]] || fail "the box's process $helper lives on ($state)"
done
echo "PASS"
