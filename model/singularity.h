// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace velkora {

/// \brief Kind of a point singularity; the values double as menu command numbers and (minus 300) the
/// workfile's kind field. A workfile may carry any other value; each consumer says what it does with it.
enum SingularityKind : std::int16_t {
    Source = 301, ///< strength Q; negative Q is a sink
    Vortex = 302, ///< circulation Gamma; positive turns counter-clockwise
    Dipole = 303, ///< strength m; axis along x
};

/// \brief The kinds the menus insert, in menu order.
inline constexpr std::array<SingularityKind, 3> SingularityKinds{Source, Vortex, Dipole};

/// \brief The name the window gives a kind: "Source", "Vortex" or "Dipole"; empty for a kind only a
/// workfile can bring, which each place names in its own way.
[[nodiscard]] std::string_view SingularityKindName(int kind);

/// \brief One point singularity of the flow.
struct Singularity {
    std::int16_t kind = Source;
    double x = 0.0;
    double y = 0.0;
    double intensity = 0.0;
    std::int16_t listSelected = 0; ///< selection in the list dialog; never saved
};

inline constexpr int SingularityCapacity = 160;

/// \brief The fixed table of singularities. Records 0..count-1 are valid in insertion order, which is the
/// order of every sum and drawing loop.
struct SingularityTable {
    std::array<Singularity, SingularityCapacity> records{};
    std::int16_t count = 0;

    [[nodiscard]] const Singularity& operator[](int i) const { return records[static_cast<std::size_t>(i)]; }
    [[nodiscard]] Singularity& operator[](int i) { return records[static_cast<std::size_t>(i)]; }
    [[nodiscard]] const Singularity* begin() const { return records.data(); }
    [[nodiscard]] const Singularity* end() const { return records.data() + count; }
    [[nodiscard]] bool full() const { return count >= SingularityCapacity; }
};

/// \brief Outcome of an insertion: refused when the table already holds its capacity (the shell shows
/// text 72 "Too many Singularities.").
enum class AppendResult { Appended, TableFull };

/// \brief Writes a record at index count with listSelected 0; refuses, changing nothing, when full.
[[nodiscard]] AppendResult AppendSingularity(SingularityTable& table, std::int16_t kind, double x, double y,
                                             double intensity);

/// \brief Index of the first record within four pixels of a 640 x 480 reference screen of (x, y), both
/// bounds inclusive, or -1. The box scales with the view, not with the plot window.
[[nodiscard]] int FindSingularityAt(const SingularityTable& table, double x, double y, double xmin,
                                    double xmax, double ymin, double ymax);

/// \brief Removes record i and closes the gap, keeping order; an index outside the table does nothing.
void RemoveSingularity(SingularityTable& table, int i);

/// \brief Empties the table.
void ClearSingularities(SingularityTable& table);

} // namespace velkora
