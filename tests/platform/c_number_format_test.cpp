// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "platform/c_number_format.h"
#include "support/german_locale.h"

using namespace velkora;

namespace {

struct FormatCase {
    const char* name;
    std::string got;
    std::string expected;
};

} // namespace

// A toolkit switches the C library to the user's locale; the program's numbers keep the point.
TEST(CNumberFormat, NumbersKeepTheirPointUnderACommaLocale) {
    const test::GermanLocaleScope german;
    if (!german.why().empty()) GTEST_SKIP() << german.why();
    const FormatCase cases[] = {
        {"scale label", FormatC("%.4lf", 0.12549019607843137), "0.1255"},
        {"legend velocity", FormatC("Velocity = %.2lf, Angle = %.2lf", 1.0, 1.5707963),
         "Velocity = 1.00, Angle = 1.57"},
        {"legend line", FormatC("%c @(X:% 7.2lf, Y:% 7.2lf) I:% 7.4lf", 'S', -3.0, 2.5, -0.25),
         "S @(X:  -3.00, Y:   2.50) I:-0.2500"},
        {"graph label", FormatC("%lf", -1234567.5), "-1234567.500000"},
        {"exponent", FormatC("%.3e", 1.5e-300), "1.500e-300"},
        {"text and integers", FormatC("%s=%d", "count", 1234567), "count=1234567"},
        {"longer than a small buffer", FormatC("%300.1f", 2.5), std::string(297, ' ') + "2.5"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;

    // Only the one call sees "C": the process and this thread keep the user's locale.
    char after[16];
    std::snprintf(after, sizeof after, "%.1f", 2.5);
    EXPECT_EQ(std::string(after), "2,5");
    std::string onWorker;
    std::thread([&] { onWorker = FormatC("%.2f", 0.5); }).join();
    EXPECT_EQ(onWorker, "0.50");
}
