// SPDX-License-Identifier: MIT
#include "model/singularity.h"

#include <cmath>

namespace velkora {

// Keeps the flow's singularities in a dense, insertion-ordered table: adding writes behind the
// last record, removing shifts the later ones down and clearing resets the count alone, so an
// index from FindSingularityAt goes stale once that record or an earlier one is removed.
std::string_view SingularityKindName(int kind) {
    switch (kind) {
    case Source:
        return "Source";
    case Vortex:
        return "Vortex";
    case Dipole:
        return "Dipole";
    default:
        return {};
    }
}

AppendResult AppendSingularity(SingularityTable& table, std::int16_t kind, double x, double y,
                               double intensity) {
    if (table.full()) return AppendResult::TableFull;
    table[table.count] = Singularity{kind, x, y, intensity, 0};
    ++table.count;
    return AppendResult::Appended;
}

int FindSingularityAt(const SingularityTable& table, double x, double y, double xmin, double xmax,
                      double ymin, double ymax) {
    // For a view of -15..15 by -10..10 the reach is 4 * 30 / 640 = 0.1875 in x and 4 * 20 / 480 =
    // 0.1667 in y.
    const double hx = 4.0 * (xmax - xmin) / 640.0;
    const double hy = 4.0 * (ymax - ymin) / 480.0;
    for (int i = 0; i < table.count; ++i) {
        if (std::fabs(x - table[i].x) <= hx && std::fabs(y - table[i].y) <= hy) return i;
    }
    return -1;
}

void RemoveSingularity(SingularityTable& table, int i) {
    if (i < 0 || i >= table.count) return;
    for (int k = i; k + 1 < table.count; ++k)
        table[k] = table[k + 1];
    --table.count;
}

void ClearSingularities(SingularityTable& table) {
    table.count = 0;
}

} // namespace velkora
