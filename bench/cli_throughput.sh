#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ampelora-calc --csv end to end against mawk doing the same arithmetic with
# printf("%.8g") (cli_throughput.awk) on the same generated file of 10^6 rows P,k,U
# (three-phase): RUNS alternating runs of each, output to /dev/null, and the medians of
# their elapsed times. Then the program's peak RSS (median of 3) on 10^4 and 10^6 rows.
# Prints key=value lines: calc_s mawk_s ratio rss_1e4_kib rss_1e6_kib.
#   cli_throughput.sh PROGRAM WORK_DIR [RUNS]
set -euo pipefail
program=$1 work=$2 runs=${3:-7}
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$work"

# The same rows on every run: mawk's generator with a fixed seed.
generate() {
  mawk -v n="$1" 'BEGIN {
    srand(1); print "P,k,U"
    for (i = 0; i < n; i++) printf "%.6g,%.4f,%d\n", 100 + rand() * 1e5, 0.5 + rand() * 0.5, 230 + int(rand() * 400)
  }' >"$2"
}
big="$work/rows-1e6.csv" small="$work/rows-1e4.csv"
[ -s "$big" ] || generate 1000000 "$big"
[ -s "$small" ] || generate 10000 "$small"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# elapsed seconds, then peak RSS in KiB, of one run
measure() { /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null; cat "$work/time.txt"; }

# Warm the page cache and check that both run.
"$program" --csv "$small" >/dev/null
mawk -f "$here/cli_throughput.awk" "$small" >/dev/null

: >"$work/calc.txt"
: >"$work/mawk.txt"
for ((r = 0; r < runs; r++)); do
  measure "$program" --csv "$big" | cut -d' ' -f1 >>"$work/calc.txt"
  measure mawk -f "$here/cli_throughput.awk" "$big" | cut -d' ' -f1 >>"$work/mawk.txt"
done
calc=$(median <"$work/calc.txt")
reference=$(median <"$work/mawk.txt")

rss() {
  for _ in 1 2 3; do measure "$program" --csv "$1" | cut -d' ' -f2; done | median
}
echo "calc_s=$calc"
echo "mawk_s=$reference"
awk -v c="$calc" -v m="$reference" 'BEGIN { printf "ratio=%.3f\n", c / m }'
echo "rss_1e4_kib=$(rss "$small")"
echo "rss_1e6_kib=$(rss "$big")"
