// SPDX-License-Identifier: MIT
#include "visual/look_ahead_pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using velkora::LookAheadPipeline;

/// A traced item: which item the slot holds and a value only tracing that item gives.
struct Slot {
    std::size_t index = 0;
    std::uint64_t value = 0;
};

std::uint64_t ItemValue(std::size_t index) {
    return index * 2654435761u + 17u;
}

/// Uneven work per item, so that helpers finish out of order and the drawing thread both waits and
/// catches up.
std::uint64_t Busy(std::size_t index) {
    std::uint64_t x = index + 1;
    const std::size_t rounds = (index * 7919u) % 23u * 400u;
    for (std::size_t i = 0; i < rounds; ++i)
        x = x * 6364136223846793005u + 1442695040888963407u;
    return x;
}

struct Scratch {
    std::uint64_t sink = 0;
};

struct Case {
    std::size_t count;
    std::size_t window;
    std::size_t helpers;
    long stopAfter; ///< the item whose draw returns false, or -1 for none
};

// Whatever the number of helpers and the window, items reach the drawing function once each, in order,
// holding what tracing them gave; a stop draws nothing after the item that stopped it.
TEST(LookAheadPipeline, DrawsEveryItemInOrderWithAnyNumberOfHelpers) {
    const Case cases[] = {
        {0, 4, 3, -1},    {1, 4, 3, -1}, {2, 1, 1, -1},  {50, 1, 3, -1},  {200, 3, 2, -1},  {200, 16, 4, -1},
        {200, 64, 3, -1}, {5, 8, 8, -1}, {200, 8, 3, 0}, {200, 8, 3, 77}, {200, 2, 4, 199}, {30, 64, 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << ", window " << c.window << ", helpers "
                                        << c.helpers << ", stop after " << c.stopAfter);
        std::vector<std::atomic<int>> traced(c.count);
        LookAheadPipeline<Slot, Scratch> pipeline(
            c.count, c.window, [] { return Scratch{}; },
            [&](std::size_t i, Slot& slot, Scratch& scratch) {
                scratch.sink += Busy(i);
                traced[i].fetch_add(1);
                slot = {i, ItemValue(i)};
            },
            c.helpers);
        std::vector<std::size_t> drawn;
        bool slotsRight = true;
        const bool all = pipeline.run([&](const Slot& s) {
            slotsRight = slotsRight && s.index == drawn.size() && s.value == ItemValue(s.index);
            drawn.push_back(s.index);
            return static_cast<long>(s.index) != c.stopAfter;
        });
        EXPECT_TRUE(slotsRight);
        const std::size_t expected = c.stopAfter < 0 ? c.count : static_cast<std::size_t>(c.stopAfter) + 1;
        EXPECT_EQ(all, c.stopAfter < 0);
        ASSERT_EQ(drawn.size(), expected);
        for (std::size_t i = 0; i < drawn.size(); ++i)
            ASSERT_EQ(drawn[i], i);
        for (std::size_t i = 0; i < expected; ++i)
            EXPECT_EQ(traced[i].load(), 1) << "item " << i;
        for (std::size_t i = expected; i < c.count; ++i)
            EXPECT_LE(traced[i].load(), 1) << "item " << i;
    }
}

} // namespace
