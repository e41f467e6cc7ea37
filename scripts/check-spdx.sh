#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every source file of the tree names its licence in an SPDX line among its first
# three lines (after a "#!" line, where there is one):
#     SPDX-License-Identifier: GPL-3.0-or-later
# Source files: C++ sources and headers, CMake files, shell scripts, and every other file that
# starts with "#!" (fuzz seeds and test data excepted). Lists each file without the line and
# exits 1 when there is one, 0 when every file has it.
#   check-spdx.sh [SOURCE-TREE]      (default: the tree this script is in)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

wanted='SPDX-License-Identifier: GPL-3.0-or-later'

# The tracked files, or every file when the tree is no git checkout (an unpacked tarball).
list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files
  else
    find . -type f -not -path './.git/*' -not -path './build*' -printf '%P\n'
  fi
}

is_source() {
  local file=$1
  case $file in
    fuzz/corpus/* | tests/*/data/*) return 1 ;;
    *.cpp | *.h | *.cmake | */CMakeLists.txt | CMakeLists.txt | *.sh) return 0 ;;
  esac
  [ "$(head -c 2 "$file")" = '#!' ]
}

missing=0 checked=0
while IFS= read -r file; do
  [ -f "$file" ] && is_source "$file" || continue
  checked=$((checked + 1))
  if ! head -n 3 "$file" | grep -qF "$wanted"; then
    echo "no SPDX line: $file"
    missing=$((missing + 1))
  fi
done < <(list_files)

echo "$checked source files, $missing without \"$wanted\""
[ "$missing" -eq 0 ]
