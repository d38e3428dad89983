#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The Python module beside the numpy peer: PSI over the colour maps' grid of the benchmark flow.

Times flow.psi(X, Y) over the 384 x 216 grid of a 1920 x 1080 device with the 160 singularities of
bench/bench_flows.h (MixedFlow), against numpy_peer.py's vectorised evaluation of the same field, in the
same run: the default (the colour maps' vector loops), exact=True (bit for bit the command line's values), the numpy
peer as model/kernels.h writes the kernels and in its angle-free forms, and a call on one point. Prints
medians of REPETITIONS runs and the ratios. Run with PYTHONPATH=build/python /usr/bin/python3.
"""

import statistics
import sys
import time

import numpy as np

import numpy_peer as peer

try:
    import velkora
except ImportError:
    print("python_peer: the velkora module is not on PYTHONPATH (build/python)")
    sys.exit(0)

REPETITIONS = 15
SINGLE_CALLS = 20000
KINDS = {peer.SOURCE: "source", peer.VORTEX: "vortex", peer.DIPOLE: "dipole"}


def module_flow(table):
    flow = velkora.Flow()  # the start view, uniform flow 1 along x
    for kind, x, y, k in table:
        flow.add(KINDS[kind], x, y, k)
    return flow


def median_ms(run):
    run()  # pages the arrays in
    times = []
    for _ in range(REPETITIONS):
        start = time.perf_counter()
        run()
        times.append((time.perf_counter() - start) * 1000.0)
    return statistics.median(times)


def main():
    X, Y = peer.map_grid()
    table = peer.mixed_flow(160)
    flow = module_flow(table)
    s = peer.Scratch(X.shape)
    out = np.empty(X.shape)
    with np.errstate(divide="ignore", invalid="ignore"):
        numpy_written = median_ms(lambda: peer.stream_function(table, X, Y, out, s, False))
        numpy_free = median_ms(lambda: peer.stream_function(table, X, Y, out, s, True))
    default = median_ms(lambda: flow.psi(X, Y))
    exact = median_ms(lambda: flow.psi(X, Y, exact=True))
    # The two evaluations agree: the exact one is the command line's, the default within a few last places.
    assert np.allclose(flow.psi(X, Y), flow.psi(X, Y, exact=True), rtol=0.0, atol=1e-9)
    assert np.allclose(out, flow.psi(X, Y), rtol=0.0, atol=1e-9)

    def one_point_us(f):
        singles = []
        for _ in range(5):
            start = time.perf_counter()
            for _ in range(SINGLE_CALLS):
                f.psi(1.25, -0.5)
            singles.append((time.perf_counter() - start) / SINGLE_CALLS * 1e6)
        return statistics.median(singles)

    single = one_point_us(flow)
    single_small = one_point_us(module_flow(peer.mixed_flow(3)))

    print(f"PSI of the 160-singularity flow over a {X.shape[1]} x {X.shape[0]} grid, medians of {REPETITIONS} (ms)")
    print(f"  numpy, as kernels.h     {numpy_written:8.2f}")
    print(f"  numpy, angle-free       {numpy_free:8.2f}")
    print(f"  flow.psi                {default:8.2f}   {numpy_written / default:5.1f}x / {numpy_free / default:5.1f}x numpy")
    print(f"  flow.psi exact=True     {exact:8.2f}   {numpy_written / exact:5.1f}x / {numpy_free / exact:5.1f}x numpy")
    print(f"one point, flow.psi(1.25, -0.5): {single:.2f} us with 160 singularities, {single_small:.2f} us with 3"
          f" (medians of 5 x {SINGLE_CALLS} calls)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
