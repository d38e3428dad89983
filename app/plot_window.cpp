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

#include "analysis/circulation.h"
#include "app/command_ids.h"
#include "gui/shell_pictures.h"
#include "platform/string_table.h"
#include "undo/flow_commands.h"
#include "view/view_navigation.h"

namespace velkora {

namespace {

QPoint PixelOf(const QMouseEvent* e) {
    const QPointF p = e->position();
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

/// Message boxes that first bring the window's screen up to date, so that what was just drawn (or erased)
/// shows before a modal box opens over it.
class ScreenFirstMessages final : public Messages {
  public:
    ScreenFirstMessages(Messages& inner, QWidget& window) : inner_(inner), window_(window) {}
    MessageResult Show(MessageOwner owner, std::string_view text, std::string_view caption, MessageIcon icon,
                       MessageButtons buttons) override {
        window_.repaint();
        return inner_.Show(owner, text, caption, icon, buttons);
    }

  private:
    Messages& inner_;
    QWidget& window_;
};

/// Copies `from` over `to` from (0, 0), staying inside both images.
void CopyOver(QImage& to, const QImage& from) {
    QPainter p(&to);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, from);
}

} // namespace

PlotWindow::PlotWindow(FlowModel& model, ViewTransform& view, ShellState& shell, StatusSink& status,
                       KeyStateEscapePoll& escape, ShellServices& services, QWidget* parent)
    : QWidget(parent), model_(model), view_(view), shell_(shell), status_(status), escape_(escape),
      services_(services), jobs_(std::make_unique<PictureJobs>([this] { update(); })),
      frames_(std::make_unique<LiveFrames>(*jobs_, escape_, status_,
                                           [this](QImage& frame) { showFrame(frame); })) {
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
    if (!liveRedraw || moveDrag_.dragging) return;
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
    if (moveDrag_.index >= 0 && moveDrag_.index < state.model.table.count) {
        state.model.table[moveDrag_.index].x = WindowToWorldX(view_, moveDrag_.pointer.x());
        state.model.table[moveDrag_.index].y = WindowToWorldY(view_, moveDrag_.pointer.y());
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
    runPicture(
        [this, kind, colours](PictureContext& ctx) {
            // The range reaches the colour scale window on the user-interface thread.
            class QueuedScale final : public ScaleRangeSink {
              public:
                explicit QueuedScale(PlotWindow* w) : w_(w) {}
                void SetScaleRange(double low, double high) override {
                    QMetaObject::invokeMethod(
                        w_, [w = w_, low, high] { emit w->scaleRangeChanged(low, high); },
                        Qt::QueuedConnection);
                }

              private:
                PlotWindow* w_;
            } scale(this);
            (void)DrawGoPicture(kind, ctx, *colours, scale);
        },
        [this] {
            takeRetainedPicture();
            ++goCount_;
            markStagnationPoints();
        });
}

void PlotWindow::emitAt(QPoint p) {
    if (IsFlowEmpty(model_)) {
        if (services_.messages) {
            services_.messages->Show(MessageOwner::MainWindow, LoadString(StringId::NothingToDo),
                                     ProductCaption, MessageIcon::Information, MessageButtons::Ok);
        }
        return;
    }
    const double x = WindowToWorldX(view_, p.x());
    const double y = WindowToWorldY(view_, p.y());
    const bool square = shell_.tools.toolMode == FlowSquaresTool;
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

void PlotWindow::insertAt(QPoint p) {
    if (model_.table.full()) {
        if (services_.messages) {
            services_.messages->Show(MessageOwner::MainWindow, LoadString(StringId::TooManySingularities),
                                     ProductCaption, MessageIcon::Information, MessageButtons::Ok);
        }
        return;
    }
    drawOnWindow([&](PictureContext& ctx) {
        DrawSymbolAt(ctx, model_.currentKind, model_.currentIntensity, p.x(), p.y());
    });
    double x = WindowToWorldX(view_, p.x());
    double y = WindowToWorldY(view_, p.y());
    // A singularity exactly on an axis would sit on the kernels' branch cut; nudge it off.
    if (x == 0.0) x = 0.0001;
    if (y == 0.0) y = 0.0001;
    (void)AppendSingularity(model_.table, model_.currentKind, x, y, model_.currentIntensity);
    model_.flowModified = 1;
    emit flowEdited(static_cast<int>(FlowChange::Insert), model_.currentKind);
}

void PlotWindow::editSingularityAt(double x, double y) {
    const ViewBounds& b = model_.bounds;
    const int i = FindSingularityAt(model_.table, x, y, b.xmin, b.xmax, b.ymin, b.ymax);
    if (i < 0) return;
    if (!services_.dialogs.singularityEdit) return;
    if (services_.dialogs.singularityEdit(window(), i) != 0) {
        invalidate(true);
        model_.flowModified = 1;
        if (i < model_.table.count)
            emit flowEdited(static_cast<int>(FlowChange::EditSingularity), model_.table[i].kind);
    }
}

void PlotWindow::deleteSingularityAt(double x, double y) {
    const ViewBounds& b = model_.bounds;
    const int i = FindSingularityAt(model_.table, x, y, b.xmin, b.xmax, b.ymin, b.ymax);
    if (i < 0) return;
    const int kind = model_.table[i].kind;
    RemoveSingularity(model_.table, i);
    refreshPlot();
    emit flowEdited(static_cast<int>(FlowChange::Delete), kind);
}

void PlotWindow::mousePressEvent(QMouseEvent* e) {
    if (drawingPicture()) return;
    const QPoint p = PixelOf(e);
    if (e->button() == Qt::RightButton) {
        insertAt(p);
        return;
    }
    if (e->button() == Qt::MiddleButton) {
        panning_ = true;
        panStart_ = p;
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    const double x = WindowToWorldX(view_, p.x());
    const double y = WindowToWorldY(view_, p.y());
    switch (shell_.tools.toolMode) {
    case InsertTool:
        if (e->modifiers() & Qt::ControlModifier) editSingularityAt(x, y);
        break;
    case MoveTool: {
        moveDrag_.press = moveDrag_.box = p;
        const ViewBounds& b = model_.bounds;
        const int i = FindSingularityAt(model_.table, x, y, b.xmin, b.xmax, b.ymin, b.ymax);
        if (i == -1) break;
        grabMouse();
        moveDrag_.dragging = true;
        moveDrag_.index = i;
        model_.flowModified = 1;
        moveDrag_.box =
            QPoint(WorldToWindowX(view_, model_.table[i].x), WorldToWindowY(view_, model_.table[i].y));
        break;
    }
    case DeleteTool:
        deleteSingularityAt(x, y);
        model_.flowModified = 1;
        break;
    case ParticleEmissionTool:
    case FlowSquaresTool:
        emitAt(p);
        break;
    case CirculationTool:
    case GraphTool:
        BeginContourDrag(contourDrag_, {p.x(), p.y()});
        break;
    default:
        break;
    }
    chooseCursor();
}

void PlotWindow::mouseMoveEvent(QMouseEvent* e) {
    if (drawingPicture()) return;
    const QPoint p = PixelOf(e);
    const int mode = shell_.tools.toolMode;
    if ((mode == CirculationTool || mode == GraphTool) && contourDrag_.dragging) {
        drawOnWindow([&](PictureContext& ctx) {
            MoveContourDrag(contourDrag_, {p.x(), p.y()}, ctx.surface, static_cast<std::int16_t>(mode),
                            shell_.contourShape);
        });
    }
    if (mode == MoveTool && moveDrag_.dragging && liveRedraw) {
        moveDrag_.pointer = p;
        requestDragFrame();
    } else if (mode == MoveTool && moveDrag_.dragging) {
        moveDrag_.pointer = p;
        // The box follows only a move along both axes at once.
        if (p.x() != moveDrag_.box.x() && p.y() != moveDrag_.box.y()) {
            drawOnWindow([&](PictureContext& ctx) {
                ScopedRasterOp notXor(ctx.surface, RasterOp::NotXorPen);
                auto outline = [&](QPoint b) {
                    const PixelPoint square[] = {{b.x() - 4, b.y() - 4},
                                                 {b.x() + 4, b.y() - 4},
                                                 {b.x() + 4, b.y() + 4},
                                                 {b.x() - 4, b.y() + 4},
                                                 {b.x() - 4, b.y() - 4}};
                    ctx.surface.polyline(square);
                };
                outline(moveDrag_.box);
                moveDrag_.box = p;
                outline(moveDrag_.box);
            });
        }
    } else {
        emit positionChanged(QString::asprintf("X: %.2lf, Y: %.2lf", WindowToWorldX(view_, p.x()),
                                               WindowToWorldY(view_, p.y())));
    }
    chooseCursor();
}

void PlotWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (drawingPicture()) return;
    const QPoint p = PixelOf(e);
    if (e->button() == Qt::MiddleButton && panning_) {
        panning_ = false;
        (void)panBy(p - panStart_);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    if (moveDrag_.dragging) {
        moveDrag_.pointer = p;
        releaseMouse();
        if (moveDrag_.index >= 0 && moveDrag_.index < model_.table.count) {
            model_.table[moveDrag_.index].x = WindowToWorldX(view_, p.x());
            model_.table[moveDrag_.index].y = WindowToWorldY(view_, p.y());
        }
        moveDrag_.dragging = false;
        // With Live Redraw the picture of the final state follows at once (recording the move asks for it).
        if (!liveRedraw) refreshPlot();
        if (moveDrag_.index >= 0 && moveDrag_.index < model_.table.count)
            emit flowEdited(static_cast<int>(FlowChange::Move), model_.table[moveDrag_.index].kind);
    }
    if (contourDrag_.dragging) finishContour();
    chooseCursor();
}

void PlotWindow::finishContour() {
    if (!services_.messages) return;
    // The rubber band's erasure must reach the screen before " Circulation = ..." opens.
    ScreenFirstMessages messages(*services_.messages, *this);
    // A walk with a huge point count runs on this thread for a long time: after a moment it shows how far
    // it got and lets events in now and then, so that the window repaints and Escape reaches the walk's
    // poll; meanwhile the input guard keeps every other input out, as during a picture.
    const long long samples = ContourSampleCount(shell_.contourShape, shell_.circulationPointCount);
    QElapsedTimer clock;
    clock.start();
    qint64 lastPump = 0;
    bool progressShown = false;
    // A contour walked in no steps has no circulation: the status line says why nothing follows the drag.
    const bool noPoints = shell_.tools.toolMode == CirculationTool && shell_.circulationPointCount <= 0 &&
                          !(contourDrag_.current == contourDrag_.anchor);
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
    drawOnWindow([&](PictureContext& picture) {
        PictureContext walk{picture.model, picture.view, picture.surface, poll};
        ContourToolContext ctx{walk,
                               messages,
                               shell_.tools.toolMode,
                               shell_.contourShape,
                               shell_.circulationPointCount,
                               shell_.tools.flowLineKind,
                               [&](bool busy) {
                                   // The walk is the window's running job: no other input.
                                   if (busy) {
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
                               }};
        (void)FinishContour(contourDrag_, ctx);
    });
    if (noPoints)
        status_.ShowStatus(0, "No circulation: the number of points (Circulation, n. Points...) "
                              "must be positive.");
}

void PlotWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    // The press and release of the first click have already acted by tool mode; the second click inserts.
    if (drawingPicture()) return;
    if (e->button() == Qt::LeftButton) insertAt(PixelOf(e));
}

void PlotWindow::wheelEvent(QWheelEvent* e) {
    if (drawingPicture()) return;
    // One notch is 120 eighths of a degree; a fine-grained wheel adds up until it makes a whole notch.
    wheelDelta_ += e->angleDelta().y();
    const int notches = wheelDelta_ / 120;
    wheelDelta_ -= notches * 120;
    if (notches != 0) {
        const QPointF q = e->position();
        (void)zoomAt(QPoint(static_cast<int>(std::floor(q.x())), static_cast<int>(std::floor(q.y()))),
                     notches);
    }
    e->accept();
}

bool PlotWindow::zoomAt(QPoint p, int notches) {
    if (drawingPicture() || notches == 0 || moveDrag_.dragging || contourDrag_.dragging) return false;
    ViewBounds b;
    const double factor = std::pow(WheelZoomFactor, notches);
    const ViewChangeResult r =
        ZoomBoundsAbout(view_, model_.bounds, width(), height(), p.x(), p.y(), factor, b);
    if (r != ViewChangeResult::Changed) {
        status_.ShowStatus(0, r == ViewChangeResult::Saturates
                                  ? "Zoom refused: the view would leave the pixel range."
                                  : "Zoom refused: the bounds would no longer be distinct.");
        return false;
    }
    return showBounds(b, static_cast<int>(notches > 0 ? FlowChange::ZoomIn : FlowChange::ZoomOut));
}

bool PlotWindow::panBy(QPoint delta) {
    if (drawingPicture() || delta.isNull()) return false;
    ViewBounds b;
    if (PanBounds(view_, model_.bounds, delta.x(), delta.y(), b) != ViewChangeResult::Changed) {
        status_.ShowStatus(0, "Pan refused: the view would leave the pixel range.");
        return false;
    }
    return showBounds(b, static_cast<int>(FlowChange::Pan));
}

bool PlotWindow::showBounds(const ViewBounds& b, int change) {
    // A drag in progress draws its not-xor outline in the pixels of the view it began in.
    if (drawingPicture() || moveDrag_.dragging || contourDrag_.dragging) return false;
    if (CheckViewBounds(b, width(), height()) != ViewChangeResult::Changed) return false;
    FitView(view_, model_.bounds, width(), height(), b.xmin, b.ymin, b.xmax, b.ymax);
    // The retained picture was drawn for the old view, as after a change of scale.
    refreshPlot();
    emit flowEdited(change, 0);
    return true;
}

void PlotWindow::enterEvent(QEnterEvent*) {
    chooseCursor();
}

void PlotWindow::chooseCursor() {
    std::optional<ShellCursorId> id;
    if (contourDrag_.dragging) {
        id = ShellCursorId::Contour;
    } else {
        switch (shell_.tools.toolMode) {
        case InsertTool:
            // An intensity of exactly 0 counts as positive.
            if (model_.currentKind == Source)
                id = model_.currentIntensity >= 0 ? ShellCursorId::Source : ShellCursorId::Sink;
            else if (model_.currentKind == Vortex)
                id = model_.currentIntensity >= 0 ? ShellCursorId::VortexCcw : ShellCursorId::VortexCw;
            else if (model_.currentKind == Dipole)
                id = ShellCursorId::Dipole;
            break;
        case MoveTool:
            id = ShellCursorId::Move;
            break;
        case DeleteTool:
            id = ShellCursorId::Cut;
            break;
        case ParticleEmissionTool:
            id = ShellCursorId::ParticleEmission;
            break;
        case FlowSquaresTool:
            id = ShellCursorId::FlowSquares;
            break;
        case CirculationTool:
        case GraphTool:
            id = ShellCursorId::Contour;
            break;
        default:
            break;
        }
    }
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
