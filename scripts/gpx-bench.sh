#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A GPX import (bench/gpx_import, Import Run's reader: the whole run's time and geodesic length)
# against xmllint --stream --noout, which only parses, over the same track of 400,000 points
# (38 MB; GPX_BENCH_POINTS overrides): the CPU time (user and system) of each, the fastest of
# GPX_BENCH_RUNS (default 7) runs taken in turns, and their ratio (below 1: ours is faster).
# Expects the Release build of scripts/bench.sh in build-bench/ (built here when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build-bench/bench/gpx_import ] || {
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVORA_BENCH=ON -DKALVORA_TESTS=OFF >/dev/null
  cmake --build build-bench --target gpx_import >/dev/null
}
import=$PWD/build-bench/bench/gpx_import
work=$(mktemp -d "${TMPDIR:-/tmp}/gpx-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
points=${GPX_BENCH_POINTS:-400000}
scripts/write-gpx.sh "$points" >"$work/track.gpx"

# cpu COMMAND...: the CPU seconds of one run.
cpu() {
  /usr/bin/time -f "%U %S" -o "$work/usage" "$@" >/dev/null
  awk '{ print $1 + $2 }' "$work/usage"
}

ours=""
peer=""
for _ in $(seq "${GPX_BENCH_RUNS:-7}"); do
  ours="$ours $(cpu "$import" "$work/track.gpx")"
  peer="$peer $(cpu xmllint --stream --noout "$work/track.gpx")"
done
fastest() { printf '%s\n' $1 | sort -g | head -1; }
awk -v points="$points" -v ours="$(fastest "$ours")" -v peer="$(fastest "$peer")" 'BEGIN {
  printf "GPX import, %d points: ours %.2f s  xmllint --stream %.2f s  ratio %.2f\n", points, ours, peer, ours / peer
}'
