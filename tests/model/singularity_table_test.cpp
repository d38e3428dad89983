// SPDX-License-Identifier: MIT
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>

#include "model/flow_model.h"
#include "model/singularity.h"

using namespace velkora;

// Pins the default state of a FlowModel and the table operations that append, remove, find and
// name singularities. The tests build their own models and tables, so no state passes from one to
// the next. Setup appends are asserted rather than expected, because the index checks after them
// mean nothing if a record is missing. Table order matters throughout: removal closes the gap
// without reordering, and a lookup with several records in reach returns the lowest index.
TEST(FlowModel, StartValues) {
    const FlowModel m;
    EXPECT_EQ(m.table.count, 0);
    EXPECT_EQ(m.currentKind, Source);
    EXPECT_EQ(m.currentIntensity, -1.0); // the first mouse insertion is a sink
    EXPECT_EQ(m.plot.dt, 0.2);
    EXPECT_EQ(m.plot.dx, 2.0);
    EXPECT_EQ(m.plot.dy, 1.0);
    EXPECT_EQ(m.coreRadius, 0.1);
    EXPECT_EQ(m.cutoffRadius(), 1.0);
    EXPECT_EQ(m.colorBlockSize.width, 3);
    EXPECT_EQ(m.colorBlockSize.height, 3);
    EXPECT_EQ(m.uniform.speed, 0.0);
    EXPECT_EQ(m.uniform.angle, 0.0);
    EXPECT_EQ(m.currentFileName, "untitled");
    EXPECT_EQ(m.flowModified, 0);
    EXPECT_EQ(m.axisOn, 1);
    EXPECT_EQ(m.bounds.xmin, -15.0);
    EXPECT_EQ(m.bounds.ymax, 10.0);
    // With flags of 0 or 1 the sum reaches 5 only if all five drawing directions start switched
    // on.
    EXPECT_EQ(m.drawOptions.leftToRight + m.drawOptions.rightToLeft + m.drawOptions.topToBottom +
                  m.drawOptions.bottomToTop + m.drawOptions.aroundSingularity,
              5);
    EXPECT_EQ(m.drawColors.flowLines, 0x000000u);
    EXPECT_EQ(m.drawColors.aroundSingularity, 0xFF0000u);
    EXPECT_EQ(m.drawColors.particleEmission, 0x0000FFu);
    EXPECT_EQ(m.drawColors.speedVectors, 0xFF0000u);
    EXPECT_EQ(m.drawColors.graph, 0xFF00FFu);
    EXPECT_TRUE(IsFlowEmpty(m));
}

TEST(FlowModel, EmptyFlowTest) {
    FlowModel m;
    m.uniform.speed = -0.5; // any non-zero speed has something to draw
    EXPECT_FALSE(IsFlowEmpty(m));
    // Back to zero speed, so only the table can make the flow non-empty. The vortex has intensity
    // 0, which shows that a record counts whatever its strength.
    m.uniform.speed = 0.0;
    ASSERT_EQ(AppendSingularity(m.table, Vortex, 1, 1, 0), AppendResult::Appended);
    EXPECT_FALSE(IsFlowEmpty(m));
}

TEST(SingularityTable, AppendRefusesTheRecordBeyondCapacity) {
    SingularityTable t;
    for (int i = 0; i < SingularityCapacity; ++i)
        ASSERT_EQ(AppendSingularity(t, Vortex, i, -i, 0.5 * i), AppendResult::Appended);
    EXPECT_EQ(t.count, 160);
    // A copy taken before the refused append, so an overwritten last slot would show: its x is
    // 159, while the refused record brings 1.
    const Singularity last = t[159];
    EXPECT_EQ(AppendSingularity(t, Source, 1, 2, 3), AppendResult::TableFull);
    EXPECT_EQ(t.count, 160);
    EXPECT_EQ(t[159].x, last.x);
    EXPECT_EQ(t[159].kind, Vortex);
}

TEST(SingularityTable, AppendStoresFieldsAsGivenAndClearsSelection) {
    SingularityTable t;
    t.records[0].listSelected = 1; // left over from an earlier table
    // Kind 7 is none of the named kinds; append takes it without validation.
    ASSERT_EQ(AppendSingularity(t, 7, 0.0, -0.0, -2.5), AppendResult::Appended);
    EXPECT_EQ(t[0].kind, 7);
    EXPECT_EQ(t[0].x, 0.0);
    // -0.0 compares equal to 0.0, so only the sign bit tells whether the value was stored as
    // given.
    EXPECT_TRUE(std::signbit(t[0].y));
    EXPECT_EQ(t[0].intensity, -2.5);
    EXPECT_EQ(t[0].listSelected, 0);
}

TEST(SingularityTable, RemoveClosesUpInOrderAndIgnoresBadIndices) {
    SingularityTable t;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(AppendSingularity(t, Source + i, i, i, i), AppendResult::Appended);
    // With three records, -1 lies before the table, 3 is one past the last valid index and 200
    // exceeds even the capacity.
    for (int bad : {-1, 3, 200}) {
        RemoveSingularity(t, bad);
        EXPECT_EQ(t.count, 3);
    }
    RemoveSingularity(t, 0);
    ASSERT_EQ(t.count, 2);
    EXPECT_EQ(t[0].kind, Vortex);
    EXPECT_EQ(t[0].x, 1.0);
    EXPECT_EQ(t[1].kind, Dipole);
    EXPECT_EQ(t[1].x, 2.0);
    ClearSingularities(t);
    EXPECT_EQ(t.count, 0);
    // On an empty table index 0 is out of range too; the count must not drop to -1.
    RemoveSingularity(t, 0);
    EXPECT_EQ(t.count, 0);
}

TEST(SingularityTable, FindUsesTheInclusiveReferenceBox) {
    // Start view: hx = 4*30/640 = 0.1875 and hy = 4*20/480 = 1/6.
    SingularityTable t;
    ASSERT_EQ(AppendSingularity(t, Source, 1.0, 1.0, 1), AppendResult::Appended);
    ASSERT_EQ(AppendSingularity(t, Vortex, 1.125, 1.0, 1), AppendResult::Appended); // overlaps the first
    ASSERT_EQ(AppendSingularity(t, Dipole, 5.0, 5.0, 1), AppendResult::Appended);
    // The x values and hx are exact binary fractions, so 1.125 + 0.1875 is exactly 1.3125 and the
    // inclusive edge can be tested without a tolerance. The first record reaches only to 1.1875,
    // which leaves 1.25 to the second.
    struct Case {
        double x, y;
        int expected;
    } cases[] = {
        {1.0, 1.0, 0},                          // exact hit
        {1.0625, 1.0, 0},                       // both in reach: the first in table order
        {1.25, 1.0, 1},                         // only the second
        {1.3125, 1.0, 1},                       // on the x edge of the second, inclusive
        {std::nextafter(1.3125, 2.0), 1.0, -1}, // just outside
        {5.0, 5.0 - 0.125, 2},                  // well inside in y
        {5.0, 5.2, -1},                         // beyond hy
        {-1.0, -1.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(FindSingularityAt(t, c.x, c.y, -15, 15, -10, 10), c.expected);
    }
    // The box scales with the view: in a view ten times wider the far point is found.
    EXPECT_EQ(FindSingularityAt(t, 5.0, 6.0, -150, 150, -100, 100), 2);
}

TEST(SingularityTable, KindNamesAreTheMenusAndNoneForAForeignKind) {
    const struct {
        int kind;
        std::string_view name;
    } cases[] = {
        {Source, "Source"},
        {Vortex, "Vortex"},
        {Dipole, "Dipole"},
        // Kinds only a workfile brings: the neighbours of the known ones, zero and the far ends.
        {300, ""},
        {304, ""},
        {0, ""},
        {-301, ""},
        {INT16_MAX, ""},
        {INT16_MIN, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SingularityKindName(c.kind), c.name) << c.kind;
    // Walks the list of kinds itself, so a kind added there without a name fails here.
    for (const SingularityKind k : SingularityKinds)
        EXPECT_FALSE(SingularityKindName(k).empty()) << k;
}
