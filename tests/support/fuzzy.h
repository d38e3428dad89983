// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

namespace velkora::test {

/// Distance between two doubles in units in the last place; NaN only equals NaN.
inline std::uint64_t UlpDistance(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return (std::isnan(a) && std::isnan(b)) ? 0 : UINT64_MAX;
    if (a == b) return 0;
    auto key = [](double d) {
        std::int64_t i = 0;
        std::memcpy(&i, &d, sizeof i);
        return i < 0 ? static_cast<std::uint64_t>(INT64_MIN) - static_cast<std::uint64_t>(i)
                     : static_cast<std::uint64_t>(i) + static_cast<std::uint64_t>(INT64_MIN);
    };
    const std::uint64_t ka = key(a);
    const std::uint64_t kb = key(b);
    return ka > kb ? ka - kb : kb - ka;
}

/// Passes when a and b are within maxUlps units in the last place (NaN-aware).
inline ::testing::AssertionResult NearUlps(double a, double b, std::uint64_t maxUlps = 4) {
    if (UlpDistance(a, b) <= maxUlps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << a << " and " << b << " differ by more than " << maxUlps << " ulps";
}

/// Bitwise identity, for values a file format must carry exactly.
inline bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace velkora::test
