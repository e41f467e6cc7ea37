#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer's steps around the copy at the scale of real sets, each at 1,000, 5,000 and
# 20,000 items, with the growth of the cost per item from the smallest set to the largest
# (1.00: the cost per item does not grow; 20.00 at 20x the items: it grows as the set does):
# - a set of three disks (folders DISK1..DISK3, found beside the first), N copy entries of 16
#   bytes spread over them: --check, --silent --dry-run, --silent and --uninstall;
# - N [IniModifications] entries into one INI file (ten sections): --silent and --uninstall;
# - a menu group of N items: --silent.
# Wall times, one run each; SCALE_BENCH_SIZES overrides the sizes. Expects the Release build of
# scripts/bench.sh in build-bench/ (built here when missing); SCALE_BENCH_INSTALLER names another
# installer to time.
set -euo pipefail
cd "$(dirname "$0")/.."
install=${SCALE_BENCH_INSTALLER:-$PWD/build-bench/apps/install/kalvora-installer}
[ -x "$install" ] || {
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVORA_BENCH=ON -DKALVORA_TESTS=OFF >/dev/null
  cmake --build build-bench --target kalvora-installer >/dev/null
}
work=$(mktemp -d "${TMPDIR:-/tmp}/scale-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
read -r -a sizes <<<"${SCALE_BENCH_SIZES:-1000 5000 20000}"

# make_set FILES INIS ITEMS: a fresh drive C: with the set in C:\SET\DISK1..3.
make_set() {
  local files=$1 inis=$2 items=$3 set=$work/drives/c/SET
  rm -rf "$work/drives" "$work/data" "$work/config" "$work/tmp" "$work/runtime"
  mkdir -p "$set/DISK1" "$set/DISK2" "$set/DISK3" "$work/tmp" "$work/runtime"
  chmod 700 "$work/runtime"
  local per=$(((files + 2) / 3)) d n
  for d in 1 2 3; do
    n=$per
    [ "$d" -lt 3 ] || n=$((files - 2 * per))
    [ "$n" -le 0 ] || (cd "$set/DISK$d" && head -c $((n * 16)) /dev/urandom | split -b 16 -a 5 -d - "D${d}F")
  done
  {
    printf '[Basic]\r\nShowHelp=0\r\n[MainWindow]\r\nStartDestDir=C:\\PROG\r\n[FileCopy]\r\n'
    awk -v f="$files" -v per="$per" 'BEGIN { for (i = 0; i < f; i++) { d = int(i / per) + 1
      printf "%d=(16,[r]\\D%dF%05d,[t]\\D%03d,,1,Disk %d,)\r\n", i + 1, d, i - (d - 1) * per, int(i / 200), d } }'
    printf '[IniModifications]\r\n'
    awk -v n="$inis" 'BEGIN { for (i = 1; i <= n; i++) printf "%d=(SCALE.INI,Sec%d,Key%05d,Value %d)\r\n", i, i % 10, i, i }'
    printf '[PMOptions]\r\nPMGroup=(Scale)\r\n'
    awk -v n="$items" 'BEGIN { for (i = 1; i <= n; i++) printf "%d=([t]\\D000\\D1F%05d,Item %d)\r\n", i, (i - 1) % 200, i }'
  } >"$set/DISK1/INSTALL.INF"
}
# run ARGS...: the installer's wall time in ns (its exit code is the script's business).
run() {
  local start
  start=$(date +%s%N)
  DOSDRIVES="$work/drives" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" \
    XDG_CONFIG_HOME="$work/config" "$install" "$@" >/dev/null 2>&1 || true
  echo $(($(date +%s%N) - start))
}
declare -A first
# report STEP COUNT NS: one line; the growth once the step's largest size is in.
report() {
  local step=$1 count=$2 ns=$3
  [ -n "${first[$step]:-}" ] || first[$step]=$((ns / count))
  awk -v s="$step" -v c="$count" -v t="$ns" -v f="${first[$step]}" 'BEGIN {
    printf "%-18s %6d items %9.3f s  %8.3f ms per item  growth per item %5.2f\n", s, c, t / 1e9, t / c / 1e6, t / c / f }'
}

source='C:\SET\DISK1\'
for n in "${sizes[@]}"; do
  make_set "$n" 0 0
  report "check" "$n" "$(run --check "$source")"
  report "dry run" "$n" "$(run --silent --dry-run "$source")"
  report "install (copy)" "$n" "$(run --silent "$source")"
  report "uninstall (copy)" "$n" "$(run --uninstall 'C:\PROG' --silent)"
done
for n in "${sizes[@]}"; do
  make_set 1 "$n" 0
  report "install (ini)" "$n" "$(run --silent "$source")"
  report "uninstall (ini)" "$n" "$(run --uninstall 'C:\PROG' --silent)"
done
for n in "${sizes[@]}"; do
  make_set 200 0 "$n"
  report "install (menu)" "$n" "$(run --silent "$source")"
done
