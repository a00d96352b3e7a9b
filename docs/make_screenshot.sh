#!/usr/bin/env bash
# Makes docs/screenshot.png: the real program under a virtual X server
# comparing two sample files, stepped to the second difference.
#
#   docs/make_screenshot.sh [KORVANE] [OUT] [VIEW]
#
# KORVANE  the binary (default build/app/korvane)
# OUT      the picture (default docs/screenshot.png)
# VIEW     stacked (default), side (side by side) or single (file 2 hidden)
# Needs xvfb-run, xauth, xdotool and ImageMagick (scripts/install-deps.sh).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=$(realpath "${1:-$root/build/app/korvane}")
out=$(realpath -m "${2:-$root/docs/screenshot.png}")
view=${3:-stacked}
for tool in xvfb-run xauth import xdotool; do
  command -v "$tool" >/dev/null || { echo "make_screenshot: $tool is missing" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -m 0700 "$tmp/runtime" "$tmp/config"
# Two small "firmware images": the same text and table, a few bytes patched,
# and a longer second file.
{
  printf 'KRVN\001\000\002\000Sample firmware image, build 1041\000\000\000'
  for i in $(seq 0 47); do printf "\\$(printf '%03o' $(( (i * 37) % 256 )))"; done
  printf 'Copyright (C) Quillmar. All rights reserved.\n'
  head -c 96 /dev/zero
} >"$tmp/release-1.bin"
cp "$tmp/release-1.bin" "$tmp/release-2.bin"
printf '\003' | dd of="$tmp/release-2.bin" bs=1 seek=6 conv=notrunc status=none
printf '1042' | dd of="$tmp/release-2.bin" bs=1 seek=37 conv=notrunc status=none
printf '\377\376' | dd of="$tmp/release-2.bin" bs=1 seek=70 conv=notrunc status=none
printf 'EXTRA' >>"$tmp/release-2.bin"

cat >"$tmp/inside.sh" <<'INSIDE'
set -euo pipefail
cd "$WORK"
"$EXE" release-1.bin release-2.bin &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvane$' | head -n 1)
sleep 1.5
xdotool windowfocus --sync "$wid"
key() { xdotool key --clearmodifiers "$@"; sleep 0.4; }
case "$VIEW" in
  side) key alt+e Right Down Down Return ;;
  single) key alt+e Right Down Return ;;
esac
# The second difference becomes current: both panes move there.
key ctrl+Right
import -window "$wid" "$OUT"
kill "$pid"
INSIDE
WORK="$tmp" EXE="$exe" OUT="$out" VIEW="$view" \
  XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config" \
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$tmp/inside.sh"
echo "make_screenshot: wrote $out"
