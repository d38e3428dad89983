#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The numpy peer of Velkora's colour maps.

Evaluates PHI, PSI and the squared speed of the benchmark flow (bench/bench_flows.h, MixedFlow: the same
pseudo-random sequence, so the same singularities) on the colour maps' grid of a 1920 x 1080 device
(384 x 216 samples over the start view), with the display kernels of model/kernels.h, vectorised over a
meshgrid into preallocated arrays, as a careful numpy user would write them. Two sets of forms are timed:
the kernels as model/kernels.h writes them (the angle of each offset, its cosine and sine, the logarithm
of r), and the algebraically equal angle-free forms the batched C++ kernels use (dx / r^2 for
cos(theta) / r, half the logarithm of r^2), which spare numpy the same work. Prints the median of 5 timed
runs per field, flow size and set of forms.

With --maps FILE, a Google Benchmark JSON report of bench_colour_pictures run with repetitions, it also
prints how many times faster each map is than the numpy evaluation of its field alone, from the medians,
against both sets of forms.

Without numpy (Debian: python3-numpy) it prints a note and exits 0.
"""

import argparse
import json
import statistics
import sys
import time

try:
    import numpy as np
except ImportError:
    print("numpy_peer: numpy is not installed (Debian package python3-numpy); no peer figures")
    sys.exit(0)

PI = 3.141592653589793
TWO_PI = 2.0 * PI
CENTRE_EPSILON = 1e-9
CENTRE_MARKER = 1e-9
SOURCE, VORTEX, DIPOLE = 301, 302, 303
CUTOFF_RADIUS = 1.0  # R0 = 10 rc with the default core radius 0.1
BOUNDS = (-15.0, 15.0, -10.0, 10.0)  # xmin, xmax, ymin, ymax: the start view
DEVICE = (1920, 1080)
BLOCK = 3  # the default colour block size: cells of 2 x 3 - 1 = 5 pixels
SIZES = (3, 20, 160)
REPETITIONS = 5


def mixed_flow(count):
    """MixedFlow(count) of bench/bench_flows.h: (kind, x, y, intensity) in table order, uniform flow 1 along x."""
    state = 12345

    def next_value():
        nonlocal state
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (state >> 8) / float(1 << 24)

    table = []
    for i in range(count):
        x = -13.0 + 26.0 * next_value()
        y = -8.0 + 16.0 * next_value()
        strength = 1.0 + 4.0 * next_value()
        if i % 4 == 0:
            table.append((SOURCE, x, y, strength))
        elif i % 4 == 1:
            table.append((SOURCE, x, y, -strength))
        elif i % 4 == 2:
            table.append((VORTEX, x, y, strength if i % 8 == 2 else -strength))
        else:
            table.append((DIPOLE, x, y, strength))
    return table


def sample_axis(start, step, end):
    """SampleAxis of visual/field_grid.h: start, then start + step accumulated, while below end."""
    values = []
    v = start
    while v < end:
        values.append(v)
        nxt = v + step
        if not nxt > v:
            break
        v = nxt
    return np.array(values)


def map_grid():
    xmin, xmax, ymin, ymax = BOUNDS
    cells = 2 * BLOCK - 1
    nx = DEVICE[0] / cells
    ny = DEVICE[1] / cells
    xs = sample_axis(xmin, (xmax - xmin) / nx, xmax)
    ys = sample_axis(ymin, (ymax - ymin) / ny, ymax)
    return np.meshgrid(xs, ys)


class Scratch:
    """Every array one evaluation needs, allocated once."""

    def __init__(self, shape):
        self.dx = np.empty(shape)
        self.dy = np.empty(shape)
        self.r2 = np.empty(shape)
        self.a = np.empty(shape)
        self.b = np.empty(shape)
        self.u = np.empty(shape)
        self.v = np.empty(shape)
        self.mask = np.empty(shape, dtype=bool)
        self.mask2 = np.empty(shape, dtype=bool)


def offsets(s, X, Y, sx, sy):
    np.subtract(X, sx, out=s.dx)
    np.subtract(Y, sy, out=s.dy)
    np.multiply(s.dx, s.dx, out=s.r2)
    np.multiply(s.dy, s.dy, out=s.a)
    np.add(s.r2, s.a, out=s.r2)


def potential(table, X, Y, out, s, angle_free):
    out.fill(0.0)
    inside = CUTOFF_RADIUS * CUTOFF_RADIUS
    for kind, sx, sy, k in table:
        offsets(s, X, Y, sx, sy)
        if kind == SOURCE:
            np.maximum(s.r2, CENTRE_EPSILON, out=s.a)
            if angle_free:
                np.log(s.a, out=s.a)
                s.a *= 0.5 * k / TWO_PI
            else:
                np.sqrt(s.a, out=s.a)
                np.log(s.a, out=s.a)
                s.a *= k / TWO_PI
        elif kind == VORTEX:
            np.arctan2(s.dy, s.dx, out=s.a)
            s.a *= -k / TWO_PI
            np.equal(s.r2, 0.0, out=s.mask)
            np.copyto(s.a, 0.0, where=s.mask)
        elif kind == DIPOLE:
            if angle_free:
                np.divide(s.dx, s.r2, out=s.a)
            else:
                np.arctan2(s.dy, s.dx, out=s.a)
                np.cos(s.a, out=s.a)
                np.sqrt(s.r2, out=s.b)
                np.divide(s.a, s.b, out=s.a)
            s.a *= k / TWO_PI
            np.less_equal(s.r2, inside, out=s.mask)
            np.copyto(s.a, 0.0, where=s.mask)
        out += s.a
    out += X  # the uniform flow, speed 1 along x


def stream_function(table, X, Y, out, s, angle_free):
    out.fill(0.0)
    inner = CUTOFF_RADIUS * CUTOFF_RADIUS / 20.0
    edge = CUTOFF_RADIUS * CUTOFF_RADIUS / 25.0
    inside = (CUTOFF_RADIUS / 2.0) ** 2
    for kind, sx, sy, k in table:
        offsets(s, X, Y, sx, sy)
        if kind == SOURCE:
            np.arctan2(s.dy, s.dx, out=s.a)
            s.a *= k / TWO_PI
            np.less_equal(s.r2, inner, out=s.mask)
            np.copyto(s.a, 0.0, where=s.mask)
            # On the vertical axis +-q/4, the disc's cut-off notwithstanding.
            np.equal(s.dx, 0.0, out=s.mask)
            np.not_equal(s.dy, 0.0, out=s.mask2)
            s.mask &= s.mask2
            np.copyto(s.a, np.copysign(k / 4.0, s.dy, out=s.b), where=s.mask)
        elif kind == VORTEX:
            np.maximum(s.r2, edge, out=s.a)
            np.log10(s.a, out=s.a)
            s.a *= -k / TWO_PI
        elif kind == DIPOLE:
            if angle_free:
                np.divide(s.dy, s.r2, out=s.a)
            else:
                np.arctan2(s.dy, s.dx, out=s.a)
                np.sin(s.a, out=s.a)
                np.sqrt(s.r2, out=s.b)
                np.divide(s.a, s.b, out=s.a)
            s.a *= -k / TWO_PI
            np.less_equal(s.r2, inside, out=s.mask)
            np.copyto(s.a, 0.0, where=s.mask)
        out += s.a
    out += Y  # the uniform flow, speed 1 along x


def squared_speed(table, X, Y, out, s, angle_free):
    s.u.fill(0.0)
    s.v.fill(0.0)
    for kind, sx, sy, k in table:
        offsets(s, X, Y, sx, sy)
        if kind == SOURCE or kind == VORTEX:
            # k / (2 pi r^2), then the radial or the circular direction.
            np.multiply(s.r2, TWO_PI, out=s.b)
            np.divide(k, s.b, out=s.b)
            if kind == SOURCE:
                np.less(s.r2, CENTRE_EPSILON, out=s.mask)
                np.multiply(s.b, s.dx, out=s.a)
                np.copyto(s.a, CENTRE_MARKER, where=s.mask)
                s.u += s.a
                np.multiply(s.b, s.dy, out=s.a)
                np.copyto(s.a, CENTRE_MARKER, where=s.mask)
                s.v += s.a
            else:
                np.less_equal(s.r2, CENTRE_EPSILON, out=s.mask)
                np.multiply(s.b, s.dy, out=s.a)
                np.negative(s.a, out=s.a)
                np.copyto(s.a, 0.0, where=s.mask)
                s.u += s.a
                np.multiply(s.b, s.dx, out=s.a)
                np.copyto(s.a, 0.0, where=s.mask)
                s.v += s.a
        elif kind == DIPOLE and not angle_free:
            np.less(s.r2, CENTRE_EPSILON, out=s.mask)
            np.arctan2(s.dy, s.dx, out=s.dx)
            s.dx *= 2.0
            np.multiply(s.r2, TWO_PI, out=s.b)
            np.divide(-k, s.b, out=s.b)
            np.cos(s.dx, out=s.a)
            s.a *= s.b
            np.copyto(s.a, CENTRE_MARKER, where=s.mask)
            s.u += s.a
            np.sin(s.dx, out=s.a)
            s.a *= s.b
            np.copyto(s.a, CENTRE_MARKER, where=s.mask)
            s.v += s.a
        elif kind == DIPOLE:
            # cos(2 theta) / r^2 = (a - b)(a + b), sin(2 theta) / r^2 = 2 a b with (a, b) = (dx, dy) / r^2.
            np.less(s.r2, CENTRE_EPSILON, out=s.mask)
            np.divide(s.dx, s.r2, out=s.dx)
            np.divide(s.dy, s.r2, out=s.dy)
            np.subtract(s.dx, s.dy, out=s.a)
            np.add(s.dx, s.dy, out=s.b)
            s.a *= s.b
            s.a *= -k / TWO_PI
            np.copyto(s.a, CENTRE_MARKER, where=s.mask)
            s.u += s.a
            np.multiply(s.dx, s.dy, out=s.a)
            s.a *= -2.0 * k / TWO_PI
            np.copyto(s.a, CENTRE_MARKER, where=s.mask)
            s.v += s.a
    s.u += 1.0  # the uniform flow
    np.multiply(s.u, s.u, out=out)
    np.multiply(s.v, s.v, out=s.v)
    out += s.v


FIELDS = (("PHI", potential, "BM_PhiMap"), ("PSI", stream_function, "BM_PsiMap"),
          ("squared speed", squared_speed, "BM_PressureMap"))


def median_ms(evaluate, table, X, Y, out, s, angle_free):
    evaluate(table, X, Y, out, s, angle_free)  # the first run pages the arrays in
    times = []
    for _ in range(REPETITIONS):
        start = time.perf_counter()
        evaluate(table, X, Y, out, s, angle_free)
        times.append((time.perf_counter() - start) * 1000.0)
    return statistics.median(times)


def map_medians(path):
    """Median real times in ms by run name ("BM_PhiMap/160") from a Google Benchmark JSON report."""
    with open(path, encoding="utf-8") as f:
        report = json.load(f)
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}
    medians = {}
    for b in report.get("benchmarks", []):
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"].removesuffix("/real_time")
        medians[name] = b["real_time"] * scale[b.get("time_unit", "ns")]
    return medians


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--maps", help="bench_colour_pictures JSON report (with repetitions) to set beside")
    args = parser.parse_args()

    X, Y = map_grid()
    s = Scratch(X.shape)
    out = np.empty(X.shape)
    print(f"numpy {np.__version__}, grid {X.shape[1]} x {X.shape[0]}, medians of {REPETITIONS} runs (ms)")
    print(f"  {'field':>13}    N  {'as kernels.h':>12}  {'angle-free':>10}")
    peer = {}
    with np.errstate(divide="ignore", invalid="ignore"):
        for n in SIZES:
            table = mixed_flow(n)
            for label, evaluate, bench in FIELDS:
                written = median_ms(evaluate, table, X, Y, out, s, False)
                free = median_ms(evaluate, table, X, Y, out, s, True)
                peer[(bench, n)] = (written, free)
                print(f"  {label:>13}  {n:3d}  {written:12.2f}  {free:10.2f}")

    if not args.maps:
        return 0
    maps = map_medians(args.maps)
    print("colour maps (evaluated and drawn) against numpy evaluating the field alone, times faster:")
    print(f"  {'map':>20}  {'ms':>7}  {'as kernels.h':>12}  {'angle-free':>10}")
    for _, _, bench in FIELDS:
        for n in SIZES:
            key = f"{bench}/{n}"
            if key not in maps:
                print(f"  {key:>20}: not in the report")
                continue
            written, free = peer[(bench, n)]
            print(f"  {key:>20}  {maps[key]:7.2f}  {written / maps[key]:12.1f}  {free / maps[key]:10.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
