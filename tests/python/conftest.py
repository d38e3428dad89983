# SPDX-License-Identifier: MIT
"""Shared fixtures: the velkora program the module is compared with, and the distribution's sample flows."""

import json
import os
import pathlib
import subprocess
import tempfile

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SAMPLES = sorted((ROOT / "dist" / "XYB").glob("*.xyb"))
PALETTES = ROOT / "dist" / "PAL"
PROGRAM = os.environ.get("VELKORA_PROGRAM")

# Neither the program nor the module may pick up the developer's own settings (a default palette).
os.environ["VELKORA_CONFIG_DIR"] = tempfile.mkdtemp(prefix="velkora-python-config-")
os.environ.setdefault("VELKORA_DATA_DIR", str(ROOT / "dist"))


def sample_ids():
    return [p.stem for p in SAMPLES]


def run_program(*args, check=True):
    """Runs the velkora program; skips the test when the build has none (a build without the GUI)."""
    if not PROGRAM:
        pytest.skip("VELKORA_PROGRAM is not set: no command line to compare with")
    result = subprocess.run([PROGRAM, *map(str, args)], capture_output=True, text=True)
    if check and result.returncode != 0:
        raise AssertionError(f"velkora {' '.join(map(str, args))} failed: {result.stderr}")
    return result


def program_json(*args):
    """The JSON a sub-command prints; its reals carry 17 significant digits, so float() gives their bits."""
    return json.loads(run_program(*args).stdout)


@pytest.fixture(params=SAMPLES, ids=sample_ids())
def sample(request):
    return request.param
