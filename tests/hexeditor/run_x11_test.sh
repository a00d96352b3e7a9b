#!/bin/sh
# Runs a Qt test program on a virtual X server (xvfb-run), so that other
# programs (xclip) can talk to it through the real X11 clipboard. Fresh
# runtime and settings folders, as for the offscreen tests. Missing tools
# make the test fail: nothing is skipped.
set -eu
for tool in xvfb-run xauth xclip; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "run_x11_test: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -m 0700 "$tmp/runtime"
mkdir "$tmp/config"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$tmp/runtime"
export XDG_CONFIG_HOME="$tmp/config"
exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
