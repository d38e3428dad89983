// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <vector>

#include "model/flow_model.h"

namespace velkora {

/// \brief How far a point lies from the nearest record of a table, asked at every step of a stream band:
/// an end that comes within 1.75 f of a record ends the band. Every record counts, whatever its kind.
class RecordDistances {
  public:
    explicit RecordDistances(const SingularityTable& table);

    /// \brief The distances from (x1, y1) and from (x2, y2) to their nearest records (a stream band's two
    /// ends, in one pass over the records), NaN where there is none (or no distance has a value): some
    /// record lies within d of a point exactly when its distance here is <= d, and strictly within d exactly
    /// when it is < d, as comparing each record's own distance with d would say.
    [[nodiscard]] std::array<double, 2> nearest(double x1, double y1, double x2, double y2) const;

  private:
    std::vector<double> x_;
    std::vector<double> y_;
};

} // namespace velkora
