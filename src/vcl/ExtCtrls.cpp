// Pictures, shapes and bevels.
#include "ExtCtrls.h"

#include <algorithm>

namespace vcl {

// ---- TImage ----

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 105, 105);
}

void TImage::PictureChanged() {
    // Transparent: the colour of each drawing's bottom-left pixel is its background, left out.
    shown_.Assign(*Picture, transparent_);
    if (autoSize_ && !shown_.Empty()) {
        SetBounds(left_, top_, shown_.Width(), shown_.Height());
    }
    Invalidate();
}

void TImage::Paint() {
    // The picture is drawn from the control's top-left corner, cut at its edges.
    Canvas->Draw(0, 0, shown_);
}

// ---- TShape ----

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner) {
    Brush->OnChange = [this] { Invalidate(); };
    Pen->OnChange = [this] { Invalidate(); };
    SetBounds(0, 0, 65, 65);
}

void TShape::Paint() {
    Canvas->Pen->Color = Pen->Color;
    Canvas->Pen->Width = Pen->Width;
    Canvas->Pen->Style = Pen->Style;
    Canvas->Brush->Color = Brush->Color;
    Canvas->Brush->Style = Brush->Style;
    // The figure sits inside the pen: half the pen width in from the edges.
    const int penWidth = Pen->Width;
    int x = penWidth / 2;
    int y = x;
    int w = w_ - penWidth + 1;
    int h = h_ - penWidth + 1;
    if (penWidth == 0) {
        --w;
        --h;
    }
    const int side = std::min(w, h);
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        x += (w - side) / 2;
        y += (h - side) / 2;
        w = h = side;
    }
    switch (shape_) {
    case stEllipse:
    case stCircle:
        Canvas->Ellipse(x, y, x + w, y + h);
        break;
    default:
        Canvas->Rectangle(x, y, x + w, y + h);
        break;
    }
}

// ---- TBevel ----

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 50, 50);
}

void TBevel::Paint() {
    const TColor dark = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor light = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
    // Top and left edges in one colour, right and bottom in the other.
    auto frame = [this](int l, int t, int r, int b, TColor topLeft, TColor bottomRight) {
        DrawLine(l, b, l, t, topLeft);
        DrawLine(l, t, r, t, topLeft);
        DrawLine(r, t, r, b, bottomRight);
        DrawLine(r, b, l, b, bottomRight);
    };
    switch (shape_) {
    case bsBox:
        frame(0, 0, w_ - 1, h_ - 1, dark, light);
        break;
    case bsFrame:
        frame(0, 0, w_ - 2, h_ - 2, dark, dark);
        frame(1, 1, w_ - 1, h_ - 1, light, light);
        break;
    case bsTopLine:
        DrawLine(0, 0, w_ - 1, 0, dark);
        DrawLine(0, 1, w_ - 1, 1, light);
        break;
    case bsBottomLine:
        DrawLine(0, h_ - 2, w_ - 1, h_ - 2, dark);
        DrawLine(0, h_ - 1, w_ - 1, h_ - 1, light);
        break;
    case bsLeftLine:
        DrawLine(0, 0, 0, h_ - 1, dark);
        DrawLine(1, 0, 1, h_ - 1, light);
        break;
    case bsRightLine:
        DrawLine(w_ - 2, 0, w_ - 2, h_ - 1, dark);
        DrawLine(w_ - 1, 0, w_ - 1, h_ - 1, light);
        break;
    }
}

void TBevel::DrawLine(int x1, int y1, int x2, int y2, TColor color) {
    Canvas->Brush->Color = color;
    Canvas->FillRect(
        TRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1});
}

} // namespace vcl
