#!/bin/sh
# The report example in the manual page and in the help page is what korvane
# writes for those two files (tabs expanded, CR LF shown as line ends).
set -eu
korvane=$(realpath "$1")
manpage=$(realpath "$2")
help=$(realpath "$3")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
printf 'ABCDEFGH' > old.bin
printf 'ABxyEFGHIJ' > new.bin
"$korvane" old.bin new.bin report.txt
tr -d '\r' < report.txt | expand > expected.txt

failures=0
sed -n '/^\.EX$/,/^\.EE$/p' "$manpage" | sed '1d;$d' > man.txt
sed -n '/^<pre>There are /,/<\/pre>$/p' "$help" | sed 's/^<pre>//; s/<\/pre>$//' > help.txt
for f in man.txt help.txt; do
  if ! diff -u expected.txt "$f"; then
    echo "FAIL: the example in $f differs from korvane's report"
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ]
