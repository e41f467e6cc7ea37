#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what a fresh Debian 12 machine lacks to build, test and run both programs.
# Runs apt only when a package is missing; uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libgl-dev
  libfontconfig-dev libmspack-dev libssl-dev libgeographiclib-dev libxml2-dev libgtest-dev libgmock-dev libbenchmark-dev mscompress
  fonts-dejavu-core xvfb xauth xdotool imagemagick
  xdg-utils libxcb1-dev poppler-utils
  desktop-file-utils shared-mime-info appstream libglib2.0-bin
  librsvg2-bin help2man lintian
  ripgrep mawk libxml2-utils
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
