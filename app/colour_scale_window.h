#pragma once

#include <QWidget>

#include "model/flow_model.h"

namespace velkora {

/// \brief The narrow window right of the plot that shows the colour scale of the last colour map.
class ColourScaleWindow final : public QWidget {
    Q_OBJECT
public:
    explicit ColourScaleWindow(QWidget* parent = nullptr);

    /// \brief The value range of the last completed colour map; the window repaints its bands.
    void setScaleRange(double low, double high);
    [[nodiscard]] double low() const { return low_; }
    [[nodiscard]] double high() const { return high_; }
    [[nodiscard]] bool hasRange() const { return hasRange_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double low_ = 0.0;
    double high_ = 0.0;
    bool hasRange_ = false;
};

} // namespace velkora
