#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program in a real X server: installs the build into a temporary prefix,
# starts Xvfb on a free display, starts the program through its desktop entry's Exec
# line, and checks the window as X sees it: its size (the 649 x 329 client area below
# the menu bar), its place (centred), its icon and class, the colours of a few pixels of
# a screenshot; then closes it the way a window manager does (WM_DELETE_WINDOW) and
# expects exit code 0. No window manager runs: nothing moves the window or adds a
# frame, so the place seen is the place the program chose. Every wait is bounded and
# everything started is stopped on exit.
#   real_window_test.sh BUILD_DIR APP_ID WM_DELETE_WINDOW_HELPER
# Exit code 77 (skipped) when Xvfb is not installed.
set -euo pipefail
build=$1 id=$2 close_window=$3
. "$(dirname "$0")/x_server.sh"

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed (package xvfb; scripts/deps installs it)"
  exit 77
fi
for tool in xdpyinfo xwininfo xprop import convert; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing: run scripts/deps"; exit 1; }
done

readonly title="Ampelora    1.0.3" client_width=649 client_height=329
readonly screen_width=1280 screen_height=1024

work=$(mktemp -d)
xvfb_pid='' app_pid=''
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

timeout 60 cmake --install "$build" --prefix "$work/usr" >/dev/null

start_xvfb "$work" "${screen_width}x${screen_height}"

# The program as the desktop starts it: the Exec line of the installed entry (it has no
# field codes), found on the PATH, in a clean environment with no desktop theme.
desktop="$work/usr/share/applications/$id.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
read -r -a command <<<"$exec_line"
path="$work/usr/bin:/usr/bin:/bin"
[ "$(PATH=$path command -v "${command[0]}")" = "$work/usr/bin/${command[0]}" ] ||
  fail "Exec=$exec_line does not start the installed program"
mkdir -m 700 "$work/runtime" "$work/home"
keep=()
for v in ASAN_OPTIONS UBSAN_OPTIONS; do
  [ -n "${!v:-}" ] && keep+=("$v=${!v}")
done
# A sanitized build: the leak suppressions in force, plus those of the X11 libraries
# (options given later win).
supp="$work/lsan.supp"
cat "$(dirname "$0")/lsan_x11.supp" >"$supp"
given=$(sed -n 's/.*suppressions=\([^:]*\).*/\1/p' <<<"${LSAN_OPTIONS:-}")
[ -n "$given" ] && [ -f "$given" ] && cat "$given" >>"$supp"
keep+=("LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$supp")
env -i "${keep[@]}" PATH="$path" HOME="$work/home" \
  XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
  timeout 60 "${command[@]}" >"$work/app.log" 2>&1 &
app_pid=$!

find_window() {
  window=$(xwininfo -name "$title" 2>/dev/null |
    sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$window" ] && xwininfo -id "$window" | grep -q 'Map State: IsViewable'
}
if ! wait_for 20 find_window; then
  cat "$work/app.log" "$work/xvfb.log"
  kill -0 "$xvfb_pid" 2>/dev/null || echo "(Xvfb has exited)"
  echo "FAIL: no mapped window titled \"$title\" within 20 s"
  exit 1
fi

# Size and place.
info=$(xwininfo -id "$window")
field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
x=$(field 'Absolute upper-left X') y=$(field 'Absolute upper-left Y')
width=$(field Width) height=$(field Height)
menu=$((height - client_height))
echo "window $window: ${width}x${height}+${x}+${y}, menu bar ${menu} px"
[ "$width" -eq "$client_width" ] || fail "width $width, expected $client_width"
[ "$menu" -ge 10 ] && [ "$menu" -le 60 ] || fail "height $height leaves a menu bar of $menu px"
off_x=$((2 * x + width - screen_width)) off_y=$((2 * y + height - screen_height))
[ "${off_x#-}" -le 2 ] && [ "${off_y#-}" -le 2 ] ||
  fail "not centred: ${width}x${height}+${x}+${y} on ${screen_width}x${screen_height}"

# What the desktop uses: the close protocol, the class named by StartupWMClass, the icon
# in large sizes (the program may set it just after the window appears).
props=$(xprop -id "$window" WM_PROTOCOLS WM_CLASS)
grep -q 'WM_DELETE_WINDOW' <<<"$props" || fail "WM_PROTOCOLS lacks WM_DELETE_WINDOW: $props"
wm_class=$(sed -n 's/^WM_CLASS(STRING) = .*, "\(.*\)"$/\1/p' <<<"$props")
[ "$wm_class" = "$(sed -n 's/^StartupWMClass=//p' "$desktop")" ] ||
  fail "WM_CLASS class \"$wm_class\" is not the desktop entry's StartupWMClass"
large_icon() {
  xprop -id "$window" -len 4000000 _NET_WM_ICON | grep -q 'Icon (256 x 256)'
}
wait_for 5 large_icon || fail "no 256 px window icon within 5 s"

# The screenshot, once the window is painted (EditP yellow), then a few pixels. Window
# coordinates: client coordinates below the menu bar.
pixel() { convert "$work/shot.png" -format "%[hex:p{$1,$(($2 + menu))}]" info:; }
painted() {
  import -window "$window" "$work/shot.png" 2>/dev/null && [ "$(pixel 208 38)" = FFFF00 ]
}
wait_for 10 painted || fail "EditP never turned yellow"
cp "$work/shot.png" real_window.png 2>/dev/null || true # kept beside the test for a look
probes=(
  "EditP 208 38 FFFF00"
  "EditQ 208 102 FFFF00"
  "EditS 208 166 FFFFFF"
  "EditI 560 230 FFFFFF"
  "EditPHI 560 46 FFFFFF"
  "GroupBoxP 28 53 FFFFDC"
  "GroupBoxPHI 340 180 FFFFDC"
  "GroupBox1 100 68 D8E4F8"
  "GroupBox1-top-row 600 0 D8E4F8"
)
for probe in "${probes[@]}"; do
  read -r name px py colour <<<"$probe"
  got=$(pixel "$px" "$py")
  [ "$got" = "$colour" ] || fail "$name at ($px,$py): #$got, expected #$colour"
done
# The row just above the client area is the menu bar's, not the client's colour.
[ "$(pixel 600 -1)" != D8E4F8 ] || fail "the client colour starts above the menu bar's height"

# Close as a window manager would, and expect a clean exit.
"$close_window" "$window" || fail "could not send WM_DELETE_WINDOW"
exited() { ! kill -0 "$app_pid" 2>/dev/null; }
if wait_for 10 exited; then
  status=0
  wait "$app_pid" || status=$?
  app_pid=''
  [ "$status" -eq 0 ] || { cat "$work/app.log"; fail "exit code $status after WM_DELETE_WINDOW"; }
else
  fail "still running 10 s after WM_DELETE_WINDOW"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "real window: size, place, icon, colours and close are right"
