#!/bin/sh
# Runs a Qt test program without a display, with fresh runtime and settings
# folders so that no test touches a real user's sockets or configuration.
set -eu
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -m 0700 "$tmp/runtime"
mkdir "$tmp/config"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$tmp/runtime"
export XDG_CONFIG_HOME="$tmp/config"
"$@"
