#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""PSI contours and stagnation points of a sample flow, saved as a PNG.

    PYTHONPATH=build/python /usr/bin/python3 examples/psi_contours.py [FLOW.xyb] [OUT.png]

Needs matplotlib (Debian: python3-matplotlib).
"""

import pathlib
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np

import velkora

here = pathlib.Path(__file__).resolve().parent
path = sys.argv[1] if len(sys.argv) > 1 else here.parent / "dist" / "XYB" / "Rankine.xyb"
out = sys.argv[2] if len(sys.argv) > 2 else "psi_contours.png"

flow = velkora.load(path)
xmin, ymin, xmax, ymax = flow.bounds
X, Y = np.meshgrid(np.linspace(xmin, xmax, 600), np.linspace(ymin, ymax, 400))
psi = flow.psi(X, Y)
stagnation = flow.stagnation_points()

fig, ax = plt.subplots(figsize=(9, 6))
ax.contour(X, Y, psi, levels=41, linewidths=0.8, cmap="viridis")
for s in flow.singularities:
    ax.plot(s.x, s.y, "s" if s.kind == "source" else "o", color="red" if s.intensity > 0 else "green")
ax.plot(stagnation[:, 0], stagnation[:, 1], "kx", markersize=10, mew=2, label="stagnation points")
ax.set_aspect("equal")
ax.set_title(f"PSI of {pathlib.Path(path).name}")
ax.legend(loc="upper right")
fig.savefig(out, dpi=100)
print(f"{out}: {len(flow.singularities)} singularities, {len(stagnation)} stagnation points")
