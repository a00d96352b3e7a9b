#!/bin/sh
# The manual page formats without a warning, from the compressed file that
# is installed.
set -eu
page=$1
failures=0
out=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || true
[ -z "$out" ] || { echo "FAIL: man: $out"; failures=$((failures + 1)); }
out=$(gzip -dc "$page" | groff -man -t -ww -z 2>&1) || true
[ -z "$out" ] || { echo "FAIL: groff: $out"; failures=$((failures + 1)); }
[ $failures -eq 0 ]
