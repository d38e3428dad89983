// SPDX-License-Identifier: MIT
#pragma once

#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "installer/installation.h"
#include "installer/progress_panel.h"
#include "platform/messages.h"

namespace velkora {

/// \brief The installer's full-screen window: the embossed banner, and while files are copied the
/// progress panel; it runs the whole installation from the dialog to the closing message.
class InstallWindow final : public QWidget, public InstallProgressView {
    Q_OBJECT
  public:
    /// \brief `messages` shows the installer's message boxes; `env` locates the settings file, the
    /// desktop entry and the default destination.
    InstallWindow(Messages& messages, EnvironmentLookup env);

    /// \brief The installation: the dialog; on Install the folders, the settings file, the copies and the
    /// desktop entry, then the closing message; on Exit nothing at all. Closes the window at the end.
    void RunInstall();

    void ShowInstallProgress(std::uint64_t copied, std::uint64_t total) override;

    /// \brief Where the panel was drawn last; null before the copying starts.
    [[nodiscard]] const ProgressPanelLayout* progressLayout() const {
        return showProgress_ ? &layout_ : nullptr;
    }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Messages& messages_;
    EnvironmentLookup env_;
    QFont bannerFont_;
    QPixmap panel_;
    QPixmap thumb_;
    bool showProgress_ = false;
    std::uint64_t copied_ = 0;
    std::uint64_t total_ = 0;
    ProgressPanelLayout layout_;
};

} // namespace velkora
