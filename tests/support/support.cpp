// SPDX-License-Identifier: MIT
// The support library holds header-only helpers; this unit gives the library a body.
#include "support/fuzzy.h"
#include "support/recording_services.h"
#include "support/scripted_escape_poll.h"
