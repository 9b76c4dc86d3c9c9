#!/usr/bin/env bash
# run-one.sh FUZZER CORPUS RUNS [extra libFuzzer flags…]
# Runs FUZZER over its seed corpus (read only: new inputs go to a temporary folder), then
# RUNS further inputs; also replays the regression inputs kept in CORPUS/../../crashes/<name>.
set -euo pipefail
fuzzer=$1 corpus=$2 runs=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=$(basename "$corpus")
crashes="$(dirname "$(dirname "$corpus")")/crashes/$name"
if [ -d "$crashes" ] && [ -n "$(ls -A "$crashes")" ]; then
  "$fuzzer" -runs=0 "$crashes"/*
fi
exec "$fuzzer" -runs="$runs" -max_len=65536 -timeout=10 -rss_limit_mb=4096 "$@" "$work" "$corpus"
