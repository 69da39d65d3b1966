# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the desktop tests: bounded waiting, and a private Xvfb.

# Polls a command every 0.1 s for at most $1 seconds.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# start_xvfb WORK_DIR WIDTHxHEIGHT: starts Xvfb on a display number it picks itself,
# with no reset when the last client leaves (probes connect and leave), waits until it
# takes clients, exports DISPLAY and sets xvfb_pid. Exits the test on failure.
start_xvfb() {
  local work=$1 size=$2
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  xvfb_failed() {
    cat "$work/xvfb.log"
    echo "FAIL: $*"
    exit 1
  }
  wait_for 10 test -s "$work/display" || xvfb_failed "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
  wait_for 10 xdpyinfo >/dev/null 2>&1 || xvfb_failed "$DISPLAY refuses clients"
}
