#include <cmath>
#include <gtest/gtest.h>
#include <limits>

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
