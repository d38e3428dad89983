#!/bin/bash
# SPDX-License-Identifier: MIT
# The Python package unpacked beside the programs' package as dpkg would install them: Debian's own python3
# imports the module from dist-packages, finds the palettes in velkora's data folder, and draws a picture.
set -euo pipefail
dir=${1:?usage: check_python_package.sh BUILD-DIR}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
for deb in "$dir"/velkora_*.deb "$dir"/python3-velkora_*.deb; do
    dpkg-deb -x "$deb" "$root"
done
cd "$root"
env -u VELKORA_DATA_DIR PYTHONPATH="$root/usr/lib/python3/dist-packages" PYTHONDONTWRITEBYTECODE=1 \
    /usr/bin/python3 - <<'PY'
import velkora

assert velkora.__file__.endswith(".so") and "/usr/lib/python3/dist-packages/" in velkora.__file__, velkora.__file__
palettes = velkora.palettes()
assert len(palettes) == 14, palettes
flow = velkora.load("usr/share/velkora/XYB/Rankine.xyb")
picture = flow.render("psi", size=(90, 60))
assert picture.shape == (60, 90, 3) and picture.std() > 0, picture.shape
print("python3-velkora: imported from", velkora.__file__, "with", len(palettes), "palettes")
PY
