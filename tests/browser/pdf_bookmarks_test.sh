#!/usr/bin/env bash
# The PDF's bookmarks: the sample project, with a section whose title wraps
# and one whose title is a single word wider than the page, printed with a
# document outline. Each section's bookmark reads its number, a space and its
# title; the printed heading keeps its number on the line where its title
# starts, and a long title wraps within the page. The first bookmark is the
# contents title, with the cover off and on.
#
# Usage: pdf_bookmarks_test.sh SCRIBLON_CLI
set -euo pipefail
cli=$1
source "$(dirname "$0")/browser.sh"

"$cli" init "$work/Sample" >/dev/null || fail "init failed"
long_word=Longtitle$(printf 'x%.0s' {1..160})
printf '\n%s\n\nText.\n\n%s\n\nText.\n' \
  "4. Operational assessment of the cooling water circuit, its pumps, valves and heat exchangers after the annual shutdown" \
  "4.1 $long_word" >>"$work/Sample/input.scb"
print_project Sample --generate-pdf-document-outline
pdf="$work/Sample.pdf"

# bookmarks PDF: the bookmarks, one a line, as the PDF's outline holds them.
bookmarks() {
  pdftohtml -xml -stdout -i -q "$1" |
    sed -n 's/.*<item [^>]*>\(.*\)<\/item>.*/\1/p' |
    sed -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e "s/&#39;/'/g" -e 's/&amp;/\&/g'
}
bookmarks=$(bookmarks "$pdf")
[ -n "$bookmarks" ] || fail "the PDF has no bookmarks"

# The first bookmark is the contents title as printed, without the cover and
# with it (which puts the contents at the top of page 2).
cp -r "$work/Sample" "$work/Covered"
sed -i '/^  cover:$/,/enabled:/s/enabled: false/enabled: true/' "$work/Covered/SIDECAR/sidecar.yaml"
grep -A1 '^  cover:$' "$work/Covered/SIDECAR/sidecar.yaml" | grep -q 'enabled: true' || fail "the cover was not switched on"
print_project Covered --generate-pdf-document-outline
for printed in Sample Covered; do
  first=$(bookmarks "$work/$printed.pdf" | head -n 1)
  [ "$first" = Contents ] || problem "$printed: the first bookmark reads '$first', not 'Contents'"
done
all_words=$(words "$pdf")

# Where a long title wraps the browser joins the words of its two lines:
# the title is compared without its spaces, its first word as printed.
sections=0
while read -r number title; do
  sections=$((sections + 1))
  expected="$number ${title%% *}"
  bookmark=$(awk -v start="$expected" 'index($0, start " ") == 1 || $0 == start' <<<"$bookmarks")
  if [ -z "$bookmark" ]; then
    problem "no bookmark starts with '$expected'"
  elif [ "$(tr -d ' ' <<<"$bookmark")" != "$(tr -d ' ' <<<"$number$title")" ]; then
    problem "the bookmark of section $number reads '$bookmark'"
  fi
  # The heading: its number and its title's first word (or the start of a
  # word wider than the page) on one printed line.
  first_word=${title%% *}
  awk -v number="$number" -v start="${first_word:0:9}" '
    $6 == number { page = $1; y = $3; getline
      if ($1 == page && $3 - y < 3 && y - $3 < 3 && index($6, start) == 1) { found = 1; exit } }
    END { exit !found }' <<<"$all_words" ||
    problem "heading $number is not printed with its title on its line"
done < <(grep -E '^[0-9]+(\.[0-9]+)*\.? ' "$work/Sample/input.scb")
[ "$sections" -eq 10 ] || fail "the source has $sections sections, not 10"

# A long title wraps within the page: neither cut off at its edge nor
# shrinking the whole page to fit on one line.
awk '$6 == "4." { y = $3 } $6 == "shutdown" && y != "" { found = 1; exit !($3 > y + 3) }
  END { if (!found) exit 1 }' <<<"$all_words" || problem "the title of section 4 does not wrap"

report_problems
echo "PASS: $sections bookmarks read their number, a space and their title"
