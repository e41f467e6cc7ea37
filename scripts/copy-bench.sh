#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The copy engine against its peers, each pair timed in the same run (median of 5 wall times):
# - install --silent of a 200 MB plain file against cp of the same file, and against cp
#   followed by an fsync of the copy (coreutils' sync FILE): the installer flushes each file to
#   disk before it renames it into place, which cp alone does not do;
# - install --silent of a 50 MB SZDD file (made with mscompress) against a bare libmspack
#   extraction of it, file to file.
# - install --silent of sets of 4 KB files (1,000, 10,000 and 20,000) into an empty folder, and of
#   20 files of 10 MB, each with its installation record, against cp -r of the same set followed
#   by sync (the installer flushes what it writes); for the sets also the cost per file, and how
#   that cost at 20,000 files compares with the one at 1,000.
# Prints each ratio (below 1: ours is faster). Expects the Release build of scripts/bench.sh
# in build-bench/ (built here when missing). COPY_BENCH_RUNS sets the runs per figure (median).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build-bench/apps/install/kalvora-installer ] && [ -x build-bench/bench/szdd_extract ] || {
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVORA_BENCH=ON -DKALVORA_TESTS=OFF >/dev/null
  cmake --build build-bench >/dev/null
}
install=$PWD/build-bench/apps/install/kalvora-installer
extract=$PWD/build-bench/bench/szdd_extract
work=$(mktemp -d "${TMPDIR:-/tmp}/copy-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/drives/c/SETUP" "$work/runtime" "$work/tmp" "$work/peer"
chmod 700 "$work/runtime"

# Data: random bytes for the plain file; text-like lines (which compress) for the SZDD one.
head -c $((200 * 1024 * 1024)) /dev/urandom >"$work/drives/c/SETUP/PLAIN.BIN"
head -c $((38 * 1024 * 1024)) /dev/urandom | base64 >"$work/TEXT.DAT"
truncate -s $((50 * 1024 * 1024)) "$work/TEXT.DAT"
mscompress "$work/TEXT.DAT"
mv "$work/TEXT.DAT_" "$work/drives/c/SETUP/TEXT.DA_"

script() { # entry
  printf '[Basic]\r\nShowHelp=0\r\n[MainWindow]\r\nStartDestDir=C:\\PROG\r\n[FileCopy]\r\n1=%s\r\n' "$1" \
    >"$work/drives/c/SETUP/INSTALL.INF"
}
now() { date +%s%N; }
# Each timed run starts from a clean disk: what the previous one left to write is flushed first.
run_install() { # [source directory, DOS]
  local source='C:\SETUP\'
  [ $# -eq 0 ] || source=$1
  rm -rf "$work/drives/c/PROG"
  sync
  local start=$(now)
  DOSDRIVES="$work/drives" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime" \
    "$install" --silent "$source" >/dev/null 2>&1
  echo $(($(now) - start))
}
run_peer() { # command...
  rm -rf "$work/peer/out"
  sync
  local start=$(now)
  "$@" >/dev/null
  echo $(($(now) - start))
}
runs=${COPY_BENCH_RUNS:-5}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() { # name entry peer-command...
  local name=$1 entry=$2
  shift 2
  script "$entry"
  local ours=() peer=()
  for _ in $(seq "$runs"); do
    ours+=("$(run_install)")
    peer+=("$(run_peer "$@")")
  done
  local o p
  o=$(printf '%s\n' "${ours[@]}" | median)
  p=$(printf '%s\n' "${peer[@]}" | median)
  awk -v n="$name" -v o="$o" -v p="$p" 'BEGIN { printf "%-22s ours %8.3f s  peer %8.3f s  ratio %.2f\n", n, o / 1e9, p / 1e9, o / p }'
}

measure "copy 200 MB vs cp" "(209715200,[r]\\PLAIN.BIN,[t],,1,,)" cp "$work/drives/c/SETUP/PLAIN.BIN" "$work/peer/out"
measure "copy 200 MB vs cp+fsync" "(209715200,[r]\\PLAIN.BIN,[t],,1,,)" \
  sh -c 'cp "$1" "$2" && sync "$2"' sh "$work/drives/c/SETUP/PLAIN.BIN" "$work/peer/out"
measure "SZDD 50 MB vs extract" "(52428800,[r]\\TEXT.DA_,[t],,1,,)" "$extract" "$work/drives/c/SETUP/TEXT.DA_" "$work/peer/out"

# A set of files of one size in a folder of its own below SETUP, with its script.
make_set() { # folder count bytes
  local dir="$work/drives/c/SETUP/$1" count=$2 bytes=$3
  mkdir -p "$dir"
  (cd "$dir" && head -c $((count * bytes)) /dev/urandom | split -b "$bytes" -a 5 -d - F)
  {
    printf '[Basic]\r\nShowHelp=0\r\n[MainWindow]\r\nStartDestDir=C:\\PROG\r\n[FileCopy]\r\n'
    seq 0 $((count - 1)) | awk -v b="$bytes" '{ printf "%d=(%d,[r]\\F%05d,[t],,1,,)\r\n", $1 + 1, b, $1 }'
  } >"$dir/INSTALL.INF"
}

# Prints the line of one set and leaves the median times (ns) in set_ours and set_peer.
measure_set() { # name folder count
  local name=$1 folder=$2 count=$3 ours=() peer=()
  for _ in $(seq "$runs"); do
    ours+=("$(run_install "C:\\SETUP\\$folder\\")")
    peer+=("$(run_peer sh -c 'cp -r "$1" "$2" && sync' sh "$work/drives/c/SETUP/$folder" "$work/peer/out")")
  done
  set_ours=$(printf '%s\n' "${ours[@]}" | median)
  set_peer=$(printf '%s\n' "${peer[@]}" | median)
  awk -v n="$name" -v o="$set_ours" -v p="$set_peer" -v c="$count" 'BEGIN {
    printf "%-22s ours %8.3f s  peer %8.3f s  ratio %.2f  ours per file %.3f ms\n", n, o / 1e9, p / 1e9, o / p, o / c / 1e6 }'
}

rm -f "$work/drives/c/SETUP/PLAIN.BIN" "$work/drives/c/SETUP/TEXT.DA_"
make_set S1000 1000 4096
make_set S10000 10000 4096
make_set S20000 20000 4096
make_set L20 20 $((10 * 1024 * 1024))
measure_set "1,000 x 4 KB" S1000 1000
per1000=$(awk -v o="$set_ours" 'BEGIN { print o / 1000 }')
measure_set "10,000 x 4 KB" S10000 10000
measure_set "20,000 x 4 KB" S20000 20000
awk -v a="$per1000" -v b="$set_ours" 'BEGIN { printf "%-22s cost per file at 20,000 / at 1,000: %.2f\n", "growth per file", b / 20000 / a }'
measure_set "20 x 10 MB + record" L20 20
