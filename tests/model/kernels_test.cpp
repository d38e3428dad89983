// SPDX-License-Identifier: MIT
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "model/kernels.h"
#include "support/fuzzy.h"

using namespace velkora;
using velkora::test::NearUlps;

namespace {

// One row of the velocity table: a kernel, the offset and intensity passed to it, and the
// components it must return. Holding the kernel as a pointer lets the loop call it under the row's
// trace, so a failure names its case.
struct VelocityCase {
    const char* name;
    Velocity (*kernel)(double, double, double);
    double dx, dy, intensity;
    double u, v;
    double tolerance; // absolute; 0 means within a few ulps
};

// These wrappers give the display and probe kernels one plain three-double signature, so that both
// sets fit the same function pointer in VelocityCase.
Velocity DSource(double dx, double dy, double q) {
    return DisplayKernels::SourceVelocity(dx, dy, q);
}
Velocity DVortex(double dx, double dy, double g) {
    return DisplayKernels::VortexVelocity(dx, dy, g);
}
Velocity DDipole(double dx, double dy, double m) {
    return DisplayKernels::DipoleVelocity(dx, dy, m);
}
Velocity PSource(double dx, double dy, double q) {
    return ProbeKernels::SourceVelocity(dx, dy, q);
}
Velocity PVortex(double dx, double dy, double g) {
    return ProbeKernels::VortexVelocity(dx, dy, g);
}
Velocity PDipole(double dx, double dy, double m) {
    return ProbeKernels::DipoleVelocity(dx, dy, m);
}

// 1e-9 as an r^2: an offset along x whose square is exactly the threshold.
double ExactThresholdOffset() {
    // The square root is rounded, so its square can land next to 1e-9 instead of on it. The loops
    // below correct that one representable value at a time.
    double d = std::sqrt(1e-9);
    // Climb until the square is no longer too small, then step back down while it is too large.
    // The result is the largest offset whose rounded square does not exceed 1e-9; equality itself
    // is left for the caller to assert.
    while (d * d < 1e-9)
        d = std::nextafter(d, 1.0);
    while (d * d > 1e-9)
        d = std::nextafter(d, 0.0);
    return d;
}

} // namespace

// Intensities of TwoPi cancel the 1/(2 pi) factor, which leaves simple expected values. For the
// dipole at (1,1), r^4 is 4 and 2xy is 2, so v is -2/4 = -0.5. Rows expecting 1e-9 in both
// components check the marker returned near a centre. The offset small separates the sets: the
// display source gives the marker there, while the probe source still evaluates its formula and
// gives it only at zero.
TEST(VelocityKernels, AnalyticValuesAndCentreGuards) {
    const double small = 1e-5; // r^2 = 1e-10, below the display threshold
    const VelocityCase cases[] = {
        {"source at (1,0)", DSource, 1, 0, TwoPi, 1, 0, 0},
        {"sink below", DSource, 0, -2, -TwoPi, 0, 0.5, 0},
        {"vortex at (1,0)", DVortex, 1, 0, TwoPi, 0, 1, 0},
        {"vortex at (0,1)", DVortex, 0, 1, TwoPi, -1, 0, 0},
        {"dipole at (1,0)", DDipole, 1, 0, TwoPi, -1, 0, 0},
        {"dipole at (0,1)", DDipole, 0, 1, TwoPi, 1, 0, 1e-15},
        {"dipole at (1,1)", DDipole, 1, 1, TwoPi, 0, -0.5, 1e-15},
        {"display source near centre", DSource, small, 0, 1, 1e-9, 1e-9, 0},
        {"probe source near centre", PSource, small, 0, 1, 1 / (TwoPi * small), 0, 1e-6},
        {"display source at centre", DSource, 0, 0, 1, 1e-9, 1e-9, 0},
        {"probe source at centre", PSource, 0, 0, 1, 1e-9, 1e-9, 0},
        {"display vortex at centre", DVortex, 0, 0, 1, 0, 0, 0},
        {"probe vortex at centre", PVortex, 0, 0, 1, 0, 0, 0},
        {"probe vortex near centre computes", PVortex, small, 0, TwoPi, 0, 1 / small, 1e-6},
        {"display dipole near centre", DDipole, small, 0, 1, 1e-9, 1e-9, 0},
        {"probe dipole near centre", PDipole, small, 0, 1, 1e-9, 1e-9, 0},
        {"vortex 1e-4 away", DVortex, 1e-4, 0, 1, 0, 1 / (TwoPi * 1e-4), 1e-9},
    };
    for (const VelocityCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Velocity w = c.kernel(c.dx, c.dy, c.intensity);
        // Zero selects the ulp comparison, so a row that needs real slack has to state a nonzero
        // tolerance.
        if (c.tolerance == 0) {
            EXPECT_TRUE(NearUlps(w.u, c.u));
            EXPECT_TRUE(NearUlps(w.v, c.v));
        } else {
            // The tolerance is scaled by the expected magnitude once that exceeds 1. For the probe
            // source near the centre, about 15915 is expected, so 1e-6 allows roughly 0.016.
            EXPECT_NEAR(w.u, c.u, c.tolerance * std::max(1.0, std::fabs(c.u)));
            EXPECT_NEAR(w.v, c.v, c.tolerance * std::max(1.0, std::fabs(c.v)));
        }
    }
}

TEST(VelocityKernels, ThresholdComparisonsDifferBetweenSourceAndVortex) {
    const double d = ExactThresholdOffset();
    // Everything below depends on hitting the threshold exactly, where < and <= part ways. Near
    // this d, neighbouring offsets have squares about two ulps apart, so an exact hit can't be
    // taken for granted, and a miss must stop the test.
    ASSERT_EQ(d * d, 1e-9);
    // r^2 = epsilon: the vortex guard is <=, the source and dipole guards are <.
    const Velocity vortex = DisplayKernels::VortexVelocity(d, 0, 1);
    EXPECT_EQ(vortex.u, 0.0);
    EXPECT_EQ(vortex.v, 0.0);
    const Velocity source = DisplayKernels::SourceVelocity(d, 0, 1);
    EXPECT_NEAR(source.u, d / (1e-9 * TwoPi), 1e-6);
    // A marker here would mean that the source guard had become <=.
    EXPECT_NE(source.u, CentreMarker.u);
    const Velocity dipole = DisplayKernels::DipoleVelocity(d, 0, 1);
    EXPECT_NEAR(dipole.u, -1 / (1e-9 * TwoPi), 1e-3);
    // Just below: both source and dipole give the marker.
    const double below = std::nextafter(d, 0.0);
    // One step down in d lowers the square by about two ulps, enough to put it strictly under 1e-9
    // and trigger the < guards.
    EXPECT_EQ(DisplayKernels::SourceVelocity(below, 0, 1).u, 1e-9);
    EXPECT_EQ(DisplayKernels::DipoleVelocity(below, 0, 1).v, 1e-9);
    // The probe vortex computes the formula there.
    EXPECT_NEAR(ProbeKernels::VortexVelocity(d, 0, 1).v, 1 / (TwoPi * d), 1e-9);
}

// Holds a computed result rather than a kernel pointer, because the scalar kernels differ in their
// parameters: several display versions take a cutoff radius that the probe versions lack.
struct ScalarCase {
    const char* name;
    double value;
    double expected;
    double tolerance; // absolute; 0 means within a few ulps
};

// Covers centres, cutoffs and the branch cut of the angle. On the negative x axis the sign of zero
// picks the side: y = 0 gives Pi and y = -0.0 gives -Pi, so the minus sign in those rows matters.
TEST(ScalarKernels, EdgeValuesOfBothSets) {
    const double e = std::exp(1.0);
    const double r0 = 1.0;
    // Some rows worked through: source psi at (0,3) with intensity 8 is 8 * (Pi/2) / TwoPi = 2. At
    // (0.1,0.1), r^2 = 0.02 is under R0^2/20 = 0.05, so the display value is 0, while the probe
    // gives (Pi/4) / TwoPi = 0.125. Source potential uses the natural logarithm, hence e, but
    // vortex psi uses log10 of r^2: at r = 10 it is -log10(100) = -2.
    const ScalarCase cases[] = {
        {"source potential at 1", DisplayKernels::SourcePotential(1, 0, TwoPi), 0, 0},
        {"source potential at e", DisplayKernels::SourcePotential(e, 0, TwoPi), 1, 1e-15},
        {"probe source potential at e", ProbeKernels::SourcePotential(e, 0, TwoPi), 1, 1e-15},
        {"display source potential at centre", DisplayKernels::SourcePotential(0, 0, 1),
         std::log(std::sqrt(1e-9)) / TwoPi, 0},
        {"probe source potential at centre", ProbeKernels::SourcePotential(0, 0, 1), 0, 0},
        {"source psi above", DisplayKernels::SourceStreamFunction(0, 3, 8, r0), 2, 0},
        {"source psi below", DisplayKernels::SourceStreamFunction(0, -3, 8, r0), -2, 0},
        {"probe source psi above", ProbeKernels::SourceStreamFunction(0, 3, 8), 2, 0},
        {"probe source psi below", ProbeKernels::SourceStreamFunction(0, -3, 8), -2, 0},
        {"source psi above the cut", DisplayKernels::SourceStreamFunction(-1, 0, TwoPi, r0), Pi, 0},
        {"source psi below the cut", DisplayKernels::SourceStreamFunction(-1, -0.0, TwoPi, r0), -Pi, 0},
        {"probe source psi below the cut", ProbeKernels::SourceStreamFunction(-1, -0.0, TwoPi), -Pi, 0},
        {"display source psi inside R0/sqrt20", DisplayKernels::SourceStreamFunction(0.1, 0.1, 1, r0), 0, 0},
        {"probe source psi there", ProbeKernels::SourceStreamFunction(0.1, 0.1, 1), 0.125, 1e-15},
        {"display source psi at centre", DisplayKernels::SourceStreamFunction(0, 0, 1, r0), 0, 0},
        {"probe source psi at centre", ProbeKernels::SourceStreamFunction(0, 0, 1), 0, 0},
        {"vortex potential above", DisplayKernels::VortexPotential(0, 1, TwoPi), -Pi / 2, 0},
        {"vortex potential below", DisplayKernels::VortexPotential(0, -1, TwoPi), Pi / 2, 0},
        {"vortex potential at centre", ProbeKernels::VortexPotential(0, 0, TwoPi), 0, 0},
        {"vortex psi outside", DisplayKernels::VortexStreamFunction(10, 0, TwoPi, r0), -2, 0},
        {"vortex psi inside R0/5, R0=5", DisplayKernels::VortexStreamFunction(0.5, 0, TwoPi, 5.0), 0, 0},
        {"vortex psi at centre, display", DisplayKernels::VortexStreamFunction(0, 0, TwoPi, 5.0), 0, 0},
        {"probe vortex psi at centre is finite", ProbeKernels::VortexStreamFunction(0, 0, TwoPi), 0, 0},
        {"probe vortex psi near", ProbeKernels::VortexStreamFunction(0.1, 0, TwoPi), 2, 1e-15},
        {"dipole potential on R0", DisplayKernels::DipolePotential(1, 0, TwoPi, r0), 0, 0},
        {"dipole potential beyond R0", DisplayKernels::DipolePotential(2, 0, TwoPi, r0), 0.5, 0},
        {"probe dipole potential inside R0", ProbeKernels::DipolePotential(0.5, 0, TwoPi), 2, 0},
        {"dipole psi beyond R0/2", DisplayKernels::DipoleStreamFunction(0, 0.6, TwoPi, r0), -1 / 0.6, 1e-15},
        {"dipole psi on R0/2", DisplayKernels::DipoleStreamFunction(0, 0.5, TwoPi, r0), 0, 0},
        {"probe dipole psi on R0/2", ProbeKernels::DipoleStreamFunction(0, 0.5, TwoPi), -2, 0},
        {"dipole psi at centre", ProbeKernels::DipoleStreamFunction(0, 0, TwoPi), 0, 0},
    };
    for (const ScalarCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tolerance == 0)
            EXPECT_TRUE(NearUlps(c.value, c.expected));
        else
            EXPECT_NEAR(c.value, c.expected, c.tolerance);
    }
}

TEST(ScalarKernels, CutoffRadiiIncludeTheirEdge) {
    // R0 = 2: source psi cut at R0^2/20 = 0.2, dipole potential at R0, dipole psi at R0/2 (exact squares).
    const double r0 = 2.0;
    EXPECT_EQ(DisplayKernels::DipolePotential(2.0, 0, 1, r0), 0.0);
    // The next double above the radius must already give a nonzero value, which pins the cutoff to
    // exactly R0 with the edge included.
    EXPECT_NE(DisplayKernels::DipolePotential(std::nextafter(2.0, 3.0), 0, 1, r0), 0.0);
    EXPECT_EQ(DisplayKernels::DipoleStreamFunction(0, 1.0, 1, r0), 0.0);
    EXPECT_NE(DisplayKernels::DipoleStreamFunction(0, std::nextafter(1.0, 2.0), 1, r0), 0.0);
    // Vortex psi: r^2 <= R0^2/25 takes the edge value, so it is flat up to r = R0/5 and falls beyond.
    const double edge = -1.0 * std::log10(r0 * r0 / 25.0) / TwoPi;
    // With R0 = 2 the limit on r^2 is 0.16. Offsets 0.1 and 0.39 give 0.01 and about 0.152, so
    // both return the edge value of about 0.127; 0.5 gives 0.25 and drops to about 0.096.
    EXPECT_EQ(DisplayKernels::VortexStreamFunction(0.1, 0, 1, r0), edge);
    EXPECT_EQ(DisplayKernels::VortexStreamFunction(0.39, 0, 1, r0), edge);
    EXPECT_LT(DisplayKernels::VortexStreamFunction(0.5, 0, 1, r0), edge);
}

TEST(Superposition, EmptyTableGivesTheUniformFlow) {
    FlowModel m;
    // The uniform flow is given as speed and angle in radians. At angle 0 the potential reduces to
    // speed * x and the stream function to speed * y.
    m.uniform = {1.0, 0.0};
    for (KernelSet set : {KernelSet::Display, KernelSet::Probe}) {
        EXPECT_EQ(PotentialAt(m, 3, 4, set), 3.0);
        EXPECT_EQ(StreamFunctionAt(m, 3, 4, set), 4.0);
    }
    m.uniform = {2.0, Pi / 2};
    const Velocity w = VelocityAt(m, 5, -7, KernelSet::Display);
    // Pi / 2 is rounded, so its cosine is about 6.1e-17 rather than 0, and twice that is the
    // expected 1.2e-16.
    EXPECT_NEAR(w.u, 1.2e-16, 1e-17);
    EXPECT_EQ(w.v, 2.0);
    // PressureAt yields the squared speed, here 2 * 2 = 4.
    EXPECT_TRUE(NearUlps(PressureAt(m, 1, 1, KernelSet::Probe), 4.0));
}

// The expected sums are rebuilt by hand and compared with EXPECT_EQ. Floating-point addition is
// not associative, so reordering the records, or adding the uniform flow anywhere but last, can
// break these checks through rounding alone.
TEST(Superposition, SumsRecordsInTableOrderAndSkipsUnknownKinds) {
    FlowModel m;
    m.uniform = {1.5, 0.3};
    ASSERT_EQ(AppendSingularity(m.table, Source, 1, 2, 3), AppendResult::Appended);
    ASSERT_EQ(AppendSingularity(m.table, Vortex, -2, 1, -4), AppendResult::Appended);
    ASSERT_EQ(AppendSingularity(m.table, Dipole, 0.5, -3, 2), AppendResult::Appended);
    // Appending accepts a kind it doesn't know, and evaluation must then ignore the record. Its
    // intensity of 100 would visibly shift the sums if it were counted.
    ASSERT_EQ(AppendSingularity(m.table, 299, 0, 0, 100), AppendResult::Appended); // from a workfile
    const double x = 2.5;
    const double y = -0.75;
    const double r0 = m.cutoffRadius();
    const double uu = 1.5 * std::cos(0.3);
    const double uv = 1.5 * std::sin(0.3);

    double u = 0;
    double v = 0;
    // Kernels take the offset from the singularity to the point, so the vortex at (-2, 1) is
    // evaluated at (x + 2, y - 1).
    for (const Velocity k :
         {DisplayKernels::SourceVelocity(x - 1, y - 2, 3), DisplayKernels::VortexVelocity(x + 2, y - 1, -4),
          DisplayKernels::DipoleVelocity(x - 0.5, y + 3, 2)}) {
        u += k.u;
        v += k.v;
    }
    const Velocity w = VelocityAt(m, x, y, KernelSet::Display);
    EXPECT_EQ(w.u, u + uu);
    EXPECT_EQ(w.v, v + uv);
    EXPECT_EQ(PressureAt(m, x, y, KernelSet::Display), w.u * w.u + w.v * w.v);

    double phi = DisplayKernels::SourcePotential(x - 1, y - 2, 3);
    phi += DisplayKernels::VortexPotential(x + 2, y - 1, -4);
    // The display dipole potential needs the model's own cutoff radius; passing another value
    // could zero this term or keep it wrongly.
    phi += DisplayKernels::DipolePotential(x - 0.5, y + 3, 2, r0);
    EXPECT_EQ(PotentialAt(m, x, y, KernelSet::Display), phi + 1.5 * (x * std::cos(0.3) + y * std::sin(0.3)));

    // Repeats the check with the probe kernels, which take no cutoff radius.
    double psi = ProbeKernels::SourceStreamFunction(x - 1, y - 2, 3);
    psi += ProbeKernels::VortexStreamFunction(x + 2, y - 1, -4);
    psi += ProbeKernels::DipoleStreamFunction(x - 0.5, y + 3, 2);
    EXPECT_EQ(StreamFunctionAt(m, x, y, KernelSet::Probe),
              psi + 1.5 * (y * std::cos(0.3) - x * std::sin(0.3)));
}

TEST(Superposition, AnalyticFlows) {
    // Cylinder: a dipole m in a uniform flow U along +x turns the flow around r = sqrt(m / (2 pi U)),
    // where the surface speed at the top is 2U and the front is a stagnation point.
    FlowModel cyl;
    cyl.uniform = {1.0, 0.0};
    // With m = TwoPi and U = 1 the cylinder radius is 1, so (0,1) is its top and (-1,0) its front.
    // The dipole adds 1 to u at the top, giving 2, and -1 at the front, giving 0.
    ASSERT_EQ(AppendSingularity(cyl.table, Dipole, 0, 0, TwoPi), AppendResult::Appended);
    const Velocity top = VelocityAt(cyl, 0, 1, KernelSet::Probe);
    EXPECT_NEAR(top.u, 2.0, 1e-12);
    EXPECT_NEAR(top.v, 0.0, 1e-12);
    const Velocity front = VelocityAt(cyl, -1, 0, KernelSet::Probe);
    EXPECT_NEAR(std::hypot(front.u, front.v), 0.0, 1e-12);

    // Rankine oval: source Q at -a, sink -Q at +a in U; stagnation points at x = +-sqrt(a^2 + Q a / (pi U)).
    FlowModel oval;
    const double a = 2;
    const double q = 10;
    oval.uniform = {1.0, 0.0};
    ASSERT_EQ(AppendSingularity(oval.table, Source, -a, 0, q), AppendResult::Appended);
    ASSERT_EQ(AppendSingularity(oval.table, Source, a, 0, -q), AppendResult::Appended);
    // For a = 2 and Q = 10 this is sqrt(4 + 20 / Pi), about 3.22. There the source contributes
    // about 0.305 and the sink about -1.305, which cancels the uniform 1.
    const double xs = std::sqrt(a * a + q * a / (Pi * 1.0));
    for (double sx : {-xs, xs}) {
        const Velocity s = VelocityAt(oval, sx, 0, KernelSet::Display);
        EXPECT_NEAR(s.u, 0.0, 1e-12);
        EXPECT_NEAR(s.v, 0.0, 1e-12);
    }
}

// An infinite uniform speed and a NaN centre must go through append and evaluation and show up in
// the results, not be replaced by finite numbers.
TEST(Superposition, NonFiniteInputsPropagateWithoutTrapping) {
    FlowModel m;
    m.uniform = {std::numeric_limits<double>::infinity(), 0.0};
    ASSERT_EQ(AppendSingularity(m.table, Vortex, std::nan(""), 0, 1), AppendResult::Appended);
    const Velocity w = VelocityAt(m, 1, 1, KernelSet::Display);
    // Either outcome is accepted, since infinity plus a NaN term is NaN while infinity plus a
    // finite term stays infinite.
    EXPECT_TRUE(std::isnan(w.u) || std::isinf(w.u));
    EXPECT_FALSE(std::isfinite(PotentialAt(m, 1, 1, KernelSet::Probe)));
}
