# Reads ImageMagick's txt: pixel dump of the screenshot and checks where the
# comparison colours lie. Pane 2 starts at its red current-offset box; in each
# pane the different-start cell (yellow, byte 0x03) must have the two
# different-data cells (lime, bytes 0x21..0x22) two rows below it, two bytes
# to its left. Bytes come in pairs with a blank character after each pair, so
# byte 3 is three characters wide and bytes 1..2 five.
function grow(name, x, y) {
  if (!(name in l)) { l[name] = x; r[name] = x; t[name] = y; b[name] = y; return }
  if (x < l[name]) l[name] = x
  if (x > r[name]) r[name] = x
  if (y < t[name]) t[name] = y
  if (y > b[name]) b[name] = y
}
function near(a, e, tol) { return a >= e - tol && a <= e + tol }
function fail(msg) { print "cell_colours: " msg > "/dev/stderr"; bad = 1 }
/^[0-9]+,[0-9]+:/ {
  split($1, p, /[,:]/)
  x = p[1] + 0; y = p[2] + 0
  if ($3 == "#FF0000") grow("red", x, y)
  else if ($3 == "#FFFF00") { yl[++n] = x; yy[n] = y }
  else if ($3 == "#00FF00") { ll[++m] = x; ly[m] = y }
}
END {
  if (!("red" in l)) { fail("pane 2's current offset box not found"); exit 1 }
  for (i = 1; i <= n; i++) grow(yy[i] < t["red"] ? "y1" : "y2", yl[i], yy[i])
  for (pane = 1; pane <= 2; pane++) {
    y = "y" pane; g = "g" pane
    if (!(y in l)) { fail("no different-start cell in pane " pane); continue }
    for (i = 1; i <= m; i++) {
      inPane = pane == 1 ? ly[i] < t["red"] : ly[i] >= t["red"]
      # Pane 1's offset column is lime as well; it lies where pane 2's red box does.
      if (inPane && ly[i] > b[y] && ll[i] > r["red"]) grow(g, ll[i], ly[i])
    }
    if (!(g in l)) { fail("no different-data cells in pane " pane); continue }
    w = r[y] - l[y] + 1; h = b[y] - t[y] + 1; d = w / 3
    if (!near(l[g], l[y] - 5 * d, 3)) fail("pane " pane ": different data not two bytes left")
    if (!near(r[g] - l[g] + 1, 5 * d, 3)) fail("pane " pane ": different data not two bytes wide")
    if (!near(t[g], t[y] + 2 * h, 4)) fail("pane " pane ": different data not two rows below")
    if (!near(b[g] - t[g] + 1, h, 2)) fail("pane " pane ": different data not one row high")
    printf "pane %d: start cell %dx%d at (%d,%d), data cells at (%d,%d)\n", pane, w, h, l[y], t[y],
      l[g], t[g]
  }
  if (pane == 3 && !("y1" in l && "y2" in l)) bad = 1
  exit bad
}
