// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/surface.h"

namespace velkora {

/// \brief Scans a polygon into the runs of pixels that the even-odd rule fills at pixel centres. Row y's
/// centre y + 0.5 crosses an edge from corner a to corner b (a.y != b.y) exactly when it lies in
/// [min(a.y, b.y), max(a.y, b.y)), at x = a.x + (y + 0.5 - a.y) (b.x - a.x) / (b.y - a.y); the pixels whose
/// centres lie between the first and second crossing, the third and fourth, and so on are filled: pixels
/// ceil(x0 - 0.5) .. ceil(x1 - 0.5) - 1. Every surface that fills polygons goes through here, so all of
/// them cover the same pixels. The buffers stay between polygons: a stream band's thousands of
/// quadrilaterals allocate nothing.
class PolygonRows {
  public:
    /// \brief Calls run(y, x0, x1) for the runs x0 .. x1 - 1 of the rows y from top to bottom that lie in
    /// rows .. rowsEnd - 1, left to right in a row. A run is not cut to any column and may be empty.
    template <typename Run> void scan(std::span<const PixelPoint> corners, int rows, int rowsEnd, Run run) {
        if (corners.size() < 3) return;
        edges_.resize(corners.size());
        crossings_.resize(corners.size());
        crossed_.resize(corners.size());
        Edge* edges = edges_.data();
        double* crossings = crossings_.data();
        std::size_t* crossed = crossed_.data();
        // The rows the corners span and the edges that can cross a row, in one pass over the corners; an
        // edge's integers are turned into doubles once, which changes no value.
        int top = corners[0].y;
        int bottom = corners[0].y;
        std::size_t edgeCount = 0;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const PixelPoint& a = corners[i];
            const PixelPoint& b = corners[i + 1 == corners.size() ? 0 : i + 1];
            top = std::min(top, a.y);
            bottom = std::max(bottom, a.y);
            if (a.y == b.y) continue;
            edges[edgeCount++] = {a.x,
                                  a.y,
                                  static_cast<double>(b.x - a.x),
                                  static_cast<double>(b.y - a.y),
                                  std::min(a.y, b.y),
                                  std::max(a.y, b.y)};
        }
        top = std::max(top, rows);
        bottom = std::min(bottom, rowsEnd - 1);
        // The rows come in runs between corners in which the same edges are crossed: those are found once
        // a run of rows.
        for (int y = top; y <= bottom;) {
            int runEnd = bottom + 1;
            std::size_t crossedCount = 0;
            for (std::size_t i = 0; i < edgeCount; ++i) {
                const Edge& e = edges[i];
                if (e.low <= y && y < e.high) {
                    crossed[crossedCount++] = i;
                    runEnd = std::min(runEnd, e.high);
                } else if (y < e.low) {
                    runEnd = std::min(runEnd, e.low);
                }
            }
            for (; y < runEnd; ++y) {
                const double yc = y + 0.5;
                auto crossing = [&](std::size_t i) {
                    const Edge& e = edges[crossed[i]];
                    return e.ax + (yc - e.ay) * e.dx / e.dy;
                };
                if (crossedCount == 2) {
                    // The common row of a band's step: one pair, whichever edge lies left.
                    const double a = crossing(0);
                    const double b = crossing(1);
                    run(y, Pixel(b < a ? b : a), Pixel(b < a ? a : b));
                    continue;
                }
                // Sorted as they come: a row crosses only a few edges.
                for (std::size_t c = 0; c < crossedCount; ++c) {
                    const double x = crossing(c);
                    std::size_t k = c;
                    for (; k > 0 && x < crossings[k - 1]; --k)
                        crossings[k] = crossings[k - 1];
                    crossings[k] = x;
                }
                for (std::size_t k = 0; k + 1 < crossedCount; k += 2)
                    run(y, Pixel(crossings[k]), Pixel(crossings[k + 1]));
            }
        }
    }

  private:
    /// The first pixel whose centre lies at or right of a crossing.
    static int Pixel(double crossing) { return static_cast<int>(std::ceil(crossing - 0.5)); }

    /// An edge that is not horizontal: the corner it starts at, the way to its other corner, and the rows
    /// low .. high - 1 whose centres it crosses.
    struct Edge {
        int ax = 0;
        int ay = 0;
        double dx = 0.0;
        double dy = 0.0;
        int low = 0;
        int high = 0;
    };
    std::vector<Edge> edges_;
    std::vector<double> crossings_;
    std::vector<std::size_t> crossed_; ///< the edges a run of rows crosses
};

} // namespace velkora
