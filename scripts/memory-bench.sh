#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory against the size of the input, ours beside a streaming peer in the same run:
# - the Totals and Fatigue Factor windows' reading of the log (bench/log_totals) against mawk
#   summing the same log per month, on logs of 100,000, 1 million and 10 million lines;
# - a GPX import (bench/gpx_import, Import Run's reader) against xmllint --stream over the same
#   track, for 40,000 and 400,000 points.
# Prints the peak resident size (and wall time) of each. Flat figures mean memory that does not
# grow with the input. Expects the Release build of scripts/bench.sh in build-bench/ (built here
# when missing). KALVORA_BENCH_LINES overrides the list of log sizes.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build-bench/bench/log_totals ] && [ -x build-bench/bench/gpx_import ] || {
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVORA_BENCH=ON -DKALVORA_TESTS=OFF >/dev/null
  cmake --build build-bench --target log_totals gpx_import >/dev/null
}
totals=$PWD/build-bench/bench/log_totals
import=$PWD/build-bench/bench/gpx_import
work=$(mktemp -d "${TMPDIR:-/tmp}/memory-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

. scripts/bench-common.sh

: >"$work/EMPTY.TXT"
echo "an empty log (what the libraries alone take):"
peak "ours (totals and fit)" "$totals" "$work/EMPTY.TXT"
for lines in ${KALVORA_BENCH_LINES:-100000 1000000 10000000}; do
  write_log "$lines" "$work/RUNLOG.TXT"
  echo "log of $lines lines, $(du -m "$work/RUNLOG.TXT" | cut -f1) MB:"
  peak "ours (totals and fit)" "$totals" "$work/RUNLOG.TXT"
  peak "mawk (month sums)" mawk -F'\t' '{ split($1, d, "-"); k = d[3] d[2]; n[k]++; km[k] += $3 }
    END { for (k in n) print k, n[k], km[k] }' "$work/RUNLOG.TXT"
done
rm -f "$work/RUNLOG.TXT"

for points in 40000 400000; do
  scripts/write-gpx.sh "$points" >"$work/track.gpx"
  echo "GPX track of $points points, $(du -m "$work/track.gpx" | cut -f1) MB:"
  peak "ours (Import Run)" "$import" "$work/track.gpx"
  peak "xmllint --stream" xmllint --stream --noout "$work/track.gpx"
done
