// SPDX-License-Identifier: MIT
#include "app/cli/row_bands.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

namespace velkora::cli {

// Default starter for WriteRowBands; tests or callers can pass another one that throws
// std::system_error to force the single-threaded path.
std::thread StartThread(std::function<void()> work) {
    return std::thread(std::move(work));
}

// Works band by band: share out the slices, format them, join the workers, then write. With 10
// rows, 3 threads and 2 rows per slice, the bands start at rows 0 and 6; the second formats rows
// 6-7 and 8-9 and leaves its third slice empty.
void WriteRowBands(const RowBands& bands, const RowFormatter& format, std::FILE* out,
                   const ThreadStarter& start) {
    const std::size_t threads = std::max<std::size_t>(1, bands.threads);
    const std::size_t rowsPerSlice = std::max<std::size_t>(1, bands.rowsPerSlice);
    const std::size_t rows = bands.rows;
    // Once the system has refused a thread it is not asked again: the rest is done here.
    bool threadsAvailable = threads > 1;
    // One string per slice index, reused by each band. A worker touches only its own slices[t], so
    // no lock is needed.
    std::vector<std::string> slices(threads);
    std::vector<std::size_t> leftOver;
    for (std::size_t band = 0; band < rows; band += threads * rowsPerSlice) {
        std::vector<std::thread> workers;
        workers.reserve(threads);
        leftOver.clear();
        for (std::size_t t = 1; t < threads; ++t) {
            const std::size_t first = std::min(rows, band + t * rowsPerSlice);
            const std::size_t end = std::min(rows, first + rowsPerSlice);
            if (first >= end) {
                // The write loop below goes over all slices, so text kept from the band before
                // would be written twice.
                slices[t].clear();
                continue;
            }
            if (threadsAvailable) {
                try {
                    // first, end and t are captured by value because the loop moves on while the
                    // worker runs.
                    workers.push_back(start([&, first, end, t] { format(first, end, slices[t]); }));
                    continue;
                } catch (const std::system_error&) {
                    threadsAvailable = false;
                }
            }
            leftOver.push_back(t);
        }
        format(band, std::min(rows, band + rowsPerSlice), slices[0]);
        for (const std::size_t t : leftOver) {
            // No clamp on first: only slices with at least one row were put in leftOver.
            const std::size_t first = band + t * rowsPerSlice;
            format(first, std::min(rows, first + rowsPerSlice), slices[t]);
        }
        // The joins must come before the write, which reads the strings the workers fill.
        for (std::thread& w : workers)
            w.join();
        for (const std::string& s : slices)
            std::fwrite(s.data(), 1, s.size(), out);
    }
}

} // namespace velkora::cli
