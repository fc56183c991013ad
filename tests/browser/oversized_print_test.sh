#!/usr/bin/env bash
# Nothing hidden or cut off on paper: the sample project's templates and
# screen style sheets with a fixture that holds what does not fit a page (a
# page-shaped cover background, a large product image, a long cover
# description, a 217-character word, a 400-character code line, a table of 12
# columns, a tall image, a figure at 150% width, and an outline of 40
# sections, closed below the chapters). The printed PDF is read back with
# pdftotext, pdfimages and one page as pixels. Every check runs, and all
# problems are reported together.
#
# Usage: oversized_print_test.sh SCRIBLON_CLI FIXTURE_PROJECT
set -euo pipefail
cli=$1
fixture=$2
source "$(dirname "$0")/browser.sh"

project="$work/Oversized"
"$cli" init "$project" >/dev/null || fail "init failed"
cp -r "$fixture/." "$project/"
source_lines=$(cat "$project/input.scb")

# panel_top PDF PAGE: the y (points from the top) where the cover's dark
# panel begins on that page, and its height, read from one column of pixels
# at a third of the page width; nothing when the page has no panel.
panel_top() {
  pdftoppm -r 72 -gray -f "$2" -l "$2" -singlefile "$1" "$work/panel"
  local size width
  size=$(head -c 40 "$work/panel.pgm" | sed -n 2p)
  width=${size% *}
  tail -c +$((3 + ${#size} + 1 + 4 + 1)) "$work/panel.pgm" | od -An -v -tu1 -w"$width" |
    awk -v column=$((width / 3 + 1)) '
      { dark = $column < 45 }
      dark && !run { start = NR; run = 1 }
      !dark && run { if (NR - start > best) { best = NR - start; top = start - 1 }; run = 0 }
      END { if (run && NR + 1 - start > best) { best = NR + 1 - start; top = start - 1 }
            if (best >= 100) print top, best }'
}

# cover_words: every word of the cover's title, subtitle and description.
cover_words() {
  awk 'NR <= 2 { print; next } NR > 3 && /^$/ { exit } NR > 3 { print }' <<<"$source_lines" | tr -s ' ' '\n'
}

# check_cover_clear_of_panel PDF WHAT: every cover word lies on a page above
# that page's panel, or on a page without one.
check_cover_clear_of_panel() {
  local all_words page top
  all_words=$(words "$1")
  declare -A tops=()
  for page in $(awk '{ print $1 }' <<<"$all_words" | sort -un); do
    read -r top _ < <(panel_top "$1" "$page"; echo)
    tops[$page]=${top:-none}
  done
  while read -r word; do
    awk -v w="$word" -v tops="$(for p in "${!tops[@]}"; do printf '%s=%s ' "$p" "${tops[$p]}"; done)" '
      BEGIN { n = split(tops, t, " "); for (i = 1; i <= n; i++) { split(t[i], kv, "="); top[kv[1]] = kv[2] } }
      $6 == w && (top[$1] == "none" || $5 <= top[$1]) { found = 1 }
      END { exit !found }' <<<"$all_words" || problem "$2: cover word '$word' is under the panel or missing"
  done < <(cover_words)
}

print_project Oversized
pdf="$work/Oversized.pdf"
all_words=$(words "$pdf")
pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')

# A4 at scale 1: the print engine shrinks every page when content is too wide.
pdfinfo "$pdf" | grep -Eq '^Page size: .*\(A4\)' || problem "pages are not A4: $(pdfinfo "$pdf" | grep '^Page size')"
opening_height=$(awk '$6 == "opening" { print $5 - $3; exit }' <<<"$all_words")
awk -v h="${opening_height:-0}" 'BEGIN { exit !(h >= 10.3) }' ||
  problem "a 14.5px paragraph word is ${opening_height:-missing} pt high, under 10.3: the pages are shrunk"

# The cover: page 1 holds it whole, above the panel, without margin boxes.
read -r top panel_height < <(panel_top "$pdf" 1; echo)
if [ -z "${top:-}" ]; then
  problem "page 1 has no cover panel"
else
  awk -v h="$panel_height" 'BEGIN { exit !(h >= 170 && h <= 182) }' ||
    problem "the 62mm cover panel is $panel_height pt high on page 1, not 176: the page is scaled"
  page1_above=$(awk -v top="$top" '$1 == 1 && $5 <= top { print $6 }' <<<"$all_words")
  while read -r word; do
    grep -Fxq -- "$word" <<<"$page1_above" || problem "cover word '$word' is not on page 1 above the panel"
  done < <(cover_words)
fi
cover_pages=$(awk '$6 == "Cover" { print $1 }' <<<"$all_words" | sort -u | paste -sd' ')
for page in $cover_pages; do
  page_text=$(pdftotext -f "$page" -l "$page" "$pdf" -)
  if grep -Eq 'Ilse Marrow|v2026\.12\.12|Oversized footer|Page [0-9]+ /' <<<"$page_text"; then
    problem "cover page $page carries running header or footer text"
  fi
done

# Every word lies inside its page.
read -r page_width page_height < <(pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\).*/\1 \2/p')
outside=$(awk -v w="$page_width" -v h="$page_height" '$2 < 0 || $3 < 0 || $4 > w + 0.5 || $5 > h + 0.5' <<<"$all_words")
[ -z "$outside" ] || problem "words outside the page:"$'\n'"$outside"

# Long text whole: the body text without the running header and footer, and
# without blanks and line ends, which the print may add when it wraps.
flat=$(pdftotext -raw "$pdf" - |
  sed -E 's/Ilse Marrow|Oversized Print Handbook|v2026\.12\.12|Page [0-9]+ \/ [0-9]+|Oversized footer//g' |
  tr -d ' \n\f')
long_word=$(grep -Eo '[[:alnum:]]{200,}' <<<"$source_lines")
[ "${#long_word}" -eq 217 ] || fail "the fixture's long word has ${#long_word} characters, not 217"
grep -Fq -- "$long_word" <<<"$flat" || problem "the 217-character word is not printed whole"
code_line=$(sed -n 's/^    content: "\(c[0-9c]*\)"$/\1/p' "$project/SIDECAR/sidecar.yaml")
[ "${#code_line}" -eq 400 ] || fail "the fixture's code line has ${#code_line} characters, not 400"
grep -Fq -- "$code_line" <<<"$flat" || problem "the 400-character code line is not printed whole"

# The 12-column table: every heading, then every cell of each row, in order.
headings=$(for ((c = 1; c <= 12; c++)); do printf 'Heading%d' "$c"; done)
grep -Fq -- "$headings" <<<"$flat" || problem "the table's 12 headings are not all printed"
for ((r = 1; r <= 3; r++)); do
  row=$(for ((c = 1; c <= 12; c++)); do printf 'r%dc%dcelltext' "$r" "$c"; done)
  grep -Fq -- "$row" <<<"$flat" || problem "row $r of the table is not printed whole"
done

# The 600x2000 image on one page, not sliced over several.
tall_pages=$(pdfimages -list "$pdf" | awk 'NR > 2 && $4 == 600 && $5 == 2000 { print $1 }' | sort -u | paste -sd' ')
[ "$(wc -w <<<"$tall_pages")" -eq 1 ] || problem "the 600x2000 image is printed on pages '$tall_pages', not on one"

# The outline: its title, then all 40 entries in order, closed ones included.
mapfile -t labels < <(grep -E '^[0-9]+(\.[0-9]+)*\.? ' <<<"$source_lines")
[ "${#labels[@]}" -eq 40 ] || fail "expected 40 sections in the fixture, got ${#labels[@]}"
outline="OUTLINE$(printf '%s' "${labels[@]}" | tr -d ' ')"
grep -Fq -- "$outline" <<<"$flat" || problem "the outline does not print all 40 entries"

# A cover description too long for one page may take a second page, but the
# panel hides none of it.
description_end=$(grep -n '^Cover line 18 ' <<<"$source_lines" | cut -d: -f1)
for ((n = 19; n <= 40; n++)); do
  sed -i "$((description_end + n - 19))a Cover line $n tells of the path number $n." "$project/input.scb"
done
source_lines=$(cat "$project/input.scb")
[ "$(cover_words | grep -c '^Cover$')" -eq 40 ] || fail "the long description did not get 40 lines"
print_project Oversized
check_cover_clear_of_panel "$pdf" "40-line description"

report_problems
echo "PASS: $pages printed pages, nothing hidden or cut off"
