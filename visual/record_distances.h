// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "model/flow_model.h"

namespace velkora {

/// \brief How far a point lies from the nearest record of a table, asked at every step of a stream band:
/// an end that comes within 1.75 f of a record ends the band. Every record counts, whatever its kind.
class RecordDistances {
  public:
    explicit RecordDistances(const SingularityTable& table);

    /// \brief The distance from (x, y) to the nearest record, NaN when there is none (or no distance has
    /// a value): some record lies within d of (x, y) exactly when nearest(x, y) <= d, and strictly within
    /// d exactly when nearest(x, y) < d, as comparing each record's own distance with d would say.
    [[nodiscard]] double nearest(double x, double y) const;

  private:
    std::vector<double> x_;
    std::vector<double> y_;
};

} // namespace velkora
