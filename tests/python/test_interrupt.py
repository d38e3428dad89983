# SPDX-License-Identifier: MIT
"""Ctrl+C stops long work the way Escape stops "Go": SIGINT from a timer thread while the work runs."""

import os
import signal
import sys
import threading
import time

import numpy as np
import pytest

import velkora


def mixed_flow():
    """160 singularities of every kind (the benchmark flow), traced in small steps: long work."""
    flow = velkora.Flow()
    state = 12345

    def next_value():
        nonlocal state
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (state >> 8) / float(1 << 24)

    for i in range(160):
        x, y, k = -13.0 + 26.0 * next_value(), -8.0 + 16.0 * next_value(), 1.0 + 4.0 * next_value()
        kind, k = [("source", k), ("source", -k), ("vortex", k if i % 8 == 2 else -k), ("dipole", k)][i % 4]
        flow.add(kind, x, y, k)
    flow.dt = 0.002
    return flow


def field_work(flow):
    # Made before the call; about a second of work for the vector loops, far more than the timer's 0.3 s.
    X, Y = np.meshgrid(np.linspace(-15, 15, 4000), np.linspace(-10, 10, 3000))
    return lambda: flow.psi(X, Y)


def trajectory_work(flow):
    # Steps this small take every trajectory to its step limit: about 1.9 s of work; at 0.002 the picture
    # took 0.27 s once the tracer had grown faster, under the timer's 0.3 s.
    flow.dt = 0.0001
    return lambda: flow.render("trajectory", size=(400, 300))


# Each makes a call of the module (named) that runs for seconds to minutes unless it is stopped.
LONG_WORK = {
    "render": ("render", trajectory_work),
    "grid": ("grid", lambda f: lambda: f.grid("psi", nx=5000, ny=5000)),
    "field": ("psi", field_work),
}


@pytest.mark.parametrize("name", LONG_WORK)
def test_sigint_raises_keyboard_interrupt_from_inside_the_work(name):
    function_name, prepare = LONG_WORK[name]
    flow = mixed_flow()
    work = prepare(flow)
    ends = []
    took = []

    # The interrupt is sent 0.3 s after the module's call has begun, so that on a busy machine it cannot
    # land in Python code before the call.
    timer = threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT))
    started = []

    def watch(frame, event, arg):
        if getattr(arg, "__name__", "") != function_name:
            return
        if event == "c_call" and not started:
            started.append(time.monotonic())
            timer.start()
        # How the module's call ended: by returning (it ran to its end) or with the interrupt.
        if event in ("c_return", "c_exception"):
            ends.append(event)
            took.append(time.monotonic() - started[0])

    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    try:
        with pytest.raises(KeyboardInterrupt):
            sys.setprofile(watch)
            try:
                work()
            finally:
                sys.setprofile(None)
    finally:
        timer.cancel()
        signal.signal(signal.SIGINT, previous)
    # The interrupt ended the call itself; a call that ran to its end and let Python raise afterwards
    # would have returned first.
    assert ends == ["c_exception"]
    # Soon after the signal, not at the end of work that runs for a minute or more uninterrupted.
    assert took[0] < 10.0, took
    # The flow is unharmed and the next call runs normally.
    assert flow.render("psi", size=(60, 40)).shape == (40, 60, 3)
