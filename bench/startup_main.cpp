// The measured game's entry: the game's own entry, with the start-up probe watching from the
// moment the application object exists. Nothing is done before that object is made, as in the
// game; then the very same WinMain runs, up to the first complete paint of the main window.
#include "Forms.h"
#include "WinApi.h"
#include "startup_probe.h"

#include <string>

int main(int argc, char* argv[]) {
    vcl::TApplication application(argc, argv);
    folvane_bench::InstallStartupProbe();
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        commandLine +=
            (i > 1 ? " " : "") +
            std::string(argv[i]); // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    }
    return WinMain(nullptr, nullptr, commandLine.data(), vcl::SW_SHOWNORMAL);
}
