#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (Release) and prints each of ours against its peer as a ratio (below 1:
# ours is faster), each pair measured in the same run:
# - profile_bench: the profile reader and writer against Qt's QSettings INI format on the same
#   settings file (CPU times). QSettings keeps a process-wide cache of parsed files, as ours does;
# - script_bench: reading, counting and space accounting of an install script of 1,000, 2,000
#   and 5,000 entries against one QFile::readAll of the same file (a flat ratio: linear);
# - startup_bench: KALVORA3's start to its mapped window, with full lists in its settings file,
#   against a bare Qt window and against one that shows a line of text (and so loads fonts),
#   under a private Xvfb (display $KALVORA_BENCH_DISPLAY, default :97);
# - graph_bench: the graph of a 500-point search against Qt Charts drawing the same points with
#   its plain series and default axes (ours adds the symbol images, spacing axes, overlays, bars).
# - search_bench: kalvora-search against ripgrep, grep and mawk on a run log of a million lines
#   (wall times of processes taken in turns, the fastest of nine each), with its peak memory;
# - scripts/gpx-bench.sh: a GPX import of 400,000 points against xmllint --stream (CPU times).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVORA_BENCH=ON -DKALVORA_TESTS=OFF >/dev/null
cmake --build build-bench >/dev/null

ratios() {
  awk '/_median/ { name = $1; sub(/_median/, "", name); cpu[name] = $4; unit[name] = $5 }
       END {
         for (op in cpu) if (op ~ /^Ours_/) {
           peer = op; sub(/^Ours_/, "Peer_", peer); shown = op; sub(/^Ours_/, "", shown)
           if (peer in cpu) printf "%-24s ours %12.2f %s  peer %12.2f %s  ratio %.2f\n", shown, cpu[op], unit[op], cpu[peer], unit[peer], cpu[op] / cpu[peer]
         }
       }' | sort
}
for bench in profile_bench script_bench graph_bench; do
  QT_QPA_PLATFORM=offscreen build-bench/bench/$bench --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | ratios
done

display=${KALVORA_BENCH_DISPLAY:-:97}
work=$(mktemp -d)
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done

# A settings file with every list full, as a long-used installation has it.
mkdir -p "$work/drives/c/WINDOWS" "$work/runtime"
chmod 700 "$work/runtime"
awk 'BEGIN {
  printf "[General Information]\r\nMain Time=26:58.38\r\nMain Dist=10.0\r\nMain Units=-1\r\n"
  split("Standard Courses|Number Defined Courses|CourseEntry;Time Grid|Number Time Table Entries|TimeGridEntry;Distance Grid|Number Distance Table Entries|DistanceGridEntry", lists, ";")
  for (l = 1; l <= 3; l++) {
    split(lists[l], f, "|")
    printf "[%s]\r\n%s= 50\r\n", f[1], f[2]
    for (i = 1; i <= 50; i++) printf "%s %d=Entry %d|!klv!| %d|!klv!|\r\n", f[3], i, i, i
  }
  printf "[Searches]\r\nNumber Defined Searches= 50\r\n"
  for (i = 1; i <= 50; i++) printf "SearchEntry %d=Search %d|!klv!|C:\\KALVORA|!klv!|RUNLOG.TXT|!klv!|x|!klv!| 0|!klv!| 0|!klv!| 1|!klv!| 1|!klv!| 3|!klv!|\r\n", i, i
  printf "[Log File Information]\r\nRun Log Directory=C:\\KALVORA\r\nRun Log File=RUNLOG.TXT\r\n"
}' >"$work/drives/c/WINDOWS/KALVORA3.INI"

DISPLAY=$display DOSDRIVES="$work/drives" XDG_RUNTIME_DIR="$work/runtime" \
  build-bench/bench/startup_bench 15 build-bench/apps/kalvora3/KALVORA3 build-bench/bench/bare_window \
  build-bench/bench/bare_text_window

# The run-log search against ripgrep, grep and mawk.
build-bench/bench/search_bench build-bench/apps/kalvora-search/kalvora-search

# A GPX import against xmllint's stream parser.
scripts/gpx-bench.sh

# The copy engine against cp and a bare libmspack extraction.
scripts/copy-bench.sh
