#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the user guide's pictures with the program itself: make_guide_pictures.sh BUILD_DIR
# (writes dist/HELP/*.png; look at them before committing).
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
help="$root/dist/HELP"
xyb="$root/dist/XYB"
pal="$root/dist/PAL/System.pal"
for picture in trajectory phi psi bands pressure vectors; do
  "$build/velkora" render "$xyb/Rankine.xyb" -o "$help/picture-$picture.png" --picture "$picture" \
    --size 480x320 --palette "$pal" > /dev/null
done
for sample in 2s2v1d 6dipoles Dipmur Dipole Ellipse Flatplat Flyer Rankine Vortex; do
  "$build/velkora" render "$xyb/$sample.xyb" -o "$help/sample-$sample.png" --size 360x240 > /dev/null
done
