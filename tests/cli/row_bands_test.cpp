// SPDX-License-Identifier: MIT
// The grid command's rows are formatted on several threads and written in order; when the system cannot
// start a thread the same text comes out, formatted on the calling thread.

#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

#include "app/cli/row_bands.h"

using namespace velkora::cli;

namespace {

/// Each row's text names the row, so any slice out of place or lost shows in the whole text.
void FormatRowNames(std::size_t first, std::size_t end, std::string& out) {
    out.clear();
    for (std::size_t r = first; r < end; ++r)
        out += "row " + std::to_string(r) + "\n";
}

std::string AllRows(std::size_t rows) {
    std::string text;
    FormatRowNames(0, rows, text);
    return text;
}

/// What WriteRowBands wrote, read back from a scratch file.
std::string Written(const RowBands& bands, const ThreadStarter& start) {
    std::FILE* f = std::tmpfile();
    if (!f) return "(no scratch file)";
    WriteRowBands(bands, FormatRowNames, f, start);
    std::string text;
    std::rewind(f);
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    return text;
}

/// Starts `granted` threads, then refuses as a system out of threads does.
ThreadStarter GrantingThreads(int granted, std::atomic<int>& started) {
    return [granted, &started](std::function<void()> work) {
        if (started.load() >= granted)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        ++started;
        return std::thread(std::move(work));
    };
}

TEST(RowBandsTest, TheTextIsTheSameWhateverThreadsTheSystemGives) {
    const struct {
        RowBands bands;
    } tables[] = {
        {{0, 1, 4}},  {{1, 1, 4}},  {{7, 1, 4}},  {{7, 3, 4}},
        {{23, 2, 3}}, {{23, 5, 4}}, {{23, 4, 1}}, {{9, 1, 2}},
    };
    for (const auto& t : tables) {
        for (const int granted : {1000, 0, 1, 2}) {
            SCOPED_TRACE(std::to_string(t.bands.rows) + " rows, " + std::to_string(t.bands.rowsPerSlice) +
                         " a slice, " + std::to_string(t.bands.threads) + " threads, " +
                         std::to_string(granted) + " granted");
            std::atomic<int> started{0};
            std::string text;
            EXPECT_NO_THROW(text = Written(t.bands, GrantingThreads(granted, started)));
            EXPECT_EQ(text, AllRows(t.bands.rows));
            EXPECT_LE(started.load(), granted);
        }
    }
}

TEST(RowBandsTest, ARefusedThreadIsNotAskedForAgain) {
    int asked = 0;
    const ThreadStarter refusing = [&asked](std::function<void()>) -> std::thread {
        ++asked;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    std::string text;
    EXPECT_NO_THROW(text = Written({40, 2, 4}, refusing));
    EXPECT_EQ(text, AllRows(40));
    EXPECT_EQ(asked, 1);
}

} // namespace
