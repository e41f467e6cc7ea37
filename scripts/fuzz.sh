#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan, and runs each for the given number
# of seconds (default 60) from its seed corpus in fuzz/corpus/<target>/.
# Crashes land in fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake -S . -B build-fuzz -G Ninja -DKALVORA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz
mkdir -p fuzz/artifacts
for target in build-fuzz/fuzz/*_fuzzer; do
  name=$(basename "$target")
  work=$(mktemp -d)
  cp -r "fuzz/corpus/${name%_fuzzer}/." "$work/" 2>/dev/null || true
  echo "== $name (${seconds}s)"
  QT_QPA_PLATFORM=offscreen "$target" -max_total_time="$seconds" -artifact_prefix=fuzz/artifacts/ "$work"
  rm -rf "$work"
done
