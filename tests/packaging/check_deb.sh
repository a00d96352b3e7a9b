#!/bin/sh
# Builds the Debian package with cpack and checks its control fields, that it
# depends on the package of every shared library the program links, and its
# contents.
set -eu
build=$1
extra_depends=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" > "$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/out/korvane_*.deb)

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
field() { dpkg-deb -f "$deb" "$1"; }

[ "$(field Package)" = korvane ] || fail "Package $(field Package)"
[ "$(field Section)" = utils ] || fail "Section $(field Section)"
field Maintainer | grep -q '<.*@.*>' || fail "Maintainer $(field Maintainer)"
field Description | grep -q 'compare two files byte by byte' || fail "Description"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture"
depends=$(field Depends)
has_depend() { printf '%s' ", $depends," | grep -q ", $1[ ,:]"; }

# Every library the program names must come from a package it depends on.
program=$build/app/korvane
for lib in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  path=$(ldd "$program" | awk -v l="$lib" '$1 == l { print $3 }')
  pkg=$(dpkg -S "$path" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null || true)
  pkg=${pkg%%:*}
  [ -n "$pkg" ] || { fail "no package holds $lib ($path)"; continue; }
  has_depend "$pkg" || fail "Depends lacks $pkg (for $lib): $depends"
done
for pkg in $extra_depends; do
  has_depend "$pkg" || fail "Depends lacks $pkg: $depends"
done

dpkg-deb -c "$deb" > "$tmp/contents"
grep -q ' root/root .* \./usr/bin/korvane -> \.\./libexec/korvane/korvane$' "$tmp/contents" ||
  fail "no link usr/bin/korvane"
for f in usr/libexec/korvane/korvane usr/libexec/korvane/help.html \
         usr/share/applications/korvane.desktop usr/share/man/man1/korvane.1.gz; do
  grep -q " root/root .* \./$f\$" "$tmp/contents" || fail "package lacks $f"
done
if grep -v ' root/root ' "$tmp/contents"; then fail "files not owned by root"; fi
[ $failures -eq 0 ]
