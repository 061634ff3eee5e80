// Captions as labels show them: access keys, and lines wrapped at a width.
#include "TextLayout.h"

#include "Application.h"

namespace vcl {

String StripAccelChars(const String& caption) {
    String shown;
    shown.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i; // "&&" is one "&"; "&x" marks x as the access key
        }
        shown += caption[i];
    }
    return shown;
}

std::vector<String> WrapLines(const FontFace& font, const String& text, int width, unsigned flags) {
    // As a label wraps its caption: at spaces, each line as long as the width lets it, a word
    // wider than the width alone on its line; the spaces where it wraps are not drawn.
    backend::WidgetSet& ws = backend::Current();
    const auto shown = [flags](const String& s) {
        return (flags & tfShowAccel) != 0 ? StripAccelChars(s) : s;
    };
    std::vector<String> lines;
    String line;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t space = text.find(' ', i);
        const std::size_t end = space == String::npos ? text.size() : space;
        const String word = text.substr(i, end - i);
        String longer = line;
        if (!longer.empty()) {
            longer += ' ';
        }
        longer += word;
        if (!line.empty() && ws.TextExtent(font, shown(longer)).cx > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        i = end == text.size() ? end : end + 1;
    }
    if (!line.empty() || lines.empty()) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace vcl
