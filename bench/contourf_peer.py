#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The matplotlib peer of Velkora's stream bands.

A user without Velkora who wants the flow's stream tubes as filled colour bands would evaluate PSI on a
grid and hand it to matplotlib's contourf. This evaluates PSI of the benchmark flow (bench/bench_flows.h,
MixedFlow, 3 / 20 / 160 singularities) on the colour maps' grid of a 1920 x 1080 device (384 x 216 samples
over the start view) with numpy, exactly as bench/numpy_peer.py does (the angle-free forms, the cheaper
of its two), then fills 64 levels with contourf on a 1920 x 1080 Agg canvas and renders it. Prints the
median of 5 timed runs of the evaluation, of contourf with its rendering, and of both.

With --bands FILE, a Google Benchmark JSON report of bench_colour_pictures run with repetitions, it also
prints how many times faster each BM_StreamBands median is than contourf (with and without evaluation).

Without numpy or matplotlib (Debian: python3-numpy, python3-matplotlib) it prints a note and exits 0.
"""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

try:
    import numpy as np
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    print("contourf_peer: numpy or matplotlib is not installed (Debian: python3-numpy, python3-matplotlib)")
    sys.exit(0)

import numpy_peer as peer  # the same flow, grid and kernels

LEVELS = 64


def median_ms(work):
    work()  # the first run pages everything in
    times = []
    for _ in range(peer.REPETITIONS):
        start = time.perf_counter()
        work()
        times.append((time.perf_counter() - start) * 1000.0)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bands", help="bench_colour_pictures JSON report (with repetitions) to set beside")
    args = parser.parse_args()

    X, Y = peer.map_grid()
    s = peer.Scratch(X.shape)
    psi = np.empty(X.shape)
    width, height = peer.DEVICE
    fig = plt.figure(figsize=(width / 100.0, height / 100.0), dpi=100)
    ax = fig.add_axes((0.0, 0.0, 1.0, 1.0))
    ax.set_axis_off()

    def evaluate(table):
        peer.stream_function(table, X, Y, psi, s, True)

    def fill():
        ax.cla()
        ax.set_axis_off()
        ax.contourf(X, Y, psi, levels=LEVELS, cmap="viridis")
        fig.canvas.draw()

    print(
        f"matplotlib {matplotlib.__version__}, numpy {np.__version__}, grid {X.shape[1]} x {X.shape[0]}, "
        f"{LEVELS} levels on {width} x {height}, medians of {peer.REPETITIONS} runs (ms)"
    )
    print(f"  {'N':>3}  {'PSI':>8}  {'contourf':>9}  {'both':>8}")
    figures = {}
    with np.errstate(divide="ignore", invalid="ignore"):
        for n in peer.SIZES:
            table = peer.mixed_flow(n)
            field = median_ms(lambda: evaluate(table))
            evaluate(table)
            contour = median_ms(fill)
            both = median_ms(lambda: (evaluate(table), fill()))
            figures[n] = (contour, both)
            print(f"  {n:3d}  {field:8.2f}  {contour:9.2f}  {both:8.2f}")

    if not args.bands:
        return 0
    bands = peer.map_medians(args.bands)
    print("stream bands (traced and drawn) against contourf, times faster:")
    print(f"  {'picture':>20}  {'ms':>7}  {'contourf':>9}  {'with PSI':>9}")
    for n in peer.SIZES:
        key = f"BM_StreamBands/{n}"
        if key not in bands:
            print(f"  {key:>20}: not in the report")
            continue
        contour, both = figures[n]
        print(f"  {key:>20}  {bands[key]:7.2f}  {contour / bands[key]:9.1f}  {both / bands[key]:9.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
