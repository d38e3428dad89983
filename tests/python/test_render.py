# SPDX-License-Identifier: MIT
"""Pictures: the module's pixels against the PNG `velkora render` writes for the same file and options."""

import numpy as np
import pytest
from PIL import Image

import velkora
from conftest import PALETTES, SAMPLES, run_program

PICTURES = ["trajectory", "phi", "psi", "bands", "pressure", "vectors"]


def program_pixels(tmp_path, sample, *options):
    out = tmp_path / "picture.png"
    run_program("render", sample, "-o", out, *options)
    with Image.open(out) as image:
        return np.asarray(image.convert("RGB"))


def assert_same_pixels(got, expected):
    assert got.dtype == np.uint8 and got.shape == expected.shape
    differing = np.argwhere(np.any(got != expected, axis=2))
    assert differing.size == 0, f"{len(differing)} pixels differ, the first at (row, column) {differing[0]}"


@pytest.mark.parametrize("picture", PICTURES)
def test_every_picture_of_every_sample_has_the_programs_pixels(tmp_path, sample, picture):
    got = velkora.load(sample).render(picture, size=(240, 160))
    assert_same_pixels(got, program_pixels(tmp_path, sample, "--picture", picture, "--size", "240x160"))


@pytest.mark.parametrize(
    "sample, options, kwargs",
    [
        ("Rankine", ["--picture", "psi", "--size", "900x600"], dict(picture="psi")),
        ("Vortex", ["--size", "320x200", "--device", "1920x1080"], dict(size=(320, 200), device=(1920, 1080))),
        ("2s2v1d", ["--picture", "phi", "--size", "200x150", "--palette", PALETTES / "Ocean.pal"],
         dict(picture="phi", size=(200, 150), palette=PALETTES / "Ocean.pal")),
        ("2s2v1d", ["--picture", "bands", "--size", "200x150", "--palette", PALETTES / "Rainbow.pal"],
         dict(picture="bands", size=(200, 150), palette="Rainbow.pal")),
        ("Flyer", ["--picture", "vectors", "--size", "300x200", "--emit", "-12,1.5", "--emit=-12,-2.5",
                   "--square", "-10,4"],
         dict(picture="vectors", size=(300, 200), particles=[(-12, 1.5), (-12, -2.5)], squares=[(-10, 4)])),
        ("uniform", ["--size", "64x48", "--square", "0,0"], dict(size=(64, 48), squares=[(0.0, 0.0)])),
    ],
    ids=["full-size", "device", "palette-file", "palette-name", "emissions", "tiny-with-square"],
)
def test_options_give_the_programs_pixels(tmp_path, sample, options, kwargs):
    path = next(p for p in SAMPLES if p.stem == sample)
    assert_same_pixels(velkora.load(path).render(**kwargs), program_pixels(tmp_path, path, *options))


def test_an_empty_flow_shows_axes_and_symbols_only(tmp_path):
    flow = velkora.Flow()
    flow.uniform = (0.0, 0.0)
    path = tmp_path / "still.xyb"
    flow.save(path)
    got = flow.render(size=(120, 80))
    assert_same_pixels(got, program_pixels(tmp_path, path, "--size", "120x80"))
    assert np.any(got != 255)  # the axes


def test_the_notebook_picture_is_a_png_of_the_trajectories(tmp_path):
    flow = velkora.load(SAMPLES[0])
    data = flow._repr_png_()
    (tmp_path / "inline.png").write_bytes(data)
    with Image.open(tmp_path / "inline.png") as image:
        assert np.array_equal(np.asarray(image.convert("RGB")), flow.render())


def test_the_shipped_palettes_are_listed():
    names = velkora.palettes()
    assert "System.pal" in names
    assert sorted(p.lower() for p in names) == sorted(p.name.lower() for p in PALETTES.glob("*.pal"))


@pytest.mark.parametrize(
    "kwargs, error",
    [
        (dict(picture="contours"), ValueError),
        (dict(size=(16385, 10)), ValueError),
        (dict(size=(16384, 16385)), ValueError),
        (dict(size=(0, 10)), ValueError),
        (dict(device=(-1, 600)), ValueError),
        (dict(device=(100000, 600)), ValueError),
        (dict(picture="psi", palette="/nonexistent/none.pal"), FileNotFoundError),
        (dict(picture="psi", palette=PALETTES), OSError),  # a folder
        (dict(particles=[(float("nan"), 0.0)]), ValueError),
        (dict(squares=[(1.0,)]), ValueError),
    ],
    ids=["picture", "wide", "tall", "zero", "negative-device", "huge-device", "missing-palette",
         "folder-palette", "nan-particle", "short-square"],
)
def test_bad_render_arguments_raise(kwargs, error):
    with pytest.raises(error):
        velkora.load(SAMPLES[0]).render(**kwargs)
