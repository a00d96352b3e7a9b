#!/bin/sh
# Launches the desktop entry the way a file manager does (gio) with 0 to 3
# files and records what korvane receives: at most the first two files, as
# given, whatever characters their names hold.
set -eu
desktop=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin" "$tmp/files"
cat > "$tmp/bin/korvane" <<'FAKE'
#!/bin/sh
out=$KORVANE_ARGS_OUT
: > "$out.part"
for a in "$@"; do printf '%s\n' "$a" >> "$out.part"; done
mv "$out.part" "$out"
FAKE
chmod +x "$tmp/bin/korvane"
one="$tmp/files/with space \$HOME \"q\".bin"
two="$tmp/files/second;\`x\`.bin"
three="$tmp/files/report.txt"
touch "$one" "$two" "$three"

failures=0
# launch N FILES...: expects the first min(N, 2) files back.
launch() {
  n=$1
  shift
  out="$tmp/args$n"
  PATH="$tmp/bin:$PATH" KORVANE_ARGS_OUT="$out" gio launch "$desktop" "$@"
  i=0
  while [ ! -f "$out" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
  expected=""
  k=0
  for f in "$@"; do
    [ $k -lt 2 ] || break
    expected="$expected$f
"
    k=$((k + 1))
  done
  got=$(cat "$out" 2>/dev/null; echo x)
  if [ "$got" != "${expected}x" ]; then
    echo "FAIL: $n files: korvane received:"
    cat "$out" 2>/dev/null || echo "(nothing: it was not started)"
    failures=$((failures + 1))
  fi
}
launch 0
launch 1 "$one"
launch 2 "$one" "$two"
launch 3 "$one" "$two" "$three"
[ $failures -eq 0 ]
