#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command-line programs on long logs, each beside a streaming mawk over the same log in the
# same run: kalvora-import --dry-run of one run (the whole log is read for runs it holds
# already) against mawk comparing every line's date with the run's, and kalvora-search --stats
# of the comment column against mawk summing the same lines' run times. Prints the peak
# resident size, the wall time and the time per million lines of each, for logs of 100,000 and
# 1 million lines (KALVORA_BENCH_LINES overrides the list). Flat peaks and times per line that
# do not grow mean a cost that follows the log's length and nothing else. Expects the Release
# build of scripts/bench.sh in build-bench/ (the two programs are built here when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build-bench/apps/kalvora-import/kalvora-import ] && [ -x build-bench/apps/kalvora-search/kalvora-search ] || {
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVORA_BENCH=ON -DKALVORA_TESTS=OFF >/dev/null
  cmake --build build-bench --target kalvora-import kalvora-search >/dev/null
}
import=$PWD/build-bench/apps/kalvora-import/kalvora-import
search=$PWD/build-bench/apps/kalvora-search/kalvora-search
work=$(mktemp -d "${TMPDIR:-/tmp}/cli-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
. scripts/bench-common.sh
# A drive root of its own: the programs read their settings from it and write nothing there.
export DOSDRIVES=$work/drives

# One run of 10 minutes over 2.2 km, a date the generated logs do not hold.
cat >"$work/run.gpx" <<'GPX'
<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="watch" xmlns="http://www.topografix.com/GPX/1/1"><trk><type>running</type><trkseg>
<trkpt lat="0" lon="0"><time>2024-05-01T06:00:00Z</time></trkpt>
<trkpt lat="0" lon="0.01"><time>2024-05-01T06:05:00Z</time></trkpt>
<trkpt lat="0" lon="0.02"><time>2024-05-01T06:10:00Z</time></trkpt>
</trkseg></trk></gpx>
GPX

# per_million LINES: the last peak line's time per million lines.
per_million() {
  read -r _ seconds <"$work/usage"
  printf '  %-22s %8.3f s per million lines\n' "" "$(echo "$seconds * 1000000 / $1" | bc -l)"
}

for lines in ${KALVORA_BENCH_LINES:-100000 1000000}; do
  write_log "$lines" "$work/RUNLOG.TXT"
  echo "log of $lines lines, $(du -m "$work/RUNLOG.TXT" | cut -f1) MB:"
  peak "kalvora-import" "$import" --dry-run --log "$work/RUNLOG.TXT" "$work/run.gpx"
  per_million "$lines"
  peak "mawk (same date)" mawk -F'\t' '$1 == "01-May-24" { n++ } END { print n + 0 }' "$work/RUNLOG.TXT"
  per_million "$lines"
  peak "kalvora-search --stats" "$search" --stats --column 9 "tempo tempo tempo" "$work/RUNLOG.TXT"
  per_million "$lines"
  peak "mawk (sum of times)" mawk -F'\t' 'index($9, "tempo tempo tempo") { n++; split($2, t, ":"); s += t[1] * 3600 + t[2] * 60 + t[3] }
    END { print n, s }' "$work/RUNLOG.TXT"
  per_million "$lines"
done
