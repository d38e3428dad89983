// SPDX-License-Identifier: MIT
// Writes the distribution's sample flows with the workfile writer: make_samples DIR (normally dist/XYB).
#include <cstdio>
#include <filesystem>
#include <string>

#include "model/sample_flows.h"
#include "model/workfile.h"
#include "platform/status_sink.h"

// Creates the directory given as the only argument and saves each built-in sample flow there,
// printing its name, record count and description. A failed write goes to stderr with the writer's
// error text and the loop carries on, so one run names each file that failed; that makes the exit
// status 1, while wrong usage gives 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples DIR\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    velkora::NullStatusSink status;
    int failures = 0;
    for (const velkora::SampleFlow& s : velkora::SampleFlows()) {
        const std::string file = (dir / std::string(s.fileName)).string();
        std::string error;
        // The writer signals success with 1, so every other value counts as a failure.
        if (velkora::WriteWorkfileBinary(file, s.model, status, &error) != 1) {
            std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), error.c_str());
            ++failures;
            continue;
        }
        std::printf("%-13s %3d singularities  %.*s\n", std::string(s.fileName).c_str(), s.model.table.count,
                    static_cast<int>(s.shows.size()), s.shows.data());
    }
    return failures == 0 ? 0 : 1;
}
