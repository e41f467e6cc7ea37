#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints each of ours against its peer as a ratio of CPU
# times (below 1: ours is faster). The peer is Qt's QSettings INI format, which keeps a
# process-wide cache of parsed files, so its reads skip the parsing ours does on every read.
# Then the run-log search (kalvora-search) against ripgrep, grep and mawk on a log of a
# million lines, as ratios of wall times, with its peak memory.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVORA_BENCH=ON -DKALVORA_TESTS=OFF >/dev/null
cmake --build build-bench --target profile_bench search_bench kalvora-search >/dev/null
build-bench/bench/profile_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
  awk '/_median/ { name = $1; sub(/_median/, "", name); cpu[name] = $4 }
       END {
         for (op in cpu) if (op ~ /^Profile/) {
           peer = op; sub(/^Profile/, "Peer", peer)
           if (peer in cpu) printf "%-14s ours %10.0f ns  peer %10.0f ns  ratio %.2f\n", op, cpu[op], cpu[peer], cpu[op] / cpu[peer]
         }
       }'
build-bench/bench/search_bench build-bench/apps/kalvora-search/kalvora-search
