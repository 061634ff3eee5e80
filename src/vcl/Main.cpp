// The process entry: the application object is made, then the game's WinMain runs.
#include "Forms.h"
#include "WinApi.h"

#include <string>

int main(int argc, char* argv[]) {
    vcl::TApplication application(argc, argv);
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        commandLine +=
            (i > 1 ? " " : "") +
            std::string(argv[i]); // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    }
    return WinMain(nullptr, nullptr, commandLine.data(), vcl::SW_SHOWNORMAL);
}
