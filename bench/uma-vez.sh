#!/usr/bin/env bash
# Runs a benchmark binary once at its smallest size: the first size of each benchmark, one
# repetition, a short minimum time. Fails when the binary fails or any benchmark stopped with an
# error (SkipWithError), so that a benchmark measuring nothing is seen.
set -euo pipefail
bin=${1:?benchmark binary}
saida=$(mktemp)
trap 'rm -f "$saida"' EXIT

# The sizes are registered smallest first: each benchmark's first instance is its smallest.
filtro=$("$bin" --benchmark_list_tests=true | awk -F/ 'NF && !visto[$1]++' |
  sed 's/[][\\.^$*+?(){}|]/\\&/g' | paste -sd'|')
[ -n "$filtro" ] || { echo "$bin: nenhum benchmark" >&2; exit 1; }

"$bin" --benchmark_filter="^($filtro)\$" --benchmark_repetitions=1 --benchmark_min_time=0.01 \
  --benchmark_out="$saida" --benchmark_out_format=json

if grep -q '"error_occurred": *true' "$saida"; then
  echo "$bin: benchmark parado com erro:" >&2
  grep -E '"(name|error_message)":' "$saida" | grep -B1 '"error_message"' >&2 || true
  exit 1
fi
