// SPDX-License-Identifier: MIT
#include "dialogs/colors_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "dialogs/dialog_controls.h"
#include "gui/bevel_borders.h"
#include "palette/gui/pick_color.h"

namespace velkora {

// Lets the user change five drawing colours on copies, so leaving without OK discards them. A
// ColorSwatch keeps a reference to its colour, and ColorsDialog binds each swatch to one element
// of working_; a click runs the chooser, stores its answer in that element and repaints the swatch
// from it. The elements are matched to the model by position alone, so the constructor's
// initialiser, the labels and accept() must keep the same order.
ColorSwatch::ColorSwatch(ColorRef& colour, QWidget* parent) : QAbstractButton(parent), colour_(colour) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ColorSwatch::sizeHint() const {
    // The size follows the font: a font height of 16 gives a swatch 26 high and 104 wide.
    const int h = fontMetrics().height() + 10;
    return {4 * h, h};
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(RedOf(colour_), GreenOf(colour_), BlueOf(colour_)));
    DrawSunkenBorder(p, 0, 0, width(), height());
    if (hasFocus()) {
        // The keyboard user needs to see which swatch Space will open.
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, so 5
        // there matches 4 at the left and top and leaves the same four-pixel inset on all sides.
        p.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

ColorsDialog::ColorsDialog(QWidget* owner, DrawColors& colors, SwatchColorPicker chooser)
    : QDialog(owner), colors_(colors),
      chooser_(chooser ? std::move(chooser)
                       : SwatchColorPicker([](QWidget* w, ColorRef& c) { PickColor(w, c); })),
      working_{colors.flowLines, colors.aroundSingularity, colors.particleEmission, colors.speedVectors,
               colors.graph} {
    setWindowTitle(QStringLiteral("Colors"));
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    const char* labels[5] = {
        "Flow Lines :", "Around Singularity :", "Particle Emission :", "Speed Vectors :", "Graph :"};
    QWidget* first = nullptr;
    for (int i = 0; i < 5; ++i) {
        auto* swatch = new ColorSwatch(working_[i], panel);
        swatch->setObjectName(QString::number(201 + i));
        swatch->setAccessibleName(QString::fromLatin1(labels[i]));
        auto* label = new QLabel(QString::fromLatin1(labels[i]), panel);
        label->setBuddy(swatch);
        grid->addWidget(label, i, 0);
        grid->addWidget(swatch, i, 1);
        // The handler captures the element's address because the loop counter is gone by the time
        // of a click; the array is a member and stays in place while the dialog runs.
        ColorRef* working = &working_[i];
        connect(swatch, &QAbstractButton::clicked, this, [this, swatch, working] {
            ColorRef chosen = *working;
            // Starts from the working colour, so a chooser that leaves it alone on cancel causes
            // the same colour to be written back.
            chooser_(this, chosen);
            *working = chosen;
            swatch->update();
        });
        if (!first) first = swatch;
    }
    layout->addWidget(panel);
    AddOkCancel(this, layout);
    first->setFocus(Qt::OtherFocusReason);
}

void ColorsDialog::accept() {
    colors_.flowLines = working_[0];
    colors_.aroundSingularity = working_[1];
    colors_.particleEmission = working_[2];
    colors_.speedVectors = working_[3];
    colors_.graph = working_[4];
    done(1);
}

int RunColorsDialog(QWidget* owner, DrawColors& colors, SwatchColorPicker chooser) {
    ColorsDialog dialog(owner, colors, std::move(chooser));
    return dialog.exec();
}

} // namespace velkora
