#!/bin/sh
# The metainfo passes appstream's validator with no issue at all, pedantic
# remarks included.
set -u
out=$(appstreamcli validate --no-net --pedantic --no-color "$1" 2>&1)
status=$?
if [ $status -ne 0 ] || printf '%s\n' "$out" | grep -q -E '^ *[EWIP]: '; then
  printf '%s\n' "$out"
  echo "FAIL: appstreamcli validate (status $status)"
  exit 1
fi
