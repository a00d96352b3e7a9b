#!/bin/sh
# Fails when a quoted include climbs with ".." or names a bare file: the
# layers show in include lines only when every one starts at the source root.
set -eu
cd "$1"
bad=$(git ls-files '*.h' '*.cpp' 2>/dev/null | xargs grep -n '#include "' |
    grep -v '#include "\(hexeditor\|platform\|app\|tests\)/' |
    grep -v '#include "[a-z_]*\.moc"' || true)
if [ -n "$bad" ]; then
    echo "includes that do not start at the source root:"
    echo "$bad"
    exit 1
fi
echo "include paths: all start at the source root"
