// The Windows widget set: the window classes, the message loops (with every key going to its
// window's form first), calls and timers run from the loop, message boxes, the program's
// resources and version block, text metrics, the system colours, the clock and the shell.
#include "Win32Backend.h"

#include <commctrl.h>
#include <objidl.h>
#include <shellapi.h>
#include <shlwapi.h>
#include <winver.h>

// The pictures are PNG files; GDI+ reads them.
#include <gdiplus.h>

#include <cwctype>
#include <functional>
#include <map>

namespace vcl::win32 {

namespace {

// The name of a resource of the executable for a file it carries: "forms/Unit1.dfm" is
// FORMS_UNIT1_DFM (see resources/folvane.rc.in).
std::wstring ResourceName(const String& name) {
    std::wstring id = Wide(name);
    for (wchar_t& c : id) {
        c = std::iswalnum(c) != 0 ? static_cast<wchar_t>(std::towupper(c)) : L'_';
    }
    return id;
}

class Win32WidgetSet : public backend::WidgetSet {
public:
    Win32WidgetSet();
    ~Win32WidgetSet() override;
    Win32WidgetSet(const Win32WidgetSet&) = delete;
    Win32WidgetSet& operator=(const Win32WidgetSet&) = delete;
    Win32WidgetSet(Win32WidgetSet&&) = delete;
    Win32WidgetSet& operator=(Win32WidgetSet&&) = delete;

    void Initialize(const String& /*name*/, const String& /*version*/) override {}
    std::unique_ptr<backend::WindowPeer> CreateWindowPeer(TForm& form) override {
        return std::make_unique<Window>(form);
    }
    std::unique_ptr<backend::ListBoxPeer> CreateListBox(TListBox& list,
                                                        backend::WindowPeer& parent) override {
        return MakeListBox(list, parent);
    }
    std::unique_ptr<backend::ButtonPeer> CreateButton(TButton& button,
                                                      backend::WindowPeer& parent) override {
        return MakeButton(button, parent);
    }

    void Run() override;
    void Quit() override { PostQuitMessage(0); }
    void ProcessMessages() override;
    void RunModal(const std::function<bool()>& ended) override;
    void WakeModal() override { PostMessageW(app_, WM_NULL, 0, 0); }
    void Post(std::function<void()> call) override;
    void After(int milliseconds, std::function<void()> call) override;
    void MessageBox(const String& title, const String& text, bool error) override;

    std::optional<std::string> Resource(const String& name) override;
    bool DecodePicture(const std::string& bytes, Bitmap& out) override;
    String VersionValue(const String& key) override;
    String ExecutablePath() override;

    TSize TextExtent(const TFont& font, const String& text) override;
    TSize TextBlock(const TFont& font, const String& text, int width, unsigned flags) override;
    std::uint32_t SystemColor(int index) override { return GetSysColor(index); }

    std::uint32_t TickCount() override { return ::GetTickCount(); }
    void Sleep(std::uint32_t milliseconds) override { ::Sleep(milliseconds); }
    bool Open(const String& target, bool isFile, int show) override;

private:
    static LRESULT CALLBACK AppProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    // Handles one message; false for the message that ends the loop.
    static bool Dispatch(MSG& msg);

    HWND app_ = nullptr; // the program's own window, which runs calls and timers
    ::HDC measure_ = nullptr;
    ULONG_PTR gdiplus_ = 0;
    std::map<UINT_PTR, std::function<void()>> timers_;
    UINT_PTR nextTimer_ = 1;
};

Win32WidgetSet* current = nullptr; // NOLINT: the one widget set, for its window's procedure

Win32WidgetSet::Win32WidgetSet() {
    current = this;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSEXW form{};
    form.cbSize = sizeof(form);
    form.style = CS_DBLCLKS;
    form.lpfnWndProc = Window::Procedure;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
    form.hIcon = LoadIconW(instance, L"MAINICON");
    form.lpszClassName = FormClass;
    RegisterClassExW(&form);

    WNDCLASSEXW app{};
    app.cbSize = sizeof(app);
    app.lpfnWndProc = AppProcedure;
    app.hInstance = instance;
    app.lpszClassName = AppClass;
    RegisterClassExW(&app);
    app_ =
        CreateWindowExW(0, AppClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);

    measure_ = CreateCompatibleDC(nullptr);
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&gdiplus_, &input, nullptr);
}

Win32WidgetSet::~Win32WidgetSet() {
    for (const auto& [id, call] : timers_) {
        KillTimer(app_, id);
    }
    DestroyWindow(app_);
    DeleteDC(measure_);
    Gdiplus::GdiplusShutdown(gdiplus_);
    current = nullptr;
}

// ---- loops ----

bool Win32WidgetSet::Dispatch(MSG& msg) {
    if (msg.message == WM_QUIT) {
        return false;
    }
    // A key goes to the form of its window first, as a window that previews its keys.
    if (msg.message == WM_KEYDOWN) {
        HWND root = GetAncestor(msg.hwnd, GA_ROOT);
        if (Window* window = Window::Of(root); window != nullptr && IsWindowEnabled(root) != 0) {
            bool used = false;
            SafeCall([&] {
                used = window->Form().KeyPressed(static_cast<WORD>(msg.wParam), KeyShift());
            });
            if (used) {
                return true;
            }
        }
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

void Win32WidgetSet::Run() {
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        Dispatch(msg);
    }
}

void Win32WidgetSet::ProcessMessages() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != 0) {
        if (!Dispatch(msg)) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop that ends with it
            return;
        }
    }
}

void Win32WidgetSet::RunModal(const std::function<bool()>& ended) {
    MSG msg{};
    while (!ended()) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Dispatch(msg);
    }
}

LRESULT CALLBACK Win32WidgetSet::AppProcedure(HWND hwnd, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
    if (message == WM_FOLVANE_CALL) {
        std::unique_ptr<std::function<void()>> call(
            reinterpret_cast<std::function<void()>*>(lparam));
        SafeCall(*call);
        return 0;
    }
    if (message == WM_TIMER && current != nullptr) {
        KillTimer(hwnd, wparam);
        auto it = current->timers_.find(wparam);
        if (it != current->timers_.end()) {
            const std::function<void()> call = std::move(it->second);
            current->timers_.erase(it);
            SafeCall(call);
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

void Win32WidgetSet::Post(std::function<void()> call) {
    auto* held = new std::function<void()>(std::move(call));
    if (PostMessageW(app_, WM_FOLVANE_CALL, 0, reinterpret_cast<LPARAM>(held)) == 0) {
        delete held;
    }
}

void Win32WidgetSet::After(int milliseconds, std::function<void()> call) {
    const UINT_PTR id = nextTimer_++;
    timers_[id] = std::move(call);
    SetTimer(app_, id, static_cast<UINT>(std::max(milliseconds, 1)), nullptr);
}

void Win32WidgetSet::MessageBox(const String& title, const String& text, bool error) {
    HWND owner = GetActiveWindow();
    if (Window::Of(owner) == nullptr) {
        owner = nullptr;
    }
    MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(),
                MB_OK | (error ? MB_ICONERROR : 0U) | (owner == nullptr ? MB_TASKMODAL : 0U));
}

// ---- the program's resources ----

std::optional<std::string> Win32WidgetSet::Resource(const String& name) {
    const std::wstring id = ResourceName(name);
    HRSRC found = FindResourceW(nullptr, id.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (found == nullptr) {
        return std::nullopt;
    }
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        return std::nullopt;
    }
    return std::string(static_cast<const char*>(data), SizeofResource(nullptr, found));
}

bool Win32WidgetSet::DecodePicture(const std::string& bytes, Bitmap& out) {
    IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()),
                                        static_cast<UINT>(bytes.size()));
    if (stream == nullptr) {
        return false;
    }
    Gdiplus::GpBitmap* picture = nullptr;
    bool decoded = false;
    if (Gdiplus::DllExports::GdipCreateBitmapFromStream(stream, &picture) == Gdiplus::Ok) {
        UINT w = 0;
        UINT h = 0;
        Gdiplus::DllExports::GdipGetImageWidth(picture, &w);
        Gdiplus::DllExports::GdipGetImageHeight(picture, &h);
        const Gdiplus::GpRect all(0, 0, static_cast<INT>(w), static_cast<INT>(h));
        Gdiplus::BitmapData data{};
        if (Gdiplus::DllExports::GdipBitmapLockBits(picture, &all, Gdiplus::ImageLockModeRead,
                                                    PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
            out.width = static_cast<int>(w);
            out.height = static_cast<int>(h);
            out.pixels.resize(static_cast<std::size_t>(w) * h);
            for (UINT y = 0; y < h; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const BYTE*>(data.Scan0) +
                    static_cast<std::ptrdiff_t>(y) * data.Stride);
                std::copy(row, row + w, out.pixels.begin() + static_cast<std::ptrdiff_t>(y * w));
            }
            Gdiplus::DllExports::GdipBitmapUnlockBits(picture, &data);
            decoded = true;
        }
        Gdiplus::DllExports::GdipDisposeImage(picture);
    }
    stream->Release();
    return decoded;
}

String Win32WidgetSet::VersionValue(const String& key) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16)); // RT_VERSION
    if (found == nullptr) {
        return {};
    }
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        return {};
    }
    // The version functions want a copy of their own.
    const auto* begin = static_cast<const BYTE*>(data);
    std::vector<BYTE> block(begin, begin + SizeofResource(nullptr, found));
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translation = nullptr;
    UINT size = 0;
    if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                       reinterpret_cast<void**>(&translation), &size) == 0 ||
        size < sizeof(Translation)) {
        return {};
    }
    wchar_t path[128];
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language,
             translation->codePage, Wide(key).c_str());
    wchar_t* value = nullptr;
    if (VerQueryValueW(block.data(), path, reinterpret_cast<void**>(&value), &size) == 0 ||
        value == nullptr) {
        return {};
    }
    std::wstring text(value, size);
    while (!text.empty() && text.back() == L'\0') {
        text.pop_back();
    }
    return Utf8(text);
}

String Win32WidgetSet::ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return Utf8(path);
        }
        path.resize(path.size() * 2);
    }
}

// ---- text ----

TSize Win32WidgetSet::TextExtent(const TFont& font, const String& text) {
    const std::wstring wide = Wide(text);
    SelectObject(measure_, FontOf(font));
    SIZE size{};
    GetTextExtentPoint32W(measure_, wide.c_str(), static_cast<int>(wide.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(measure_, &metrics);
    return {size.cx, metrics.tmHeight};
}

TSize Win32WidgetSet::TextBlock(const TFont& font, const String& text, int width, unsigned flags) {
    // As a label measures its caption: an empty one is as high as a line.
    const std::wstring wide = text.empty() ? std::wstring(L" ") : Wide(text);
    SelectObject(measure_, FontOf(font));
    RECT r{0, 0, (flags & tfWordBreak) != 0 ? std::max(1, width) : 100000, 0};
    DrawTextW(measure_, wide.c_str(), static_cast<int>(wide.size()), &r,
              LabelFlags(flags) | DT_CALCRECT);
    return {r.right - r.left, r.bottom - r.top};
}

// ---- the shell ----

bool Win32WidgetSet::Open(const String& target, bool /*isFile*/, int show) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", Wide(target).c_str(), nullptr, nullptr, show));
    return result > 32;
}

} // namespace

} // namespace vcl::win32

namespace vcl::backend {

std::unique_ptr<WidgetSet> MakeWidgetSet(int& /*argc*/, char** /*argv*/) {
    return std::make_unique<win32::Win32WidgetSet>();
}

} // namespace vcl::backend
