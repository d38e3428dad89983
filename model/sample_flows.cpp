// SPDX-License-Identifier: MIT
#include "model/sample_flows.h"

#include <cmath>

#include "model/kernels.h"

namespace velkora {

namespace {

FlowModel InUniformFlow(double speed, double angle, ViewBounds bounds) {
    FlowModel m;
    m.uniform = {speed, angle};
    m.bounds = bounds;
    return m;
}

void Add(FlowModel& m, SingularityKind kind, double x, double y, double intensity) {
    (void)AppendSingularity(m.table, kind, x, y, intensity);
}

} // namespace

void AppendDipoleSheet(FlowModel& model, double cx, double cy, double c, double k, int n, bool alongY) {
    for (int i = 1; i <= n; ++i) {
        const double t = i * Pi / (n + 1);
        const double s = c * std::cos(t);
        const double weight = Pi * c * c / (n + 1) * std::sin(t) * std::sin(t);
        Add(model, Dipole, alongY ? cx : cx + s, alongY ? cy + s : cy, k * weight);
    }
}

std::vector<SampleFlow> SampleFlows() {
    std::vector<SampleFlow> out;
    const ViewBounds start; // -15..15 x -10..10, the start view
    {
        // The start view with a uniform flow alone: a clean page to place singularities on.
        out.push_back(
            {"uniform.xyb", "a uniform flow alone, the start view", InUniformFlow(1.0, 0.0, start)});
    }
    {
        // A source upstream and a sink of equal strength downstream close the flow around an oval; its
        // stagnation points lie on the axis at x^2 = a^2 + Q a / (pi U).
        FlowModel m = InUniformFlow(1.0, 0.0, start);
        Add(m, Source, -3.0, 0.0, 10.0);
        Add(m, Source, 3.0, 0.0, -10.0);
        out.push_back({"Rankine.xyb", "a Rankine oval: source and sink in a uniform flow", m});
    }
    {
        // A dipole against the flow: the circle of radius sqrt(m / (2 pi U)) = 2.52 is a streamline, the
        // flow past a circular cylinder, twice as fast as the free stream at its top.
        FlowModel m = InUniformFlow(1.0, 0.0, start);
        Add(m, Dipole, 0.0, 0.0, 40.0);
        out.push_back({"Dipole.xyb", "a circular cylinder: a dipole in a uniform flow", m});
    }
    {
        // A clockwise vortex in a uniform flow: it speeds the flow up above it and stops it at
        // y = Gamma / (2 pi U) = -4 below, where the closed streamlines around it meet the passing flow.
        FlowModel m = InUniformFlow(1.0, 0.0, start);
        Add(m, Vortex, 0.0, 0.0, -8.0 * Pi);
        m.plot.dt = 0.1; // shorter steps keep the closed paths around the vortex from spiralling out
        out.push_back({"Vortex.xyb", "a vortex in a uniform flow, with its stagnation point", m});
    }
    {
        // A cylinder above a wall: the dipole's mirror image below y = 0 makes the axis a streamline, so
        // the view shows only the half plane above it.
        FlowModel m = InUniformFlow(1.0, 0.0, {-9.0, 9.0, 0.0, 12.0});
        Add(m, Dipole, 0.0, 3.5, 30.0);
        Add(m, Dipole, 0.0, -3.5, 30.0);
        m.plot = {0.2, 2.0, 0.8};
        // Trajectories started on the wall or the upper edge would only run along them.
        m.drawOptions.bottomToTop = 0;
        m.drawOptions.topToBottom = 0;
        out.push_back({"Dipmur.xyb", "a cylinder near a wall, made with an image dipole", m});
    }
    {
        // Six dipoles on a ring of radius 5, each a cylinder of radius about 1.4: the flow squeezes
        // between them and slows in the middle of the ring.
        FlowModel m = InUniformFlow(1.0, 0.0, start);
        for (int k = 0; k < 6; ++k) {
            const double phi = k * Pi / 3.0;
            Add(m, Dipole, 5.0 * std::cos(phi), 5.0 * std::sin(phi), 12.0);
        }
        out.push_back({"6dipoles.xyb", "six cylinders on a ring", m});
    }
    {
        // An ellipse of half axes 6 and 2 in a flow along its long axis: a dipole sheet between the foci.
        FlowModel m = InUniformFlow(1.0, 0.0, start);
        const double a = 6.0;
        const double b = 2.0;
        AppendDipoleSheet(m, 0.0, 0.0, std::sqrt(a * a - b * b), 2.0 * b / (a - b), 11, false);
        out.push_back({"Ellipse.xyb", "an elliptic body, half axes 6 and 2", m});
    }
    {
        // A flat plate of half length 4 across the y axis, met by a flow inclined 30 degrees to its
        // normal: only the flow's normal part is turned, the part along the plate passes unhindered.
        const double angle = Pi / 6.0;
        FlowModel m = InUniformFlow(1.0, angle, start);
        AppendDipoleSheet(m, 0.0, 0.0, 4.0, 2.0 * std::cos(angle), 15, true);
        m.drawOptions.aroundSingularity = 0; // rings around fifteen close dipoles would hide the plate
        m.plot.dy = 0.5;
        out.push_back({"Flatplat.xyb", "a flat plate inclined to the flow", m});
    }
    {
        // A lifting body: the ellipse of half axes 6 and 1.5 with a clockwise bound vortex, so the flow
        // runs faster over it than under it (lift per length rho U Gamma, Kutta-Joukowski).
        FlowModel m = InUniformFlow(1.0, 0.0, start);
        const double a = 6.0;
        const double b = 1.5;
        AppendDipoleSheet(m, 0.0, 0.0, std::sqrt(a * a - b * b), 2.0 * b / (a - b), 11, false);
        Add(m, Vortex, 0.0, 0.0, -2.0 * Pi * (a + b) * std::sin(Pi / 12.0));
        m.bounds = {-12.0, 12.0, -8.0, 8.0};
        m.plot = {0.2, 2.0, 0.5};
        m.drawOptions.aroundSingularity = 0;
        out.push_back({"Flyer.xyb", "a lifting body: an elliptic wing with circulation", m});
    }
    {
        // Two sources of unequal strength, a pair of counter-rotating vortices and a dipole in one flow:
        // every kind of singularity at once.
        FlowModel m = InUniformFlow(1.0, 0.0, start);
        Add(m, Source, -9.0, 4.0, 4.0);
        Add(m, Source, -9.0, -4.0, 6.0);
        Add(m, Vortex, 2.0, 5.0, 12.0);
        Add(m, Vortex, 2.0, -5.0, -12.0);
        Add(m, Dipole, 8.0, 0.0, 15.0);
        out.push_back({"2s2v1d.xyb", "two sources, two vortices and a dipole", m});
    }
    return out;
}

} // namespace velkora
