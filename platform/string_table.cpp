// SPDX-License-Identifier: MIT
#include "platform/string_table.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velkora {

namespace {

// Sorted by number.
constexpr std::array<std::pair<int, std::string_view>, 17> Table{{
    {11, "Intensity:"},
    {20, "Color"},
    {21, "Refresh"},
    {22, "Go"},
    {50, "untitled"},
    {51, "Save File As ..."},
    {53, "Unknown File Type ..."},
    {71, "Nothing to do. Please insert, at least, one Singularity, or change the SPEED to a value greater "
         "then 0."},
    {72, "Too many Singularities."},
    {80, "Velkora V 1.1"},
    {100, "Done ..."},
    {101, "Working ..."},
    {102, "Hit ESC to stop processing ..."},
    {103, "                                                  "},
    {104, "Printing ..."},
    {105, "Hit ESC to stop printing ..."},
    {300, "\"%s\" has been changed. Save file before closing ?"},
}};

} // namespace

// The view points into string literals, so it stays valid for the whole run and callers free
// nothing.
std::string_view LoadString(int id) {
    // Binary search for the first entry not below id; an entry added out of order could make
    // lookups miss.
    const auto* it = std::lower_bound(Table.begin(), Table.end(), id,
                                      [](const auto& entry, int key) { return entry.first < key; });
    // A gap lands on the next entry: 52 finds 53 and is rejected. 301 reaches the end, which must
    // be tested before it is dereferenced.
    if (it == Table.end() || it->first != id) return {};
    return it->second.substr(0, 255);
}

} // namespace velkora
