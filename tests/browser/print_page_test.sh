#!/usr/bin/env bash
# The print page in a real browser: build-pdf a project with running header
# and footer, print the page to PDF with headless Chromium, and read the
# printed pages back with pdftotext.
#
# Usage: print_page_test.sh SCRIBLON_CLI FIXTURE_PROJECT
set -euo pipefail
cli=$1
fixture=$2
source "$(dirname "$0")/browser.sh"

cp -r "$fixture" "$work/Handbook"
"$cli" build-pdf "$work/Handbook" || fail "build-pdf failed"
page="$work/Handbook/Handbook.print.html"
[ -s "$page" ] || fail "build-pdf wrote no page"

# The print script marks the page once it has run.
run_browser --dump-dom "file://$page"
dom=$(cat "$work/browser.log")
contains "$dom" 'data-scb-print-runtime="ready"' "page DOM"
: >"$work/browser.log"

run_browser --no-pdf-header-footer --print-to-pdf="$work/handbook.pdf" "file://$page"
pages=$(pdfinfo "$work/handbook.pdf" | sed -n 's/^Pages: *//p')
[ "${pages:-0}" -gt 2 ] || fail "expected more than two printed pages, got ${pages:-none}"

page_text() { pdftotext -layout -f "$1" -l "$1" "$work/handbook.pdf" -; }

# Cover: the title, and none of the margin boxes.
cover=$(page_text 1)
contains "$cover" 'Browser Print Handbook' "cover page"
contains "$cover" 'March 2026' "cover page"
lacks "$cover" 'Ilse Marrow|v2026\.03\.01|Handbook footer note|Page [0-9]' "cover page"

# Contents: every section down to the configured depth, number before title.
contents=$(page_text 2)
contains "$contents" '^ *Contents *$' "contents page"
for entry in '1\. +Introduction' '1\.1 +Running Headers' '1\.2 +Contents Page' \
             '2\. +Lists and Length' '2\.1 +Filling Pages' '3\. +Closing'; do
  contains "$contents" "^ *$entry *\$" "contents page"
done

# Every later page: the running header (author, title, version) and the
# footer note with the right page count.
for ((n = 2; n <= pages; n++)); do
  text=$(page_text "$n")
  contains "$text" 'Ilse Marrow +Browser Print Handbook +v2026\.03\.01' "page $n header"
  contains "$text" "Handbook footer note +Page $n / $pages *\$" "page $n footer"
done

# The chapters follow the contents, each on a new page, in order.
last_page=$(page_text "$pages")
contains "$last_page" '^ *3\. Closing *$' "last page"
contains "$(page_text 3)" '^ *1\. Introduction *$' "page 3"

echo "PASS: $pages printed pages checked"
