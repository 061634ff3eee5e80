// The program's start: the application object, then the game's WinMain.
#include "Entry.h"

#include "Forms.h"

#include <string>

namespace vcl {

int RunWinMain(int argc, char* argv[], const std::function<void()>& applicationMade) {
    TApplication application(argc, argv);
    if (applicationMade) {
        applicationMade();
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    }
    return WinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
}

} // namespace vcl
