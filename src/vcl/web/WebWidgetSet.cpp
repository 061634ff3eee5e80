// The web widget set: the one loop every wait of the program goes through, the message box, the
// files the program carries, text metrics, the look's colours, the clock, sleeping, and the
// documents and links handed to the browser.
#include "WebInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace vcl::web {

namespace {

WebWidgetSet* current = nullptr;

// The program's files: those it carries in itself, and those the page fetched beside it (the
// pictures, which the page loads while the program compiles, only the drawings of the screen's
// scale: carried in the program, the browser would hold several copies of every drawing).
std::map<std::string, std::string_view, std::less<>>& Files() {
    static std::map<std::string, std::string_view, std::less<>> files;
    return files;
}

// Takes what the page has fetched since it last handed files over: their bytes live here.
void TakePageFiles() {
    static std::deque<std::string> fetched; // (which never moves what it holds)
    while (web_page_files() > 0) {
        std::array<char, 256> name{};
        const int size = web_page_file(name.data(), static_cast<int>(name.size()));
        std::string& bytes =
            fetched.emplace_back(static_cast<std::size_t>(std::max(0, size)), '\0');
        web_page_file_take(bytes.data());
        Files()[name.data()] = bytes;
    }
}

std::map<std::string, std::string_view, std::less<>>& CarriedFiles() {
    static const bool taken = (TakePageFiles(), true);
    (void)taken;
    return Files();
}

bool IsInput(Kind kind) {
    switch (kind) {
    case Kind::Pointer:
    case Kind::Wheel:
    case Kind::Key:
    case Kind::Menu:
    case Kind::Close:
    case Kind::Clicked:
    case Kind::Scrolled:
    case Kind::Focus:
    case Kind::Action:
        return true;
    default:
        return false;
    }
}

// A file name as the last part of an address beside the page: its UTF-8 bytes, those an address
// cannot hold as they are written %XX.
String AddressOf(std::string_view name) {
    static constexpr std::string_view kPlain = "-_.~";
    String address;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || kPlain.find(c) != std::string_view::npos) {
            address += c;
        } else {
            std::array<char, 4> hex{};
            std::snprintf(hex.data(), hex.size(), "%%%02X", byte);
            address += hex.data();
        }
    }
    return address;
}

} // namespace

void Carry(const CarriedFile* files, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        CarriedFiles()[files[i].name] = std::string_view(files[i].bytes, files[i].size);
    }
}

WebWidgetSet& Set() {
    return *current;
}

double PageRatio() {
    const double ratio = web_ratio();
    return ratio > 0 ? ratio : 1.0;
}

WebWidgetSet::WebWidgetSet() {
    current = this;
    web_start();
}

WebWidgetSet::~WebWidgetSet() {
    web_ended();
    current = nullptr;
}

std::unique_ptr<backend::WindowPeer> WebWidgetSet::CreateWindowPeer(backend::WindowHost& host) {
    return std::make_unique<WebWindow>(*this, host);
}

std::unique_ptr<backend::ListBoxPeer> WebWidgetSet::CreateListBox(backend::ListHost& host,
                                                                  backend::WindowPeer& parent) {
    return std::make_unique<WebList>(static_cast<WebWindow&>(parent), host);
}

std::unique_ptr<backend::ButtonPeer> WebWidgetSet::CreateButton(backend::ButtonHost& host,
                                                                backend::WindowPeer& parent) {
    return std::make_unique<WebButton>(static_cast<WebWindow&>(parent), host);
}

void WebWidgetSet::SetLanguage(const String& locale) {
    web_language(locale.c_str());
}

void WebWidgetSet::SetLook(const backend::Look& look) {
    web_look(look.font.name.c_str(), look.font.height);
}

bool WebWidgetSet::HasFontFace(const String& name) {
    // The page carries one face, under its own name (web-library.js draws it for this one).
    return name == "Liberation Sans";
}

void WebWidgetSet::Unregister(int id) {
    windows_.erase(id);
    controls_.erase(id);
}

WebWindow* WebWidgetSet::WindowWithId(int id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second;
}

bool WebWidgetSet::Blocked(const WebWindow& window) const {
    if (!boxes_.empty()) {
        return true;
    }
    // The modal window shown last takes the input.
    return !modals.empty() && modals.back() != &window;
}

// ---- the loop ----

Event WebWidgetSet::Wait() {
    std::array<int, 8> e{};
    web_wait(e.data());
    return {static_cast<Kind>(e[0]), e[1], {e[2], e[3], e[4], e[5], e[6], e[7]}};
}

bool WebWidgetSet::Poll(Event& event) {
    std::array<int, 8> e{};
    if (web_poll(e.data()) == 0) {
        return false;
    }
    event = {static_cast<Kind>(e[0]), e[1], {e[2], e[3], e[4], e[5], e[6], e[7]}};
    return true;
}

void WebWidgetSet::WaitFor(Kind kind, int id) {
    // What comes meanwhile is kept, in order, for the program's loops, as a window system keeps
    // input while a program sleeps.
    for (;;) {
        const Event e = Wait();
        if (e.kind == kind && e.v[0] == id) {
            return;
        }
        held_.push_back(e);
    }
}

bool WebWidgetSet::Step(bool wait) {
    if (!posted_.empty()) {
        const std::function<void()> call = std::move(posted_.front());
        posted_.pop_front();
        call();
        return true;
    }
    Event e;
    if (!held_.empty()) {
        e = held_.front();
        held_.pop_front();
    } else if (!Poll(e)) {
        if (!wait) {
            return false;
        }
        // Idle: the windows show what they are, and screen readers find it, before the wait.
        Settle();
        if (!posted_.empty()) {
            return true;
        }
        e = Wait();
    }
    Dispatch(e);
    return true;
}

void WebWidgetSet::Dispatch(const Event& e) {
    switch (e.kind) {
    case Kind::Scale:
        TakePageFiles(); // the drawings of the new scale
        for (const auto& [id, w] : std::map<int, WebWindow*>(windows_)) {
            if (WindowWithId(id) != nullptr) {
                w->ScaleChanged();
            }
        }
        return;
    case Kind::Timer:
        if (const auto it = timers_.find(e.v[0]); it != timers_.end()) {
            const std::function<void()> call = it->second.call;
            if (it->second.repeat) {
                web_timer(it->second.milliseconds, it->first);
            } else {
                timers_.erase(it);
            }
            call();
        }
        return;
    case Kind::Answered:
        answered_.insert(e.target);
        return;
    case Kind::Frame:
    case Kind::Turn:
        return; // one the program no longer waits for
    default:
        break;
    }
    WebWindow* window = WindowWithId(e.target);
    WebControl* control = nullptr;
    if (window == nullptr) {
        const auto it = controls_.find(e.target);
        if (it == controls_.end()) {
            return; // gone since
        }
        control = it->second;
        window = &control->Window();
    }
    // A window under a modal one, or under a message box, takes no input: what was on its way
    // to it goes no further.
    if (IsInput(e.kind) && Blocked(*window)) {
        return;
    }
    if (control != nullptr) {
        control->OnEvent(e);
    } else {
        window->OnEvent(e);
    }
}

void WebWidgetSet::Settle() {
    for (const auto& [id, w] : std::map<int, WebWindow*>(windows_)) {
        if (WindowWithId(id) != nullptr && w->Visible()) {
            w->PaintPending();
        }
    }
    for (const auto& [id, w] : std::map<int, WebWindow*>(windows_)) {
        if (WindowWithId(id) != nullptr && w->Visible()) {
            w->Reader().Sync();
        }
    }
}

void WebWidgetSet::Handled() {
    // What was posted until now; what those calls post waits for the next turn.
    for (auto n = posted_.size(); n > 0 && !posted_.empty(); --n) {
        const std::function<void()> call = std::move(posted_.front());
        posted_.pop_front();
        call();
    }
    for (auto n = held_.size(); n > 0 && !held_.empty(); --n) {
        const Event e = held_.front();
        held_.pop_front();
        Dispatch(e);
    }
    Event e;
    for (int n = 0; n < 1000 && Poll(e); ++n) {
        Dispatch(e);
    }
    Settle();
}

void WebWidgetSet::Run() {
    quit_ = false;
    while (!quit_) {
        Step(true);
    }
    Settle();
}

void WebWidgetSet::ProcessMessages() {
    // The page's own loop turns once, so that what it has for the program is delivered; then
    // all of it is handled, and the windows painted.
    const int turn = NewId();
    web_turn(turn);
    WaitFor(Kind::Turn, turn);
    Handled();
}

void WebWidgetSet::RunModal(const std::function<bool()>& ended) {
    while (!ended()) {
        Step(true);
    }
}

void WebWidgetSet::WaitForFrame() {
    const int frame = NewId();
    web_frame(frame);
    WaitFor(Kind::Frame, frame);
}

int WebWidgetSet::After(int milliseconds, std::function<void()> call, bool repeat) {
    const int id = NewId();
    timers_[id] = {milliseconds, std::move(call), repeat};
    web_timer(milliseconds, id);
    return id;
}

void WebWidgetSet::ShowMessageBox(const String& title, const String& text, bool error) {
    // Modal: the page's windows take no input until it is answered, and its own loop runs.
    const int id = NewId();
    boxes_.push_back(id);
    web_box_show(id, title.c_str(), text.c_str(), error ? 1 : 0);
    while (answered_.count(id) == 0) {
        Step(true);
    }
    answered_.erase(id);
    std::erase(boxes_, id);
    web_box_close(id);
}

// ---- what the program carries ----

std::optional<std::string> WebWidgetSet::Resource(const String& name) {
    const auto view = ResourceView(name);
    return view ? std::optional<std::string>(std::string(*view)) : std::nullopt;
}

std::optional<std::string_view> WebWidgetSet::ResourceView(const String& name) {
    const auto it = CarriedFiles().find(name);
    return it == CarriedFiles().end() ? std::nullopt : std::optional(it->second);
}

// ---- text ----

TSize WebWidgetSet::TextExtent(const FontFace& font, const String& text) {
    return {TextWidth(font, text), MetricsOf(font).height};
}

TSize WebWidgetSet::TextBlock(const FontFace& font, const String& text, int width, unsigned flags) {
    const std::vector<backend::CaptionLine> lines = backend::CaptionLines(font, text, width, flags);
    int widest = 0;
    for (const backend::CaptionLine& line : lines) {
        widest = std::max(widest, TextWidth(font, line.text));
    }
    const int height = MetricsOf(font).height * static_cast<int>(lines.size());
    return {(flags & tfWordBreak) != 0 ? width : widest, height};
}

Rgb WebWidgetSet::SystemColor(SysColor color) {
    // The light, plain palette of the Linux game, so that the page looks as it does.
    switch (color) {
    case SysColor::Window:
    case SysColor::ButtonHighlight:
    case SysColor::HighlightText:
        return {255, 255, 255};
    case SysColor::WindowText:
    case SysColor::ButtonText:
        return {0, 0, 0};
    case SysColor::Highlight:
        return {48, 140, 198};
    case SysColor::ButtonShadow:
        return {159, 159, 159};
    case SysColor::GrayText:
        return {190, 190, 190};
    case SysColor::DarkShadow:
        return {118, 118, 118};
    case SysColor::Light:
        return {202, 202, 202};
    case SysColor::ButtonFace:
        break;
    }
    return {239, 239, 239};
}

// ---- the clock, sleeping, documents and links ----

std::uint32_t WebWidgetSet::TickCount() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(web_now()));
}

void WebWidgetSet::Sleep(std::uint32_t milliseconds) {
    const int timer = NewId();
    web_timer(static_cast<int>(std::min<std::uint32_t>(milliseconds, 0x7FFFFFFF)), timer);
    WaitFor(Kind::Timer, timer);
}

bool WebWidgetSet::OpenDocument(const String& path, bool /*maximised*/) {
    // The documents lie beside the page under their names: the browser shows one in a tab of
    // its own, in its own viewer.
    const std::size_t slash = path.rfind('/');
    const std::string_view name =
        slash == String::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    if (name.empty()) {
        return false;
    }
    web_open(AddressOf(name).c_str(), 1);
    return true;
}

bool WebWidgetSet::OpenLink(const String& link) {
    // Only the links a desktop would hand to another program: a page's own script never.
    const auto scheme = [&link](std::string_view s) {
        return link.size() > s.size() &&
               std::equal(s.begin(), s.end(), link.begin(),
                          [](char a, char b) { return a == std::tolower(b); });
    };
    if (!scheme("mailto:") && !scheme("http:") && !scheme("https:")) {
        return false;
    }
    web_open(link.c_str(), 0);
    return true;
}

// ---- for the tests' seam ----

int After(int milliseconds, std::function<void()> call, bool repeat) {
    return Set().After(milliseconds, std::move(call), repeat);
}

void Cancel(int timer) {
    Set().Cancel(timer);
}

void ProcessEvents() {
    Set().ProcessMessages();
}

std::vector<int> MessageBoxes() {
    return Set().Boxes();
}

PaintWatch::PaintWatch(void* window, const TRect& area, std::function<void()> onEach)
    : window_(window), area_(area), onEach_(std::move(onEach)) {
    Set().watches.push_back(this);
}

PaintWatch::~PaintWatch() {
    std::erase(Set().watches, this);
}

void PaintWatch::Painted(void* window, const TRect& part) {
    if (window == window_ && !part.Intersect(area_).Empty()) {
        ++count_;
        if (onEach_) {
            onEach_();
        }
    }
}

} // namespace vcl::web

namespace vcl::backend {

std::unique_ptr<WidgetSet> MakePlatformWidgetSet(int& /*argc*/, char** /*argv*/) {
    return std::make_unique<web::WebWidgetSet>();
}

} // namespace vcl::backend
