// SPDX-License-Identifier: MIT
#include "dialogs/singularity_list_dialog.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "dialogs/dialog_controls.h"
#include "dialogs/singularity_edit_dialog.h"
#include "model/singularity.h"
#include "platform/string_table.h"

namespace velkora {

namespace {

QString KindName(std::int16_t kind) {
    const std::string_view name = SingularityKindName(kind);
    // A kind only a workfile can bring: its number, so the row still says what the record holds.
    if (name.empty()) return QString::number(kind);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

QString SingularityRow(const Singularity& s) {
    return QString::asprintf("%7s @(% 7.2lf,% 7.2lf) Intensity = % 7.4lf",
                             KindName(s.kind).toLatin1().constData(), s.x, s.y, s.intensity);
}

SingularityListDialog::SingularityListDialog(QWidget* owner, FlowModel& model,
                                             SingularityClipboard& clipboard, Messages& messages,
                                             SingularityListChanged changed)
    : QDialog(owner), model_(model), clipboard_(clipboard), messages_(messages),
      changed_(std::move(changed)) {
    setWindowTitle(QStringLiteral("Singularities List"));
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("101"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSortingEnabled(false);
    // Fixed pitch, so the columns of the rows line up,
    // grown or shrunk with the dialog's own text, which follows the desktop's font size.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const double general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF();
    if (general > 0 && font().pointSizeF() > 0 && fixed.pointSizeF() > 0)
        fixed.setPointSizeF(fixed.pointSizeF() * font().pointSizeF() / general);
    list_->setFont(fixed);
    // A row is 46 characters while the values fit their columns; room for 48, the scroll bar and margins.
    const int rowWidth = list_->fontMetrics().horizontalAdvance(QString(48, QLatin1Char('0')));
    const int scrollBar = list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
    list_->setMinimumWidth(rowWidth + 2 * list_->frameWidth() + scrollBar + 8);
    list_->setMinimumHeight(12 * list_->fontMetrics().height());
    layout->addWidget(list_);
    // Beyond the buttons: Delete removes the selected rows as Cut does but keeps what was copied, and a
    // double click edits the row it selected.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    struct Button {
        int id;
        const char* text;
        void (SingularityListDialog::*action)();
    };
    const Button table[] = {{200, "&Edit", &SingularityListDialog::edit},
                            {201, "&Add", &SingularityListDialog::add},
                            {202, "&Copy", &SingularityListDialog::copy},
                            {203, "C&ut", &SingularityListDialog::cut},
                            {204, "&Paste", &SingularityListDialog::paste}};
    for (const Button& b : table) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::number(b.id));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.action);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    auto* okRow = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    okRow->addStretch();
    okRow->addWidget(ok);
    okRow->addStretch();
    layout->addLayout(okRow);

    const int count = model_.table.count;
    for (int i = 0; i < count; ++i)
        model_.table[i].listSelected = 0;
    // Record 0 exists even in an empty table, so the first row of a table filled later starts selected.
    model_.table[0].listSelected = 1;
    rebuild();
    list_->setFocus(Qt::OtherFocusReason);
}

void SingularityListDialog::rebuild() {
    list_->clear();
    for (int i = 0; i < model_.table.count; ++i) {
        list_->addItem(SingularityRow(model_.table[i]));
        if (model_.table[i].listSelected != 0) list_->item(i)->setSelected(true);
    }
    if (list_->count() > 0) list_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void SingularityListDialog::takeOverSelection() {
    for (int i = 0; i < model_.table.count; ++i)
        model_.table[i].listSelected = list_->item(i) && list_->item(i)->isSelected() ? 1 : 0;
}

void SingularityListDialog::edit() {
    if (model_.table.count == 0) {
        messages_.Show(MessageOwner::FocusWindow, "Nothing to Edit.", ProductCaption, MessageIcon::Stop,
                       MessageButtons::Ok);
        return;
    }
    takeOverSelection();
    for (int i = 0; i < model_.table.count; ++i) {
        if (model_.table[i].listSelected != 1) continue;
        if (RunSingularityEditDialog(this, model_, i, messages_) == 0) break;
    }
    if (changed_) changed_(SingularityListChange::Edit);
    rebuild();
}

void SingularityListDialog::add() {
    if (model_.table.full()) {
        messages_.Show(MessageOwner::FocusWindow, LoadString(StringId::TooManySingularities), ProductCaption,
                       MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    // The rows already selected stay selected beside the new one.
    takeOverSelection();
    const int n = model_.table.count;
    if (RunSingularityEditDialog(this, model_, NewSingularityTarget, messages_) != 1) return;
    model_.table.count = static_cast<std::int16_t>(n + 1);
    model_.table[n].listSelected = 1;
    if (changed_) changed_(SingularityListChange::Add);
    rebuild();
}

void SingularityListDialog::copy() {
    takeOverSelection();
    SingularityClipboard copied;
    QStringList rows;
    for (int i = 0; i < model_.table.count; ++i) {
        if (model_.table[i].listSelected == 0) continue;
        copied.push_back(model_.table[i]);
        rows << SingularityRow(model_.table[i]);
    }
    // Copy with nothing selected keeps what was copied before.
    if (copied.empty()) return;
    clipboard_ = std::move(copied);
    if (QClipboard* system = QGuiApplication::clipboard()) system->setText(rows.join(QLatin1Char('\n')));
}

bool SingularityListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            takeOverSelection();
            removeSelected();
            return true;
        }
    }
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The first click of the pair has normally made the row the selection already.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QListWidgetItem* item = list_->itemAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && item) {
            if (!item->isSelected()) {
                list_->clearSelection();
                item->setSelected(true);
            }
            edit();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SingularityListDialog::cut() {
    copy();
    removeSelected();
}

void SingularityListDialog::removeSelected() {
    bool removed = false;
    // From the end down, so the indices still to remove stay valid.
    for (int i = model_.table.count - 1; i >= 0; --i) {
        if (model_.table[i].listSelected == 0) continue;
        RemoveSingularity(model_.table, i);
        removed = true;
    }
    if (!removed) return;
    model_.flowModified = 1;
    if (changed_) changed_(SingularityListChange::Cut);
    rebuild();
}

void SingularityListDialog::paste() {
    if (clipboard_.empty()) return;
    if (model_.table.count + static_cast<int>(clipboard_.size()) > SingularityCapacity) {
        messages_.Show(MessageOwner::FocusWindow, LoadString(StringId::TooManySingularities), ProductCaption,
                       MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    // The pasted rows become the selection, so a second Edit or Cut works on them.
    for (int i = 0; i < model_.table.count; ++i)
        model_.table[i].listSelected = 0;
    for (const Singularity& s : clipboard_) {
        const int at = model_.table.count;
        (void)AppendSingularity(model_.table, s.kind, s.x, s.y, s.intensity);
        model_.table[at].listSelected = 1;
    }
    model_.flowModified = 1;
    if (changed_) changed_(SingularityListChange::Paste);
    rebuild();
}

int RunSingularityListDialog(QWidget* owner, FlowModel& model, SingularityClipboard& clipboard,
                             Messages& messages, SingularityListChanged changed) {
    SingularityListDialog dialog(owner, model, clipboard, messages, std::move(changed));
    return dialog.exec();
}

} // namespace velkora
