#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ampelora-calc --csv end to end against mawk doing the same arithmetic with
# printf("%.8g") (cli_throughput.awk), on generated files of 10^6 rows P,k,U
# (three-phase): RUNS rounds of alternating runs, output to /dev/null, and the medians
# of their elapsed times. Four files, the same rows but for the units:
#   plain   UTF-8, LF, header P,k,U;
#   utf16   the plain file in UTF-16 LE with a byte order mark (the output is UTF-16
#           too); mawk reads no UTF-16, so its reference is the plain file;
#   cp1252  the plain file under a title row "Relevé des charges" in Windows-1252, so
#           that the input is read, and the output written, in that code page;
#   units   header P (kW),k,U (kV): every P and U cell is scaled (mawk scales them too).
# Then the program's peak RSS (median of 3) on 10^4 and 10^6 plain rows.
# Prints key=value lines: calc_s mawk_s ratio, utf16_calc_s utf16_mawk_s utf16_ratio,
# the same for cp1252 and units, rss_1e4_kib rss_1e6_kib.
#   cli_throughput.sh PROGRAM WORK_DIR [RUNS]
set -euo pipefail
program=$1 work=$2 runs=${3:-7}
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$work"

# The same rows on every run: mawk's generator with a fixed seed. DIVISOR divides P and
# U, under the header HEADER.
generate() {
  mawk -v n="$1" -v header="${3:-P,k,U}" -v divisor="${4:-1}" 'BEGIN {
    srand(1); print header
    for (i = 0; i < n; i++)
      printf "%.6g,%.4f,%.6g\n", (100 + rand() * 1e5) / divisor, 0.5 + rand() * 0.5, (230 + int(rand() * 400)) / divisor
  }' >"$2"
}
big="$work/rows-1e6.csv" small="$work/rows-1e4.csv"
utf16="$work/rows-1e6-utf16.csv" cp1252="$work/rows-1e6-cp1252.csv" units="$work/rows-1e6-units.csv"
[ -s "$big" ] || generate 1000000 "$big"
[ -s "$small" ] || generate 10000 "$small"
[ -s "$utf16" ] || { printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE "$big"; } >"$utf16"
[ -s "$cp1252" ] || { printf 'Relev\xE9 des charges\n'; cat "$big"; } >"$cp1252"
[ -s "$units" ] || generate 1000000 "$units" "P (kW),k,U (kV)" 1000

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# elapsed seconds, then peak RSS in KiB, of one run
measure() { /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null; cat "$work/time.txt"; }

# Warm the page cache and check that both run.
"$program" --csv "$small" >/dev/null
mawk -f "$here/cli_throughput.awk" "$small" >/dev/null

# Each round runs the program on the four files and mawk on its three references, in
# turn, so that a change in the machine's other load falls on both sides of each ratio.
names=(plain utf16 cp1252 units)
inputs=("$big" "$utf16" "$cp1252" "$units")
for name in "${names[@]}"; do : >"$work/calc-$name.txt"; done
for name in plain cp1252 units; do : >"$work/mawk-$name.txt"; done
for ((r = 0; r < runs; r++)); do
  for i in "${!names[@]}"; do
    measure "$program" --csv "${inputs[$i]}" | cut -d' ' -f1 >>"$work/calc-${names[$i]}.txt"
    case ${names[$i]} in
      plain) reference=(-v head=1 -f "$here/cli_throughput.awk" "$big") ;;
      cp1252) reference=(-v head=2 -f "$here/cli_throughput.awk" "$cp1252") ;;
      units) reference=(-v scale=1000 -f "$here/cli_throughput.awk" "$units") ;;
      *) continue ;;  # UTF-16: mawk's reference is the plain file's
    esac
    measure mawk "${reference[@]}" | cut -d' ' -f1 >>"$work/mawk-${names[$i]}.txt"
  done
done
# report PREFIX NAME REFERENCE: PREFIXcalc_s, PREFIXmawk_s and PREFIXratio
report() {
  local calc mawk_s
  calc=$(median <"$work/calc-$2.txt")
  mawk_s=$(median <"$work/mawk-$3.txt")
  echo "${1}calc_s=$calc"
  echo "${1}mawk_s=$mawk_s"
  awk -v c="$calc" -v m="$mawk_s" -v p="$1" 'BEGIN { printf "%sratio=%.3f\n", p, c / m }'
}
report "" plain plain
report utf16_ utf16 plain
report cp1252_ cp1252 cp1252
report units_ units units

rss() {
  for _ in 1 2 3; do measure "$program" --csv "$1" | cut -d' ' -f2; done | median
}
echo "rss_1e4_kib=$(rss "$small")"
echo "rss_1e6_kib=$(rss "$big")"
