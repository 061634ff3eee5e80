// The Windows widget set: the window classes, the message loops (with every key going to its
// window's form first), calls and timers run from the loop, message boxes, the program's
// resources and version block, text metrics, the system colours, the clock and the shell.
//
// The program needs only the libraries every program loads (kernel32, user32, gdi32) to show
// its windows; the shell's is loaded when a document or a link is first opened, and the common
// controls' when the hints are first needed: a program starts faster on fewer libraries.
#include "Win32Backend.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace vcl::win32 {

namespace {

// The name of a resource of the executable for a file it carries: "forms/Unit1.dfm" is
// FORMS_UNIT1_DFM (see resources/folvane.rc.in).
std::wstring ResourceName(const String& name) {
    // A drawing for a larger scale as if in a folder of its scale: "resources/titre@2x.png" is
    // RESOURCES__2X_TITRE_PNG, kept beside the other drawings of its scale in the program's
    // file (see src/CMakeLists.txt).
    String named = name;
    const std::size_t slash = named.rfind('/');
    const std::size_t at = named.find('@', slash == String::npos ? 0 : slash);
    const std::size_t dot = named.rfind('.');
    if (at != String::npos && dot != String::npos && dot > at) {
        const std::size_t file = slash == String::npos ? 0 : slash + 1;
        named = named.substr(0, file) + "@" + named.substr(at + 1, dot - at - 1) + "/" +
                named.substr(file, at - file) + named.substr(dot);
    }
    std::wstring id = Wide(named);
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

    std::unique_ptr<backend::WindowPeer> CreateWindowPeer(backend::WindowHost& host) override {
        return std::make_unique<Window>(host);
    }
    std::unique_ptr<backend::ListBoxPeer> CreateListBox(backend::ListHost& host,
                                                        backend::WindowPeer& parent) override {
        return MakeListBox(host, parent);
    }
    std::unique_ptr<backend::ButtonPeer> CreateButton(backend::ButtonHost& host,
                                                      backend::WindowPeer& parent) override {
        return MakeButton(host, parent);
    }
    void SetLanguage(const String& locale) override;
    // The system's font mapper stands in for a face it lacks (its font substitutes, else a face
    // of the same family and pitch): every face has a font.
    bool HasFontFace(const String& /*name*/) override { return true; }

    void Run() override;
    void Quit() override { PostQuitMessage(0); }
    void ProcessMessages() override;
    void RunModal(const std::function<bool()>& ended) override;
    void WakeModal() override { PostMessageW(App(), WM_NULL, 0, 0); }
    void Post(std::function<void()> call) override;
    void ShowMessageBox(const String& title, const String& text, bool error) override;

    std::optional<std::string> Resource(const String& name) override;
    std::optional<std::string_view> ResourceView(const String& name) override;
    String VersionValue(const String& key) override;
    String ExecutablePath() override;

    TSize TextExtent(const FontFace& font, const String& text) override;
    TSize TextBlock(const FontFace& font, const String& text, int width, unsigned flags) override;
    Rgb SystemColor(SysColor color) override {
        const COLORREF c = GetSysColor(static_cast<int>(color));
        return {GetRValue(c), GetGValue(c), GetBValue(c)};
    }

    std::uint32_t TickCount() override { return ::GetTickCount(); }
    void Sleep(std::uint32_t milliseconds) override { ::Sleep(milliseconds); }
    bool OpenDocument(const String& path, bool maximised) override {
        return Open(path, maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    }
    bool OpenLink(const String& link) override { return Open(link, SW_SHOWNORMAL); }

private:
    // The shell's "open" of a document or a link.
    static bool Open(const String& target, int show);
    static LRESULT CALLBACK AppProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    // Handles one message; false for the message that ends the loop.
    static bool Dispatch(MSG& msg);
    // The program's own window, made when a call first needs it.
    HWND App();
    // A loop starts: the calls posted before any loop ran are handed to it.
    void LoopStarts();

    HWND app_ = nullptr; // the program's own window, which runs the calls posted to the loop
    // Calls posted before any loop ran (while the windows are read from their descriptions):
    // the program's window is not made for them before the first paint.
    std::vector<std::function<void()>> early_;
    bool looped_ = false;
    HDC measure_ = nullptr;
};

// The one widget set, for its window's procedure.
Win32WidgetSet* current = nullptr;

Win32WidgetSet::Win32WidgetSet() {
    current = this;
    const HINSTANCE instance = GetModuleHandleW(nullptr);

    WNDCLASSEXW form{};
    form.cbSize = sizeof(form);
    form.style = CS_DBLCLKS;
    form.lpfnWndProc = Window::Procedure;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
    // No icon of the class: each form's window is given its own (its description's Icon) before
    // it is shown, and a class icon would be read from the program's file, with a small copy of
    // it made, and given to each window as it is made, only to be replaced (under Wine each
    // window icon set is turned into the X window's icon property).
    form.lpszClassName = FormClass;
    RegisterClassExW(&form);

    WNDCLASSEXW list{};
    list.cbSize = sizeof(list);
    list.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    list.lpfnWndProc = ListProcedure;
    list.hInstance = instance;
    list.hCursor = form.hCursor;
    list.lpszClassName = ListClass;
    RegisterClassExW(&list);

    measure_ = CreateCompatibleDC(nullptr);
}

HWND Win32WidgetSet::App() {
    if (app_ == nullptr) {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW app{};
        app.cbSize = sizeof(app);
        app.lpfnWndProc = AppProcedure;
        app.hInstance = instance;
        app.lpszClassName = AppClass;
        RegisterClassExW(&app);
        app_ = CreateWindowExW(0, AppClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                               nullptr);
    }
    return app_;
}

Win32WidgetSet::~Win32WidgetSet() {
    if (app_ != nullptr) {
        DestroyWindow(app_);
    }
    DeleteDC(measure_);
    current = nullptr;
}

// ---- loops ----

bool Win32WidgetSet::Dispatch(MSG& msg) {
    if (msg.message == WM_QUIT) {
        return false;
    }
    // A key goes to the layer first, whichever of the window's controls has the focus.
    if (msg.message == WM_KEYDOWN) {
        if (Window* window = Window::Of(GetAncestor(msg.hwnd, GA_ROOT));
            window != nullptr &&
            window->Host().KeyDown(static_cast<KeyCode>(msg.wParam), KeyShift())) {
            return true;
        }
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

void Win32WidgetSet::LoopStarts() {
    looped_ = true;
    for (std::function<void()>& call : std::exchange(early_, {})) {
        Post(std::move(call));
    }
}

void Win32WidgetSet::Run() {
    LoopStarts();
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        Dispatch(msg);
    }
}

void Win32WidgetSet::ProcessMessages() {
    LoopStarts();
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != 0) {
        if (!Dispatch(msg)) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop that ends with it
            return;
        }
    }
}

void Win32WidgetSet::RunModal(const std::function<bool()>& ended) {
    LoopStarts();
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
    if (message == WM_LAYER_CALL) {
        std::unique_ptr<std::function<void()>> call(
            reinterpret_cast<std::function<void()>*>(lparam));
        (*call)();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

void Win32WidgetSet::Post(std::function<void()> call) {
    if (!looped_) {
        early_.push_back(std::move(call));
        return;
    }
    auto* held = new std::function<void()>(std::move(call));
    if (PostMessageW(App(), WM_LAYER_CALL, 0, reinterpret_cast<LPARAM>(held)) == 0) {
        delete held;
    }
}

void Win32WidgetSet::SetLanguage(const String& locale) {
    // What the system says and draws itself in the program's windows (a message box's button,
    // a scroll bar's menu), where the system has the language.
    std::wstring name = Wide(locale);
    std::replace(name.begin(), name.end(), L'_', L'-');
    if (const LCID id = LocaleNameToLCID(name.c_str(), 0); id != 0) {
        SetThreadUILanguage(LANGIDFROMLCID(id));
    }
}

void Win32WidgetSet::ShowMessageBox(const String& title, const String& text, bool error) {
    LoopStarts(); // the box's own loop runs the calls posted before it
    HWND owner = GetActiveWindow();
    if (Window::Of(owner) == nullptr) {
        owner = nullptr;
    }
    MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(),
                MB_OK | (error ? MB_ICONERROR : 0U) | (owner == nullptr ? MB_TASKMODAL : 0U));
}

// ---- the program's resources ----

std::optional<std::string> Win32WidgetSet::Resource(const String& name) {
    const auto view = ResourceView(name);
    return view ? std::optional<std::string>(std::string(*view)) : std::nullopt;
}

std::optional<std::string_view> Win32WidgetSet::ResourceView(const String& name) {
    // The program's own file, mapped for as long as it runs.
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
    return std::string_view(static_cast<const char*>(data), SizeofResource(nullptr, found));
}

String Win32WidgetSet::VersionValue(const String& key) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16)); // RT_VERSION
    HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        return {};
    }
    // The block is a tree of entries, each its length, its value's length, its type, its key
    // (UTF-16, ended by 0), its value, then its children, everything on 4-byte boundaries:
    // VS_VERSION_INFO > StringFileInfo > the language's table (040C04E4) > each text.
    const std::string block(static_cast<const char*>(data), SizeofResource(nullptr, found));
    const auto word = [&block](std::size_t at) {
        return at + 2 > block.size()
                   ? std::uint16_t{0}
                   : static_cast<std::uint16_t>(static_cast<unsigned char>(block[at]) |
                                                static_cast<unsigned char>(block[at + 1]) << 8U);
    };
    struct Entry {
        std::size_t begin;
        std::size_t end;
        std::size_t value;
        std::size_t valueLength;
        std::wstring key;
    };
    const auto read = [&block, &word](std::size_t at) {
        Entry e{at, at + word(at), 0, word(at + 2), {}};
        std::size_t p = at + 6;
        while (p + 1 < block.size() && word(p) != 0) {
            e.key += static_cast<wchar_t>(word(p));
            p += 2;
        }
        e.value = (p + 2 + 3) / 4 * 4;
        e.end = std::min(e.end, block.size());
        return e;
    };
    const auto children = [&read](const Entry& parent, std::size_t valueBytes) {
        std::vector<Entry> found;
        std::size_t p = (parent.value + valueBytes + 3) / 4 * 4;
        while (p + 6 <= parent.end) {
            Entry child = read(p);
            if (child.end <= p) {
                break;
            }
            found.push_back(child);
            p = (child.end + 3) / 4 * 4;
        }
        return found;
    };
    const Entry root = read(0);
    const std::wstring wanted = Wide(key);
    for (const Entry& info : children(root, root.valueLength)) { // the fixed part first
        if (info.key != L"StringFileInfo") {
            continue;
        }
        for (const Entry& table : children(info, 0)) {
            // The table's name is its language and code page, in hexadecimal ("040C04E4"); the
            // language is what "Language" gives, in decimal, as the Linux build's block has it.
            if (key == "Language" && table.key.size() == 8) {
                return std::to_string(std::wcstoul(table.key.substr(0, 4).c_str(), nullptr, 16));
            }
            for (const Entry& text : children(table, 0)) {
                if (text.key == wanted) {
                    std::wstring value;
                    for (std::size_t i = 0; i < text.valueLength; ++i) {
                        const std::uint16_t c = word(text.value + 2 * i);
                        if (c == 0) {
                            break;
                        }
                        value += static_cast<wchar_t>(c);
                    }
                    return Utf8(value);
                }
            }
        }
    }
    return {};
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

TSize Win32WidgetSet::TextExtent(const FontFace& font, const String& text) {
    const std::wstring wide = Wide(text);
    SelectObject(measure_, FontOf(font));
    SIZE size{};
    GetTextExtentPoint32W(measure_, wide.c_str(), static_cast<int>(wide.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(measure_, &metrics);
    return {size.cx, metrics.tmHeight};
}

TSize Win32WidgetSet::TextBlock(const FontFace& font, const String& text, int width,
                                unsigned flags) {
    // As a label measures its caption: an empty one is as high as a line.
    const std::wstring wide = text.empty() ? std::wstring(L" ") : Wide(text);
    SelectObject(measure_, FontOf(font));
    RECT r{0, 0, (flags & tfWordBreak) != 0 ? std::max(1, width) : 100000, 0};
    DrawTextW(measure_, wide.c_str(), static_cast<int>(wide.size()), &r,
              LabelFlags(flags) | DT_CALCRECT);
    return {r.right - r.left, r.bottom - r.top};
}

// ---- the shell ----

bool Win32WidgetSet::Open(const String& target, int show) {
    // The shell's library, the first time a document or a link is opened.
    static HMODULE shell = LoadLibraryW(L"shell32.dll");
    using Execute = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    const auto execute = shell != nullptr ? reinterpret_cast<Execute>(reinterpret_cast<void*>(
                                                GetProcAddress(shell, "ShellExecuteW")))
                                          : nullptr;
    if (execute == nullptr) {
        return false;
    }
    const auto result = reinterpret_cast<INT_PTR>(
        execute(nullptr, L"open", Wide(target).c_str(), nullptr, nullptr, show));
    return result > 32;
}

} // namespace

} // namespace vcl::win32

namespace vcl::backend {

std::unique_ptr<WidgetSet> MakePlatformWidgetSet(int& /*argc*/, char** /*argv*/) {
    return std::make_unique<win32::Win32WidgetSet>();
}

} // namespace vcl::backend
