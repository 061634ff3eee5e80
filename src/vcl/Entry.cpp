// The program's start: the application object, then the game's WinMain.
#include "Entry.h"

#include "Application.h"

#include <string>

namespace vcl {

int RunWinMain(int argc, char* argv[], backend::WidgetSetMaker make,
               const std::function<void()>& applicationMade) {
    TApplication application(argc, argv, make);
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
