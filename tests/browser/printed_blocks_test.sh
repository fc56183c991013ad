#!/usr/bin/env bash
# Blocks on paper: the sample project's templates and style sheets with a
# fixture whose sections each start a page: a section heading and a long
# paragraph before a figure that no longer fits below them, a table and a
# code block whose captions fall at the foot of a page, tables of two to
# seven columns with short words beside long text or a long link, a link
# half as wide as the page, a table of twelve columns, a page-tall image
# with a five-line caption, a tall image with a ten-line caption, a section
# of every kind of block whose images no auto margins place, plans that open
# their sections with captions of one, five and fifteen lines, and a tall
# image with a three-line caption. The printed PDFs are read back with
# pdftotext and pdfimages; every check runs, and all problems are reported
# together.
#
# Usage: printed_blocks_test.sh SCRIBLON_CLI FIXTURE_PROJECT
set -euo pipefail
cli=$1
fixture=$2
source "$(dirname "$0")/browser.sh"

"$cli" init "$work/Blocks" >/dev/null || fail "init failed"
cp -r "$fixture/." "$work/Blocks/"
print_project Blocks
all_words=$(words "$work/Blocks.pdf")

# page_of WORD: the pages on which WORD is printed as a whole word.
page_of() {
  awk -v word="$1" '$6 == word { print $1 }' <<<"$all_words" | paste -sd' '
}

# What comes before a figure stays on its page: the section's heading and
# its whole paragraph are printed on the page of the text before them, and
# only the figure, which no longer fits there, moves on.
opening=$(page_of Opening-1)
heading=$(awk 'previous == "1.1" && $6 == "The" { print $1; exit } { previous = $6 }' <<<"$all_words")
paragraph="$(page_of Before-figure) $(page_of before-end.)"
[ -n "$opening" ] && [ "$heading" = "$opening" ] && [ "$paragraph" = "$opening $opening" ] ||
  problem "the text before the figure is on page '$opening', heading 1.1 on page '$heading', its paragraph on pages '$paragraph'"

# A caption above its table or code stays with the block's first lines.
for pair in "Parts-caption First-row" "Code-caption first-line:"; do
  read -r caption first <<<"$pair"
  [ -n "$(page_of "$caption")" ] && [ "$(page_of "$caption")" = "$(page_of "$first")" ] ||
    problem "the caption '$caption' is on page '$(page_of "$caption")', its block's first line on page '$(page_of "$first")'"
done

# Short words in tables of two, three, four, six and seven columns beside
# long text or a long link: each printed whole at least as often as the
# fixture's tables hold it (a table that goes on over a page repeats its
# heads). The seven columns' heads are too wide to stay whole.
for word in Name Pump Valve Motor Tag Κωδ. Part Unit Spare Compressor Thermostat Controller Instrument \
  Gauge Sump Weir Hose Reel Drum Jack Bolt Nut Seal Ring Cock Tap Cap Pin; do
  expected=$(grep -ow -- "$word" "$fixture/SIDECAR/sidecar.yaml" | wc -l)
  printed=$(awk -v word="$word" '$6 == word' <<<"$all_words" | wc -l)
  [ "$printed" -ge "$expected" ] || problem "the table word '$word' is printed whole $printed times, not $expected"
done

# A link as wide as half the page, beside a few words, keeps its line.
link=$(grep -Eo 'https://docs.example.org/pump-house/[^ ]+' "$fixture/SIDECAR/sidecar.yaml")
[ -n "$link" ] && [ -n "$(page_of "$link")" ] || problem "the link '$link' is not printed on one line"

# Long captions share their image's page.
for image in "600 1500 Page-tall-caption page-tall-end" "400 1200 Tall-caption tall-end"; do
  read -r width height first last <<<"$image"
  image_page=$(pdfimages -list "$work/Blocks.pdf" | awk -v w="$width" -v h="$height" 'NR > 2 && $4 == w && $5 == h { print $1 }')
  [ -n "$image_page" ] && [ "$(page_of "$first") $(page_of "$last")" = "$image_page $image_page" ] ||
    problem "the ${width}x$height image is on page '$image_page', its caption on pages '$(page_of "$first") $(page_of "$last")'"
done

# A plan that opens its section shares its page with its heading and its
# whole caption of one, five or fifteen lines.
image_pages=$(pdfimages -list "$work/Blocks.pdf" | awk 'NR > 2 && $4 == 500 && $5 == 1400 { print $1 }' | paste -sd' ')
for plan in "8. Plan-1-caption plan-1-end" "9. Plan-5-caption plan-5-end" "10. Plan-15-caption plan-15-end"; do
  read -r number first last <<<"$plan"
  page=$(page_of "$first")
  heading=$(awk -v number="$number" -v page="$page" '$1 == page && $6 == number { print "yes"; exit }' <<<"$all_words")
  [ -n "$page" ] && [ "$(page_of "$last")" = "$page" ] && [ "$heading" = yes ] && [[ " $image_pages " == *" $page "* ]] ||
    problem "heading $number, its plan and its caption are not on one page (caption on pages '$page $(page_of "$last")', plans on pages '$image_pages')"
done

# An image that no auto margins place keeps its own width in its figure:
# the 300-pixel images of section 7 print at 96 pixels to the inch.
sizes=$(pdfimages -list "$work/Blocks.pdf" | awk 'NR > 2 && $4 == 300 && $5 == 120 { print $13 "x" $14 }' | sort -u)
[ "$sizes" = 96x96 ] || problem "the images of section 7 print at '$sizes' ppi, not 96x96"

# On paper the section body keeps the spacing of the screen's flex column:
# without the sample's print-only rules the section of every kind of block
# prints the same words at the same places of its page.
cp -r "$work/Blocks" "$work/Flex"
sed -i '/^  \.scb-section-body,$/,/padding-bottom: 4px/d' "$work/Flex/SIDECAR/css/blocks.css"
print_project Flex
spacing_page() {
  awk '{ line[NR] = $0 } $6 == "Spacing-7" { page = $1 }
       END { for (i = 1; i <= NR; i++) if (split(line[i], f, " ") && f[1] == page) print substr(line[i], length(page) + 2) }' <<<"$1"
}
[ "$(spacing_page "$all_words")" = "$(spacing_page "$(words "$work/Flex.pdf")")" ] ||
  problem "the blocks of section 7 are spaced otherwise than in the flex column:"$'\n'"$(diff \
    <(spacing_page "$all_words") <(spacing_page "$(words "$work/Flex.pdf")") || true)"

# In the flex column the image itself leaves room for a caption of three
# lines.
flex_words=$(words "$work/Flex.pdf")
flex_image=$(pdfimages -list "$work/Flex.pdf" | awk 'NR > 2 && $4 == 450 && $5 == 1300 { print $1 }')
flex_caption=$(awk '$6 == "Three-line-caption" || $6 == "three-line-end" { print $1 }' <<<"$flex_words" | paste -sd' ')
[ -n "$flex_image" ] && [ "$flex_caption" = "$flex_image $flex_image" ] ||
  problem "in the flex column the 450x1300 image is on page '$flex_image', its three-line caption on pages '$flex_caption'"

# Heads that a project keeps from wrapping are all printed: the table is not
# cut off by a scroll box.
cp -r "$work/Blocks" "$work/Nowrap"
echo 'th { white-space: nowrap; }' >>"$work/Nowrap/SIDECAR/css/print.css"
print_project Nowrap
heads=$(pdftotext -raw "$work/Nowrap.pdf" - | grep -Eo 'Meter[0-9]+' | sort -u | wc -l)
[ "$heads" -eq 12 ] || problem "$heads of the 12 heads that do not wrap are printed"

# Six columns still fit a small page at full size: its words are as high as
# on the A4 page.
cp -r "$work/Blocks" "$work/Small"
sed -i 's/size: A4/size: A5/' "$work/Small/SIDECAR/css/print.css"
print_project Small
word_height() { awk '$6 == "Opening-1" { printf "%.1f\n", $5 - $3; exit }' <<<"$1"; }
[ "$(word_height "$(words "$work/Small.pdf")")" = "$(word_height "$all_words")" ] ||
  problem "on an A5 page the text is $(word_height "$(words "$work/Small.pdf")") pt high, not $(word_height "$all_words"): the page is scaled"

report_problems
echo "PASS: $(pdfinfo "$work/Blocks.pdf" | sed -n 's/^Pages: *//p') pages keep figures, captions and table words together"
