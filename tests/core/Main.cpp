// The layer's core tested on the back end that shows nothing: the program carries the game's
// window descriptions and pictures as the game does, the screen's scale is the one asked for
// (CORE_SCREEN_DPI, 96 by default), then the windows are made and the tests run.
#include "NullBackend.h"
#include "TestMain.h"
#include "WindowTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The files the program carries: the descriptions from the source tree, the pictures as the
// bitmaps the build makes of them (as the Windows program carries them).
void CarryTheGamesFiles() {
    namespace fs = std::filesystem;
    const fs::path source = FOLVANE_SOURCE_DIR;
    const fs::path bitmaps = FOLVANE_BITMAP_DIR;
    const auto carry = [](const std::string& name, const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        vcl::null::AddResource(name, std::string(std::istreambuf_iterator<char>(in), {}));
    };
    carry("forms/Unit1.dfm", source / "src/forms/Unit1.dfm");
    carry("forms/Unit2.dfm", source / "src/forms/Unit2.dfm");
    carry("VERSIONINFO", fs::path(FOLVANE_VERSION_BLOCK));
    for (const auto& entry : fs::recursive_directory_iterator(bitmaps)) {
        if (entry.path().extension() == ".bmp") {
            const fs::path picture = fs::relative(entry.path(), bitmaps).replace_extension();
            carry("resources/" + picture.generic_string(), entry.path());
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    CarryTheGamesFiles();
    if (const char* dpi = std::getenv("CORE_SCREEN_DPI"); dpi != nullptr) {
        vcl::null::SetScreenDpi(std::atoi(dpi));
    }
    return seam::RunTests(argc, argv, [] { seam::MakeTheGamesWindows(); });
}
