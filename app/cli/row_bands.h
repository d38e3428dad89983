// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace velkora::cli {

/// \brief Formats rows [first, end) of a table into out, replacing what out held.
using RowFormatter = std::function<void(std::size_t first, std::size_t end, std::string& out)>;

/// \brief Starts a thread running work; throws std::system_error when the system cannot give one.
using ThreadStarter = std::function<std::thread(std::function<void()> work)>;

/// \brief How the rows of a table are shared out: bands of `threads` slices of `rowsPerSlice` rows.
struct RowBands {
    std::size_t rows = 0;
    std::size_t rowsPerSlice = 1;
    std::size_t threads = 1;
};

/// \brief A thread of its own for work, as the system gives one.
[[nodiscard]] std::thread StartThread(std::function<void()> work);

/// \brief Writes the text of every row to out in row order, a band at a time: the calling thread formats
/// the first slice of each band and a thread of its own each other slice, so a table of millions of rows
/// needs neither all its text in memory nor one core alone. When the system cannot start a thread, the
/// calling thread formats that slice and every later one itself: the text is the same.
void WriteRowBands(const RowBands& bands, const RowFormatter& format, std::FILE* out,
                   const ThreadStarter& start = StartThread);

} // namespace velkora::cli
