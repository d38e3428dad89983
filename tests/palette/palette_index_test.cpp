// SPDX-License-Identifier: MIT
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "palette/palette_index.h"

using namespace velkora;

namespace {

/// The wrap as it is stated: one step of 255 at a time.
int WrapByLoop(int i) {
    while (i < 0)
        i += 255;
    while (i > 255)
        i -= 255;
    return i;
}

} // namespace

TEST(PaletteIndex, ClosedFormWrapMatchesStepwiseWrapForEvery16BitValue) {
    for (int i = -32768; i <= 32767; ++i)
        ASSERT_EQ(WrapPaletteIndex(static_cast<std::int16_t>(i)), WrapByLoop(i)) << i;
}

TEST(PaletteIndex, QuotientsTruncateKeepLow16BitsAndWrap) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    struct Case {
        long double q;
        int index;
        const char* why;
    } cases[] = {
        {0.0L, 0, "value 0 paints entry 0"},
        {127.5L, 127, "half the range"},
        {382.5L, 127, "one and a half ranges: 382 - 255"},
        {-127.5L, 128, "minus half the range: -127 + 255"},
        {255.0L, 255, "the top of the range"},
        {256.0L, 1, "just above wraps to 1"},
        {510.0L, 255, "two ranges"},
        {-0.9L, 0, "truncation toward zero"},
        {-1.0L, 254, ""},
        {-255.0L, 0, ""},
        {65536.0L + 300.0L, 45, "only the low 16 bits count: 300 - 255"},
        {32768.0L, 127, "bit 15 makes it -32768, then 129 steps up"},
        {-65536.0L * 1024.0L, 0, "a multiple of 65536 keeps no low bits"},
        {1e30L, 0, "far beyond any integer: still its exact low bits"},
        {nan, 0, "an overflowed field"},
        {inf, 0, ""},
        {-inf, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaletteIndexFromQuotient(c.q), c.index) << static_cast<double>(c.q) << " " << c.why;
}

// The colour maps' shortcut must give the entry of the extended-precision quotient for every value: values
// whose quotient is a whole number and a few ulps either side of it, ordinary values, quotients beyond the
// shortcut's reach, tiny and non-finite values, for ranges large, small, odd and negative (start values
// that no sample replaced) and bases that are and are not 0.
TEST(PaletteIndex, ScaleGivesTheEntryOfTheExtendedQuotientForEveryValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::uint32_t state = 7u;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / static_cast<double>(1u << 24);
    };
    int slow = 0;
    for (double range : {1.0, 255.0, 3.7, 0.1, 1e-300, 1e300, 2e6, -2e6, -0.37}) {
        for (double base : {0.0, -3.25, 1e5, 0.1}) {
            const PaletteIndexScale scale(base, range);
            std::vector<double> values = {0.0,    -0.0,  base, 5e-324, -5e-324, 1e20,
                                          -1e300, 1e308, nan,  inf,    -inf};
            for (int k = -600; k <= 600; k += 7) {
                // The value whose quotient is k (as near as a double gets), and its neighbours.
                double v = base + k * (range / 255.0);
                for (int step = 0; step < 4; ++step)
                    v = std::nextafter(v, -inf);
                for (int step = 0; step < 9; ++step, v = std::nextafter(v, inf))
                    values.push_back(v);
            }
            for (int i = 0; i < 300; ++i)
                values.push_back(base + (next() - 0.5) * 4000.0 * range / 255.0);
            for (double v : values) {
                const long double q = (static_cast<long double>(v) - base) * 255.0L / range;
                ASSERT_EQ(scale.indexOf(v), PaletteIndexFromQuotient(q))
                    << "value " << v << " base " << base << " range " << range;
                slow += std::fabs(q - std::round(q)) <= 1e-9L;
            }
        }
    }
    // Quotients on whole numbers were met often, so the careful path was taken and checked.
    EXPECT_GT(slow, 1000);
}
