// The window tests' program: the game's windows made as at start-up, then the tests.
#include "TestMain.h"
#include "WindowTest.h"

int main(int argc, char** argv) {
    return seam::RunTests(argc, argv, [] { seam::MakeTheGamesWindows(); });
}
