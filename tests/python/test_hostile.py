# SPDX-License-Identifier: MIT
"""Hostile files and arguments: exceptions with the command line's messages, never a crash or a hang."""

import math
import os
import random
import struct

import numpy as np
import pytest

import velkora
from conftest import SAMPLES, run_program

HEADER = 110


def workfile(bounds=(-15.0, -10.0, 15.0, 10.0), angle=0.0, speed=1.0, plot=(0.2, 2.0, 1.0), core=0.1,
             records=((1, -3.0, 0.0, 10.0), (2, 3.0, 1.0, -4.0), (3, 0.0, -2.0, 5.0))):
    """The bytes of a workfile with the given header values and (kind - 300, x, y, intensity) records."""
    data = b"VELKORA\n" + struct.pack("<10d", *bounds, angle, speed, *plot, core)
    data += struct.pack("<5H", 1, 1, 1, 1, 1) + struct.pack("<3I", 0, 0xFF0000, 0x0000FF)
    for kind, x, y, k in records:
        data += struct.pack("<dddh", x, y, k, kind)
    return data


NAN, INF = math.nan, math.inf
HOSTILE = {
    "nan-bounds": workfile(bounds=(NAN, -10.0, 15.0, NAN)),
    "infinite-bounds": workfile(bounds=(-INF, -10.0, INF, 10.0)),
    "reversed-bounds": workfile(bounds=(15.0, 10.0, -15.0, -10.0)),
    "huge-bounds": workfile(bounds=(-1e308, -1e308, 1e308, 1e308)),
    "tiny-bounds": workfile(bounds=(1e9, 1e9, 1e9 + 1e-6, 1e9 + 1e-6)),
    "nan-speed": workfile(speed=NAN, angle=INF),
    "zero-dt": workfile(plot=(0.0, 0.0, 0.0)),
    "negative-steps": workfile(plot=(-0.2, -2.0, -1.0), core=-1.0),
    "tiny-steps": workfile(plot=(1e-300, 1e-300, 1e-300)),
    "nan-records": workfile(records=((1, NAN, 0.0, 1.0), (2, 0.0, INF, 1.0), (3, 1.0, 1.0, NAN))),
    "huge-intensities": workfile(records=((1, 0.0, 0.0, 1e308), (2, 1.0, 0.0, -1e308), (3, 0.0, 1.0, 1e308))),
    "foreign-kinds": workfile(records=((0, 0.0, 0.0, 1.0), (-300, 1.0, 0.0, 2.0), (32767, 2.0, 0.0, 3.0))),
}


@pytest.mark.parametrize("name", HOSTILE)
def test_hostile_values_load_and_every_tool_returns(tmp_path, name):
    path = tmp_path / f"{name}.xyb"
    path.write_bytes(HOSTILE[name])
    flow = velkora.load(path)
    assert flow.to_bytes() == HOSTILE[name]
    flow.psi(np.linspace(-20, 20, 9), np.linspace(-20, 20, 9))
    flow.velocity(0.0, 0.0)
    x, y, values = flow.grid("speed", nx=17, ny=9)
    assert values.shape == (9, 17)
    flow.grid("psi")
    flow.trace(0.5, 0.5, mode=3)
    flow.stagnation_points()
    for call in (lambda: flow.circulation(-1.0, -1.0, 1.0, 1.0, points=50),
                 lambda: flow.graph(-1.0, -1.0, 1.0, 1.0, "across")):
        try:
            call()
        except ValueError:
            pass  # refused as the command line refuses it
    for picture in ("trajectory", "psi", "bands", "vectors"):
        got = flow.render(picture, size=(96, 64))
        out = tmp_path / f"{picture}.png"
        run_program("render", path, "-o", out, "--picture", picture, "--size", "96x64")
        from PIL import Image

        with Image.open(out) as image:
            assert np.array_equal(got, np.asarray(image.convert("RGB"))), picture


@pytest.mark.parametrize(
    "content",
    [b"", b"VELKORA", b"VELKORA\n" + bytes(HEADER - 9), b"not a workfile at all\n" * 10, b"\x89PNG\r\n\x1a\n" + bytes(200)],
    ids=["empty", "magic-only", "short-header", "text", "png"],
)
def test_a_file_that_is_not_a_workfile_raises_value_error_with_the_programs_message(tmp_path, content):
    path = tmp_path / "bad.xyb"
    path.write_bytes(content)
    program = run_program("info", path, check=False)
    assert program.returncode == 2
    with pytest.raises(ValueError) as raised:
        velkora.load(path)
    # The program's message, without the "velkora info: " that names the command.
    assert "velkora info: " + str(raised.value) == program.stderr.strip().splitlines()[0]
    with pytest.raises(ValueError):
        velkora.Flow.from_bytes(content)


def test_files_that_cannot_be_opened_raise_os_errors(tmp_path):
    with pytest.raises(FileNotFoundError, match="cannot open .*: No such file or directory"):
        velkora.load(tmp_path / "missing.xyb")
    with pytest.raises(OSError, match="cannot open .*: Is a directory"):
        velkora.load(tmp_path)  # a folder
    fifo = tmp_path / "fifo.xyb"
    os.mkfifo(fifo)
    with pytest.raises(OSError, match="not a regular file"):
        velkora.load(fifo)  # would block the open
    flow = velkora.load(SAMPLES[0])
    with pytest.raises(OSError):
        flow.save(tmp_path / "no" / "such" / "folder.xyb")
    with pytest.raises(OSError):
        flow.save(tmp_path)
    assert program_code(tmp_path / "missing.xyb") == 1


def program_code(path):
    return run_program("info", path, check=False).returncode


def test_random_bytes_after_the_magic_never_crash():
    rng = random.Random(1)
    for _ in range(40):
        data = b"VELKORA\n" + bytes(rng.getrandbits(8) for _ in range(rng.randrange(HEADER - 8, 400)))
        flow = velkora.Flow.from_bytes(data)
        flow.psi(np.array([0.0, 1.0]), np.array([0.0, -1.0]))
        flow.grid("pi", nx=5, ny=5)
        flow.trace(0.0, 0.0)
        flow.stagnation_points()
        flow.render("trajectory", size=(48, 32))
        flow.render("pressure", size=(48, 32), palette="System.pal")
