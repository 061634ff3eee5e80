// The program's start as the original platform makes it: the application object is made from
// the process's arguments, then the game's WinMain runs.
#pragma once

#include "WinApi.h"

#include <functional>

namespace vcl {

// Makes the application object from the process's arguments, runs `applicationMade` if given,
// then the game's WinMain, and returns what it returns.
int RunWinMain(int argc, char* argv[], const std::function<void()>& applicationMade = {});

} // namespace vcl

// The game's entry, as on the original platform; the layer's own main calls it.
int WinMain(vcl::HINSTANCE instance, vcl::HINSTANCE previous, vcl::LPSTR commandLine, int show);
