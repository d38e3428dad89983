// SPDX-License-Identifier: MIT
#include "app/plot_window.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

#include "app/command_ids.h"
#include "app/tools/plot_tools.h"
#include "document/flow_change.h"
#include "gui/shell_pictures.h"
#include "platform/string_table.h"

namespace velkora {

namespace {

QPoint PixelOf(const QMouseEvent* e) {
    const QPointF p = e->position();
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

/// Copies `from` over `to` from (0, 0), staying inside both images.
void CopyOver(QImage& to, const QImage& from) {
    QPainter p(&to);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, from);
}

} // namespace

/// The window as its mouse tools see it.
class PlotWindow::Host final : public ToolHost {
  public:
    explicit Host(PlotWindow& window) : w_(window) {}

    FlowModel& model() override { return w_.model_; }
    ViewTransform& view() override { return w_.view_; }
    ShellState& shell() override { return w_.shell_; }
    StatusSink& status() override { return w_.status_; }
    ShellServices& services() override { return w_.services_; }
    QWidget* dialogOwner() override { return w_.window(); }
    QSize plotSize() const override { return w_.size(); }
    bool liveRedraw() const override { return w_.liveRedraw; }
    bool dragInProgress() const override { return w_.tools_->dragging(); }

    void drawOnWindow(const std::function<void(PictureContext&)>& draw) override { w_.drawOnWindow(draw); }
    void repaintNow() override { w_.repaint(); }
    void refreshPlot() override { w_.refreshPlot(); }
    void invalidate(bool erase) override { w_.invalidate(erase); }
    void grabPointer() override { w_.grabMouse(); }
    void releasePointer() override { w_.releaseMouse(); }

    void startEmission(QPoint p, bool square) override { w_.emitAt(p, square); }
    void requestDragFrame() override { w_.requestDragFrame(); }
    void walkContour(long long samples,
                     const std::function<void(PictureContext&, const BusyCallback&)>& walk) override {
        w_.walkContour(samples, walk);
    }

    void flowEdited(FlowChange change, int kind) override { emit w_.flowEdited(change, kind); }
    void positionChanged(const QString& text) override { emit w_.positionChanged(text); }

  private:
    PlotWindow& w_;
};

PlotWindow::PlotWindow(Document& doc, StatusSink& status, KeyStateEscapePoll& escape, ShellServices& services,
                       QWidget* parent)
    : QWidget(parent), doc_(doc), model_(doc.model), view_(doc.view), shell_(doc.shell), status_(status),
      escape_(escape), services_(services), jobs_(std::make_unique<PictureJobs>([this] { update(); })),
      frames_(std::make_unique<LiveFrames>(*jobs_, escape_, status_,
                                           [this](QImage& frame) { showFrame(frame); })) {
    host_ = std::make_unique<Host>(*this);
    tools_ = std::make_unique<PlotTools>(*host_);
    connect(frames_.get(), &LiveFrames::scaleRangeChanged, this, &PlotWindow::scaleRangeChanged);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    for (const ShellCursorId id : PlotCursors) {
        bool ok = false;
        const QCursor c = ShellCursor(id, &ok);
        if (!ok) {
            // A cursor that cannot be made is reported; the mode then shows no cursor of its own.
            if (services_.messages) {
                services_.messages->Show(MessageOwner::None, "Cursor Error",
                                         CursorResourceName(id).toStdString(), MessageIcon::None,
                                         MessageButtons::Ok);
            }
            continue;
        }
        cursors_.insert(static_cast<int>(id), c);
    }
    resizeImages(size());
}

PlotWindow::~PlotWindow() {
    // The search only reads its own copy of the flow; its answer, posted to this window, is dropped with it.
    if (stagnationSearch_.joinable()) stagnationSearch_.join();
    // The jobs stop first, before anything they draw on or report to goes.
    const bool picture = drawingPicture();
    if (picture || jobs_->running(PictureJobKind::Page)) {
        // Closing while a picture or a page is drawn: stop it as Escape would and wait for it.
        escape_.keyDown();
        jobs_->cancel();
        escape_.keyUp();
        if (picture) QApplication::restoreOverrideCursor();
    }
    frames_.reset(); // a frame still drawing is dropped and waited for
    jobs_.reset();   // the worker thread ends here
}

QSize PlotWindow::deviceSize() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

void PlotWindow::command(int id) {
    // A live frame hands its picture over when done: nothing else may draw on the window meanwhile.
    if (jobs_->busy()) return;
    switch (id) {
    case cmd::Print:
        if (printJob) printJob(*this);
        break;
    case cmd::Copy:
        copyPlotToClipboard();
        break;
    case cmd::Go:
        go();
        break;
    case cmd::CreateRetainedPicture:
        createRetainedPicture();
        break;
    default:
        break;
    }
}

void PlotWindow::refreshPlot() {
    retainedValid_ = 0;
    invalidate(true);
}

void PlotWindow::invalidate(bool erase) {
    repaintPending_ = true;
    erasePending_ = erasePending_ || erase;
    update();
}

void PlotWindow::flushRepaint() {
    // Not while a picture or a nested message box holds a painter on the image: the repaint comes after.
    if (repaintPending_ && !drawingPicture() && !painting_) rebuildVisible();
}

void PlotWindow::drawOnWindow(const std::function<void(PictureContext&)>& draw) {
    auto surface = SurfaceOnImage(visible_, deviceSize());
    NeverEscape never;
    PictureContext ctx{model_, view_, *surface, never};
    painting_ = true;
    draw(ctx);
    painting_ = false;
    surface.reset();
    // A resize that came while a message box of the drawing was open is applied now.
    if (pendingSize_.isValid() && !drawingPicture()) resizeImages(std::exchange(pendingSize_, QSize()));
    update();
}

void PlotWindow::rebuildVisible() {
    repaintPending_ = false;
    eraseStagnationMarks();
    if (erasePending_) visible_.fill(Qt::white);
    erasePending_ = false;
    // Before the first FitView there is no mapping to draw through: the window stays blank.
    if (view_.sx == 0.0 || view_.sy == 0.0) return;
    // Each step has its own painter: an image takes one painter at a time.
    drawOnWindow([](PictureContext& ctx) { DrawPlotAxes(ctx); });
    if (retainedValid_ == 1) CopyOver(visible_, retained_);
    drawOnWindow([](PictureContext& ctx) { DrawPlotSymbols(ctx); });
    markStagnationPoints();
}

void PlotWindow::markStagnationPoints() {
    // Only on the visible image, never in the retained picture, so switching the marks off needs no Go.
    if (!showStagnationPoints) return;
    const std::vector<StagnationPoint>* found = stagnation_.find(model_);
    if (found == nullptr) {
        searchStagnationPoints();
        return;
    }
    const std::vector<StagnationPoint>& points = *found;
    constexpr int Reach = 9; // beyond the largest cross with its wide pen
    for (const StagnationPoint& p : points) {
        const QPoint at(WorldToWindowX(view_, p.x) - Reach, WorldToWindowY(view_, p.y) - Reach);
        underMarks_.emplace_back(at, visible_.copy(QRect(at, QSize(2 * Reach + 1, 2 * Reach + 1))));
    }
    drawOnWindow([&](PictureContext& ctx) { DrawStagnationMarks(ctx.surface, points, ctx.view); });
}

void PlotWindow::searchStagnationPoints() {
    // One search at a time: its end asks again when the flow has moved on meanwhile.
    if (stagnationSearching_) return;
    if (stagnationSearch_.joinable()) stagnationSearch_.join();
    stagnationSearching_ = true;
    try {
        stagnationSearch_ = std::thread([this, flow = model_] {
            std::vector<StagnationPoint> points = FindStagnationPoints(flow, flow.bounds);
            QMetaObject::invokeMethod(
                this,
                [this, flow, points = std::move(points)]() mutable {
                    // Joined before the captures are read: the search wrote them.
                    if (stagnationSearch_.joinable()) stagnationSearch_.join();
                    stagnationPointsFound(flow, std::move(points));
                },
                Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // No thread to be had: search here rather than show no marks.
        stagnationPointsFound(model_, FindStagnationPoints(model_, model_.bounds));
    }
}

void PlotWindow::stagnationPointsFound(const FlowModel& flow, std::vector<StagnationPoint> points) {
    if (stagnationSearch_.joinable()) stagnationSearch_.join();
    stagnationSearching_ = false;
    stagnation_.store(flow, std::move(points));
    // A picture or a live frame running owns the visible image and marks it when it ends; a repaint owed
    // marks what it rebuilds.
    if (!showStagnationPoints || drawingPicture() || painting_ || repaintPending_) return;
    eraseStagnationMarks();
    markStagnationPoints();
}

void PlotWindow::eraseStagnationMarks() {
    if (underMarks_.empty()) return;
    {
        QPainter painter(&visible_);
        for (auto it = underMarks_.rbegin(); it != underMarks_.rend(); ++it)
            painter.drawImage(it->first, it->second);
    }
    underMarks_.clear();
    update();
}

void PlotWindow::paintEvent(QPaintEvent*) {
    flushRepaint();
    QPainter p(this);
    // The worker may be drawing into the image: show it between two of its drawing calls.
    const std::lock_guard lock(visiblePixels_);
    p.drawImage(0, 0, visible_);
}

void PlotWindow::resizeImages(QSize size) {
    size = size.expandedTo(QSize(1, 1));
    // Never while a painter is on the images: the new size waits until it is done.
    if (drawingPicture() || painting_) {
        pendingSize_ = size;
        return;
    }
    QImage visible(size, QImage::Format_RGB32);
    visible.fill(Qt::white);
    visible_ = visible;
    underMarks_.clear();
    // The retained picture follows the window's size so that copies in and out cover the whole window;
    // the view is not refitted on a resize, so its old pixels stay where they belong.
    if (!retained_.isNull()) {
        QImage retained(size, QImage::Format_RGB32);
        retained.fill(Qt::white);
        CopyOver(retained, retained_);
        retained_ = retained;
    }
    invalidate(true);
}

void PlotWindow::resizeEvent(QResizeEvent*) {
    resizeImages(size());
}

void PlotWindow::createRetainedPicture() {
    if (retainedValid_ != 0) return;
    retained_ = QImage(visible_.size(), QImage::Format_RGB32);
    retained_.fill(Qt::white);
}

void PlotWindow::takeRetainedPicture() {
    if (retained_.isNull()) return;
    CopyOver(retained_, visible_);
    retainedValid_ = 1;
}

void PlotWindow::runPicture(std::function<void(PictureContext&)> draw, std::function<void()> finish) {
    // One job at a time: the window takes no command that could start a second one meanwhile.
    if (jobs_->busy()) return;
    // A picture draws over what the window shows, so a repaint still owed is done first.
    flushRepaint();
    eraseStagnationMarks();
    finish_ = std::move(finish);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    status_.ShowStatus(0, StringId::Working);
    status_.ShowStatus(1, StringId::HitEscToStop);
    // A press nobody polled before this picture started must not stop it; a key held down now does.
    (void)escape_.escapePressed();
    const QSize device = deviceSize();
    (void)jobs_->start(
        PictureJobKind::Picture,
        [this, draw = std::move(draw), device] {
            auto surface = SurfaceOnImage(visible_, device, &visiblePixels_);
            PictureContext ctx{model_, view_, *surface, escape_};
            draw(ctx);
        },
        [this] { pictureDone(); });
}

void PlotWindow::pictureDone() {
    if (finish_) std::exchange(finish_, nullptr)();
    status_.ShowStatus(0, StringId::Done);
    status_.ShowStatus(1, StringId::Blank);
    QApplication::restoreOverrideCursor();
    if (pendingSize_.isValid()) {
        const QSize s = std::exchange(pendingSize_, QSize());
        resizeImages(s);
    }
    update();
    emit pictureFinished();
    if (std::exchange(redrawAfterPicture_, false)) redrawLive();
}

void PlotWindow::redrawLive() {
    if (!liveRedraw || moveDrag().dragging) return;
    frames_->finish([this] {
        if (drawingPicture()) {
            redrawAfterPicture_ = true;
            return;
        }
        refreshPlot();
        if (!IsFlowEmpty(model_)) go();
    });
}

void PlotWindow::requestDragFrame() {
    static const ColorPalette black{};
    LiveFrameState state{model_,          view_,       palette ? *palette : black, shell_.tools.flowLineKind,
                         visible_.size(), deviceSize()};
    const MoveDrag& drag = moveDrag();
    if (drag.index >= 0 && drag.index < state.model.table.count) {
        state.model.table[drag.index].x = WindowToWorldX(view_, drag.pointer.x());
        state.model.table[drag.index].y = WindowToWorldY(view_, drag.pointer.y());
    }
    frames_->request(std::move(state));
}

void PlotWindow::showFrame(QImage& frame) {
    // A frame drawn for the window's old size waits for the picture after the drop.
    if (frame.size() != visible_.size() || pendingSize_.isValid() || drawingPicture() || painting_) return;
    eraseStagnationMarks();
    {
        const std::lock_guard lock(visiblePixels_);
        std::swap(visible_, frame);
    }
    // The frame is a whole repaint with its picture: a repaint still owed would only wipe it.
    repaintPending_ = false;
    erasePending_ = false;
    update();
}

void PlotWindow::go() {
    if (goCount_ == 0) command(cmd::CreateRetainedPicture);
    const FlowLineKind kind = shell_.tools.flowLineKind;
    static const ColorPalette black{};
    const ColorPalette* colours = palette ? palette : &black;
    // The range is kept until the picture's end reaches this thread, which orders all the job wrote, and
    // is handed on there, before the picture is shown.
    pictureScale_ = ScaleRangeStore{};
    auto draw = [this, kind, colours](PictureContext& ctx) {
        (void)DrawGoPicture(kind, ctx, *colours, pictureScale_);
    };
    runPicture(std::move(draw), [this] {
        if (pictureScale_.updates > 0)
            emit scaleRangeChanged(pictureScale_.range.low, pictureScale_.range.high);
        takeRetainedPicture();
        ++goCount_;
        markStagnationPoints();
    });
}

void PlotWindow::emitAt(QPoint p, bool square) {
    if (IsFlowEmpty(model_)) {
        if (services_.messages) {
            services_.messages->Show(MessageOwner::MainWindow, LoadString(StringId::NothingToDo),
                                     ProductCaption, MessageIcon::Information, MessageButtons::Ok);
        }
        return;
    }
    const double x = WindowToWorldX(view_, p.x());
    const double y = WindowToWorldY(view_, p.y());
    runPicture(
        [square, x, y](PictureContext& ctx) {
            (void)(square ? DrawFlowSquare(ctx, x, y) : DrawParticlePath(ctx, x, y));
            DrawPlotAxes(ctx);
        },
        [this] {
            // Symbols are not redrawn; the retained picture takes the path only once it exists.
            if (!retained_.isNull()) takeRetainedPicture();
            markStagnationPoints();
        });
}

const MoveDrag& PlotWindow::moveDrag() const {
    return tools_->moveDrag();
}

const ContourDrag& PlotWindow::contourDrag() const {
    return tools_->contourDrag();
}

void PlotWindow::editSingularityAt(double x, double y) {
    tools_->insert().editAt(x, y);
}

void PlotWindow::deleteSingularityAt(double x, double y) {
    tools_->cut().deleteAt(x, y);
}

void PlotWindow::mousePressEvent(QMouseEvent* e) {
    if (drawingPicture()) return;
    const QPoint p = PixelOf(e);
    // The right button inserts and the middle one pans in every mode; the left one acts by mode.
    if (e->button() == Qt::RightButton) {
        tools_->insert().insertAt(p);
        return;
    }
    if (e->button() == Qt::MiddleButton) {
        tools_->panZoom().beginPan(p);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    tools_->current(shell_.tools).press(p, e->modifiers());
    chooseCursor();
}

void PlotWindow::mouseMoveEvent(QMouseEvent* e) {
    if (drawingPicture()) return;
    tools_->current(shell_.tools).move(PixelOf(e));
    chooseCursor();
}

void PlotWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (drawingPicture()) return;
    const QPoint p = PixelOf(e);
    if (e->button() == Qt::MiddleButton && tools_->panZoom().endPan(p)) return;
    if (e->button() != Qt::LeftButton) return;
    tools_->release(p, shell_.tools);
    chooseCursor();
}

void PlotWindow::walkContour(
    long long samples, const std::function<void(PictureContext& walk, const BusyCallback& busy)>& walk) {
    // A walk with a huge point count runs on this thread for a long time: after a moment it shows how far
    // it got and lets events in now and then, so that the window repaints and Escape reaches the walk's
    // poll; meanwhile the input guard keeps every other input out, as during a picture.
    QElapsedTimer clock;
    clock.start();
    qint64 lastPump = 0;
    bool progressShown = false;
    (void)escape_.escapePressed(); // a press no picture polled must not stop this walk
    CountingEscapePoll poll(escape_, 4096, [&](long polls) {
        const qint64 now = clock.elapsed();
        if (now < 300 || now - lastPump < 50) return;
        lastPump = now;
        progressShown = true;
        const long long percent = std::min<long long>(99, polls * 100LL / samples);
        status_.ShowStatus(0, StringId::Working);
        status_.ShowStatus(1, "Circulation " + std::to_string(percent) + " % - " +
                                  std::string(LoadString(StringId::HitEscToStop)));
        PictureJobs::letEventsIn();
    });
    const BusyCallback busy = [&](bool on) {
        // The walk is the window's running job: no other input.
        if (on) {
            (void)jobs_->enter(PictureJobKind::Walk);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return;
        }
        QApplication::restoreOverrideCursor();
        jobs_->leave();
        if (progressShown) {
            status_.ShowStatus(0, StringId::Done);
            status_.ShowStatus(1, StringId::Blank);
        }
    };
    drawOnWindow([&](PictureContext& picture) {
        PictureContext onWalk{picture.model, picture.view, picture.surface, poll};
        walk(onWalk, busy);
    });
}

void PlotWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    // The press and release of the first click have already acted by tool mode; the second click inserts.
    if (drawingPicture()) return;
    if (e->button() == Qt::LeftButton) tools_->insert().insertAt(PixelOf(e));
}

void PlotWindow::wheelEvent(QWheelEvent* e) {
    if (drawingPicture()) return;
    tools_->panZoom().wheel(e->angleDelta().y(), e->position());
    e->accept();
}

bool PlotWindow::zoomAt(QPoint p, int notches) {
    if (drawingPicture()) return false;
    return tools_->panZoom().zoomAt(p, notches);
}

bool PlotWindow::panBy(QPoint delta) {
    if (drawingPicture()) return false;
    return tools_->panZoom().panBy(delta);
}

bool PlotWindow::showBounds(const ViewBounds& b, FlowChange change) {
    if (drawingPicture()) return false;
    return tools_->panZoom().showBounds(b, change);
}

void PlotWindow::enterEvent(QEnterEvent*) {
    chooseCursor();
}

void PlotWindow::chooseCursor() {
    const std::optional<ShellCursorId> id = tools_->cursor(shell_.tools);
    if (!id || !cursors_.contains(static_cast<int>(*id))) return;
    if (id != cursor_) {
        cursor_ = id;
        setCursor(cursors_.value(static_cast<int>(*id)));
    }
}

void PlotWindow::copyPlotToClipboard() {
    QImage copy = visible_.copy();
    {
        QPainter p(&copy);
        p.setPen(Qt::black);
        const std::string_view notice = LoadString(StringId::ProductNotice);
        p.drawText(QRect(10, 20, copy.width(), 40), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromUtf8(notice.data(), static_cast<qsizetype>(notice.size())));
    }
    QGuiApplication::clipboard()->setImage(copy);
}

} // namespace velkora
