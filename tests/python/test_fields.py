# SPDX-License-Identifier: MIT
"""The fields over numpy arrays against `velkora probe` (bit for bit when exact), and numpy's broadcasting rules."""

import numpy as np
import pytest

import velkora
from conftest import SAMPLES, program_json, sample_ids

FIELDS = ("phi", "psi", "pressure")
PROBE_NAMES = {"phi": "phi", "psi": "psi", "pressure": "pi"}


def probe_points(flow):
    """Points where the kernels take their special branches: the singularities' centres, their vertical and
    horizontal axes, points just inside the cut-off, and ordinary points."""
    points = [(0.0, 0.0), (-7.5, 6.25), (1e-3, -2.0), (14.9, -9.9)]
    for s in list(flow.singularities)[:4]:
        points += [(s.x, s.y), (s.x, s.y + 0.7), (s.x, s.y - 3.0), (s.x + 0.05, s.y), (s.x - 0.3, s.y + 0.2)]
    return points


# (kernels, exact): the evaluations that are the probe's own, point by point.
PROBE_EQUAL = [("display", True), ("probe", False), ("probe", True)]


def test_every_field_equals_the_probe_bit_for_bit(sample):
    flow = velkora.load(sample)
    points = probe_points(flow)
    xs = np.array([p[0] for p in points])
    ys = np.array([p[1] for p in points])
    probes = [program_json("probe", sample, repr(x), repr(y)) for x, y in points]
    for kernels, exact in PROBE_EQUAL:
        arrays = {name: getattr(flow, name)(xs, ys, kernels=kernels, exact=exact) for name in FIELDS}
        u, v = flow.velocity(xs, ys, kernels=kernels, exact=exact)
        for i, (x, y) in enumerate(points):
            expected = probes[i][kernels]
            for name in FIELDS:
                assert arrays[name][i] == expected[PROBE_NAMES[name]], (name, kernels, x, y)
                assert getattr(flow, name)(x, y, kernels=kernels, exact=exact) == expected[PROBE_NAMES[name]]
            assert (u[i], v[i]) == (expected["u"], expected["v"])
            assert flow.velocity(x, y, kernels=kernels, exact=exact) == (expected["u"], expected["v"])


def test_the_vector_evaluation_stays_within_the_last_places_of_the_probe(sample):
    # The default display evaluation runs in vector loops: at the probe's special points (centres, axes,
    # cut-offs) it moves by no more than a few units in the last place of the largest value either.
    flow = velkora.load(sample)
    points = probe_points(flow)
    xs = np.array([p[0] for p in points])
    ys = np.array([p[1] for p in points])
    for name in FIELDS:
        exact = getattr(flow, name)(xs, ys, exact=True)
        got = getattr(flow, name)(xs, ys)
        assert np.all(np.abs(got - exact) <= 1e-12 * (np.max(np.abs(exact)) + 1.0)), name
    for got, exact in zip(flow.velocity(xs, ys), flow.velocity(xs, ys, exact=True)):
        assert np.all(np.abs(got - exact) <= 1e-12 * (np.max(np.abs(exact)) + 1.0))


@pytest.fixture(scope="module")
def flow():
    return velkora.load(SAMPLES[0])


@pytest.mark.parametrize(
    "x, y",
    [
        (np.linspace(-5, 5, 7), np.linspace(-3, 3, 7).astype(np.float32)),  # a float32 input
        (np.linspace(-5, 5, 12).reshape(3, 4), 1.5),  # a scalar broadcast over an array
        (np.linspace(-5, 5, 4)[None, :], np.linspace(-3, 3, 3)[:, None]),  # a row against a column
        (np.linspace(-5, 5, 24).reshape(4, 6)[:, ::2], np.ones((4, 3))),  # a strided view
        (np.asfortranarray(np.arange(6.0).reshape(2, 3)), np.zeros((2, 3))),  # Fortran order
        ([1, 2, 3], [0, 0, 1]),  # lists of integers
        (np.float64(2.0), np.float32(1.0)),  # numpy scalars
    ],
    ids=["float32", "scalar-y", "row-column", "strided", "fortran", "int-lists", "numpy-scalars"],
)
def test_inputs_of_any_layout_broadcast_like_numpy(flow, x, y):
    bx, by = np.broadcast_arrays(np.asarray(x, dtype=np.float64), np.asarray(y, dtype=np.float64))
    for name in FIELDS:
        got = getattr(flow, name)(x, y)
        expected = np.array([getattr(flow, name)(float(a), float(b)) for a, b in zip(bx.ravel(), by.ravel())])
        assert np.shape(got) == bx.shape
        assert np.array_equal(np.ravel(got), expected)
    u, v = flow.velocity(x, y)
    assert np.shape(u) == np.shape(v) == bx.shape


def test_scalars_in_give_floats_out_and_arrays_are_new(flow):
    assert type(flow.psi(1.0, 2.0)) is float
    assert type(flow.psi(np.float64(1.0), 2)) is float
    u, v = flow.velocity(1.0, 2.0)
    assert type(u) is float and type(v) is float
    x = np.linspace(-1, 1, 5)
    y = np.zeros(5)
    a = flow.psi(x, y)
    b = flow.psi(x, y)
    assert not np.shares_memory(a, b) and not np.shares_memory(a, x)
    assert a.flags.writeable and a.flags.owndata


def test_non_finite_points_give_values_not_crashes(flow):
    x = np.array([np.nan, np.inf, -np.inf, 1e308, 0.0])
    y = np.array([0.0, 1.0, np.nan, -1e308, np.inf])
    for name in FIELDS:
        assert getattr(flow, name)(x, y).shape == (5,)
    assert flow.velocity(x, y)[0].shape == (5,)


@pytest.mark.parametrize("exact", [False, True], ids=["vector", "exact"])
def test_a_large_array_shared_between_threads_equals_the_point_by_point_values(flow, exact):
    # Enough points to be split between the threads; every value must be in the place of its point, and a
    # point's value must not depend on its neighbours in the array.
    x = np.linspace(-15, 15, 30001)
    y = np.sin(x) * 8
    got = flow.psi(x, y, exact=exact)
    picks = np.arange(0, x.size, 997)
    assert np.array_equal(got[picks], [flow.psi(float(x[i]), float(y[i]), exact=exact) for i in picks])
    u, v = flow.velocity(x, y, exact=exact)
    alone = [flow.velocity(float(x[i]), float(y[i]), exact=exact) for i in picks]
    assert np.array_equal(u[picks], [w[0] for w in alone]) and np.array_equal(v[picks], [w[1] for w in alone])


@pytest.mark.parametrize("name", FIELDS)
def test_a_meshgrid_and_its_scattered_points_agree_to_the_bit(sample, name):
    flow = velkora.load(sample)
    xmin, ymin, xmax, ymax = flow.bounds
    X, Y = np.meshgrid(np.linspace(xmin, xmax, 97), np.linspace(ymin, ymax, 61))
    grid = getattr(flow, name)(X, Y)
    scattered = getattr(flow, name)(X.ravel()[::7], Y.ravel()[::7])
    assert np.array_equal(scattered, grid.ravel()[::7])
    exact = getattr(flow, name)(X, Y, exact=True)
    assert np.all(np.abs(grid - exact) <= 1e-12 * (np.max(np.abs(exact)) + 1.0))


@pytest.mark.parametrize(
    "call, error",
    [
        (lambda f: f.psi(1.0, 2.0, kernels="exact"), ValueError),
        (lambda f: f.psi(np.zeros(3), np.zeros(4)), ValueError),  # shapes that do not broadcast
        (lambda f: f.phi("a", 1.0), ValueError),
    ],
    ids=["unknown-kernels", "shapes", "text"],
)
def test_bad_arguments_raise(flow, call, error):
    with pytest.raises(error):
        call(flow)
