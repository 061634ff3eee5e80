// The canvas's drawings on Qt's painter, and the fonts, texts and discs they keep between paints.
#include "QtBackend.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace vcl::qt {

QColor ToQColor(Rgb color) {
    return {color.r, color.g, color.b};
}

QString ToQString(const String& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// QRect's right() is left + width - 1, so a rectangle 10 wide at 2 has right() 11 and becomes
// Right 12. Without the + 1 each conversion would lose a column and a row.
TRect ToTRect(const QRect& r) {
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

QFont ToQFont(const FontFace& font) {
    QFont f(ToQString(font.name));
    const int h = font.height;
    // The sign of the height is dropped: -13 and 13 both give 13 pixels. A height of 0 becomes 1,
    // as Qt refuses a pixel size of 0 or less.
    f.setPixelSize(std::max(1, h < 0 ? -h : h));
    f.setBold((font.style & fsBold) != 0);
    f.setItalic((font.style & fsItalic) != 0);
    f.setUnderline((font.style & fsUnderline) != 0);
    f.setStrikeOut((font.style & fsStrikeOut) != 0);
    f.setKerning(false);
    return f;
}

int LabelFlags(unsigned flags) {
    return Qt::AlignLeft | Qt::AlignTop | ((flags & tfWordBreak) != 0 ? Qt::TextWordWrap : 0) |
           ((flags & tfShowAccel) != 0 ? Qt::TextShowMnemonic : 0);
}

// ---- what paints keep ----

PaintCache& Cache() {
    static PaintCache cache;
    return cache;
}

// The reference stays good while other faces are added, since map nodes don't move, but a later
// call that empties a full cache ends it. Use it before asking for another font.
PaintCache::Face& PaintCache::FaceOf(const FontFace& font) {
    auto it = faces_.find(font);
    if (it == faces_.end()) {
        if (faces_.size() > 32) {
            faces_.clear();
        }
        Face face;
        face.font = ToQFont(font);
        face.metrics = QFontMetrics(face.font);
        it = faces_.emplace(font, std::move(face)).first;
    }
    return it->second;
}

namespace {
// A colour as one number for the keys of the cache, -1 for none.
std::int64_t Key(std::optional<Rgb> color) {
    // Red, green and blue take a byte each: (1, 2, 3) gives 65536 + 512 + 3 = 66051. Black is 0,
    // so it stays apart from -1, no colour.
    return color ? std::int64_t{color->r} << 16 | std::int64_t{color->g} << 8 | color->b : -1;
}
} // namespace

const QImage& PaintCache::Disc(int w, int h, std::optional<Rgb> fill, std::optional<Rgb> pen,
                               int penWidth, double ratio) {
    // The ratio is part of the key: the same disc on two screens of different scale needs two
    // images.
    const auto key = std::make_tuple(w, h, Key(fill), Key(pen), penWidth, ratio);
    auto it = discs_.find(key);
    if (it == discs_.end()) {
        if (discs_.size() > 64) {
            discs_.clear();
        }
        // Drawn on the screen's own pixels, so that a scaled desktop shows it sharp.
        QImage disc(static_cast<int>(std::ceil(w * ratio)), static_cast<int>(std::ceil(h * ratio)),
                    QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so that the drawing below stays in the paint's units: a
        // disc of 10 at ratio 1.5 has 15 pixels across but is still drawn as 10.
        disc.setDevicePixelRatio(ratio);
        // A new QImage's pixels are uninitialised; the corners outside the disc must let the
        // canvas through.
        disc.fill(Qt::transparent);
        QPainter p(&disc);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(fill ? QBrush(ToQColor(*fill)) : QBrush());
        // A pen of width 0 is cosmetic in Qt: one pixel of the image at any ratio.
        p.setPen(pen ? QPen(ToQColor(*pen), penWidth <= 1 ? 0 : penWidth) : QPen(Qt::NoPen));
        p.drawEllipse(QRect(0, 0, w - 1, h - 1));
        // The painter must let go of the image before it is moved into the map.
        p.end();
        it = discs_.emplace(key, std::move(disc)).first;
    }
    return it->second;
}

// ---- the device ----

double PainterDevice::PixelRatio() const {
    return painter_.device() != nullptr ? painter_.device()->devicePixelRatioF() : 1.0;
}

void PainterDevice::BeginPart(const TRect& bounds) {
    // Saved for the matching EndPart. The clip is set after the translation, so it is in the
    // part's own coordinates, and it intersects, so a nested part can't paint outside the one
    // around it.
    painter_.save();
    painter_.translate(bounds.Left, bounds.Top);
    painter_.setClipRect(QRect(0, 0, bounds.Width(), bounds.Height()), Qt::IntersectClip);
}

void PainterDevice::EndPart() {
    painter_.restore();
}

void PainterDevice::FillRect(const TRect& r, Rgb color) {
    painter_.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(color));
}

void PainterDevice::SetTextBackground(bool opaque, Rgb color) {
    // Only kept here, for TextAt to read. It is not the painter's state, so EndPart doesn't bring
    // the former value back.
    opaque_ = opaque;
    background_ = color;
}

void PainterDevice::TextAt(int x, int y, const String& text, const FontFace& font, Rgb color) {
    PaintCache::Face& face = Cache().FaceOf(font);
    auto it = face.texts.find(text);
    if (it == face.texts.end()) {
        if (face.texts.size() > 512) {
            face.texts.clear();
        }
        QStaticText laidOut(ToQString(text));
        // Otherwise Qt might take a text with tags in it for rich text.
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        // Laid out with the same font the painter gets below; with another one, Qt would lay it
        // out again at the draw.
        laidOut.prepare(QTransform(), face.font);
        it = face.texts.emplace(text, laidOut).first;
    }
    if (opaque_) {
        painter_.fillRect(
            QRect(x, y, static_cast<int>(it->second.size().width()), face.metrics.height()),
            ToQColor(background_));
    }
    painter_.setFont(face.font);
    painter_.setPen(ToQColor(color));
    // A static text's origin is its top-left corner, as the original's text origin is.
    painter_.drawStaticText(QPoint(x, y), it->second);
}

void PainterDevice::TextRect(const TRect& r, const String& text, const FontFace& font, Rgb color,
                             unsigned flags) {
    painter_.setFont(Cache().FaceOf(font).font);
    painter_.setPen(ToQColor(color));
    painter_.drawText(QRect(r.Left, r.Top, r.Width(), r.Height()), LabelFlags(flags),
                      ToQString(text));
}

void PainterDevice::Ellipse(const TRect& box, std::optional<Rgb> fill, std::optional<Rgb> pen,
                            int penWidth) {
    // The box's right and bottom edges are exclusive: the ellipse covers the box's pixels.
    painter_.drawImage(QPoint(box.Left, box.Top),
                       Cache().Disc(box.Width(), box.Height(), fill, pen, penWidth, PixelRatio()));
}

void PainterDevice::Rectangle(const TRect& box, std::optional<Rgb> fill, std::optional<Rgb> pen,
                              int penWidth) {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setBrush(fill ? QBrush(ToQColor(*fill)) : QBrush());
    painter_.setPen(pen ? QPen(ToQColor(*pen), penWidth <= 1 ? 0 : penWidth) : QPen(Qt::NoPen));
    // The outline adds a pixel at the right and bottom: a box from 5 to 15 gives a rectangle 9
    // wide, whose one-pixel pen covers 5 to 14.
    painter_.drawRect(QRect(box.Left, box.Top, box.Width() - 1, box.Height() - 1));
    painter_.restore();
}

void PainterDevice::DrawFocusRect(const TRect& r) {
    // A dotted frame that inverts what is under it, so drawing it twice takes it away.
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // White under exclusive or flips each colour bit; the restore below keeps this mode from later
    // drawings.
    painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen dots(QColor(255, 255, 255), 0);
    dots.setDashPattern({1.0, 1.0});
    painter_.setPen(dots);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
    painter_.restore();
}

void PainterDevice::DrawBitmap(int x, int y, const Bitmap& bitmap) {
    // Converted at the first draw only: later draws use the kept image and don't read the pixels
    // again.
    if (!bitmap.native) {
        auto image = std::make_shared<QImage>(bitmap.width, bitmap.height, QImage::Format_ARGB32);
        for (int row = 0; row < bitmap.height; ++row) {
            // Copied by rows, as QImage decides where each of its lines starts; in the source, row
            // 2 of a picture 16 wide starts at element 32.
            std::memcpy(image->scanLine(row),
                        bitmap.pixels.data() +
                            static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width),
                        static_cast<std::size_t>(bitmap.width) * sizeof(std::uint32_t));
        }
        bitmap.native = image;
    }
    // Each pixel of the picture is one of the screen's.
    auto* image = static_cast<QImage*>(bitmap.native.get());
    // Set at each draw, since the kept image may next go to a screen of another ratio: at 2, 32
    // pixels take 16 units.
    image->setDevicePixelRatio(PixelRatio());
    painter_.drawImage(QPoint(x, y), *image);
}

} // namespace vcl::qt
