# Shared by the browser tests: finds the browser, runs it headless with a
# fresh profile, and keeps every file in one temporary directory.
# Sourced; expects `set -euo pipefail` from the caller.

# ctest counts this exit status as a skipped test.
readonly SKIP=77

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/scriblon-browser-XXXXXX")
trap 'rm -rf "$work"' EXIT

browser=""
for candidate in chromium chromium-browser; do
  if command -v "$candidate" >/dev/null 2>&1; then
    browser=$candidate
    break
  fi
done
if [ -z "$browser" ]; then
  # CI installs the browser, so there its absence is a failure.
  if [ -n "${CI:-}" ]; then fail "chromium is not installed (scripts/install-deps installs it)"; fi
  echo "SKIP: chromium is not installed"
  exit "$SKIP"
fi

# run_browser ARGS... runs the browser headless on a new empty profile;
# its own chatter goes to $work/browser.log, shown when it fails.
run_browser() {
  local profile
  profile=$(mktemp -d "$work/profile-XXXXXX")
  if ! timeout 120 "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
      --disable-background-networking --disable-component-update --disable-sync \
      --user-data-dir="$profile" "$@" >>"$work/browser.log" 2>&1; then
    tail -n 30 "$work/browser.log" >&2
    fail "$browser $* did not finish"
  fi
}

# print_project NAME [ARGS...]: builds the print page of the project in
# $work/NAME with the caller's $cli and prints it to $work/NAME.pdf, with
# further browser ARGS if any.
print_project() {
  local name=$1
  shift
  "$cli" build-pdf "$work/$name" || fail "build-pdf of $name failed"
  run_browser --no-pdf-header-footer "$@" --print-to-pdf="$work/$name.pdf" "file://$work/$name/$name.print.html"
}

# contains TEXT PATTERN [WHAT]: extended regular expression, any letter case.
contains() {
  grep -Eiq -- "$2" <<<"$1" || fail "${3:-text} lacks /$2/:"$'\n'"$1"
}

lacks() {
  if grep -Eiq -- "$2" <<<"$1"; then fail "${3:-text} should not contain /$2/:"$'\n'"$1"; fi
}

# problem TEXT notes a fault and goes on; report_problems then fails with
# every fault noted, so that one run names all that is wrong.
problems=()
problem() { problems+=("$*"); }
report_problems() {
  if [ ${#problems[@]} -gt 0 ]; then
    printf 'FAIL: %s\n' "${problems[@]}" >&2
    exit 1
  fi
}

# words PDF: one line per printed word, "page xMin yMin xMax yMax text", in
# points from the page's top left corner, in reading order.
words() {
  pdftotext -bbox "$1" - 2>/dev/null | awk '
    /<page / { page++ }
    /<word / {
      match($0, /xMin="[^"]*" yMin="[^"]*" xMax="[^"]*" yMax="[^"]*"/)
      split(substr($0, RSTART, RLENGTH), v, "\"")
      text = $0; sub(/.*">/, "", text); sub(/<\/word>.*/, "", text)
      print page, v[2], v[4], v[6], v[8], text
    }'
}
