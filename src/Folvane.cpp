// FOLVANE's entry: the application object, the main window (whose creation starts the first
// game), the about window, hidden, then the message loop until the main window closes.
#include "Unit1.h"
#include "Unit2.h"
#include "Vcl.h"

using namespace vcl;

int WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int /*show*/) {
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->CreateForm(Form_a_propos);
        Application->Run();
    } catch (const std::exception& exception) {
        // The windows could not be made: said on the screen and on standard error, and the
        // program ends as a failure.
        Application->ShowException(exception);
        return 1;
    }
    return 0;
}
