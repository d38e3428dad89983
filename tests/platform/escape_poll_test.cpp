// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <vector>

#include "platform/escape_poll.h"

using namespace velkora;

// A short press ends one trajectory (the next poll sees it, the one after does not); a held key ends
// every poll until it is released.
TEST(KeyStateEscapePoll, SeesAPressOnceAndAHeldKeyAlways) {
    KeyStateEscapePoll key;
    EXPECT_FALSE(key.escapePressed());
    key.keyDown();
    key.keyUp();
    EXPECT_TRUE(key.escapePressed());
    EXPECT_FALSE(key.escapePressed());

    key.keyDown();
    EXPECT_TRUE(key.escapePressed());
    EXPECT_TRUE(key.escapePressed());
    key.keyUp();
    EXPECT_FALSE(key.escapePressed());

    key.keyDown();
    key.keyUp();
    key.reset(); // a press no picture saw is forgotten before the next picture starts
    EXPECT_FALSE(key.escapePressed());
}

TEST(CountingEscapePoll, ReportsEveryIntervalAndPassesTheKeyOn) {
    KeyStateEscapePoll key;
    std::vector<long> reports;
    CountingEscapePoll counted(key, 3, [&](long polls) {
        reports.push_back(polls);
        if (polls == 6) key.keyDown(); // a key pressed while the hook ran is seen by the same poll
    });
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(counted.escapePressed());
    EXPECT_TRUE(counted.escapePressed());
    EXPECT_EQ(counted.polls(), 6);
    EXPECT_EQ(reports, (std::vector<long>{3, 6}));
}
