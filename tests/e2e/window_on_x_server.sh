#!/usr/bin/env bash
# Runs the real program on a virtual X server with two files, checks in a
# screenshot that the differing bytes carry the comparison colours, and closes
# the window through its File menu. A missing tool is a failure, not a skip.
#   tests/e2e/window_on_x_server.sh PATH/TO/korvane
set -euo pipefail
exe=$(realpath "$1")
for tool in xvfb-run xauth import convert xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "window_on_x_server: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -m 0700 "$tmp/runtime" "$tmp/config"
# The difference overview repeats the colours at the window's edge; hidden, the
# only comparison colours on the screen are the panes' own.
mkdir "$tmp/config/Quillmar"
printf '[General]\nDifferenceOverview=0\n' >"$tmp/config/Quillmar/Korvane.conf"
# 64 zero bytes; the second file differs at 0x03 (run 1, current) and at
# 0x21..0x22 (run 2), so the screenshot holds one different-start cell and,
# two rows below and two bytes to the left, two different-data cells.
head -c 64 /dev/zero >"$tmp/one.bin"
cp "$tmp/one.bin" "$tmp/two.bin"
printf '\001' | dd of="$tmp/two.bin" bs=1 seek=3 conv=notrunc status=none
printf '\001\001' | dd of="$tmp/two.bin" bs=1 seek=33 conv=notrunc status=none

cat >"$tmp/inside.sh" <<'INSIDE'
set -euo pipefail
cd "$TMPDIR_E2E"
"$EXE" one.bin two.bin &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvane$' | head -n 1)
# The files load 300 ms after the window shows: look until the colours appear.
found=no
for _ in $(seq 1 80); do
  import -window root shot.png
  if convert shot.png -fill black +opaque '#FFFF00' -format '%[fx:maxima.r]' info: | grep -q '^1'; then
    found=yes
    break
  fi
  sleep 0.25
done
if [ "$found" != yes ]; then
  echo "window_on_x_server: no different-start colour on the screen" >&2
  kill "$pid"
  exit 1
fi
sleep 0.5
import -window root shot.png
convert shot.png txt:- | awk -f "$CHECK"
xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key --clearmodifiers x
rc=0
timeout 20 tail --pid="$pid" -f /dev/null || rc=$?
if [ "$rc" != 0 ]; then
  echo "window_on_x_server: the window did not close" >&2
  kill "$pid"
  exit 1
fi
wait "$pid"
INSIDE

TMPDIR_E2E="$tmp" EXE="$exe" CHECK="$(cd "$(dirname "$0")" && pwd)/cell_colours.awk" \
  XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config" \
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$tmp/inside.sh"
echo "window_on_x_server: colours at the expected bytes, closed cleanly"
