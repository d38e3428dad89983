// SPDX-License-Identifier: MIT
#pragma once

namespace velkora {

/// \brief Starts the simulator's window: the About box first, then the main window maximized with the
/// view fitted to the plot window; a workfile path among the arguments is opened. Returns the exit code.
int RunApplication(int argc, char** argv);

} // namespace velkora
