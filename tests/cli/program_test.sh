#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ampelora-calc as a process: file and write errors in French whatever the locale, one
# line and status 1 on a failed write in every mode, JSON refusals, a quote left open in
# a header, and a pipe whose reader leaves with SIGPIPE ignored.
#   program_test.sh AMPELORA_CALC
set -uo pipefail
calc=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs the program with LC_ALL=C (no French messages from the C library); leaves status,
# out and err.
run() {
  status=0
  LC_ALL=C timeout 60 "$calc" "$@" >"$work/out" 2>"$work/err" || status=$?
  out=$(cat "$work/out") err=$(cat "$work/err")
}
expect() {  # WHAT STATUS ERR_PATTERN
  [ "$status" -eq "$2" ] || fail "$1: exit status $status, expected $2 ($err)"
  [ "$(wc -l <"$work/err")" -le 1 ] || fail "$1: more than one line on standard error: $err"
  grep -qE -- "$3" <<<"$err" || fail "$1: standard error '$err' does not match '$3'"
}

run --csv "$work/nope.csv"
expect "missing file" 2 "^ampelora-calc: « .*nope\.csv » : fichier ou dossier inexistant$"
run --csv "$work"
expect "a folder" 2 "^ampelora-calc: « .* » : c'est un dossier, pas un fichier$"
printf 'P,Q\n1,2\n' >"$work/locked.csv"
chmod 000 "$work/locked.csv"
if ! cat "$work/locked.csv" >/dev/null 2>&1; then  # root reads it anyway
  run --csv "$work/locked.csv"
  expect "no permission" 2 "permission refusée$"
fi

if [ -w /dev/full ]; then
  printf 'P,Q\n1,2\n' >"$work/rows.csv"
  for args in "--help" "--version" "P=1 Q=1" "--json P=1 Q=1" "--csv $work/rows.csv"; do
    status=0
    # shellcheck disable=SC2086 # the arguments are split on purpose
    LC_ALL=C "$calc" $args >/dev/full 2>"$work/err" || status=$?
    err=$(cat "$work/err")
    expect "$args into a full device" 1 \
      "^ampelora-calc: erreur d'écriture de la sortie : plus de place sur le périphérique$"
  done
fi

# Standard output closed.
status=0
LC_ALL=C "$calc" --version >&- 2>"$work/err" || status=$?
err=$(cat "$work/err")
expect "--version with standard output closed" 1 "^ampelora-calc: erreur d'écriture de la sortie"

# JSON: refusals and usage errors are objects on standard output.
run --json P=0 Q=0
[ "$status" -eq 1 ] || fail "JSON refusal: status $status"
[ "$out" = '{"status":"refused","message":"P et Q doivent être différents de 0 !","regime":"tri","P":"0","Q":"0"}' ] ||
  fail "JSON refusal: $out"
run --json P=15KW Q=1
[ "$status" -eq 2 ] || fail "JSON usage error: status $status"
[ "$out" = '{"status":"usage","message":"argument « P=15KW » : unité « KW » inconnue pour P (kW ?)"}' ] ||
  fail "JSON usage error: $out"
run Q=9kVar P=1
[ "$status" -eq 2 ] || fail "unknown unit: status $status"
[ "$(head -n 1 "$work/err")" = "ampelora-calc: argument « Q=9kVar » : unité « kVar » inconnue pour Q (kvar ?)" ] ||
  fail "unknown unit: $err"

# An argument's control characters (C0, DEL, C1 as UTF-8 or as a lone byte) are escaped
# in the usage error, never written to the terminal as they are.
for arg in $'X\e]0;t\a=1' $'\e[2J' $'--\e[2J' $'-\xc2\x9b2J' $'P=1\x9b'; do
  run "$arg" Q=1
  [ "$status" -eq 2 ] || fail "control characters in an argument: status $status"
  # No byte of the messages' own text is 0x9B.
  if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f\x9b]' "$work/err"; then
    fail "control characters of « $(printf %q "$arg") » written raw: $(od -c "$work/err" | head -n 4)"
  fi
done
run --units $'\e]0;t\a'
[ "$(head -n 1 "$work/err")" = 'ampelora-calc: --units attend eng ou si, pas « \x1B]0;t\x07 »' ] ||
  fail "control characters in an option's value: $err"

# A quote left open in the header: one short line, at once, whatever follows.
{
  printf 'P,"Q\n'
  yes '1,2' | head -n 2000000
} >"$work/open.csv"
run --csv "$work/open.csv"
expect "open quote in the header" 2 "^ampelora-calc: ligne 1 : guillemet non fermé$"

# With SIGPIPE ignored, a reader that leaves ends the batch.
yes '1,2' | head -n 2000000 | sed '1i P,Q' >"$work/many.csv"
status=0
(trap '' PIPE; timeout 60 "$calc" --csv - <"$work/many.csv" 2>"$work/err" | head -n 1 >/dev/null) ||
  status=$?
err=$(cat "$work/err")
[ "$status" -ne 124 ] || fail "with SIGPIPE ignored the batch did not end"
grep -q "tube rompu" <<<"$err" || fail "with SIGPIPE ignored: '$err'"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "ampelora-calc's errors and writes behave"
