// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QSize>

#include "model/flow_model.h"
#include "platform/messages.h"
#include "view/view_transform.h"

class QLineEdit;

namespace velkora {

/// \brief "Scale": the view bounds, kept symmetric about the world origin. Fields 101 Xmin, 102 Ymin,
/// 103 Xmax, 104 Ymax. OK corrects and applies the bounds with FitView and ends with 1, except that an Xmin
/// of 0 keeps the dialog open with the corrected bounds shown (and already applied); Cancel ends with 0.
class ScaleDialog final : public QDialog {
    Q_OBJECT
  public:
    /// \brief `plotClient` is the plot window's client size that FitView maps the bounds onto.
    ScaleDialog(QWidget* owner, ViewBounds& bounds, ViewTransform& view, QSize plotClient,
                Messages& messages);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void showBounds();
    /// Xmin reported a change: mirror the other three from it; with `writeBack` also write a positive
    /// Xmin back negated (not while the user is typing in it).
    void xminReported(bool writeBack);
    /// Writes a positive Xmin back negated, leaving the other fields as they are.
    void writeXminBack();
    void accept() override;

    ViewBounds& bounds_;
    ViewTransform& view_;
    QSize plotClient_;
    Messages& messages_;
    QLineEdit* fields_[4] = {}; ///< 101 Xmin, 102 Ymin, 103 Xmax, 104 Ymax
    bool rewriting_ = false;
    bool settled_ = false; ///< set once the dialog is up: focus moves before that are its own
};

/// \brief Runs the Scale dialog modally; returns what it ended with.
int RunScaleDialog(QWidget* owner, ViewBounds& bounds, ViewTransform& view, QSize plotClient,
                   Messages& messages);

} // namespace velkora
