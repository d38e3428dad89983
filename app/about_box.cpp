/*
 * Builds a small fixed-size dialog with the program's emblem, name and version above a single
 * button, then runs it modally and hands back the dialog's result code.
 */
#include "app/about_box.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/shell_pictures.h"

namespace velkora {

AboutBox::AboutBox(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("About Velkora"));
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(panel);
    auto* emblem = new QLabel(panel);
    emblem->setPixmap(QPixmap::fromImage(ProductEmblem(64)));
    emblem->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(QStringLiteral("<b>Velkora</b><br>two-dimensional potential flow"), panel);
    name->setAlignment(Qt::AlignCenter);
    panelLayout->addWidget(emblem);
    panelLayout->addWidget(name);
    auto* version = new QLabel(QStringLiteral("Velkora V 1.1"), this);
    version->setObjectName(QStringLiteral("text101"));
    version->setAlignment(Qt::AlignCenter);
    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setDefault(true);
    // The button ends exec() with 1, while Escape or the window's close button rejects the dialog
    // and gives 0.
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    layout->addWidget(panel);
    layout->addWidget(version);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    // The size hint counts only what the layout already holds, so this comes after the last
    // addWidget. A narrower hint is widened to 220 pixels; the height is left as hinted.
    setFixedSize(sizeHint().expandedTo(QSize(220, 0)));
}

int RunAboutBox(QWidget* owner) {
    AboutBox box(owner);
    // At start-up the owner is not shown yet: centre the box on the screen instead.
    if (!owner || !owner->isVisible()) {
        // The constructor has already fixed the size, so rect() is final here: on a screen 1920
        // pixels wide starting at 0, a box 220 wide moves to x = 959 - 109 = 850.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            box.move(screen->availableGeometry().center() - box.rect().center());
    }
    return box.exec();
}

} // namespace velkora
