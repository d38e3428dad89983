// SPDX-License-Identifier: MIT
#include "installer/gui/install_dialog.h"

#include <QFontMetrics>
#include <QLabel>

#include "installer/install_texts.h"
#include "installer/installation.h"

namespace velkora {

namespace {

// Asks for the source and destination folders of an installation and ends with 1 to install or 0
// to leave. The constructor lays out the fields in dialog units scaled to the font, and fills them
// with the caller's proposals. A click on Install first has the typed destination checked; a
// refused one keeps the dialog open with that field selected.
QString Text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// The message service is used only at a later click, so it must live as long as the dialog can be
// clicked; it may be null.
InstallDialog::InstallDialog(const QString& source, const QString& destination, QWidget* owner,
                             Messages* messages)
    : QDialog(owner), messages_(messages) {
    setWindowTitle(Text(install::WindowTitle));
    QFont font("Arial");
    font.setPointSize(8);
    setFont(font);
    // The template's 188 x 62 dialog units: a unit is a quarter of the font's average character width
    // across and an eighth of its height down.
    const QFontMetrics fm(font);
    const double ux = fm.averageCharWidth() / 4.0;
    const double uy = fm.height() / 8.0;
    // Each value is scaled and rounded by itself. With an average width of 6 and a height of 16, a
    // unit is 1.5 by 2 pixels, and (84, 8, 100, 12) becomes (126, 16, 150, 24).
    auto box = [ux, uy](int x, int y, int w, int h) {
        return QRect(qRound(x * ux), qRound(y * uy), qRound(w * ux), qRound(h * uy));
    };
    setFixedSize(qRound(188 * ux), qRound(62 * uy));

    auto* sourceLabel = new QLabel(Text(install::SourceLabel), this);
    sourceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sourceLabel->setGeometry(box(4, 8, 76, 12));
    source_ = new QLineEdit(source, this);
    source_->setObjectName("field101");
    source_->setGeometry(box(84, 8, 100, 12));
    auto* destinationLabel = new QLabel(Text(install::DestinationLabel), this);
    destinationLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    destinationLabel->setGeometry(box(4, 24, 76, 12));
    destination_ = new QLineEdit(destination, this);
    destination_->setObjectName("field102");
    destination_->setGeometry(box(84, 24, 100, 12));
    sourceLabel->setBuddy(source_);
    destinationLabel->setBuddy(destination_);

    install_ = new QPushButton(Text(install::InstallButton), this);
    install_->setGeometry(box(44, 42, 44, 14));
    // Enter in either field presses this button, so it passes through the same check as a click.
    install_->setDefault(true);
    exit_ = new QPushButton(Text(install::ExitButton), this);
    exit_->setGeometry(box(100, 42, 44, 14));
    connect(install_, &QPushButton::clicked, this, [this] {
        // An empty field would install into the root folder, a relative one wherever the program started.
        const std::optional<std::string_view> problem =
            TypedDestinationProblem(destination_->text().toStdString());
        if (problem) {
            // Without a message service the destination is still refused, only silently.
            if (messages_ != nullptr)
                (void)messages_->Show(MessageOwner::FocusWindow, *problem, install::CopyCaption,
                                      MessageIcon::Stop, MessageButtons::Ok);
            destination_->setFocus();
            destination_->selectAll();
            return;
        }
        done(1);
    });
    // Escape and the window's close button also end with 0, the value of QDialog::Rejected.
    connect(exit_, &QPushButton::clicked, this, [this] { done(0); });
}

void InstallDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Done at each show, not once in the constructor, so that typing replaces the proposed source
    // at once.
    source_->setFocus();
    source_->selectAll();
}

} // namespace velkora
