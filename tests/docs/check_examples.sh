#!/usr/bin/env bash
# Runs the examples of one docs/ page against the built program, so that a
# page cannot drift from what the program does.
#
# A page is read top to bottom as one session in a fresh empty folder. Every
# fenced block is one of two kinds:
#
#   ```LANG file=PATH     the block's text is written to PATH (parents are
#                         created), exactly as shown, with a final line feed.
#   ```console [needs=CMD,...]
#   $ COMMAND             each "$ " line is run with bash in that folder, with
#   OUTPUT                scriblon-cli on the PATH; the lines up to the next
#                         "$ " line are what it must print (standard output and
#                         error together; none means it prints nothing). It must
#                         exit with 1 when that output holds an "Error: " line,
#                         otherwise with 0. With needs=, the block runs only where
#                         those commands are installed.
#
# Any other fenced block fails the page: every example is checked.
#
# Usage: check_examples.sh SCRIBLON_CLI PAGE.md
set -uo pipefail

cli=$(realpath "$1")
page=$2
name=$(basename "$page")

# ctest counts this exit status as a skipped test.
readonly SKIP=77

work=$(mktemp -d "${TMPDIR:-/tmp}/scriblon-docs-XXXXXX")
trap 'rm -rf "$work"' EXIT
# A home of its own keeps tools such as a browser off the user's profile.
mkdir "$work/bin" "$work/page" "$work/home"
ln -s "$cli" "$work/bin/scriblon-cli"

failures=0
examples=0
skipped_for=""

fail_at() {
  echo "FAIL: $name:$1: $2" >&2
  failures=$((failures + 1))
}

write_file() { # LINE PATH TEXT
  case $2 in
  /* | *..*) fail_at "$1" "file=$2 must be a path inside the example folder"; return ;;
  esac
  mkdir -p "$work/page/$(dirname "$2")"
  printf '%s' "$3" >"$work/page/$2"
  examples=$((examples + 1))
}

run_command() { # LINE COMMAND EXPECTED
  local actual status want=0
  actual=$(cd "$work/page" && HOME="$work/home" PATH="$work/bin:$PATH" bash -o pipefail -c "$2" 2>&1)
  status=$?
  if grep -q '^Error: ' <<<"$3"; then want=1; fi
  examples=$((examples + 1))
  if [ "$actual" != "${3%$'\n'}" ] || [ "$status" -ne "$want" ]; then
    fail_at "$1" "\$ $2"$'\n'"--- the page says (exit status $want):"$'\n'"${3%$'\n'}"$'\n'"--- the program printed (exit status $status):"$'\n'"$actual"
  fi
}

missing_command() { # NEEDS (comma-separated)
  local tool
  for tool in ${1//,/ }; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$tool"
      return
    fi
  done
}

# Runs the "$ " commands of one console block, each with its expected output.
run_console() { # LINE TEXT
  local line=$1 command="" expected="" text_line have=0 n=$1
  while IFS= read -r text_line; do
    n=$((n + 1))
    if [[ $text_line == '$ '* ]]; then
      if ((have)); then run_command "$line" "$command" "$expected"; fi
      command=${text_line#\$ } expected="" line=$n have=1
    elif ((have)); then
      expected+=$text_line$'\n'
    else
      fail_at "$n" "console block must begin with a \"\$ \" command line"
      return
    fi
  done <<<"${2%$'\n'}"
  if ((have)); then run_command "$line" "$command" "$expected"; fi
}

in_block=0
line_number=0
while IFS= read -r text_line || [ -n "$text_line" ]; do
  line_number=$((line_number + 1))
  if ((!in_block)); then
    if [[ $text_line =~ ^\`\`\`([^[:space:]]*)(.*)$ ]]; then
      in_block=1 block_start=$line_number block_text=""
      block_lang=${BASH_REMATCH[1]} block_info=${BASH_REMATCH[2]}
    fi
    continue
  fi
  if [ "$text_line" != '```' ]; then
    block_text+=$text_line$'\n'
    continue
  fi
  in_block=0
  if [[ $block_info =~ (^|[[:space:]])file=([^[:space:]]+) ]]; then
    write_file "$block_start" "${BASH_REMATCH[2]}" "$block_text"
  elif [ "$block_lang" = console ]; then
    needs=""
    if [[ $block_info =~ (^|[[:space:]])needs=([^[:space:]]+) ]]; then needs=${BASH_REMATCH[2]}; fi
    missing=$(missing_command "$needs")
    if [ -n "$missing" ]; then
      skipped_for=$missing
    else
      run_console "$block_start" "$block_text"
    fi
  else
    fail_at "$block_start" "fenced block is neither \"file=PATH\" nor \"console\", so nothing checks it"
  fi
done <"$page"
if ((in_block)); then fail_at "$block_start" "fenced block is never closed"; fi

if ((failures)); then
  echo "FAIL: $failures of $examples examples in $name" >&2
  exit 1
fi
if [ -n "$skipped_for" ]; then
  # CI installs every tool the pages use, so there a missing one is a failure.
  if [ -n "${CI:-}" ]; then
    echo "FAIL: $skipped_for is not installed (scripts/install-deps installs it)" >&2
    exit 1
  fi
  echo "SKIP: some examples of $name need $skipped_for, which is not installed; the other $examples passed"
  exit "$SKIP"
fi
echo "PASS: $examples examples in $name"
