#!/usr/bin/env bash
# The printed cover in a real browser: the sample project with its cover, the
# running header and footer and an empty print style sheet switched on, and
# sections 4 to 29 added, so that the contents would run past the cover's
# bottom panel if they shared its page. Page 1 must hold the cover alone, and
# every contents entry must follow on a later page.
#
# Usage: cover_page_test.sh SCRIBLON_CLI
set -euo pipefail
cli=$1
source "$(dirname "$0")/browser.sh"

project="$work/Cover"
"$cli" init "$project" || fail "init failed"
sidecar="$project/SIDECAR/sidecar.yaml"
: >"$project/SIDECAR/css/print.css"
sed -i -e '/^  cover:$/,/enabled:/s/enabled: false/enabled: true/' \
       -e 's|^    header: "SIDECAR/css/header.css"$|&\n    print: "SIDECAR/css/print.css"|' \
       -e 's/^  cover:$/  pdf:\n    header:\n      enabled: true\n    footer:\n      enabled: true\n&/' "$sidecar"
for ((n = 4; n <= 29; n++)); do
  printf '\n%d. Section %d\n\nThe text of section %d.\n' "$n" "$n" "$n" >>"$project/input.scb"
done
"$cli" build-pdf "$project" || fail "build-pdf failed"
page="$project/Cover.print.html"
contains "$(cat "$page")" 'id="cover"' "print page"
contains "$(cat "$page")" '@top-left' "print page"

run_browser --no-pdf-header-footer --print-to-pdf="$work/cover.pdf" "file://$page"
pages=$(pdfinfo "$work/cover.pdf" | sed -n 's/^Pages: *//p')
[ "${pages:-0}" -gt 2 ] || fail "expected more than two printed pages, got ${pages:-none}"

page_text() { pdftotext -layout -f "$1" -l "$1" "$work/cover.pdf" -; }

# Contents entries are printed in capitals (the polish block's rule), which
# tells them apart from the section headings of the same number.
entry_pattern() { printf '^ *%s\\.? +[^a-z]+$' "${1//./\\.}"; }

cover=$(page_text 1)
contains "$cover" "^ *$(head -n 1 "$project/input.scb") *\$" "cover page"
lacks "$cover" '^ *Contents *$' "cover page"
if grep -Eq "$(entry_pattern '[0-9]+(\.[0-9]+)*')" <<<"$cover"; then
  fail "cover page holds a contents entry:"$'\n'"$cover"
fi
contains "$(page_text 2)" '^ *Contents *$' "page 2"

# Every section number of the source: the sample's eight and the added 4 to 29.
mapfile -t numbers < <(grep -Eo '^[0-9]+(\.[0-9]+)*' "$project/input.scb")
[ "${#numbers[@]}" -eq 34 ] || fail "expected 34 sections in the source, got ${#numbers[@]}"
later_pages=$(pdftotext -layout -f 2 -l "$pages" "$work/cover.pdf" -)
for number in "${numbers[@]}"; do
  grep -Eq "$(entry_pattern "$number")" <<<"$later_pages" || fail "no contents entry $number after the cover"
done

echo "PASS: the cover alone on page 1 of $pages, ${#numbers[@]} contents entries after it"
