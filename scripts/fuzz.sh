#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang, ASan and UBSan and runs them in parallel, each for
# the given number of seconds from a copy of its seed corpus (fuzz/corpus/<target>/) with its
# dictionary (fuzz/dict/<target>.dict) when it has one. Prints a table: target, executions,
# coverage (libFuzzer's covered edges), findings (crashes, leaks, timeouts, out-of-memory).
# Findings land in fuzz/artifacts/<target>-*; the run's logs in build-fuzz/fuzz-logs/.
#
#   scripts/fuzz.sh [-j cores] [seconds] [target...]
#   scripts/fuzz.sh --report [target...]     (the table of the last run's logs again)
#
# cores: how many targets run at once (default half of nproc); seconds default 60; targets
# by corpus name (profile, installer_szdd, ...), all when none is named.
set -euo pipefail
cd "$(dirname "$0")/.."

logs=build-fuzz/fuzz-logs

# The table of the logs of the named targets (corpus names).
report() {
  printf '| %-24s | %12s | %8s | %8s |\n' target executions coverage findings
  printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..26})" "$(printf -- '-%.0s' {1..14})" \
    "$(printf -- '-%.0s' {1..10})" "$(printf -- '-%.0s' {1..10})"
  local status=0 corpus log executions coverage findings
  for corpus in "$@"; do
    log="$logs/$corpus.log"
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    # A target that failed on its seeds stops before it prints any coverage.
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n1 | cut -d' ' -f2 || true)
    # libFuzzer writes each finding (crash, leak, timeout, out-of-memory) as a test unit.
    findings=$(grep -c 'Test unit written to' "$log" || true)
    (( findings == 0 )) || status=1
    printf '| %-24s | %12s | %8s | %8s |\n' "$corpus" "${executions:-?}" "${coverage:-?}" "$findings"
  done
  return $status
}

if [[ ${1:-} == --report ]]; then
  shift
  if (( $# == 0 )); then
    set -- $(ls "$logs" | sed -n 's/\.log$//p')
  fi
  report "$@"
  exit
fi

cores=$(( $(nproc) / 2 ))
if [[ ${1:-} == -j ]]; then
  cores=$2
  shift 2
elif [[ ${1:-} == -j* ]]; then
  cores=${1#-j}
  shift
fi
(( cores >= 1 )) || cores=1
seconds=${1:-60}
shift || true

cmake -S . -B build-fuzz -G Ninja -DKALVORA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the fuzz executables (and what they link): the programs are not needed here.
all_targets=$(ls fuzz/*_fuzzer.cpp | xargs -n1 basename | sed 's/\.cpp$//')
# shellcheck disable=SC2086
cmake --build build-fuzz -j "$cores" --target $all_targets >/dev/null

targets=()
if (( $# > 0 )); then
  for name in "$@"; do targets+=("build-fuzz/fuzz/${name}_fuzzer"); done
else
  targets=(build-fuzz/fuzz/*_fuzzer)
fi

mkdir -p fuzz/artifacts "$logs"
work_root=$(mktemp -d)
trap 'rm -rf "$work_root"' EXIT

run_one() {
  local target=$1 name corpus work dict=()
  name=$(basename "$target")
  corpus=${name%_fuzzer}
  work="$work_root/$corpus"
  mkdir -p "$work"
  cp -r "fuzz/corpus/$corpus/." "$work/" 2>/dev/null || true
  [[ -f fuzz/dict/$corpus.dict ]] && dict=(-dict="fuzz/dict/$corpus.dict")
  # A single input running over 10 s counts as a hang.
  QT_QPA_PLATFORM=offscreen LC_ALL=C TZ=UTC "$target" "${dict[@]}" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="fuzz/artifacts/$corpus-" "$work" >"$logs/$corpus.log" 2>&1 || true
}

echo "Running ${#targets[@]} targets for ${seconds}s each, $cores at once"
running=0
for target in "${targets[@]}"; do
  if (( running >= cores )); then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$target" &
  running=$((running + 1))
done
wait

echo
corpora=()
for target in "${targets[@]}"; do corpora+=("$(basename "$target" _fuzzer)"); done
report "${corpora[@]}"
