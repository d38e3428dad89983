// SPDX-License-Identifier: MIT
#include "platform/status_sink.h"

#include "platform/string_table.h"

namespace velkora {

// Resolves the number through LoadString, so an unknown one shows empty text.
void StatusSink::ShowStatus(int pane, int stringId) {
    ShowStatus(pane, LoadString(stringId));
}

} // namespace velkora
