#include <gtest/gtest.h>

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
