#!/usr/bin/env bash
# The screen page in a real browser: init the sample project, build it, take
# a screenshot with headless Chromium and check that it shows a rendered page,
# and that the browser's DOM holds the title in the header. Then measure the
# layout of a variant of the sample on a phone and on a desktop screen.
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

# The variant: an outline that opens no entry, a code block with a caption,
# a section whose title and paragraph are each one long word, and header
# texts of unequal length, the centre one a single 60-character word.
"$cli" init "$work/Cases" || fail "init failed"
product_name=Scriblonproductnamethatrunsonwithoutanybreakfromstarttoend60
[ "${#product_name}" -eq 60 ] || fail "the product name has ${#product_name} characters, not 60"
sed -i -e 's/^    max_depth: 3$/    max_depth: 1/' \
  -e 's/^    language: "yaml"$/&\n    caption: "Injected code"/' \
  -e "s/^    center: \"{metadata.title}\"\$/    center: \"$product_name\"/" "$work/Cases/SIDECAR/sidecar.yaml"
long_word=$(printf 'x%.0s' {1..240})
printf '\n4. Longtitle%s\n\nLongword%s\n' "$long_word" "$long_word" >>"$work/Cases/input.scb"
grep -q '^    max_depth: 1$' "$work/Cases/SIDECAR/sidecar.yaml" &&
  grep -q '^    caption: "Injected code"$' "$work/Cases/SIDECAR/sidecar.yaml" &&
  grep -q "^    center: \"$product_name\"\$" "$work/Cases/SIDECAR/sidecar.yaml" ||
  fail "the variant's sidecar file was not edited as intended"
"$cli" build "$work/Cases" || fail "build of the variant failed"

# A script in a copy of the page measures it once loaded and posts the result
# to the page that frames it. Clicks land on whatever element lies at the
# point, as a finger's would: a marker of no size, or a link drawn over it,
# fails.
cat >"$work/measure.js.html" <<'JS'
<script>
addEventListener("load", () => {
  const box = (element) => element.getBoundingClientRect();
  const click_centre = (element) => {
    const r = box(element);
    document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)?.click();
  };
  const content = box(document.querySelector(".scb-content"));
  const outline = box(document.querySelector(".scb-outline"));
  const text_right = (selector, start) => {
    const range = document.createRange();
    range.selectNodeContents([...document.querySelectorAll(selector)]
      .find((element) => element.textContent.startsWith(start)));
    return range.getBoundingClientRect().right;
  };
  const caption = getComputedStyle(document.querySelector(".scb-codeblock-caption"));
  const [first, second] = document.querySelectorAll(".scb-outline details:not([open])");
  const result = {
    viewport: document.documentElement.clientWidth,
    content_left: Math.round(content.left),
    content_right: Math.round(content.right),
    content_width: Math.round(content.width),
    side_by_side: outline.right <= content.left,
    page_width: document.documentElement.scrollWidth,
    word_right: Math.round(Math.max(text_right(".scb-title", "Longtitle"),
                                    text_right(".scb-paragraph", "Longword"))),
    caption_styled: caption.borderBottomStyle === "solid",
    header_columns: [".scb-header-left", ".scb-header-center", ".scb-header-right"]
      .map((selector) => Math.round(box(document.querySelector(selector)).width)).join("/"),
  };
  const marker = first.querySelector(".scb-outline-toggle");
  // Big enough to see and to hit.
  result.marker_shown = box(marker).width >= 8 && box(marker).height >= 8;
  click_centre(marker);
  result.marker_opens = first.open;
  click_centre(marker);
  result.marker_closes = !first.open;
  const link = second.querySelector("a");
  click_centre(link);
  result.text_follows_link = location.hash === link.getAttribute("href") && !second.open;
  parent.postMessage(Object.entries(result).map(([key, value]) => key + "=" + value).join(" "), "*");
});
</script>
JS
page="$work/Cases/Cases.html"
measured_page="$work/Cases/measured.html"
# The script goes in front of the line that closes the body.
awk -v script="$work/measure.js.html" '
  /<\/body>/ && !done { while ((getline line <script) > 0) print line; done = 1 }
  { print }' "$page" >"$measured_page"
grep -q 'parent.postMessage' "$measured_page" || fail "the measuring script was not added to the page"

# measure WIDTH: prints the measured key=value pairs. The headless window is
# never narrower than 500 px, so the page is shown in a frame of that width.
measure() {
  cat >"$work/frame.html" <<HTML
<!doctype html><html><body style="margin:0"><pre id="measured">pending</pre>
<iframe src="file://$measured_page" width="$1" height="900" style="border:0;display:block"></iframe>
<script>addEventListener("message", (e) => { document.getElementById("measured").textContent = e.data; });</script>
</body></html>
HTML
  : >"$work/browser.log"
  run_browser --hide-scrollbars --window-size="$(($1 + 20)),1000" --virtual-time-budget=10000 \
    --dump-dom "file://$work/frame.html"
  local measured
  measured=$(sed -n 's/.*<pre id="measured">\(viewport=[^<]*\)<\/pre>.*/\1/p' "$work/browser.log")
  [ -n "$measured" ] || fail "the page at $1 px could not be measured: $(tail -n 5 "$work/browser.log")"
  echo "$measured"
}

# Every check of a width runs, so one report names all that is wrong there.
for width in 390 1280; do
  measured=$(measure "$width")
  declare -A m=()
  for pair in $measured; do m[${pair%%=*}]=${pair#*=}; done
  [ "${m[viewport]}" = "$width" ] || fail "at $width px the viewport is ${m[viewport]} px wide"
  faults=()
  # The content card lies inside the viewport and nothing scrolls sideways.
  [ "${m[content_left]}" -ge 0 ] && [ "${m[content_right]}" -le "$width" ] ||
    faults+=("the content card runs from x=${m[content_left]} to x=${m[content_right]}")
  [ "${m[page_width]}" -le "$width" ] || faults+=("the page scrolls sideways")
  [ "${m[word_right]}" -le "${m[content_right]}" ] || faults+=("a long word runs out of the content card")
  for check in caption_styled marker_shown marker_opens marker_closes text_follows_link; do
    [ "${m[$check]}" = true ] || faults+=("$check is false")
  done
  # The header's three texts share its width equally, whatever their length.
  IFS=/ read -r left centre right <<<"${m[header_columns]}"
  [ "$left" -gt 0 ] && [ "$left" = "$centre" ] && [ "$centre" = "$right" ] ||
    faults+=("the header columns are ${m[header_columns]} px wide")
  if [ "$width" = 390 ]; then
    # A phone: one column, the content taking the width.
    [ "${m[content_width]}" -ge 300 ] || faults+=("the content card is ${m[content_width]} px wide")
  else
    [ "${m[side_by_side]}" = true ] || faults+=("the outline is no longer beside the content")
  fi
  [ "${#faults[@]}" -eq 0 ] || fail "at $width px: $(printf '%s; ' "${faults[@]}")measured $measured"
  echo "PASS: $width px: $measured"
done
