// SPDX-License-Identifier: MIT
#include "interrupt_poll.h"

#include <Python.h>

namespace velkora::python {

namespace {

// Often enough that a stop feels immediate, rarely enough that taking the lock costs nothing measurable.
constexpr std::chrono::milliseconds CheckInterval{20};

} // namespace

InterruptPoll::InterruptPoll()
    : caller_(std::this_thread::get_id()), nextCheck_(std::chrono::steady_clock::now() + CheckInterval) {}

bool InterruptPoll::escapePressed() {
    if (interrupted_.load()) return true;
    // Python runs signal handlers on its main thread only; the caller's thread asks on behalf of all.
    if (std::this_thread::get_id() != caller_) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextCheck_) return false;
    nextCheck_ = now + CheckInterval;
    const PyGILState_STATE state = PyGILState_Ensure();
    const bool raised = PyErr_CheckSignals() != 0;
    PyGILState_Release(state);
    if (raised) interrupted_.store(true);
    return raised;
}

} // namespace velkora::python
