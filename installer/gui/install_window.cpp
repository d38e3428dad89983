// SPDX-License-Identifier: MIT
#include "installer/gui/install_window.h"

#include <QPainter>

#include "installer/gui/install_dialog.h"
#include "installer/gui/progress_pictures.h"
#include "installer/install_texts.h"

namespace velkora {

// Draws the installer's background and copying progress, and drives one installation from dialog
// to closing message. RunInstall passes the window itself to RunInstallation, which reports copied
// bytes back through ShowInstallProgress; that stores the counts and repaints at once. paintEvent
// draws from the stored state alone, and leaves the panel out until the first report. The pictures
// are made once here and reused by each paint.
InstallWindow::InstallWindow(Messages& messages, EnvironmentLookup env)
    : messages_(messages), env_(std::move(env)), bannerFont_("Arial"), panel_(MakeProgressPanelPicture()),
      thumb_(MakeProgressThumbPicture()) {
    setWindowTitle(QString::fromUtf8(install::WindowTitle.data(), install::WindowTitle.size()));
    // Qt no longer clears the window before a paint, so paintEvent has to fill the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    bannerFont_.setPixelSize(48);
    bannerFont_.setWeight(QFont::Bold);
    bannerFont_.setItalic(true);
}

void InstallWindow::RunInstall() {
    InstallDialog dialog(QString::fromStdString(DefaultInstallSource()),
                         QString::fromStdString(DefaultInstallDestination(env_)), this, &messages_);
    if (dialog.exec() == 1) {
        const InstallDirs dirs =
            InstallDirsFor(WithoutSurroundingBlanks(dialog.sourceField()->text().toStdString()),
                           WithoutSurroundingBlanks(dialog.destinationField()->text().toStdString()), env_);
        const InstallOutcome outcome = RunInstallation(dirs, messages_, *this);
        ShowClosingMessage(messages_, outcome);
    }
    // After Exit nothing was installed, so there is nothing to report: the window just closes.
    close();
}

void InstallWindow::ShowInstallProgress(std::uint64_t copied, std::uint64_t total) {
    showProgress_ = true;
    copied_ = copied;
    total_ = total;
    // Set before the repaint, so progressLayout() has a layout even when the window is hidden and
    // no paint follows.
    layout_ = LayOutProgressPanel(width(), height(), copied_, total_);
    // The copying runs on this thread: paint now, or the panel would show only the end.
    repaint();
}

void InstallWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    // The banner three times, black, white and grey, one pixel apart: an embossed look.
    p.setFont(bannerFont_);
    const QString banner = QString::fromUtf8(install::Banner.data(), install::Banner.size());
    const QFontMetrics fm(bannerFont_);
    const struct {
        int offset;
        QColor colour;
    } passes[] = {{0, Qt::black}, {2, Qt::white}, {1, QColor(127, 127, 127)}};
    // Grey comes last and covers the middle, leaving black at the upper left edges and white at
    // the lower right.
    for (const auto& pass : passes) {
        p.setPen(pass.colour);
        p.drawText(40 + pass.offset, 40 + pass.offset + fm.ascent(), banner);
    }
    if (!showProgress_) return;
    // Worked out afresh, since the window may have been resized since the last report.
    layout_ = LayOutProgressPanel(width(), height(), copied_, total_);
    p.drawPixmap(layout_.left, layout_.top, panel_);
    p.setFont(QFont("Arial", 10));
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(QColor(192, 192, 192));
    p.setPen(Qt::black);
    p.drawText(layout_.textX, layout_.textY + p.fontMetrics().ascent(),
               QString::fromStdString(ProgressPercentText(layout_.percent)));
    p.drawPixmap(layout_.thumbX, layout_.thumbY, thumb_);
}

} // namespace velkora
