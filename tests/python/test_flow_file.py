# SPDX-License-Identifier: MIT
"""A flow read, edited and written: the workfile bytes and what `velkora info` reads from them."""

import math
import struct

import pytest

import velkora
from conftest import SAMPLES, program_json, sample_ids

HEADER = 110
RECORD = 26


def info_of(flow):
    """The module's view of a flow in the shape of `velkora info`'s JSON."""
    xmin, ymin, xmax, ymax = flow.bounds
    speed, angle = flow.uniform

    def colour(rgb):
        r, g, b = rgb
        return r | g << 8 | b << 16

    return {
        "bounds": {"xmin": xmin, "ymin": ymin, "xmax": xmax, "ymax": ymax},
        "uniform": {"speed": speed, "angle": angle},
        "plot": {"dt": flow.dt, "dx": flow.dx, "dy": flow.dy},
        "coreRadius": flow.core_radius,
        "drawOptions": {
            "leftToRight": int(flow.left_to_right),
            "rightToLeft": int(flow.right_to_left),
            "topToBottom": int(flow.top_to_bottom),
            "bottomToTop": int(flow.bottom_to_top),
            "aroundSingularity": int(flow.around_singularity),
        },
        "colors": {
            "flowLines": colour(flow.flow_lines_colour),
            "aroundSingularity": colour(flow.around_singularity_colour),
            "particleEmission": colour(flow.particle_emission_colour),
        },
        "singularities": [
            {
                "kind": {"source": 301, "vortex": 302, "dipole": 303}.get(s.kind, s.kind),
                "x": s.x,
                "y": s.y,
                "intensity": s.intensity,
            }
            for s in flow.singularities
        ],
    }


def test_every_sample_reads_as_the_command_line_reads_it(sample):
    assert info_of(velkora.load(sample)) == program_json("info", sample)


def test_every_sample_round_trips_through_its_bytes(sample, tmp_path):
    data = sample.read_bytes()
    flow = velkora.Flow.from_bytes(data)
    assert flow.to_bytes() == data
    assert velkora.Flow.load(sample).to_bytes() == data
    out = tmp_path / "copy.xyb"
    flow.save(out)
    assert out.read_bytes() == data


def test_the_start_up_flow_is_what_the_desktop_starts_with(tmp_path):
    flow = velkora.Flow()
    assert flow.bounds == (-15.0, -10.0, 15.0, 10.0)
    assert flow.uniform == (1.0, 0.0)
    assert len(flow.singularities) == 0
    path = tmp_path / "start.xyb"
    flow.save(path)
    assert info_of(flow) == program_json("info", path)


def test_edits_reach_the_file_the_command_line_reads(tmp_path):
    flow = velkora.Flow()
    flow.add("source", -3.0, 0.0, 10.0)
    flow.add("source", 3.0, 0.0, -10.0)  # a sink
    flow.add("vortex", 0.0, 2.5, -4.0)
    flow.add("dipole", 1.0, -1.0, 7.0)
    del flow.singularities[0]  # the rest close up, in order
    flow.singularities[-1] = velkora.Singularity("dipole", 1.5, -1.0, 7.0)
    flow.uniform = (2.0, 0.25)
    flow.bounds = (-4.0, -3.0, 8.0, 5.0)
    flow.dt, flow.dx, flow.dy, flow.core_radius = 0.1, 0.5, 0.25, 0.2
    flow.top_to_bottom = False
    flow.around_singularity_colour = (10, 20, 30)
    path = tmp_path / "edited.xyb"
    flow.save(path)
    info = program_json("info", path)
    assert info == info_of(flow)
    assert [s["kind"] for s in info["singularities"]] == [301, 302, 303]
    assert info["singularities"][2]["x"] == 1.5
    assert info["drawOptions"]["topToBottom"] == 0
    assert info["colors"]["aroundSingularity"] == 10 | 20 << 8 | 30 << 16


def test_a_foreign_kind_keeps_its_number_through_a_round_trip():
    data = bytearray(SAMPLES[0].read_bytes())
    assert len(data) >= HEADER + RECORD
    struct.pack_into("<h", data, HEADER + 24, 9)  # kind 309: no kernel of ours
    flow = velkora.Flow.from_bytes(bytes(data))
    assert flow.singularities[0].kind == 309
    assert flow.to_bytes() == bytes(data)


def test_the_table_holds_160_singularities_and_refuses_more():
    flow = velkora.Flow()
    for i in range(160):
        flow.add("vortex", i * 0.01, 0.0, 1.0)
    with pytest.raises(ValueError, match="Too many Singularities"):
        flow.add("source", 0.0, 0.0, 1.0)
    with pytest.raises(ValueError):
        flow.singularities = [("source", 0.0, 0.0, 1.0)] * 161
    assert len(flow.singularities) == 160  # a refused assignment changes nothing


def test_more_than_160_records_in_a_file_load_the_first_160_with_a_warning():
    flow = velkora.Flow()
    for i in range(160):
        flow.add("source", float(i), 0.0, 1.0)
    data = flow.to_bytes() + struct.pack("<dddh", 1.0, 2.0, 3.0, 1)
    with pytest.warns(UserWarning, match="Too many Singularities"):
        loaded = velkora.Flow.from_bytes(data)
    assert len(loaded.singularities) == 160
    assert loaded.singularities[159].x == 159.0


@pytest.mark.parametrize(
    "edit, error",
    [
        (lambda f: f.add("sink", 0.0, 0.0, 1.0), ValueError),
        (lambda f: f.add("source", math.nan, 0.0, 1.0), ValueError),
        (lambda f: f.add("source", 0.0, 0.0, math.inf), ValueError),
        (lambda f: f.add(3.5, 0.0, 0.0, 1.0), TypeError),
        (lambda f: setattr(f, "bounds", (1.0, 0.0, -1.0, 1.0)), ValueError),
        (lambda f: setattr(f, "bounds", (0.0, 0.0, math.inf, 1.0)), ValueError),
        (lambda f: setattr(f, "uniform", (math.nan, 0.0)), ValueError),
        (lambda f: setattr(f, "dt", math.inf), ValueError),
        (lambda f: setattr(f, "flow_lines_colour", (256, 0, 0)), ValueError),
        (lambda f: f.singularities.__getitem__(5), IndexError),
        (lambda f: f.singularities.__delitem__(-6), IndexError),
    ],
    ids=["sink-kind", "nan-x", "inf-intensity", "float-kind", "reversed-bounds", "inf-bounds", "nan-speed",
         "inf-dt", "colour-out-of-range", "index-beyond", "negative-index-beyond"],
)
def test_bad_edits_raise_and_change_nothing(edit, error):
    flow = velkora.load(SAMPLES[0])
    before = flow.to_bytes()
    with pytest.raises(error):
        edit(flow)
    assert flow.to_bytes() == before


def test_equal_bounds_widen_as_the_scale_dialog_widens_them(tmp_path):
    flow = velkora.Flow()
    flow.bounds = (2.0, -1.0, 2.0, 1.0)
    path = tmp_path / "thin.xyb"
    velkora.Flow().save(path)
    data = bytearray(path.read_bytes())
    struct.pack_into("<dddd", data, 8, 2.0, -1.0, 2.0, 1.0)
    path.write_bytes(bytes(data))
    assert flow.bounds == velkora.load(path).bounds
    b = program_json("info", path)["bounds"]
    assert flow.bounds == (b["xmin"], b["ymin"], b["xmax"], b["ymax"])
    assert flow.bounds[0] < flow.bounds[2]


@pytest.mark.parametrize("name", [n for n in dir(velkora.Flow) if not n.startswith("_")] + ["_repr_png_"])
def test_every_public_name_has_a_docstring(name):
    assert (getattr(velkora.Flow, name).__doc__ or "").strip()
