#!/bin/sh
# The help page parses cleanly as HTML and as XML, needs nothing from the
# network or other files, every link inside it has its target, and the
# built program finds the same page beside itself.
set -eu
help=$1
program_dir=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out=$(xmllint --html --noout "$help" 2>&1) || true
[ -z "$out" ] || fail "HTML parser: $out"
out=$(xmllint --noout "$help" 2>&1) || true
[ -z "$out" ] || fail "not well-formed: $out"

# Inline styles only, and links only within the page.
if grep -n -i -E '<(link|script|img|iframe|object)[ >]|src=|url\(|@import' "$help"; then
  fail "external resources"
fi
for href in $(grep -o -E 'href="[^"]*"' "$help" | sed 's/^href="//; s/"$//'); do
  case $href in
    \#*) grep -q "id=\"${href#\#}\"" "$help" || fail "link $href has no target" ;;
    *) fail "link $href leaves the page" ;;
  esac
done

cmp -s "$help" "$program_dir/help.html" || fail "$program_dir/help.html is missing or stale"
[ $failures -eq 0 ]
