// What the core fills in of the contract for every back end that has nothing of its own to put
// there.
#include "Backend.h"

#include "BitmapFile.h"
#include "Classes.h"
#include "TextLayout.h"

#include <thread>

namespace vcl::backend {

bool WidgetSet::DecodePicture(std::string_view bytes, Bitmap& out) {
    return DecodeBitmapFile(bytes, out);
}

// The whole block is read again at each call; a program without one answers "" for every key.
String WidgetSet::VersionValue(const String& key) {
    const auto text = Resource("VERSIONINFO");
    return text ? KeyValue(*text, key) : String();
}

void WidgetSet::Sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Without tfWordBreak the caption stays one line and `width` is not used. With tfShowAccel, "A&b
// && c" becomes "Ab & c" with accel 1, the offset of the marked letter in the bytes of that line's
// shown text, not of the caption.
std::vector<CaptionLine> CaptionLines(const FontFace& font, const String& caption, int width,
                                      unsigned flags) {
    std::vector<CaptionLine> lines;
    const std::vector<String> wrapped = (flags & tfWordBreak) != 0
                                            ? WrapLines(font, caption, width, flags)
                                            : std::vector<String>{caption};
    for (const String& line : wrapped) {
        CaptionLine shown;
        if ((flags & tfShowAccel) == 0) {
            shown.text = line;
        } else {
            for (std::size_t i = 0; i < line.size(); ++i) {
                // A "&" that ends the line has nothing to mark and is shown as it is.
                if (line[i] == '&' && i + 1 < line.size()) {
                    ++i; // "&&" is one "&"; "&x" marks x
                    // The first mark of a line wins; later ones lose their "&" but mark nothing.
                    if (line[i] != '&' && shown.accel < 0) {
                        shown.accel = static_cast<int>(shown.text.size());
                    }
                }
                shown.text += line[i];
            }
        }
        lines.push_back(std::move(shown));
    }
    return lines;
}

} // namespace vcl::backend
