#!/usr/bin/env bash
# The screen page in a real browser: init the sample project, build it, take
# a screenshot with headless Chromium and check that it shows a rendered page,
# and that the browser's DOM holds the title in the header.
#
# Usage: screen_page_test.sh SCRIBLON_CLI
set -euo pipefail
cli=$1
source "$(dirname "$0")/browser.sh"

"$cli" init "$work/Sample" || fail "init failed"
"$cli" build "$work/Sample" || fail "build failed"
page="$work/Sample/Sample.html"
[ -s "$page" ] || fail "build wrote no page"

run_browser --dump-dom "file://$page"
dom=$(cat "$work/browser.log")
contains "$dom" '<div class="scb-header-center">SIDECAR Capability Demonstration</div>' "page DOM"
contains "$dom" '<span class="scb-title">Example Injection Targets</span>' "page DOM"
: >"$work/browser.log"

width=1280
height=1000
run_browser --hide-scrollbars --window-size="$width,$height" --screenshot="$work/screen.png" "file://$page"
[ "$(head -c 8 "$work/screen.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the screenshot is not a PNG file"

# The browser measures its own screenshot: a data: image does not taint the
# canvas, so the page can read the pixels back.
{
  printf '<!doctype html><html><body><pre id="result">pending</pre><img id="shot" src="data:image/png;base64,'
  base64 -w0 "$work/screen.png"
  cat <<'HTML'
"><script>
const shot = document.getElementById("shot");
function measure() {
  const canvas = document.createElement("canvas");
  canvas.width = shot.naturalWidth;
  canvas.height = shot.naturalHeight;
  const context = canvas.getContext("2d");
  context.drawImage(shot, 0, 0);
  const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
  const background = (pixels[0] << 16) | (pixels[1] << 8) | pixels[2];
  const colours = new Set();
  let inked = 0;
  for (let i = 0; i < pixels.length; i += 4) {
    const rgb = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
    if (colours.size < 1000) colours.add(rgb);
    if (rgb !== background) inked++;
  }
  document.getElementById("result").textContent =
    "size " + canvas.width + "x" + canvas.height + " colours " + colours.size + " inked " + inked;
}
if (shot.complete) measure(); else shot.onload = measure;
</script></body></html>
HTML
} >"$work/measure.html"
run_browser --virtual-time-budget=10000 --dump-dom "file://$work/measure.html"
result=$(sed -n 's/.*<pre id="result">\(size [^<]*\)<\/pre>.*/\1/p' "$work/browser.log")
[ -n "$result" ] || fail "the screenshot could not be measured: $(tail -n 5 "$work/browser.log")"
read -r _ size _ colours _ inked <<<"$result"
[ "$size" = "${width}x$height" ] || fail "screenshot size $size, expected ${width}x$height"
# A blank page has one colour; text, borders and the figure give hundreds,
# and at least 2% of the pixels differ from the corner's background.
[ "$colours" -ge 50 ] || fail "the screenshot looks blank: $result"
[ "$inked" -ge $((width * height / 50)) ] || fail "the screenshot looks blank: $result"

echo "PASS: screenshot $result"
