/*
 * Stands in for a drawing surface in tests: it draws nothing and keeps a list of the drawing calls
 * made on it. The setters replace one piece of current state and return the old value, so the code
 * under test can put it back. Each drawing call goes through Record, which appends an entry with a
 * copy of the current pen, brush, font, raster op, alignment and background mode; some calls then
 * add their geometry or text. Tests read the list directly or filtered by kind through of.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/surface.h"

namespace velkora::test {

/// Records the drawing calls the analysis tools make, with the state in force at each call.
class FakeSurface final : public Surface {
  public:
    struct Op {
        enum class Kind { Line, Polyline, Ellipse, FocusRect, Text, Other };
        Kind kind = Kind::Other;
        std::vector<PixelPoint> points; ///< Line: from and to; Polyline: the vertices; Text: the anchor
        PixelRect rect;
        std::string text;
        Pen pen;
        Brush brush;
        Font font;
        RasterOp op = RasterOp::CopyPen;
        TextAlign align;
        BackgroundMode mode = BackgroundMode::Opaque;
    };

    int horzRes() const override { return 640; }
    int vertRes() const override { return 480; }
    Pen selectPen(const Pen& p) override { return Swap(pen_, p); }
    Brush selectBrush(const Brush& b) override { return Swap(brush_, b); }
    Font selectFont(const Font& f) override { return Swap(font_, f); }
    RasterOp setRasterOp(RasterOp o) override { return Swap(op_, o); }
    TextAlign setTextAlign(TextAlign a) override { return Swap(align_, a); }
    ColorRef setTextColor(ColorRef c) override { return Swap(textColor_, c); }
    ColorRef setBackgroundColor(ColorRef c) override { return Swap(backColor_, c); }
    BackgroundMode setBackgroundMode(BackgroundMode m) override { return Swap(mode_, m); }
    void moveTo(int x, int y) override { at_ = {x, y}; }
    void lineTo(int x, int y) override {
        // The start point is the position left by the last moveTo or lineTo, so it is recorded
        // before at_ moves to the new end.
        Record(Op::Kind::Line).points = {at_, {x, y}};
        at_ = {x, y};
    }
    void polyline(std::span<const PixelPoint> pts) override {
        Record(Op::Kind::Polyline).points.assign(pts.begin(), pts.end());
    }
    // Calls recorded as Other keep the state but no geometry or colour.
    void polygon(std::span<const PixelPoint>) override { Record(Op::Kind::Other); }
    void rectangle(const PixelRect&) override { Record(Op::Kind::Other); }
    void ellipse(const PixelRect& box) override { Record(Op::Kind::Ellipse).rect = box; }
    void setPixel(int, int, ColorRef) override { Record(Op::Kind::Other); }
    void fillRect(const PixelRect&, ColorRef) override { Record(Op::Kind::Other); }
    void drawFocusRect(const PixelRect& box) override { Record(Op::Kind::FocusRect).rect = box; }
    void textOut(int x, int y, std::string_view text) override {
        Op& o = Record(Op::Kind::Text);
        o.points = {{x, y}};
        o.text = std::string(text);
    }
    void setClipRect(const PixelRect&) override {}
    void clearClip() override {}

    [[nodiscard]] std::vector<Op> of(Op::Kind kind) const {
        std::vector<Op> out;
        for (const Op& o : ops) {
            if (o.kind == kind) out.push_back(o);
        }
        return out;
    }

    std::vector<Op> ops;
    Pen pen_;
    Brush brush_;
    Font font_;
    RasterOp op_ = RasterOp::CopyPen;
    TextAlign align_;
    BackgroundMode mode_ = BackgroundMode::Opaque;
    // The two colours are tracked but not copied into an Op, so a test sees just their latest
    // values.
    ColorRef textColor_ = 0;
    ColorRef backColor_ = 0xFFFFFF;

  private:
    template <class T> static T Swap(T& slot, const T& value) {
        T previous = slot;
        slot = value;
        return previous;
    }
    Op& Record(Op::Kind kind) {
        // The reference points into ops and is good until the next emplace_back, so callers fill
        // it at once.
        Op& o = ops.emplace_back();
        o.kind = kind;
        o.pen = pen_;
        o.brush = brush_;
        o.font = font_;
        o.op = op_;
        o.align = align_;
        o.mode = mode_;
        return o;
    }
    PixelPoint at_;
};

} // namespace velkora::test
