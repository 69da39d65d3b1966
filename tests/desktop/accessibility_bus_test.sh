#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a screen reader reaches it: a private X server, a private session bus
# and the accessibility bus launched on it with accessibility turned on, as a desktop
# does for a screen reader; then the program. Its application object must show on the
# accessibility registry under the program's name, holding its window by the window's
# title, and the window its controls. Every wait is bounded and everything started is
# stopped on exit.
#   accessibility_bus_test.sh PROGRAM
# Exit code 77 (skipped) when Xvfb, the session bus or the accessibility bus launcher is
# not installed.
set -euo pipefail
program=$1
. "$(dirname "$0")/x_server.sh"
readonly title="Ampelora    1.0.3"
launcher=/usr/libexec/at-spi-bus-launcher

for tool in Xvfb xdpyinfo dbus-daemon dbus-send "$launcher"; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/deps installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
pids=() xvfb_pid=''
cleanup() {
  local i
  [ -n "$xvfb_pid" ] && pids=("$xvfb_pid" "${pids[@]}")  # stopped last
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" 1280x1024
mkdir -m 700 "$work/runtime" "$work/home"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"

dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/runtime/bus" \
  >"$work/bus.log" 2>&1 &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/bus"
wait_for 10 test -S "$work/runtime/bus" || { echo "FAIL: the session bus did not start"; exit 1; }
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)

# Session-bus and accessibility-bus calls; their replies as dbus-send prints them.
session() { dbus-send --session --print-reply "$@" 2>/dev/null; }
a11y() { dbus-send --bus="$address" --print-reply "$@" 2>/dev/null; }
property() {  # property SERVICE PATH NAME
  a11y --dest="$1" "$2" org.freedesktop.DBus.Properties.Get \
    string:org.a11y.atspi.Accessible "string:$3" | sed -n '$s/^ *variant *//p'
}
children() {  # children SERVICE PATH: "service path" per line
  a11y --dest="$1" "$2" org.a11y.atspi.Accessible.GetChildren |
    sed -n 's/^ *string "\(.*\)"$/\1/p; s/^ *object path "\(.*\)"$/\1/p' | paste - -
}
wait_for 10 session --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
  { cat "$work/launcher.log"; echo "FAIL: no accessibility bus"; exit 1; }
session --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
address=$(session --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
  sed -n 's/^ *string "\(.*\)"$/\1/p')

QT_QPA_PLATFORM=xcb LANG=C.UTF-8 timeout 60 "$program" >"$work/app.log" 2>&1 &
pids+=($!)

find_application() {
  local service path
  while read -r service path; do
    if [ "$(property "$service" "$path" Name)" = 'string "ampelora"' ]; then
      app="$service" app_path="$path"
      return 0
    fi
  done < <(children org.a11y.atspi.Registry /org/a11y/atspi/accessible/root)
  return 1
}
if ! wait_for 20 find_application; then
  cat "$work/app.log"
  echo "FAIL: no application named ampelora on the accessibility registry within 20 s"
  exit 1
fi

failures=0
window_path=$(children "$app" "$app_path" | head -n1 | cut -f2)
name=$(property "$app" "$window_path" Name)
[ "$name" = "string \"$title\"" ] || { echo "FAIL: the window is named $name"; failures=1; }
count=$(property "$app" "$window_path" ChildCount | sed 's/^int32 //')
[ "${count:-0}" -ge 1 ] || { echo "FAIL: the window holds ${count:-no} accessible children"; failures=1; }

[ "$failures" -eq 0 ] || exit 1
echo "accessibility bus: the application, its window \"$title\" and its $count children are reachable"
