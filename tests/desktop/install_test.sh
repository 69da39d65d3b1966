#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a temporary prefix and checks what a desktop gets: the exact list
# of files, the icon sizes, the desktop entry (desktop-file-validate), the AppStream
# metadata (appstreamcli, offline), the manual page (groff warnings) and one version
# everywhere.
#   install_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3

for tool in desktop-file-validate appstreamcli groff; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing: run scripts/deps"; exit 1; }
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

timeout 60 cmake --install "$build" --prefix "$prefix" >/dev/null

# Exactly these files, nothing more.
sizes=(16 22 24 32 48 64 128 256)
expected=(
  bin/ampelora
  bin/ampelora-calc
  "share/applications/$id.desktop"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/man/man1/ampelora.1.gz
  share/man/man1/ampelora-calc.1.gz
  share/doc/ampelora/copyright
  share/doc/ampelora/changelog.gz
  share/doc/ampelora/examples/charges.csv
  share/doc/ampelora/examples/charges-bilan.csv
  "share/metainfo/$id.metainfo.xml"
)
for s in "${sizes[@]}"; do expected+=("share/icons/hicolor/${s}x${s}/apps/$id.png"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f | cut -c3- | sort) ||
  fail "the installed files differ from the list (< expected, > installed)"

[ -x "$prefix/bin/ampelora" ] || fail "bin/ampelora is not executable"
[ -x "$prefix/bin/ampelora-calc" ] || fail "bin/ampelora-calc is not executable"

# Each PNG is as large as its folder says (width and height from the IHDR chunk).
for s in "${sizes[@]}"; do
  png="$prefix/share/icons/hicolor/${s}x${s}/apps/$id.png"
  [ -f "$png" ] || continue
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
  w=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
  h=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
  [ "$w" = "$s" ] && [ "$h" = "$s" ] || fail "${s}x${s} icon is ${w}x${h}"
done

# The desktop entry: valid (hints allowed: it names two main categories on purpose, so
# that both Calculator and Electricity are legitimate), and pointing at what was
# installed.
desktop="$prefix/share/applications/$id.desktop"
if ! report=$(desktop-file-validate "$desktop" 2>&1) ||
  grep -Ev ': hint: ' <<<"$report" | grep -q .; then
  fail "desktop-file-validate: $report"
fi
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Icon)" = "$id" ] || fail "Icon=$(key Icon), expected $id"
[ "$(key Categories)" = "Utility;Calculator;Science;Electricity;" ] ||
  fail "Categories=$(key Categories)"
[ -n "$(key 'Name\[fr\]')$(key 'GenericName\[fr\]')" ] && [ -n "$(key 'Comment\[fr\]')" ] ||
  fail "the French name or comment is missing"
program=$(key Exec | awk '{print $1}')
[ -x "$prefix/bin/$program" ] || fail "Exec=$(key Exec) does not name an installed program"
[ "$(key TryExec)" = "$program" ] || fail "TryExec=$(key TryExec)"

# AppStream: the metadata alone, then the installed tree (desktop entry and icon found).
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"

# The manual page: no groff warning, and the version in its header.
man=$(gzip -dc "$prefix/share/man/man1/ampelora.1.gz")
warnings=$(groff -man -ww -z -Tutf8 <<<"$man" 2>&1) || fail "groff failed"
[ -z "$warnings" ] || fail "groff: $warnings"
grep -q "^\.TH AMPELORA 1 .*\"Ampelora $version\"" <<<"$man" ||
  fail "manual page header lacks $version"
man=$(gzip -dc "$prefix/share/man/man1/ampelora-calc.1.gz")
warnings=$(groff -man -ww -z -Tutf8 <<<"$man" 2>&1) || fail "groff failed on ampelora-calc.1"
[ -z "$warnings" ] || fail "groff, ampelora-calc.1: $warnings"
grep -q "^\.TH AMPELORA-CALC 1 .*\"Ampelora $version\"" <<<"$man" ||
  fail "ampelora-calc.1 header lacks $version"
"$prefix/bin/ampelora-calc" --version | grep -qx "ampelora-calc $version" ||
  fail "ampelora-calc --version is not $version"

# The changelog's latest entry is this version; the copyright file is machine-readable.
doc=$prefix/share/doc/ampelora
gzip -dc "$doc/changelog.gz" | head -n 1 | grep -q "^ampelora ($version) " ||
  fail "the changelog's latest entry is not $version"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$doc/copyright" || fail "the copyright file is not in the machine-readable format"
grep -q '^License: GPL-3+$' "$doc/copyright" || fail "the copyright file names no GPL-3+"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed tree is complete and valid"
