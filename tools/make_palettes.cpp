// SPDX-License-Identifier: MIT
// Writes the distribution's palette files: make_palettes DIR (normally dist/PAL).
#include <cstdio>
#include <filesystem>
#include <string>

#include "palette/distribution_palettes.h"
#include "palette/palette_file.h"

// Takes one directory argument, creates the directory if needed and writes each built-in palette
// into it as its own file. A palette that cannot be written is reported and counted while the rest
// still go out; the exit status is 2 for wrong usage, 1 after any failed write and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_palettes DIR\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int failures = 0;
    for (const velkora::DistributionPalette& p : velkora::DistributionPalettes()) {
        const std::filesystem::path file = dir / std::string(p.fileName);
        if (velkora::WritePaletteFile(file, p.make()) != velkora::PaletteFileStatus::Ok) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            ++failures;
            continue;
        }
        // The precision limits the output to look.size() characters, so look.data() needs no
        // terminating null.
        std::printf("%-14s %.*s\n", std::string(p.fileName).c_str(), static_cast<int>(p.look.size()),
                    p.look.data());
    }
    return failures == 0 ? 0 : 1;
}
