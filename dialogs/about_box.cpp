// SPDX-License-Identifier: MIT
#include "dialogs/about_box.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "gui/shell_pictures.h"

namespace velkora {

// Builds a frameless dialog from nested layouts: the outer one, without margins, holds the border
// frame, and that holds the picture panel, the version line and the button. RunAboutBox makes the
// box on the stack, places it and waits in exec() until Ok or Escape ends it with 1. The
// constructor settles the size before it returns, because the centring in RunAboutBox works from
// the final rectangle.
AboutBox::AboutBox(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    // A bordered pop-up without a caption: the border is the box's own frame.
    setObjectName(QStringLiteral("ABOUT_DLG"));
    setWindowTitle(QStringLiteral("About Velkora"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* border = new QFrame(this);
    border->setFrameShape(QFrame::Box);
    border->setLineWidth(1);
    outer->addWidget(border);
    auto* layout = new QVBoxLayout(border);

    auto* panel = new QFrame(border);
    panel->setObjectName(QStringLiteral("912"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(panel);
    // The picture: emblem, product name and version.
    auto* emblem = new QLabel(panel);
    emblem->setObjectName(QStringLiteral("910"));
    emblem->setPixmap(QPixmap::fromImage(ProductEmblem(64)));
    emblem->setAlignment(Qt::AlignCenter);
    auto* name =
        new QLabel(QStringLiteral("<b>Velkora</b><br>Version 1.1<br>two-dimensional potential flow"), panel);
    name->setAlignment(Qt::AlignCenter);
    panelLayout->addWidget(emblem);
    panelLayout->addWidget(name);
    auto* version = new QLabel(QStringLiteral("Velkora V 1.1"), border);
    version->setObjectName(QStringLiteral("101"));
    version->setAlignment(Qt::AlignCenter);
    auto* ok = new QPushButton(QStringLiteral("&Ok"), border);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    layout->addWidget(panel);
    layout->addWidget(version);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    // Has to follow the last addWidget, since the hint is worked out from the filled layouts. The
    // width is raised to at least 220 and the height is left as hinted: a hint of 180 by 200 gives
    // 220 by 200.
    setFixedSize(sizeHint().expandedTo(QSize(220, 0)));
}

int RunAboutBox(QWidget* owner) {
    AboutBox box(owner);
    // Centred on the owner when it is shown; at start-up it is not shown yet: centre on the screen then.
    if (owner && owner->isVisible()) {
        // move() takes the top left corner, so half the box is taken off the owner's centre: (500,
        // 400) with a 220 by 200 box, whose own centre is (109, 99), gives (391, 301).
        box.move(owner->mapToGlobal(owner->rect().center()) - box.rect().center());
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available geometry leaves out task bars and docks. Without a primary screen the box
        // is not moved here at all.
        box.move(screen->availableGeometry().center() - box.rect().center());
    }
    return box.exec();
}

} // namespace velkora
