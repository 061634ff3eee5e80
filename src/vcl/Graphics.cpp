// Colours, fonts and the canvas, drawn with the toolkit's painter.
#include "Graphics.h"

#include "WinApi.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStaticText>

#include <map>
#include <tuple>

namespace vcl {

namespace {
QColor FromRGB(std::uint32_t bgr) {
    return {static_cast<int>(bgr & 0xFFU), static_cast<int>((bgr >> 8) & 0xFFU),
            static_cast<int>((bgr >> 16) & 0xFFU)};
}
} // namespace

std::uint32_t ColorToRGB(TColor color) {
    const auto value = static_cast<std::uint32_t>(color);
    if ((value & 0xFF000000U) == 0) {
        return value;
    }
    QPalette::ColorGroup group = QPalette::Active;
    QPalette::ColorRole role = QPalette::Window;
    switch (value & 0xFFU) {
    case 5:
        role = QPalette::Base;
        break;
    case 8:
        role = QPalette::WindowText;
        break;
    case 13:
        role = QPalette::Highlight;
        break;
    case 14:
        role = QPalette::HighlightedText;
        break;
    case 16:
        role = QPalette::Dark;
        break;
    case 17:
        group = QPalette::Disabled;
        role = QPalette::Text;
        break;
    case 18:
        role = QPalette::ButtonText;
        break;
    case 20:
        role = QPalette::Light;
        break;
    case 21:
        role = QPalette::Shadow;
        break;
    case 22:
        role = QPalette::Midlight;
        break;
    default: // 15, the face of buttons and dialogs, and anything else
        role = QPalette::Window;
        break;
    }
    const QColor c = QGuiApplication::palette().color(group, role);
    return static_cast<std::uint32_t>(RGBColor(c.red(), c.green(), c.blue()));
}

QColor ToQColor(TColor color) {
    return FromRGB(ColorToRGB(color));
}

bool IdentToColor(std::string_view ident, TColor& color) {
    static const std::pair<std::string_view, TColor> names[] = {
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clGreen", clGreen},
        {"clNavy", clNavy},
        {"clGray", clGray},
        {"clSilver", clSilver},
        {"clRed", clRed},
        {"clLime", clLime},
        {"clYellow", clYellow},
        {"clBlue", clBlue},
        {"clFuchsia", clFuchsia},
        {"clAqua", clAqua},
        {"clWhite", clWhite},
        {"clWindow", clWindow},
        {"clWindowText", clWindowText},
        {"clHighlight", clHighlight},
        {"clHighlightText", clHighlightText},
        {"clBtnFace", clBtnFace},
        {"clBtnShadow", clBtnShadow},
        {"clGrayText", clGrayText},
        {"clBtnText", clBtnText},
        {"clBtnHighlight", clBtnHighlight},
        {"cl3DDkShadow", cl3DDkShadow},
        {"cl3DLight", cl3DLight},
    };
    for (const auto& [name, value] : names) {
        if (name == ident) {
            color = value;
            return true;
        }
    }
    return false;
}

// ---- fonts ----

TFont::TFont() = default;

void TFont::Assign(const TFont& other) {
    name_ = other.name_;
    height_ = other.height_;
    style_ = other.style_;
    color_ = other.color_;
    charset_ = other.charset_;
    Changed();
}

int TFont::SizeFromHeight() const {
    // Height = -points * 96 / 72, rounded as the original does.
    const int h = height_ < 0 ? -height_ : height_;
    return (h * 72 + 48) / 96;
}

void TFont::SetSize(int points) {
    Set(height_, -((points * 96 + 36) / 72));
}

QFont TFont::ToQFont() const {
    // The game was laid out with these two families; Liberation Sans has the same metrics.
    QString family = QString::fromStdString(name_);
    if (family == QLatin1String("MS Sans Serif") || family == QLatin1String("Arial") ||
        family.isEmpty()) {
        family = QStringLiteral("Liberation Sans");
    }
    QFont f(family);
    f.setPixelSize(std::max(1, height_ < 0 ? -height_ : height_));
    f.setBold((style_ & fsBold) != 0);
    f.setItalic((style_ & fsItalic) != 0);
    f.setUnderline((style_ & fsUnderline) != 0);
    f.setStrikeOut((style_ & fsStrikeOut) != 0);
    f.setKerning(false);
    return f;
}

// ---- canvas ----

// What a canvas keeps from one drawing to the next: the font it last made, with its metrics,
// the texts it laid out in that font, and the discs it drew. Rows of the history are painted
// again and again with the same few fonts, texts and discs.
struct TCanvas::Cache {
    String name;
    int height = 0;
    TFontStyles style = 0xFF;
    QFont font;
    QFontMetrics metrics{QFont()};
    std::map<String, QStaticText> texts;
    std::map<std::tuple<int, int, QRgb, QRgb, bool>, QImage> discs;
};

TCanvas::TCanvas()
    : Font(new TFont), Brush(new TBrush), Pen(new TPen), cache_(std::make_unique<Cache>()),
      font_(Font), brush_(Brush), pen_(Pen) {
    // As on the original, a changed brush sets the text background again at the next drawing:
    // opaque in the brush colour for a solid brush.
    Brush->OnChange = [this] { brushDirty_ = true; };
}

TCanvas::~TCanvas() = default;

void TCanvas::BeginPaint(QPainter* painter) {
    painter_ = painter;
    brushDirty_ = true;
}

void TCanvas::EndPaint() {
    painter_ = nullptr;
}

void TCanvas::RealizeBrush() {
    if (brushDirty_) {
        bkMode_ = Brush->Style == bsSolid ? OPAQUE : TRANSPARENT;
        brushDirty_ = false;
    }
}

const QFont& TCanvas::CurrentFont() {
    Cache& c = *cache_;
    const String& name = Font->Name;
    if (c.height != Font->Height || c.style != Font->Style || c.name != name) {
        c.name = name;
        c.height = Font->Height;
        c.style = Font->Style;
        c.font = Font->ToQFont();
        c.metrics = QFontMetrics(c.font);
        c.texts.clear();
    }
    return c.font;
}

void TCanvas::FillRect(const TRect& r) {
    if (painter_ == nullptr) {
        return;
    }
    RealizeBrush();
    if (Brush->Style == bsSolid && r.Right > r.Left && r.Bottom > r.Top) {
        painter_->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(Brush->Color));
    }
}

void TCanvas::TextOut(int x, int y, const String& text) {
    if (painter_ == nullptr) {
        return;
    }
    RealizeBrush();
    const QFont& f = CurrentFont();
    const QFontMetrics& fm = cache_->metrics;
    auto& texts = cache_->texts;
    auto it = texts.find(text);
    if (it == texts.end()) {
        if (texts.size() > 512) {
            texts.clear();
        }
        QStaticText laidOut(QString::fromStdString(text));
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), f);
        it = texts.emplace(text, laidOut).first;
    }
    if (bkMode_ == OPAQUE && Brush->Style == bsSolid) {
        painter_->fillRect(QRect(x, y, static_cast<int>(it->second.size().width()), fm.height()),
                           ToQColor(Brush->Color));
    }
    painter_->setFont(f);
    painter_->setPen(ToQColor(Font->Color));
    // A static text's origin is its top-left corner, as the original's text origin is.
    painter_->drawStaticText(QPoint(x, y), it->second);
}

int TCanvas::TextWidth(const String& text) {
    CurrentFont();
    return cache_->metrics.horizontalAdvance(QString::fromStdString(text));
}

int TCanvas::TextHeight(const String& /*text*/) {
    CurrentFont();
    return cache_->metrics.height();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (painter_ == nullptr) {
        return;
    }
    RealizeBrush();
    // The box's right and bottom edges are exclusive: the ellipse covers x1..x2-1, y1..y2-1.
    const int w = x2 - x1;
    const int h = y2 - y1;
    if (w < 1 || h < 1) {
        return;
    }
    const bool filled = Brush->Style == bsSolid;
    const QColor brush = ToQColor(Brush->Color);
    const QColor pen = Pen->Style == psClear ? QColor(Qt::transparent) : ToQColor(Pen->Color);
    auto& discs = cache_->discs;
    const auto key = std::make_tuple(w, h, filled ? brush.rgba() : 0U, pen.rgba(), filled);
    auto it = discs.find(key);
    if (it == discs.end()) {
        if (discs.size() > 64) {
            discs.clear();
        }
        QImage disc(w, h, QImage::Format_ARGB32_Premultiplied);
        disc.fill(Qt::transparent);
        QPainter p(&disc);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(filled ? QBrush(brush) : QBrush());
        p.setPen(Pen->Style == psClear ? QPen(Qt::NoPen) : QPen(pen, 0));
        p.drawEllipse(QRect(0, 0, w - 1, h - 1));
        p.end();
        it = discs.emplace(key, disc).first;
    }
    painter_->drawImage(QPoint(x1, y1), it->second);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (painter_ == nullptr || x2 - x1 < 1 || y2 - y1 < 1) {
        return;
    }
    RealizeBrush();
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setBrush(Brush->Style == bsSolid ? QBrush(ToQColor(Brush->Color)) : QBrush());
    painter_->setPen(Pen->Style == psClear ? QPen(Qt::NoPen) : QPen(ToQColor(Pen->Color), 0));
    painter_->drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    painter_->restore();
}

void TCanvas::DrawFocusRect(const TRect& r) {
    if (painter_ == nullptr || r.Width() < 1 || r.Height() < 1) {
        return;
    }
    // A dotted frame that inverts what is under it, so drawing it twice takes it away.
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen dots(QColor(255, 255, 255), 0);
    dots.setDashPattern({1.0, 1.0});
    painter_->setPen(dots);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
    painter_->restore();
}

int SetBkMode(HDC canvas, int mode) {
    if (canvas == nullptr) {
        return 0;
    }
    const int former = canvas->BackgroundMode();
    canvas->SetBackgroundMode(mode);
    return former;
}

// ---- pictures ----

TPicture::TPicture() : image_(std::make_unique<QImage>()) {}
TPicture::~TPicture() = default;

bool TPicture::LoadFromResource(const String& name) {
    QImage image(QStringLiteral(":/resources/") + QString::fromStdString(name));
    if (image.isNull()) {
        return false;
    }
    *image_ = image.convertToFormat(QImage::Format_ARGB32);
    source_ = name;
    return true;
}

int TPicture::Width() const {
    return image_->width();
}
int TPicture::Height() const {
    return image_->height();
}
bool TPicture::Empty() const {
    return image_->isNull();
}
const QImage& TPicture::Image() const {
    return *image_;
}

} // namespace vcl
