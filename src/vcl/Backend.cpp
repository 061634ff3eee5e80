// What the core fills in of the contract for every back end that has nothing of its own to put
// there.
#include "Backend.h"

#include "BitmapFile.h"
#include "Classes.h"

#include <thread>

namespace vcl::backend {

bool WidgetSet::DecodePicture(std::string_view bytes, Bitmap& out) {
    return DecodeBitmapFile(bytes, out);
}

String WidgetSet::VersionValue(const String& key) {
    const auto text = Resource("VERSIONINFO");
    return text ? KeyValue(*text, key) : String();
}

void WidgetSet::Sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace vcl::backend
