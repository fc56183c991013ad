#!/usr/bin/env bash
# Whole type on paper: the sample project's templates and screen style sheets
# with a fixture of long section titles that wrap (down to level 4), headings
# that fall near the foot of a page, a table of short words beside a long
# link, a figure as tall as a page, and a cover with a background, a product
# image and a date of one long word. The sample as init writes it is printed
# too: its last heading falls at the foot of a page, and so is the fixture
# with heading and section body flex boxes on paper. The printed PDFs are
# read back with pdftotext, pdfimages and page 1 as pixels; every check runs,
# and all problems are reported together.
#
# Usage: printed_type_test.sh SCRIBLON_CLI FIXTURE_PROJECT
set -euo pipefail
cli=$1
fixture=$2
source "$(dirname "$0")/browser.sh"

"$cli" init "$work/Sample" >/dev/null || fail "init failed"
print_project Sample
"$cli" init "$work/Handbook" >/dev/null || fail "init failed"
cp -r "$fixture/." "$work/Handbook/"
print_project Handbook

# sections PROJECT: one line per section of the source, "number<TAB>title
# <TAB>first word of its text".
sections() {
  awk '
    /^[0-9]+(\.[0-9]+)*\.? / { number = $1; title = $0; sub(/^[^ ]+ /, "", title); next }
    number != "" && NF { print number "\t" title "\t" $1; number = "" }' "$work/$1/input.scb"
}

# check_sections PROJECT WHERE: every section number is one word on the line
# of its title's first word, WHERE times (the heading, and the contents and
# the outline when they list it), and the heading's number, its whole title
# and the first word of its text lie on one page. Prints one line for each
# fault.
check_sections() {
  local all_words number title first_text
  all_words=$(words "$work/$1.pdf")
  while IFS=$'\t' read -r number title first_text; do
    awk -v number="$number" -v title="$title" -v first_text="$first_text" -v where="$2" '
      { page[NR] = $1; x[NR] = $2; y[NR] = $3; text[NR] = $6 }
      END {
        n = split(title, t, " ")
        for (i = 1; i < NR; i++) {
          if (text[i] != number) continue
          # The contents print titles in capitals, and may list the numbers
          # as a column of their own: the title word is found by its place.
          for (j = 1; j <= NR; j++) {
            if (page[j] == page[i] && x[j] > x[i] && y[j] - y[i] < 3 && y[i] - y[j] < 3 &&
                tolower(text[j]) == tolower(t[1])) { whole++; break }
          }
          for (k = 1; k <= n && text[i + k] == t[k]; k++) {}
          if (k > n) { heading = i; in_order++ }
        }
        if (whole < where) printf "number %s is on the line of its title %d times, not %d\n", number, whole, where
        # In order and in the letter case of the source: the outline entry,
        # when there is one, and last the heading.
        if (in_order < where - 1) { printf "heading %s is not printed whole\n", number; exit }
        for (j = heading + n + 1; j <= NR && text[j] != first_text; j++) {}
        if (j > NR) printf "the text of section %s is missing\n", number
        else if (page[heading] != page[j] || page[heading + n] != page[j])
          printf "heading %s is on pages %d to %d, the first word of its text on page %d\n",
                 number, page[heading], page[heading + n], page[j]
      }' <<<"$all_words"
  done < <(sections "$1")
}

# The sample prints no outline: its numbers are in the headings and the
# contents; the handbook lists every section in both and in its outline.
while read -r line; do problem "sample: $line"; done < <(check_sections Sample 2)
while read -r line; do problem "handbook: $line"; done < <(check_sections Handbook 3)

# Style sheets that keep the heading and the section body flex boxes on
# paper, as the sample's did before it gained its print rules: the numbers
# stay whole all the same.
cp -r "$work/Handbook" "$work/Flex"
sed -i '/^@media print {$/,/^}$/d' "$work/Flex/SIDECAR/css/blocks.css"
! cmp -s "$work/Handbook/SIDECAR/css/blocks.css" "$work/Flex/SIDECAR/css/blocks.css" ||
  fail "the sample's blocks.css has no print rules to take away"
print_project Flex
while read -r line; do problem "handbook with flex headings: $line"; done < <(check_sections Flex 3)

pdf="$work/Handbook.pdf"
all_words=$(words "$pdf")
read -r page_width page_height < <(pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\).*/\1 \2/p')
outside=$(awk -v w="$page_width" -v h="$page_height" '$2 < 0 || $3 < 0 || $4 > w + 0.5 || $5 > h + 0.5' <<<"$all_words")
[ -z "$outside" ] || problem "words outside the page:"$'\n'"$outside"

# The table: every heading and short cell a whole word, the long link whole.
for word in Name Home Edition Ilse Tomas Away; do
  grep -Eq " $word\$" <<<"$all_words" || problem "the table word '$word' is not printed whole"
done
link=$(grep -Eo 'https://[^ ]+' "$work/Handbook/SIDECAR/sidecar.yaml" | head -n 1)
[ "${#link}" -ge 170 ] || fail "the fixture's link has ${#link} characters, fewer than 170"
[ "$(pdftotext -raw "$pdf" - | tr -d ' \n\f' | grep -Fo -- "$link" | wc -l)" -eq 2 ] ||
  problem "the long link is not printed whole in both rows"

# The page-tall figure: its image and its caption on one page.
image_page=$(pdfimages -list "$pdf" | awk 'NR > 2 && $4 == 400 && $5 == 1400 { print $1 }' | paste -sd' ')
caption_page=$(awk '$6 == "page-tall" { print $1 }' <<<"$all_words" | paste -sd' ')
[ -n "$image_page" ] && [ "$image_page" = "$caption_page" ] ||
  problem "the page-tall figure is on page '$image_page', its caption on page '$caption_page'"

# The cover date: one word, whole, on page 1.
grep -Eq '^1 .* 20261212T093000Z$' <<<"$all_words" || problem "the cover date is not printed whole on one line"

# The cover background lies behind the title and the product image: where the
# title is printed, page 1 shows the background's colour and the title's ink,
# and the product image's colour shows too.
dpi=30
pdftoppm -r "$dpi" -f 1 -l 1 -singlefile "$pdf" "$work/cover"
read -r x_min y_min x_max y_max < <(awk '$1 == 1 && $6 == "Handbook" { print $2, $3, $4, $5; exit }' <<<"$all_words"; echo)
size=$(head -c 40 "$work/cover.ppm" | sed -n 2p)
tail -c +$((3 + ${#size} + 1 + 4 + 1)) "$work/cover.ppm" | od -An -v -tu1 -w3 |
  awk -v width="${size% *}" -v dpi="$dpi" -v box="${x_min:-0} ${y_min:-0} ${x_max:-0} ${y_max:-0}" '
    BEGIN { split(box, b, " "); for (i in b) b[i] *= dpi / 72 }
    function near(r, g, b2, R, G, B) { return (r - R)^2 + (g - G)^2 + (b2 - B)^2 < 900 }
    { x = (NR - 1) % width; y = int((NR - 1) / width); orange = near($1, $2, $3, 224, 123, 0) }
    orange { product++ }
    x >= b[1] && x <= b[3] && y >= b[2] && y <= b[4] {
      if (near($1, $2, $3, 158, 203, 255)) background++
      else if (!orange && $1 + $2 + $3 < 450) ink++
    }
    END { print background + 0, ink + 0, product + 0 }' >"$work/cover-pixels"
read -r background ink product <"$work/cover-pixels"
[ "$background" -gt 0 ] && [ "$ink" -gt 0 ] ||
  problem "where the cover title lies, page 1 shows $background background and $ink ink pixels"
[ "$product" -ge 100 ] || problem "page 1 shows $product pixels of the product image"

report_problems
echo "PASS: the sample and $(pdfinfo "$pdf" | sed -n 's/^Pages: *//p') handbook pages print their type whole"
