// The program's main: the layer's entry, as the original platform's runtime calls WinMain.
#include "Entry.h"

int main(int argc, char* argv[]) {
    return vcl::RunWinMain(argc, argv);
}
