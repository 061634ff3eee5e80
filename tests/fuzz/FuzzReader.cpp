// Fuzzing the reader of window descriptions: any bytes at all are read either into a window or
// into an error that names the description and the line in text that is text; never a crash, a
// hang, another kind of exception, or a leak. The window publishes every member and handler of
// the game's two windows, so that mutations of their descriptions reach deep.
#include "Lbrelief.h"
#include "NullBackend.h"
#include "Vcl.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace vcl;

namespace {

class TFormFuzz : public TForm {
public:
    explicit TFormFuzz(TComponent* owner) : TForm(owner) {
        for (const char* name :
             {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7"}) {
            Publish(name, labels_[Index(name)]);
        }
        for (const char* name : {"Image1", "Image2", "Image3", "Image4"}) {
            Publish(name, images_[Index(name)]);
        }
        for (const char* name : {"Shape1", "Shape2", "Shape3", "Shape4"}) {
            Publish(name, shapes_[Index(name)]);
        }
        const char* const items[] = {"Fichier1", "Quitter1",   "Nouvellepartie1",
                                     "N1",       "Rgledujeu1", "Apropos1"};
        for (std::size_t i = 0; i < std::size(items); ++i) {
            Publish(items[i], items_[i]);
        }
        Publish("MainMenu1", menu_);
        Publish("ListBox1", list_);
        Publish("Bevel1", bevel_);
        Publish("BtFermer", button_);
        Publish("LabelRelief1", relief_);
        for (const char* name :
             {"Quitter1Click", "BtValiderClick", "FormCreate", "Nouvellepartie1Click",
              "Image1Click", "Apropos1Click", "Label7Click", "Rgledujeu1Click", "Label2Click"}) {
            PublishHandler(name, &TFormFuzz::Notify);
        }
        PublishHandler("ListBox1DrawItem", &TFormFuzz::Draw);
        PublishHandler("Shape1MouseDown", &TFormFuzz::Mouse);
        PublishHandler("FormKeyDown", &TFormFuzz::Key);
    }

private:
    static std::size_t Index(const char* name) {
        return static_cast<std::size_t>(name[std::char_traits<char>::length(name) - 1] - '1');
    }
    void Notify(TObject* /*Sender*/) {}
    void Draw(TWinControl* /*Control*/, int /*Index*/, TRect& /*Rect*/, TOwnerDrawState /*State*/) {
    }
    void Mouse(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/, int /*X*/,
               int /*Y*/) {}
    void Key(TObject* /*Sender*/, WORD& /*Key*/, TShiftState /*Shift*/) {}

    TLabel* labels_[7] = {};
    TImage* images_[4] = {};
    TShape* shapes_[4] = {};
    TMenuItem* items_[6] = {};
    TMainMenu* menu_ = nullptr;
    TListBox* list_ = nullptr;
    TBevel* bevel_ = nullptr;
    TButton* button_ = nullptr;
    TLabelRelief* relief_ = nullptr;
};

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

// The class the description says its window is, so that the root is read as the game's.
std::string RootClass(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return "TFormFuzz";
    }
    std::size_t b = colon + 1;
    while (b < text.size() && text[b] == ' ') {
        ++b;
    }
    std::size_t e = b;
    while (e < text.size() && e - b < 64 &&
           (std::isalnum(static_cast<unsigned char>(text[e])) != 0 || text[e] == '_')) {
        ++e;
    }
    return e > b ? text.substr(b, e - b) : "TFormFuzz";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_reader";
    static char* argv[] = {name, nullptr};
    static TApplication* application = [] {
        // lives as long as the run
        auto* app = new TApplication(argc, argv, null::MakeWidgetSet);
        Lbrelief::Register();
        return app;
    }();
    (void)application;

    const std::string text(reinterpret_cast<const char*>(data), size);
    TFormFuzz form(nullptr);
    try {
        form.LoadDescriptionText(text, "Fuzz.dfm", RootClass(text));
    } catch (const EReadError& e) {
        const std::string message = e.what();
        if (message.rfind("Fuzz.dfm(", 0) != 0 || message.find("): ") == std::string::npos) {
            Fault("an error that names no line", message);
        }
        for (std::size_t i = 0; i < message.size();) {
            const std::size_t n = Utf8Length(message, i);
            if (n == 0) {
                Fault("an error that is not text", message);
            }
            i += n;
        }
    }
    return 0;
}
