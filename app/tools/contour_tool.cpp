// SPDX-License-Identifier: MIT
#include "app/tools/contour_tool.h"

namespace velkora {

namespace {

/// Message boxes that first bring the window's screen up to date, so that what was just drawn (or erased)
/// shows before a modal box opens over it.
class ScreenFirstMessages final : public Messages {
  public:
    ScreenFirstMessages(Messages& inner, ToolHost& host) : inner_(inner), host_(host) {}
    MessageResult Show(MessageOwner owner, std::string_view text, std::string_view caption, MessageIcon icon,
                       MessageButtons buttons) override {
        host_.repaintNow();
        return inner_.Show(owner, text, caption, icon, buttons);
    }

  private:
    Messages& inner_;
    ToolHost& host_;
};

} // namespace

void ContourPlotTool::press(QPoint p, Qt::KeyboardModifiers) {
    BeginContourDrag(drag_, {p.x(), p.y()});
}

void ContourPlotTool::move(QPoint p) {
    if (drag_.dragging) {
        host_.drawOnWindow([&](PictureContext& ctx) {
            MoveContourDrag(drag_, {p.x(), p.y()}, ctx.surface, mode_, host_.shell().contourShape);
        });
    }
    showPosition(p);
}

void ContourPlotTool::release(QPoint) {
    if (drag_.dragging) (void)finish();
}

bool ContourPlotTool::finish() {
    Messages* shown = host_.services().messages;
    if (!shown) return false;
    // The rubber band's erasure must reach the screen before " Circulation = ..." opens.
    ScreenFirstMessages messages(*shown, host_);
    const ShellState& shell = host_.shell();
    const long long samples = ContourSampleCount(shell.contourShape, shell.circulationPointCount);
    host_.walkContour(samples, [&](PictureContext& walk, const BusyCallback& busy) {
        ContourToolContext ctx{walk,
                               messages,
                               shell.tools.toolMode,
                               shell.contourShape,
                               shell.circulationPointCount,
                               shell.tools.flowLineKind,
                               busy};
        (void)FinishContour(drag_, ctx);
    });
    return true;
}

} // namespace velkora
