// The measured game's entry: the game's own entry, with the start-up probe marking main and
// watching from the moment the application object exists. Nothing else is done before that
// object is made, as in the game; then the very same WinMain runs, up to the first complete
// paint of the main window.
#include "Entry.h"
#include "startup_probe.h"

int main(int argc, char* argv[]) {
    folvane_bench::MarkMain();
    return vcl::RunWinMain(argc, argv, vcl::backend::MakePlatformWidgetSet,
                           [] { folvane_bench::InstallStartupProbe(); });
}
