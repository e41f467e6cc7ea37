#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints each of ours against its peer as a ratio of CPU
# times (below 1: ours is faster). The peer is Qt's QSettings INI format, which keeps a
# process-wide cache of parsed files, so its reads skip the parsing ours does on every read.
# The graph's peer is Qt Charts drawing the same 500 points with its plain series and default
# axes; ours adds the symbol images, the spacing axes, the overlays and the bar faces.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVORA_BENCH=ON -DKALVORA_TESTS=OFF >/dev/null
cmake --build build-bench --target profile_bench graph_bench >/dev/null
{
  build-bench/bench/profile_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null
  QT_QPA_PLATFORM=offscreen build-bench/bench/graph_bench --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null
} |
  awk '/_median/ { name = $1; sub(/_median/, "", name); cpu[name] = $4; unit[name] = $5 }
       END {
         for (op in cpu) if (op ~ /^(Profile|Graph)/) {
           peer = op; sub(/^(Profile|Graph)/, "Peer", peer)
           if (peer in cpu) printf "%-18s ours %10.2f %s  peer %10.2f %s  ratio %.2f\n", op, cpu[op], unit[op], cpu[peer], unit[peer], cpu[op] / cpu[peer]
         }
       }'
