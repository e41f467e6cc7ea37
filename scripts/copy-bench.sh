#!/usr/bin/env bash
# The copy engine against its peers, each pair timed in the same run (median of 5 wall times):
# - install --silent of a 200 MB plain file against cp of the same file, and against cp
#   followed by an fsync of the copy (coreutils' sync FILE): the installer flushes each file to
#   disk before it renames it into place, which cp alone does not do;
# - install --silent of a 50 MB SZDD file (made with mscompress) against a bare libmspack
#   extraction of it, file to file.
# Prints each ratio (below 1: ours is faster). Expects the Release build of scripts/bench.sh
# in build-bench/ (built here when missing).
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
run_install() {
  rm -rf "$work/drives/c/PROG"
  local start=$(now)
  DOSDRIVES="$work/drives" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime" \
    "$install" --silent 'C:\SETUP\' >/dev/null 2>&1
  echo $(($(now) - start))
}
run_peer() { # command...
  rm -f "$work/peer/out"
  local start=$(now)
  "$@" >/dev/null
  echo $(($(now) - start))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() { # name entry peer-command...
  local name=$1 entry=$2
  shift 2
  script "$entry"
  local ours=() peer=()
  for _ in 1 2 3 4 5; do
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
