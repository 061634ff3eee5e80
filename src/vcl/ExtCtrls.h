// Pictures, shapes and bevels: windowless controls that paint themselves.
#pragma once

#include "Controls.h"

namespace vcl {

// A picture drawn from the control's top-left corner. Transparent: the colour of the picture's
// bottom-left pixel is left out. AutoSize: the control takes the picture's size.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);

    TPicture* const Picture{&picture_};
    Property<bool> Transparent{[this] { return transparent_; },
                               [this](bool v) {
                                   transparent_ = v;
                                   PictureChanged();
                               }};
    Property<bool> AutoSize{[this] { return autoSize_; },
                            [this](bool v) {
                                autoSize_ = v;
                                PictureChanged();
                            }};
    // Call after loading another picture.
    void PictureChanged();

protected:
    void Paint() override;

private:
    TPicture picture_;
    TPicture shown_; // the picture as painted, transparency applied
    bool transparent_ = false;
    bool autoSize_ = false;
};

enum TShapeType : std::uint8_t {
    stRectangle,
    stSquare,
    stRoundRect,
    stRoundSquare,
    stEllipse,
    stCircle
};

// A shape filled with its brush and outlined with its pen.
class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* AOwner);
    TBrush* const Brush{&brush_};
    TPen* const Pen{&pen_};
    Property<TShapeType> Shape{[this] { return shape_; },
                               [this](TShapeType v) {
                                   shape_ = v;
                                   Invalidate();
                               }};

protected:
    void Paint() override;

private:
    TBrush brush_;
    TPen pen_;
    TShapeType shape_ = stRectangle;
};

enum TBevelShape : std::uint8_t {
    bsBox,
    bsFrame,
    bsTopLine,
    bsBottomLine,
    bsLeftLine,
    bsRightLine
};
enum TBevelStyle : std::uint8_t { bsLowered, bsRaised };

// A sunken or raised frame.
class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* AOwner);
    Property<TBevelShape> Shape{[this] { return shape_; },
                                [this](TBevelShape v) {
                                    shape_ = v;
                                    Invalidate();
                                }};
    Property<TBevelStyle> Style{[this] { return style_; },
                                [this](TBevelStyle v) {
                                    style_ = v;
                                    Invalidate();
                                }};

protected:
    void Paint() override;

private:
    void DrawLine(int x1, int y1, int x2, int y2, TColor color);
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

} // namespace vcl
