#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program before its window: --help and --version answer on standard
# output and exit 0 without a display; with no usable display (none set, one that does
# not answer, an unknown Qt platform) it prints one line on standard error and exits 1,
# without a signal and without a core file; any other argument still opens the window.
#   command_line_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2

work=$(mktemp -d)
app_pid=''
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

timeout 60 cmake --install "$build" --prefix "$work/usr" >/dev/null
program=$work/usr/bin/ampelora

# A display number no X server listens on.
free_display=99
while [ -e "/tmp/.X11-unix/X$free_display" ] || [ -e "/tmp/.X$free_display-lock" ]; do
  free_display=$((free_display + 1))
done

# Runs [NAME=VALUE...] PROGRAM [ARG...] in an empty folder, core dumps allowed, with only
# the environment given (besides PATH and HOME); leaves status, out, err and the
# folder's listing.
run() {
  local dir=$work/run
  rm -rf "$dir"
  mkdir "$dir"
  status=0
  (cd "$dir" && ulimit -c unlimited 2>/dev/null; exec timeout 20 env -i PATH="$PATH" \
    HOME="$HOME" "$@" >"$work/out" 2>"$work/err") || status=$?
  out=$(cat "$work/out") err=$(cat "$work/err")
  left=$(ls -A "$dir")
}

# --help and --version, alone or among other arguments, with no display at all.
while IFS='|' read -r what args expected; do
  # shellcheck disable=SC2086 # the arguments are split on purpose
  run "$program" $args
  [ "$status" -eq 0 ] || fail "$what: exit status $status, expected 0"
  [ -z "$err" ] || fail "$what: standard error: $err"
  case $expected in
    version) [ "$out" = "ampelora $version" ] || fail "$what: printed '$out'" ;;
    help)
      grep -q '^Usage : ampelora \[OPTION\]$' <<<"$out" || fail "$what: no usage line: $out"
      grep -q -- '--help .*aide' <<<"$out" || fail "$what: --help not described: $out"
      grep -q -- '--version .*version' <<<"$out" || fail "$what: --version not described: $out"
      grep -q 'puissances' <<<"$out" || fail "$what: does not say what the program does"
      ;;
  esac
done <<'CASES'
--version|--version|version
--help|--help|help
--version after another argument|-x --version|version
the first of --help and --version|--help --version|help
CASES

# --version on a standard output that cannot be written fails.
if [ -w /dev/full ]; then
  status=0
  env -i PATH="$PATH" "$program" --version >/dev/full 2>/dev/null || status=$?
  [ "$status" -eq 1 ] || fail "--version into a full device: exit status $status, expected 1"
fi

# No usable display: one line naming what to check, status 1, no core file.
while IFS='|' read -r what environment hint; do
  # shellcheck disable=SC2086 # the variables are split on purpose
  run $environment "$program"
  [ "$status" -eq 1 ] || fail "$what: exit status $status, expected 1 (134 is an abort)"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: not one line on standard error: $err"
  grep -q "^ampelora : .*$hint" <<<"$err" || fail "$what: the message does not name $hint: $err"
  grep -qi 'reinstall' <<<"$err" && fail "$what: advises reinstalling: $err"
  [ -z "$out" ] || fail "$what: standard output: $out"
  [ -z "$left" ] || fail "$what: left files behind (a core dump?): $left"
done <<CASES
no display set||DISPLAY
an X display that does not answer|DISPLAY=:$free_display|:$free_display
an unknown Qt platform|QT_QPA_PLATFORM=nonexistent|QT_QPA_PLATFORM
an unknown Qt platform with a display set|DISPLAY=:0 QT_QPA_PLATFORM=nonexistent|QT_QPA_PLATFORM
CASES

# Any other argument is ignored: the window opens (offscreen) and stays until closed.
(cd "$work" && exec env -i PATH="$PATH" HOME="$HOME" QT_QPA_PLATFORM=offscreen \
  XDG_RUNTIME_DIR="$work" "$program" --unknown file.txt >"$work/out" 2>"$work/err") &
app_pid=$!
sleep 2
if kill -0 "$app_pid" 2>/dev/null; then
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
else
  status=0
  wait "$app_pid" || status=$?
  fail "with unknown arguments the program ended (status $status) instead of opening the window: $(cat "$work/err")"
fi
app_pid=''

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the command line and the start without a display behave"
