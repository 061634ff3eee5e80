// The steps of the Windows game's start before its main window is made, each measured in a
// process of its own, cold, from the game's own code and resources:
//
//   bench_startup_steps.exe forms      the application object, then the main window read from
//                                      its description (its pictures, its controls, the first
//                                      game), then the about window, as the game's WinMain does
//   bench_startup_steps.exe pictures   the application object, then only the pictures the main
//                                      window's first paint shows, drawn for the screen's scale
//
// Prints one line of marks (startup_marks.h), then ends:
//
//   steps=forms main_ms=... main_kb=... display_ms=... app_ms=... form1_ms=... about_ms=...
//   steps=pictures ... pictures_ms=... pictures_kb=... shown_kb=<their pixels, KiB>
#include "Unit1.h"
#include "Unit2.h"
#include "Vcl.h"
#include "startup_marks.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

using namespace vcl;
using folvane_bench::Line;
using folvane_bench::Mark;

namespace {

// The pictures of the main window and the size they have there (its description's).
struct Shown {
    const char* file;
    int width;
    int height;
};
constexpr Shown MainWindowPictures[] = {{"titre.png", 217, 48},
                                        {"entete.png", 265, 33},
                                        {"valider.png", 62, 36},
                                        {"nouvelle.png", 73, 26},
                                        {"icons/folvane-32.png", 32, 32}};

} // namespace

int main(int argc, char* argv[]) {
    const bool pictures = argc > 1 && std::strcmp(argv[1], "pictures") == 0;
    Mark entered;
    entered.Take();
    folvane_bench::ReachDisplay();
    Mark display;
    display.Take();
    TApplication application(argc, argv, backend::MakePlatformWidgetSet);
    Application->Initialize();
    Mark app;
    app.Take();
    Line line;
    line.Add(pictures ? "steps=pictures" : "steps=forms")
        .Add("main", entered)
        .Add("display", display)
        .Add("app", app);
    if (pictures) {
        // Each drawn as a paint draws it: for the screen's scale, the drawing made for it.
        const double scale = folvane_bench::ScreenDpi() / 96.0;
        std::size_t bytes = 0;
        TPicture loaded[std::size(MainWindowPictures)];
        for (std::size_t i = 0; i < std::size(MainWindowPictures); ++i) {
            const Shown& s = MainWindowPictures[i];
            if (loaded[i].LoadFromResource(s.file)) {
                const auto onScreen = [scale](int v) {
                    return static_cast<int>(std::floor(v * scale + 0.5));
                };
                const Bitmap& b = loaded[i].ForScreen(scale, onScreen(s.width), onScreen(s.height));
                bytes += b.pixels.size() * sizeof(b.pixels[0]);
            }
        }
        Mark decoded;
        decoded.Take();
        const std::string shown = "shown_kb=" + std::to_string(bytes / 1024);
        line.Add("pictures", decoded).Add(shown.c_str());
    } else {
        Application->CreateForm(Form1);
        Mark form1;
        form1.Take();
        Application->CreateForm(Form_a_propos);
        Mark about;
        about.Take();
        line.Add("form1", form1).Add("about", about);
    }
    line.PrintAndExit();
}
