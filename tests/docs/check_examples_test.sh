#!/usr/bin/env bash
# The examples check itself: on a page whose examples have drifted it must
# fail, name each drifted example by its line, and still run the others.
#
# Usage: check_examples_test.sh SCRIBLON_CLI FIXTURE_PAGE
set -uo pipefail
here=$(dirname "$0")

output=$(CI= "$here/check_examples.sh" "$1" "$2" 2>&1)
status=$?

fail() {
  echo "FAIL: $*"$'\n'"--- the check printed (exit status $status):"$'\n'"$output" >&2
  exit 1
}

[ "$status" -eq 1 ] || fail "expected exit status 1"
for expected in \
  'drifted.md:16: $ scriblon-cli parse ok.scb -o ok.json' \
  'drifted.md:18: $ scriblon-cli parse missing.scb -o out.json' \
  'drifted.md:21: fenced block is neither' \
  'FAIL: 3 of 4 examples in drifted.md'; do
  grep -qF -- "$expected" <<<"$output" || fail "no line with: $expected"
done
if grep -qF 'drifted.md:15:' <<<"$output"; then fail "the example on line 15 holds and must pass"; fi
echo "PASS: every drifted example reported"
