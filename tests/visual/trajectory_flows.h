// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bench/bench_flows.h"
#include "model/kernels.h"
#include "model/sample_flows.h"
#include "visual/picture_fixture.h"

namespace velkora::test {

/// A flow for the trajectory picture's tests, set up on a fixture over the start view.
struct TrajectoryFlow {
    std::string name;
    std::function<void(PictureFixture&)> setUp;
};

/// Flows that between them end trajectories in every way a picture can: leaving the view, captures by
/// sinks and in near zones, the centre marker, stagnation, the step limit and dt = 0; with and without
/// rings, and with the benchmark's mixed flows of 20 and 160 singularities.
inline std::vector<TrajectoryFlow> TrajectoryFlows() {
    return {
        {"uniform flow, empty table", [](PictureFixture& f) { f.UniformOnly(); }},
        {"mixed flow of 20",
         [](PictureFixture& f) {
             f.model = bench::MixedFlow(20);
             f.Fit();
         }},
        {"mixed flow of 160",
         [](PictureFixture& f) {
             f.model = bench::MixedFlow(160);
             f.Fit();
         }},
        {"mixed flow of 20 without rings",
         [](PictureFixture& f) {
             f.model = bench::MixedFlow(20);
             f.Fit();
             f.model.drawOptions.aroundSingularity = 0;
         }},
        {"sinks, a source, a dipole, a vortex and an unknown kind: captures and near zones",
         [](PictureFixture& f) {
             f.UniformOnly();
             f.Add(Source, -6.0, 2.0, -12.0);
             f.Add(Source, 4.0, -3.0, -8.0);
             f.Add(Source, 0.0, 0.0, TwoPi); // a stagnation point at (-1, 0)
             f.Add(Dipole, 8.0, 5.0, 6.0);
             f.Add(Vortex, -9.0, -6.0, 5.0);
             f.Add(309, 10.0, -2.0, 3.0); // a kind only a foreign workfile brings: summed as a source
         }},
        {"lone vortex in a uniform flow",
         [](PictureFixture& f) {
             f.UniformOnly();
             f.Add(Vortex, 1.0, -1.0, 8.0);
         }},
        {"lone vortex in still fluid: no rings",
         [](PictureFixture& f) {
             f.UniformOnly(0.0);
             f.Add(Vortex, 1.0, -1.0, 8.0);
         }},
        {"still fluid: every trajectory stagnates at once", [](PictureFixture& f) { f.UniformOnly(0.0); }},
        {"creeping flow: every trajectory reaches the step limit",
         [](PictureFixture& f) {
             f.UniformOnly(1e-4);
             f.model.drawOptions = {1, 0, 0, 1, 0};
             f.model.plot.dx = 10.0;
             f.model.plot.dy = 10.0;
         }},
        {"a source at a start point: the centre marker",
         [](PictureFixture& f) {
             f.model.bounds = {0.0, 30.0, 0.0, 20.0}; // W/100 equals the centre distance Xmax/100
             f.Fit();
             f.UniformOnly();
             f.Add(Source, 0.0, 0.0, 1.0); // the left sweep's first start point
         }},
        {"dt = 0: no step at all",
         [](PictureFixture& f) {
             f.UniformOnly();
             f.Add(Source, 0.0, 0.0, 3.0);
             f.model.plot.dt = 0.0;
         }},
    };
}

/// The distribution's sample flows, each over its own view, and the benchmark's mixed flow of 3.
inline std::vector<TrajectoryFlow> SampleAndBenchmarkFlows() {
    std::vector<TrajectoryFlow> flows;
    for (const SampleFlow& sample : SampleFlows()) {
        flows.push_back({std::string(sample.fileName), [model = sample.model](PictureFixture& f) {
                             f.model = model;
                             f.Fit();
                         }});
    }
    flows.push_back({"mixed flow of 3", [](PictureFixture& f) {
                         f.model = bench::MixedFlow(3);
                         f.Fit();
                     }});
    return flows;
}

} // namespace velkora::test
