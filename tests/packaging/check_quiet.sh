#!/bin/sh
# Runs a checker and fails when it fails or has anything to say: its hints
# and warnings count as faults too.
set -u
out=$("$@" 2>&1)
status=$?
if [ $status -ne 0 ] || [ -n "$out" ]; then
  printf '%s\n' "$out"
  echo "FAIL: $* (status $status)"
  exit 1
fi
