#!/usr/bin/env bash
# scripts/check-format under a clang-format of another major version: skipped (77) and said so,
# failing under CI=true; a missing clang-format fails.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
stand=$(mktemp -d)
trap 'rm -rf "$stand"' EXIT
for name in clang-format clang-format-14; do
  printf '#!/bin/sh\necho "Debian clang-format version 18.1.8 (++20240731)"\n' >"$stand/$name"
  chmod +x "$stand/$name"
done
fail=0
expect() { # expect WHAT WANT_RC WANT_TEXT RC TEXT
  if [ "$4" != "$2" ] || [[ $5 != *"$3"* ]]; then
    echo "FAIL: $1: exit $4 (want $2), said: $5"
    fail=1
  fi
}
out=$(PATH="$stand:$PATH" CI= "$root/scripts/check-format" 2>&1)
expect "another version" 77 "clang-format 18; the format is that of clang-format 14, so it is not checked" $? "$out"
out=$(PATH="$stand:$PATH" CI=true "$root/scripts/check-format" 2>&1)
expect "another version under CI" 1 "under CI clang-format 14 must be found first on the PATH" $? "$out"
# Without any clang-format: only the shell's own folder on the PATH.
empty=$(mktemp -d)
for t in bash sed dirname; do ln -s "$(command -v $t)" "$empty/$t"; done
out=$(PATH="$empty" "$root/scripts/check-format" 2>&1)
expect "none" 1 "clang-format 14 is needed" $? "$out"
rm -rf "$empty"
exit $fail
