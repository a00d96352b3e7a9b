#!/usr/bin/env bash
# Builds the Debian package from a build folder, installs it on this machine
# with apt, runs the installed command (help, the silent comparison, the
# manual page) and removes the package again: scripts/try-deb-install.sh [DIR]
# Needs root (or sudo); leaves nothing installed, also when a check fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
if dpkg-query -W -f='${Status}' korvane 2>/dev/null | grep -q 'install ok installed'; then
  echo "korvane is already installed; remove it first" >&2
  exit 1
fi
tmp=$(mktemp -d)
cleanup() {
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq korvane >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >/dev/null
deb=$(ls "$tmp"/out/korvane_*.deb)
dpkg-deb -I "$deb"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null

korvane=$(command -v korvane)
echo "installed: $korvane -> $(readlink -f "$korvane")"
"$korvane" --help >/dev/null
printf 'ABCD' > "$tmp/a"
printf 'AXCDE' > "$tmp/b"
status=0
"$korvane" "$tmp/a" "$tmp/b" "$tmp/report.txt" || status=$?
[ $status -eq 0 ] || { echo "silent comparison: status $status" >&2; exit 1; }
head -n 1 "$tmp/report.txt"
warnings=$(MANWIDTH=80 man --warnings korvane 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "man korvane: $warnings" >&2; exit 1; }
echo "installed package works"
