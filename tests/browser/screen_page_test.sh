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
# with_script PAGE SCRIPT: writes a copy of PAGE next to it, with SCRIPT in
# front of the line that closes the body, and prints the copy's path.
with_script() {
  local copy
  copy="$(dirname "$1")/measured-$(basename "$2")"
  awk -v script="$2" '
    /<\/body>/ && !done { while ((getline line <script) > 0) print line; done = 1 }
    { print }' "$1" >"$copy"
  grep -q 'parent.postMessage' "$copy" || fail "the measuring script was not added to $1"
  echo "$copy"
}
measured_page=$(with_script "$work/Cases/Cases.html" "$work/measure.js.html")

# measure WIDTH: prints the measured key=value pairs of $measured_page. The
# headless window is never narrower than 500 px, so the page is shown in a
# frame of that width.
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

# The header as a reader sees it: the sample as init writes it, and the
# sample with header texts of about 60 characters of ordinary words.
"$cli" init "$work/Long" >/dev/null || fail "init failed"
left_text="Maren Tollis and Jonas Brecht, Plant Engineering Department"
centre_text="Operational Handbook for the Cooling Water Circuit of Unit 2"
right_text="v2026.07.18, reviewed by the Operational Safety Committee"
for text in "$left_text" "$centre_text" "$right_text"; do
  [ "${#text}" -ge 55 ] && [ "${#text}" -le 65 ] || fail "the header text '$text' has ${#text} characters"
done
sed -i -e "s/^    left: \"{metadata.author}\"\$/    left: \"$left_text\"/" \
  -e "s/^    center: \"{metadata.title}\"\$/    center: \"$centre_text\"/" \
  -e "s/^    right: \"{metadata.version}\"\$/    right: \"$right_text\"/" "$work/Long/SIDECAR/sidecar.yaml"
grep -Fq "$left_text" "$work/Long/SIDECAR/sidecar.yaml" && grep -Fq "$centre_text" "$work/Long/SIDECAR/sidecar.yaml" &&
  grep -Fq "$right_text" "$work/Long/SIDECAR/sidecar.yaml" || fail "the long header texts were not set"
"$cli" build "$work/Long" || fail "build of the long header failed"

# Every word of the header's texts is checked for a line break inside it.
# Then the page scrolls down past the header, as a reader's would.
cat >"$work/header.js.html" <<'JS'
<script>
addEventListener("load", () => {
  const header = document.querySelector(".scb-header");
  const texts = [...header.querySelectorAll(".scb-header-text > *")];
  const range = document.createRange();
  const broken = [];
  const lefts = [];
  let right = header.getBoundingClientRect().right;
  for (const text of texts) {
    range.selectNodeContents(text);
    lefts.push(Math.round(range.getClientRects()[0].left));
    right = Math.max(right, range.getBoundingClientRect().right);
    const walker = document.createTreeWalker(text, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (const word of node.data.matchAll(/\S+/g)) {
        range.setStart(node, word.index);
        range.setEnd(node, word.index + word[0].length);
        if (range.getClientRects().length > 1) broken.push(word[0]);
      }
    }
  }
  const result = {
    viewport: document.documentElement.clientWidth,
    page_width: document.documentElement.scrollWidth,
    header_height: Math.round(header.getBoundingClientRect().height),
    header_right: Math.round(right),
    text_lefts: lefts.join("/"),
    header_columns: texts.map((text) => Math.round(text.getBoundingClientRect().width)).join("/"),
    broken_words: broken.join("|") || "none",
  };
  scrollTo({ top: header.offsetTop + header.offsetHeight + 400, behavior: "instant" });
  result.covers_text = header.getBoundingClientRect().bottom > 0;
  parent.postMessage(Object.entries(result).map(([key, value]) => key + "=" + value).join(" "), "*");
});
</script>
JS

# On a phone (390 x 844 px) the texts are stacked, one under the other,
# every word whole, and the header takes at most a quarter of the screen for
# the sample's texts and a third for the long ones, and stays above the text
# when the page scrolls. From 768 px up the texts share three equal columns.
for project in Sample Long; do
  measured_page=$(with_script "$work/$project/$project.html" "$work/header.js.html")
  for width in 390 768 1280; do
    measured=$(measure "$width")
    declare -A m=()
    for pair in $measured; do m[${pair%%=*}]=${pair#*=}; done
    faults=()
    [ "${m[broken_words]}" = none ] || faults+=("words broken over two lines: ${m[broken_words]}")
    [ "${m[header_right]}" -le "$width" ] && [ "${m[page_width]}" -le "$width" ] ||
      faults+=("the header runs out of the screen")
    IFS=/ read -r left centre right <<<"${m[header_columns]}"
    IFS=/ read -r left_x centre_x right_x <<<"${m[text_lefts]}"
    if [ "$width" = 390 ]; then
      if [ "$project" = Sample ]; then max_height=$((844 / 4)); else max_height=$((844 / 3)); fi
      [ "${m[header_height]}" -le "$max_height" ] ||
        faults+=("the header is ${m[header_height]} px high, more than $max_height")
      [ "$left_x" = "$centre_x" ] && [ "$centre_x" = "$right_x" ] ||
        faults+=("the stacked texts start at x=${m[text_lefts]}")
      [ "${m[covers_text]}" = false ] || faults+=("the header covers the text when the page scrolls")
    elif ! { [ "$left" -gt 0 ] && [ "$left" = "$centre" ] && [ "$centre" = "$right" ] &&
      [ "$left_x" -lt "$centre_x" ] && [ "$centre_x" -lt "$right_x" ]; }; then
      faults+=("the header columns are ${m[header_columns]} px wide, their texts start at x=${m[text_lefts]}")
    fi
    [ "${#faults[@]}" -eq 0 ] || fail "$project header at $width px: $(printf '%s; ' "${faults[@]}")measured $measured"
    echo "PASS: $project header at $width px: $measured"
  done
done
