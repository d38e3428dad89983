# SPDX-License-Identifier: MIT
"""The analysis tools against the command line's JSON for the same file: bit-equal reals."""

import math

import numpy as np
import pytest

import velkora
from conftest import SAMPLES, program_json


def as_array(values):
    """JSON nulls (non-finite values) as NaN."""
    return np.array([[math.nan if v is None else v for v in row] for row in values], dtype=float)


@pytest.mark.parametrize("quantity", ["phi", "psi", "pi", "u", "v", "speed"])
def test_the_default_grid_equals_velkora_grid(sample, quantity):
    x, y, values = velkora.load(sample).grid(quantity)
    expected = program_json("grid", sample, "--quantity", quantity)
    assert (expected["nx"], expected["ny"]) == (x.size, y.size) and values.shape == (y.size, x.size)
    assert np.array_equal(x, expected["x"]) and np.array_equal(y, expected["y"])
    got = np.where(np.isfinite(values), values, np.nan)
    assert np.array_equal(got, as_array(expected["values"]), equal_nan=True)


@pytest.mark.parametrize("nx, ny", [(1, 1), (2, 7), (33, 5)])
def test_a_grid_with_counts_equals_velkora_grid(nx, ny):
    sample = SAMPLES[0]
    x, y, values = velkora.load(sample).grid("psi", nx=nx, ny=ny)
    expected = program_json("grid", sample, "--quantity", "psi", "--nx", nx, "--ny", ny)
    assert np.array_equal(x, expected["x"]) and np.array_equal(y, expected["y"])
    assert np.array_equal(values, as_array(expected["values"]), equal_nan=True)


@pytest.mark.parametrize("mode", [1, 2, 3])
def test_trace_equals_velkora_trace(sample, mode):
    flow = velkora.load(sample)
    xmin, ymin, xmax, ymax = flow.bounds
    for x, y in [(0.98 * xmin, 0.37 * ymax), (0.1 * xmax, 0.6 * ymin)]:
        points, end = flow.trace(x, y, mode=mode)
        expected = program_json("trace", sample, repr(x), repr(y), "--mode", mode)
        assert end == expected["end"]
        assert points.shape == (len(expected["points"]), 2)
        assert np.array_equal(points, np.array(expected["points"], dtype=float).reshape(-1, 2))


def test_stagnation_points_equal_velkora_stagnation(sample):
    got = velkora.load(sample).stagnation_points()
    expected = program_json("stagnation", sample)["points"]
    assert got.shape == (len(expected), 3)
    assert np.array_equal(got, np.array([[p["x"], p["y"], p["pi"]] for p in expected]).reshape(-1, 3))


@pytest.mark.parametrize(
    "box, ellipse, points",
    [((-2.0, -2.0, 4.0, 4.0), False, 1000), ((4.0, 3.0, -5.0, -1.5), True, 1000), ((-9.0, -6.0, 9.0, 6.0), False, 37)],
    ids=["rectangle", "ellipse-corners-reversed", "few-points"],
)
def test_circulation_equals_velkora_circulation(sample, box, ellipse, points):
    got = velkora.load(sample).circulation(*box, ellipse=ellipse, points=points)
    args = ["circulation", sample, "--rect", *map(repr, box), "--points", points] + (["--ellipse"] if ellipse else [])
    assert got == program_json(*args)["circulation"]


@pytest.mark.parametrize("quantity", ["across", "phi", "psi", "pi"])
@pytest.mark.parametrize("line", [(-10.0, -3.0, 12.0, 4.0), (1.0, 8.0, 1.0, -8.0)], ids=["flat", "vertical"])
def test_graph_equals_velkora_graph(sample, quantity, line):
    samples, low, high = velkora.load(sample).graph(*line, quantity)
    expected = program_json("graph", sample, "--line", *map(repr, line), "--quantity", quantity)
    assert (low, high) == (expected["min"], expected["max"])
    assert np.array_equal(samples, np.array([[p["x"], p["y"], p["value"]] for p in expected["points"]]).reshape(-1, 3))


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda f: f.grid("pressure"), "quantity is one of"),
        (lambda f: f.grid("psi", nx=0), "nx"),
        (lambda f: f.grid("psi", nx=25_000_001), "nx"),
        (lambda f: f.grid("psi", nx=10_000, ny=10_000), "more than 25000000"),
        (lambda f: f.trace(0.0, 0.0, mode=4), "mode"),
        (lambda f: f.trace(float("nan"), 0.0), "finite"),
        (lambda f: f.circulation(0.0, 0.0, 0.0, 1.0), "zero width"),
        (lambda f: f.circulation(0.0, 0.0, 1.0, 1.0, points=0), "points"),
        (lambda f: f.circulation(0.0, 0.0, 1.0, 1.0, points=1_000_001), "points"),
        (lambda f: f.circulation(0.0, 0.0, float("inf"), 1.0), "finite"),
        (lambda f: f.circulation(1e17, 1e17, 1e17 + 16, 1e17 + 16, points=1_000_000), "too small"),
        (lambda f: f.graph(1.0, 2.0, 1.0, 2.0, "psi"), "length 0"),
        (lambda f: f.graph(0.0, 0.0, 1.0, 1.0, "speed"), "quantity is one of"),
    ],
    ids=["grid-quantity", "grid-zero", "grid-count", "grid-points", "trace-mode", "trace-nan", "circulation-flat",
         "circulation-no-points", "circulation-many-points", "circulation-inf", "circulation-tiny-steps",
         "graph-zero-length", "graph-quantity"],
)
def test_bad_tool_arguments_raise_value_error(call, message):
    with pytest.raises(ValueError, match=message):
        call(velkora.load(SAMPLES[0]))


def test_a_flow_without_singularities_has_an_empty_graph():
    samples, low, high = velkora.Flow().graph(-1.0, 0.0, 1.0, 0.0, "psi")
    assert samples.shape == (0, 3) and low is None and high is None
