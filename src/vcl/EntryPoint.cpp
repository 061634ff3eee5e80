// The program's main: the layer's entry with the widget set of this platform's back end, as the
// original platform's runtime calls WinMain.
#include "Backend.h"

int main(int argc, char* argv[]) {
    return vcl::RunWinMain(argc, argv, vcl::backend::MakePlatformWidgetSet);
}
