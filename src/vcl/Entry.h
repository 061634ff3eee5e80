// The program's start as the original platform makes it: the application object is made from
// the process's arguments and the back end's widget set (RunWinMain, in Backend.h), then the
// game's WinMain runs.
#pragma once

#include "Backend.h"
#include "WinApi.h"

// The game's entry, as on the original platform; the layer's RunWinMain calls it.
int WinMain(vcl::HINSTANCE instance, vcl::HINSTANCE previous, vcl::LPSTR commandLine, int show);
