// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>

namespace velkora {

/// \brief A command button that shows only its picture faces: normal, pressed while held down, and
/// focused while it has the keyboard focus.
class FaceButton final : public QAbstractButton {
    Q_OBJECT
  public:
    FaceButton(int id, const QString& text, QWidget* parent);
    [[nodiscard]] int id() const { return id_; }
    [[nodiscard]] QSize sizeHint() const override { return {24, 24}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int id_;
};

} // namespace velkora
