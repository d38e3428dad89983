// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "palette/palette_file.h"

namespace velkora::cli {

/// \brief The palette `velkora render` paints with: the file at `path`, or with an empty path the default
/// palette (`defaultPal` of the settings, else the distribution's PAL/SYSTEM.PAL). A short file is used as
/// read, after the simulator's message on stderr. False with `error` set, naming the file looked for, when
/// there is no palette to paint with: the simulator would paint black, which a rendered picture has no use
/// for. `command` names the command in the messages.
[[nodiscard]] bool LoadRenderPalette(const char* command, const std::string& path, PaletteState& palette,
                                     std::string& error);

} // namespace velkora::cli
