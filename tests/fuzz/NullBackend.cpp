// A back end that shows nothing: the layer's core, the reader of descriptions and the controls it
// makes, driven without any toolkit, as the fuzzing of the reader needs them. Texts measure eight
// pixels a byte and a line thirteen; there are no resources.
#include "Backend.h"
#include "WinApi.h"

#include <chrono>

namespace vcl::backend {

namespace {

// What every windowed control does here: nothing.
template <class Base> class NullControl : public Base {
public:
    void SetBounds(const TRect& /*r*/) override {}
    void SetVisible(bool /*visible*/) override {}
    void SetFont(const TFont& /*font*/) override {}
    void SetTabStop(bool /*tabStop*/) override {}
    void SetFocus() override {}
    [[nodiscard]] bool Focused() const override { return false; }
    void Invalidate() override {}
    void Update() override {}
    [[nodiscard]] void* Handle() override { return nullptr; }
};

class NullList : public NullControl<ListBoxPeer> {
public:
    void SetItemHeight(int /*height*/) override {}
    void SetColor(std::uint32_t /*rgb*/) override {}
    void RowAdded(int /*index*/) override {}
    void RowsCleared() override {}
    [[nodiscard]] int TopIndex() const override { return top_; }
    void SetTopIndex(int index) override { top_ = index < 0 ? 0 : index; }
    [[nodiscard]] int ItemIndex() const override { return item_; }
    void SetItemIndex(int index) override { item_ = index; }
    [[nodiscard]] TSize RowArea() const override { return {100, 100}; }

private:
    int top_ = 0;
    int item_ = -1;
};

class NullButton : public NullControl<ButtonPeer> {
public:
    void SetCaption(const String& /*caption*/) override {}
};

class NullWindow : public WindowPeer {
public:
    void SetCaption(const String& /*caption*/) override {}
    void SetClientSize(int /*width*/, int /*height*/) override {}
    void SetFrame(int /*borderStyle*/, int /*borderIcons*/) override {}
    void SetMenu(TMainMenu* /*menu*/) override {}
    void SetIcon(const Bitmap& /*icon*/) override {}
    void Show(bool /*centred*/, int /*left*/, int /*top*/) override { visible_ = true; }
    void Hide() override { visible_ = false; }
    [[nodiscard]] bool Visible() const override { return visible_; }
    void BeginModal(bool /*centred*/, int /*left*/, int /*top*/) override { visible_ = true; }
    void EndModal() override { visible_ = false; }
    void Invalidate(const TRect& /*r*/) override {}
    void Update() override {}
    void HintsChanged() override {}
    [[nodiscard]] void* Handle() override { return nullptr; }

private:
    bool visible_ = false;
};

class NullWidgetSet : public WidgetSet {
public:
    void Initialize(const String& /*name*/, const String& /*version*/) override {}
    std::unique_ptr<WindowPeer> CreateWindowPeer(TForm& /*form*/) override {
        return std::make_unique<NullWindow>();
    }
    std::unique_ptr<ListBoxPeer> CreateListBox(TListBox& /*list*/, WindowPeer& /*p*/) override {
        return std::make_unique<NullList>();
    }
    std::unique_ptr<ButtonPeer> CreateButton(TButton& /*button*/, WindowPeer& /*p*/) override {
        return std::make_unique<NullButton>();
    }
    void Run() override {}
    void Quit() override {}
    void ProcessMessages() override {}
    void RunModal(const std::function<bool()>& /*ended*/) override {}
    void WakeModal() override {}
    void Post(std::function<void()> /*call*/) override {}
    void After(int /*milliseconds*/, std::function<void()> /*call*/) override {}
    void MessageBox(const String& /*title*/, const String& /*text*/, bool /*error*/) override {}
    std::optional<std::string> Resource(const String& /*name*/) override { return std::nullopt; }
    bool DecodePicture(const std::string& /*bytes*/, Bitmap& /*out*/) override { return false; }
    String VersionValue(const String& /*key*/) override { return {}; }
    String ExecutablePath() override { return "fuzz"; }
    TSize TextExtent(const TFont& /*font*/, const String& text) override {
        return {static_cast<int>(std::min<std::size_t>(text.size(), 4000)) * 8, 13};
    }
    TSize TextBlock(const TFont& font, const String& text, int /*width*/,
                    unsigned /*flags*/) override {
        return TextExtent(font, text);
    }
    std::uint32_t SystemColor(int /*index*/) override { return 0xC0C0C0; }
    std::uint32_t TickCount() override { return 0; }
    void Sleep(std::uint32_t /*milliseconds*/) override {}
    bool Open(const String& /*target*/, bool /*isFile*/, int /*show*/) override { return false; }
};

} // namespace

std::unique_ptr<WidgetSet> MakeWidgetSet(int& /*argc*/, char** /*argv*/) {
    return std::make_unique<NullWidgetSet>();
}

} // namespace vcl::backend

// The layer's entry calls the program's WinMain; the fuzzer has none to run.
int WinMain(vcl::HINSTANCE /*instance*/, vcl::HINSTANCE /*previous*/, vcl::LPSTR /*commandLine*/,
            int /*show*/) {
    return 0;
}
