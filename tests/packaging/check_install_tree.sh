#!/bin/sh
# Installs the build into a staging folder as a package would (prefix /usr)
# and checks the tree: the command is a relative link to the real program,
# whose help lies beside it, and the installed command works.
set -eu
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
DESTDIR=$root cmake --install "$build" --prefix /usr > "$tmp/install.log"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$root" && find . ! -type d | sort) > "$tmp/files"
cat > "$tmp/expected" <<'LIST'
./usr/bin/korvane
./usr/libexec/korvane/help.html
./usr/libexec/korvane/korvane
./usr/share/applications/korvane.desktop
./usr/share/icons/hicolor/scalable/apps/korvane.svg
./usr/share/man/man1/korvane.1.gz
./usr/share/metainfo/org.quillmar.korvane.metainfo.xml
LIST
diff -u "$tmp/expected" "$tmp/files" || fail "installed files"

link=$root/usr/bin/korvane
[ -L "$link" ] || fail "usr/bin/korvane is not a link"
[ "$(readlink "$link")" = ../libexec/korvane/korvane ] || fail "link target $(readlink "$link")"
program=$(readlink -f "$link")
[ "$program" = "$root/usr/libexec/korvane/korvane" ] || fail "link resolves to $program"
[ -x "$program" ] && [ ! -L "$program" ] || fail "$program is not the executable"
[ -f "$(dirname "$program")/help.html" ] || fail "no help.html beside $program"

# The installed command runs, also for the silent comparison.
"$link" --version | grep -q '^korvane ' || fail "korvane --version"
printf 'AB' > "$tmp/a"
printf 'AC' > "$tmp/b"
"$link" "$tmp/a" "$tmp/b" "$tmp/report" || fail "silent comparison status $?"
head -n 1 "$tmp/report" | grep -q '^There are 1 differents' || fail "report"

# The metainfo finds its desktop entry and icon in the tree.
out=$(appstreamcli validate-tree --no-net --pedantic "$root" 2>&1) || fail "appstream tree: $out"
[ $failures -eq 0 ]
