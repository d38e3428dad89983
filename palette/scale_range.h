// SPDX-License-Identifier: MIT
#pragma once

namespace velkora {

/// \brief The field values the colour scale labels the palette with: low and high of the last colour map
/// that was completed; both 0 at start.
struct ScaleRange {
    double low = 0.0;
    double high = 0.0;
    friend bool operator==(const ScaleRange&, const ScaleRange&) = default;
};

/// \brief Receives a colour map's range when, and only when, the map is complete. The GUI's colour scale
/// window stores it and repaints; the command line and tests keep it.
class ScaleRangeSink {
  public:
    virtual ~ScaleRangeSink() = default;
    virtual void SetScaleRange(double low, double high) = 0;
};

/// \brief A sink that keeps the range and counts how often it was set.
class ScaleRangeStore final : public ScaleRangeSink {
  public:
    void SetScaleRange(double low, double high) override {
        range = {low, high};
        ++updates;
    }
    ScaleRange range;
    int updates = 0;
};

} // namespace velkora
