// The back end that shows nothing (see NullBackend.h).
#include "NullBackend.h"

#include "Backend.h"
#include "WinApi.h"

#include <chrono>
#include <deque>
#include <map>
#include <thread>

namespace vcl::null {

namespace {

struct State {
    std::map<String, std::string, std::less<>> resources;
    std::vector<ShownMessage> messages;
    std::vector<String> opened;
    String language;
    std::deque<std::function<void()>> posted;
    std::vector<Told> told;
    const void* focused = nullptr;
    int dpi = 96;
};

State& The() {
    static State state;
    return state;
}

// Where a windowed control was told it stands.
struct Placed {
    TRect bounds{};
};

// What every windowed control does here: it keeps its place and whether it has the focus.
template <class Base> class NullControl : public Base, public Placed {
public:
    NullControl() = default;
    ~NullControl() override {
        if (The().focused == this) {
            The().focused = nullptr;
        }
    }
    NullControl(const NullControl&) = delete;
    NullControl& operator=(const NullControl&) = delete;
    NullControl(NullControl&&) = delete;
    NullControl& operator=(NullControl&&) = delete;

    void SetBounds(const TRect& r) override { bounds = r; }
    void SetVisible(bool /*visible*/) override {}
    void SetFont(const FontFace& /*font*/) override {}
    void SetTabStop(bool /*tabStop*/) override {}
    void SetFocus() override { The().focused = this; }
    [[nodiscard]] bool Focused() const override { return The().focused == this; }
    void Invalidate() override {}
    void Update() override {}
    [[nodiscard]] void* Handle() override { return this; }

protected:
    [[nodiscard]] const TRect& Bounds() const { return bounds; }
};

class NullList : public NullControl<backend::ListBoxPeer> {
public:
    void SetItemHeight(int /*height*/) override {}
    void SetColor(Rgb /*color*/) override {}
    void RowAdded(int /*index*/) override { ++rows_; }
    void RowsCleared() override {
        rows_ = 0;
        top_ = 0;
        item_ = -1;
    }
    [[nodiscard]] int TopIndex() const override { return top_; }
    void SetTopIndex(int index) override { top_ = std::clamp(index, 0, std::max(0, rows_ - 1)); }
    [[nodiscard]] int ItemIndex() const override { return item_; }
    void SetItemIndex(int index) override { item_ = index; }
    [[nodiscard]] TRect RowArea() const override {
        return {2, 2, std::max(2, Bounds().Width() - 2), std::max(2, Bounds().Height() - 2)};
    }

private:
    int rows_ = 0;
    int top_ = 0;
    int item_ = -1;
};

class NullButton : public NullControl<backend::ButtonPeer> {
public:
    void SetCaption(const String& /*caption*/) override {}
};

class NullWindow : public backend::WindowPeer {
public:
    void SetCaption(const String& /*caption*/) override {}
    void SetClientSize(int width, int height) override { client = {width, height}; }
    [[nodiscard]] int ScreenDpi() const override { return The().dpi; }
    void SetFrame(TFormBorderStyle /*borderStyle*/, TBorderIcons /*borderIcons*/) override {}
    void SetMenu(TMainMenu* /*menu*/) override {}
    void SetIcon(const Bitmap& /*icon*/) override {}
    void Show(bool /*centred*/, int /*left*/, int /*top*/) override { visible_ = true; }
    void Hide() override { visible_ = false; }
    [[nodiscard]] bool Visible() const override { return visible_; }
    [[nodiscard]] bool Active() const override { return visible_; }
    void BeginModal(bool /*centred*/, int /*left*/, int /*top*/) override { visible_ = true; }
    void EndModal() override { visible_ = false; }
    void Invalidate(const TRect& /*r*/) override {}
    void Update() override {}
    void AccessibleEvent(access::Event event, const access::Element& element) override {
        The().told.push_back({event, element});
    }
    [[nodiscard]] void* Handle() override { return this; }

    TSize client{};

private:
    bool visible_ = false;
};

class NullWidgetSet : public backend::WidgetSet {
public:
    explicit NullWidgetSet(String executable) : executable_(std::move(executable)) {}

    std::unique_ptr<backend::WindowPeer> CreateWindowPeer(TForm& /*form*/) override {
        return std::make_unique<NullWindow>();
    }
    std::unique_ptr<backend::ListBoxPeer> CreateListBox(TListBox& /*list*/,
                                                        backend::WindowPeer& /*p*/) override {
        return std::make_unique<NullList>();
    }
    std::unique_ptr<backend::ButtonPeer> CreateButton(TButton& /*button*/,
                                                      backend::WindowPeer& /*p*/) override {
        return std::make_unique<NullButton>();
    }
    void SetLanguage(const String& locale) override { The().language = locale; }

    void Run() override {
        quit_ = false;
        while (!quit_ && !The().posted.empty()) {
            RunOne();
        }
    }
    void Quit() override { quit_ = true; }
    void ProcessMessages() override {
        // What was posted until now; what those calls post waits for the next turn.
        for (auto n = The().posted.size(); n > 0 && !The().posted.empty(); --n) {
            RunOne();
        }
    }
    void RunModal(const std::function<bool()>& ended) override {
        while (!ended()) {
            if (The().posted.empty()) {
                throw Exception("a modal loop waits for input that nothing will give");
            }
            RunOne();
        }
    }
    void WakeModal() override {}
    void Post(std::function<void()> call) override { The().posted.push_back(std::move(call)); }

    void ShowMessageBox(const String& title, const String& text, bool error) override {
        The().messages.push_back({title, text, error});
    }
    std::optional<std::string> Resource(const String& name) override {
        const auto it = The().resources.find(name);
        return it == The().resources.end() ? std::nullopt : std::optional(it->second);
    }
    bool DecodePicture(const std::string& bytes, Bitmap& out) override {
        if (DecodeBitmapFile(bytes, out)) {
            return true;
        }
        // A PNG file: its size from its header, its pixels grey, since nothing is shown.
        if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
            return false;
        }
        const auto big = [&bytes](std::size_t at) {
            std::uint32_t v = 0;
            for (std::size_t i = 0; i < 4; ++i) {
                v = v << 8U | static_cast<unsigned char>(bytes[at + i]);
            }
            return static_cast<int>(std::min<std::uint32_t>(v, 32767));
        };
        out.width = big(16);
        out.height = big(20);
        out.pixels.assign(static_cast<std::size_t>(out.width) *
                              static_cast<std::size_t>(out.height),
                          0xFFC0C0C0U);
        return !out.Empty();
    }
    String VersionValue(const String& key) override {
        // A version block carried as "Key=Value" lines, as the Linux program carries it.
        const auto text = Resource("VERSIONINFO");
        return text ? KeyValue(*text, key) : String();
    }
    String ExecutablePath() override { return executable_; }

    TSize TextExtent(const FontFace& font, const String& text) override {
        const int h = font.height < 0 ? -font.height : font.height;
        return {static_cast<int>(std::min<std::size_t>(text.size(), 4000)) * 8, h + 2};
    }
    TSize TextBlock(const FontFace& font, const String& text, int width, unsigned flags) override {
        const TSize line = TextExtent(font, text);
        if ((flags & tfWordBreak) == 0 || width <= 0) {
            return line;
        }
        return {width, line.cy * std::max(1, (line.cx + width - 1) / width)};
    }
    Rgb SystemColor(SystemColorIndex index) override {
        switch (index) {
        case COLOR_WINDOW:
        case COLOR_BTNHIGHLIGHT:
            return {255, 255, 255};
        case COLOR_WINDOWTEXT:
        case COLOR_BTNTEXT:
        case COLOR_3DDKSHADOW:
            return {0, 0, 0};
        case COLOR_HIGHLIGHT:
            return {0, 0, 128};
        case COLOR_HIGHLIGHTTEXT:
            return {255, 255, 255};
        case COLOR_BTNSHADOW:
        case COLOR_GRAYTEXT:
            return {128, 128, 128};
        default:
            return {212, 208, 200};
        }
    }

    std::uint32_t TickCount() override { return SteadyTickCount(); }
    void Sleep(std::uint32_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    bool Open(const String& target, int /*show*/) override {
        The().opened.push_back(target);
        return true;
    }

private:
    static void RunOne() {
        const std::function<void()> call = std::move(The().posted.front());
        The().posted.pop_front();
        SafeCall(call);
    }

    String executable_;
    bool quit_ = false;
};

} // namespace

void AddResource(const String& name, std::string bytes) {
    The().resources[name] = std::move(bytes);
}

const std::vector<ShownMessage>& Messages() {
    return The().messages;
}

const std::vector<String>& Opened() {
    return The().opened;
}

const String& Language() {
    return The().language;
}

const std::vector<Told>& ToldScreenReader() {
    return The().told;
}

void Forget() {
    The().messages.clear();
    The().opened.clear();
    The().told.clear();
}

TSize ClientSize(const TForm& form) {
    const auto* window = dynamic_cast<const NullWindow*>(&form.WindowPeer());
    return window != nullptr ? window->client : TSize{};
}

TRect PeerBounds(const TWinControl& control) {
    const auto* placed = dynamic_cast<const Placed*>(control.Peer());
    return placed != nullptr ? placed->bounds : TRect{};
}

TRect PeerRowArea(const TListBox& list) {
    const auto* peer = dynamic_cast<const backend::ListBoxPeer*>(list.Peer());
    return peer != nullptr ? peer->RowArea() : TRect{};
}

void SetScreenDpi(int dpi) {
    The().dpi = dpi;
}

int Waiting() {
    return static_cast<int>(The().posted.size());
}

} // namespace vcl::null

namespace vcl::backend {

std::unique_ptr<WidgetSet> MakeWidgetSet(int& argc, char** argv) {
    return std::make_unique<null::NullWidgetSet>(argc > 0 && argv[0] != nullptr ? argv[0] : "");
}

} // namespace vcl::backend
