// SPDX-License-Identifier: MIT
#include "gui/face_button.h"

#include <QPainter>

#include "gui/shell_pictures.h"

namespace velkora {

FaceButton::FaceButton(int id, const QString& text, QWidget* parent) : QAbstractButton(parent), id_(id) {
    setText(text);
    // A click focuses the button (its focused face), but Tab cycles among the three edit boxes only.
    setFocusPolicy(Qt::ClickFocus);
}

void FaceButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ButtonFaceState state = isDown()     ? ButtonFaceState::Pressed
                                  : hasFocus() ? ButtonFaceState::Focused
                                               : ButtonFaceState::Normal;
    p.drawImage(0, 0, ButtonFace(id_, state));
}

} // namespace velkora
