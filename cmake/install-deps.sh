#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages Velkora builds and tests with, when any is missing (needs root).
set -euo pipefail
packages=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev libgl-dev libdeflate-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-apps imagemagick openbox fonts-liberation fonts-dejavu-core
  clang libclang-rt-14-dev clang-format
  dpkg-dev file poppler-utils locales
  desktop-file-utils
  pybind11-dev python3-dev python3-numpy python3-pytest python3-pil
  binutils librsvg2-bin lintian appstream libxml2-utils shared-mime-info
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests check that numbers keep their decimal point under a locale that writes a comma. Without root
# they generate that locale into the build tree themselves; as root it is generated once for the system.
if [ "$(id -u)" = 0 ] && ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "Could not generate de_DE.UTF-8; its tests will generate or skip it" >&2
fi
