// The window tests' seam on the web back end: the game's windows on a page of chromium, clicked,
// keyed, scrolled and photographed through the browser that drives the page (its DevTools
// protocol, tests/web/windows.test.mjs), as a player's input and the screen reach it. The page's
// side is seam-pre.js.
#include "Seam.h"
#include "WebBackend.h"
#include "WinApi.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

// ---- the page's side ----
// The page's JavaScript, as the browser reads it.
// clang-format off

// A request to the driving browser, awaited: input delivered as the browser delivers it; and a
// part of the screen (CSS pixels of the page) awaited: width, height, then its pixels (malloc'd).
// The browser suspends the tests on them as it suspends the program on its wait (seam-library.js).
extern "C" {
void seam_drive(const char* request);
int* seam_grab(double x, double y, double w, double h);
}
// A request as seam_drive's, not awaited: the browser delivers it when the program next lets the
// page run.
EM_JS(void, seam_post, (const char* request), {
    Module["seam"].drive(JSON.parse(UTF8ToString(request)));
});
// Where a point of a window's client area (the screen's pixels) lies on the page.
EM_JS(void, seam_page_point, (int window, int x, int y, double* out), {
    var p = Module["seam"].page(window, x, y);
    HEAPF64[out >> 3] = p.x;
    HEAPF64[(out >> 3) + 1] = p.y;
});
// A part of a window's client area (the screen's pixels; w < 0: all of it) on the page.
EM_JS(void, seam_page_area, (int window, int x, int y, int w, int h, double* out), {
    var a = Module["seam"].area(window, x, y, w, h);
    HEAPF64[out >> 3] = a.x;
    HEAPF64[(out >> 3) + 1] = a.y;
    HEAPF64[(out >> 3) + 2] = a.width;
    HEAPF64[(out >> 3) + 3] = a.height;
});
// The centre of an entry of a window's menu bar (entry < 0) or of the open drop-down's.
EM_JS(int, seam_menu_point, (int window, int bar, int entry, double* out), {
    var win = Module["web"].objects[window];
    var items = win.bar.querySelectorAll(":scope > [role=menuitem]");
    var el = items[bar];
    if (el && entry >= 0) {
      el = el.fvDrop ? el.fvDrop.children[entry] : null;
    }
    if (!el || el.offsetParent === null) {
      return 0;
    }
    var box = el.getBoundingClientRect();
    HEAPF64[out >> 3] = box.left + box.width / 2;
    HEAPF64[(out >> 3) + 1] = box.top + box.height / 2;
    return 1;
});
// The captions of the menu bar's entries, or of a drop-down's ("" for a line), "\n" between.
EM_JS(char*, seam_menu_texts, (int window, int bar), {
    var win = Module["web"].objects[window];
    var items = win.bar.querySelectorAll(":scope > [role=menuitem]");
    var list = bar < 0 ? items : (items[bar] && items[bar].fvDrop ? items[bar].fvDrop.children : []);
    var texts = [];
    for (var i = 0; i < list.length; ++i) {
      texts.push(list[i].fvCaption || "");
    }
    var s = texts.join("\n");
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
// What the page shows at a point of the page: the hint and whether the pointer is the hand.
EM_JS(char*, seam_pointer_at, (double x, double y, int* hand), {
    var el = document.elementFromPoint(x, y);
    var s = el ? el.title || "" : "";
    HEAP32[hand >> 2] = el && getComputedStyle(el).cursor === "pointer" ? 1 : 0;
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
// Where a windowed control's element stands in its window's client area, in the screen's pixels.
EM_JS(void, seam_control_box, (int control, int* out), {
    var o = Module["web"].objects[control];
    var win = Module["web"].objects[o.win];
    var a = win.client.getBoundingClientRect();
    var b = o.el.getBoundingClientRect();
    var dpr = window.devicePixelRatio || 1;
    HEAP32[out >> 2] = Math.round((b.left - a.left) * dpr);
    HEAP32[(out >> 2) + 1] = Math.round((b.top - a.top) * dpr);
    HEAP32[(out >> 2) + 2] = Math.round((b.right - a.left) * dpr);
    HEAP32[(out >> 2) + 3] = Math.round((b.bottom - a.top) * dpr);
});
// The centre of a message box's OK button on the page, and its title and text.
EM_JS(char*, seam_box, (int box, double* out), {
    var b = Module["web"].objects[box];
    if (!b) {
      return 0;
    }
    var r = b.ok.getBoundingClientRect();
    HEAPF64[out >> 3] = r.left + r.width / 2;
    HEAPF64[(out >> 3) + 1] = r.top + r.height / 2;
    var s = b.el.querySelector(".fv-caption").textContent + "\n" +
            b.el.querySelector(".fv-box-text").textContent;
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
// The test program's end, for the page's driver.
EM_JS(void, seam_done, (int failed), { window.folvaneTestsDone = {failed: failed}; });
// clang-format on

namespace seam {

namespace {

int Id(vcl::TForm* form) {
    return vcl::web::PageId(form->Handle());
}

double Ratio(vcl::TForm* form) {
    return vcl::web::WindowStateOf(form->Handle()).ratio;
}

std::string Quote(const std::string& s) {
    std::string q = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            q += '\\';
        }
        q += c;
    }
    return q + "\"";
}

std::string Point(double x, double y) {
    return "\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y);
}

std::string ButtonName(MouseButton button) {
    switch (button) {
    case MouseButton::Right:
        return "right";
    case MouseButton::Middle:
        return "middle";
    case MouseButton::Left:
        break;
    }
    return "left";
}

std::pair<double, double> PagePoint(vcl::TForm* form, int x, int y) {
    double p[2] = {0, 0};
    seam_page_point(Id(form), x, y, p);
    return {p[0], p[1]};
}

void Drive(const std::string& request) {
    seam_drive(request.c_str());
}

std::string TakeText(char* text) {
    if (text == nullptr) {
        return {};
    }
    std::string s = text;
    std::free(text);
    return s;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n', from);
        lines.push_back(
            text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) {
            break;
        }
        from = end + 1;
    }
    return lines;
}

Image Shot(double x, double y, double w, double h) {
    int* shot = seam_grab(x, y, w, h);
    Image image;
    image.width = shot[0];
    image.height = shot[1];
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(shot + 2);
    image.pixels.assign(pixels, pixels + static_cast<std::size_t>(image.width) *
                                             static_cast<std::size_t>(image.height));
    std::free(shot);
    return image;
}

Image ShotOf(vcl::TForm* form, int x, int y, int w, int h) {
    double a[4] = {0, 0, 0, 0};
    seam_page_area(Id(form), x, y, w, h, a);
    return Shot(a[0], a[1], a[2], a[3]);
}

// The key as the browser names it, with the modifiers held.
std::string KeyName(vcl::WORD key, vcl::TShiftState shift) {
    std::string name;
    if (key >= '0' && key <= '9') {
        name = std::string("Digit") + static_cast<char>(key);
    } else if (key >= vcl::VK_NUMPAD0 && key <= vcl::VK_NUMPAD0 + 9) {
        name = "Numpad" + std::to_string(key - vcl::VK_NUMPAD0);
    } else if (key >= 'A' && key <= 'Z') {
        name = std::string("Key") + static_cast<char>(key);
    } else if (key >= vcl::VK_F1 && key < vcl::VK_F1 + 12) {
        name = "F" + std::to_string(key - vcl::VK_F1 + 1);
    } else {
        static const std::map<vcl::WORD, const char*> kOthers{
            {vcl::VK_RETURN, "Enter"},     {vcl::VK_ESCAPE, "Escape"},
            {vcl::VK_TAB, "Tab"},          {vcl::VK_SPACE, "Space"},
            {vcl::VK_UP, "ArrowUp"},       {vcl::VK_DOWN, "ArrowDown"},
            {vcl::VK_PRIOR, "PageUp"},     {vcl::VK_NEXT, "PageDown"},
            {vcl::VK_HOME, "Home"},        {vcl::VK_END, "End"},
            {vcl::key::Left, "ArrowLeft"}, {vcl::key::Right, "ArrowRight"}};
        const auto it = kOthers.find(key);
        name = it != kOthers.end() ? it->second : "Unidentified";
    }
    const std::string ctrl = (shift & vcl::ssCtrl) != 0 ? "Control+" : "";
    const std::string alt = (shift & vcl::ssAlt) != 0 ? "Alt+" : "";
    const std::string shifted = (shift & vcl::ssShift) != 0 ? "Shift+" : "";
    return ctrl + alt + shifted + name;
}

// The program ends, and says how, for the page's driver.
class Reporter : public ::testing::EmptyTestEventListener {
    void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
        std::fflush(stdout);
        seam_done(unit.Passed() ? 0 : 1);
    }
};
const bool kReporting = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Reporter);
    return true;
}();

} // namespace

vcl::backend::WidgetSetMaker BackEnd() {
    return vcl::backend::MakePlatformWidgetSet;
}

double ScreenScale(vcl::TForm* form) {
    return Ratio(form) * form->Scale().Factor();
}

bool MoveToScreenOfDpi(vcl::TForm* form, int dpi) {
    // The page's scale, as a move to another screen or the browser's zoom gives it, told to
    // every window of the page.
    Drive(R"({"op":"scale","ratio":)" + std::to_string(dpi / 96.0) + "}");
    for (int i = 0; i < 200 && form->WindowPeer().ScreenDpi() != dpi; ++i) {
        ProcessEventsFor(5);
    }
    ProcessEvents();
    return form->WindowPeer().ScreenDpi() == dpi;
}

Image Grab(vcl::TForm* form) {
    ProcessEvents();
    return ScreenAsIs(form);
}

Image GrabPart(vcl::TForm* form, const vcl::TRect& area) {
    ProcessEvents();
    return ShotOf(form, area.Left, area.Top, area.Width(), area.Height());
}

Image ScreenAsIs(vcl::TForm* form) {
    return ShotOf(form, 0, 0, -1, -1);
}

void Click(vcl::TForm* form, int x, int y, MouseButton button) {
    const auto [px, py] = PagePoint(form, x, y);
    Drive(R"({"op":"click",)" + Point(px, py) + R"(,"button":")" + ButtonName(button) + "\"}");
    ProcessEvents();
}

void DoubleClick(vcl::TForm* form, int x, int y, MouseButton button) {
    const auto [px, py] = PagePoint(form, x, y);
    Drive(R"({"op":"click","count":2,)" + Point(px, py) + R"(,"button":")" + ButtonName(button) +
          "\"}");
    ProcessEvents();
}

void PostClick(vcl::TForm* form, int x, int y) {
    const auto [px, py] = PagePoint(form, x, y);
    seam_post((R"({"op":"click","button":"left",)" + Point(px, py) + "}").c_str());
}

void TurnWheel(vcl::TForm* form, int x, int y, int notches) {
    const auto [px, py] = PagePoint(form, x, y);
    Drive(R"({"op":"wheel",)" + Point(px, py) + ",\"dy\":" + std::to_string(-100 * notches) + "}");
    ProcessEvents();
}

void PressKey(vcl::TForm* /*form*/, vcl::WORD key, vcl::TShiftState shift) {
    Drive(R"({"op":"key","key":)" + Quote(KeyName(key, shift)) + "}");
    ProcessEvents();
}

void ProcessEvents() {
    // The clicks posted so far are in the page's queue, as they would be in a window system's.
    Drive(R"({"op":"sync"})");
    vcl::web::ProcessEvents();
}

void ProcessEventsFor(int milliseconds) {
    // On the page's own clock, whatever clock a test gives the game.
    vcl::backend::WidgetSet& page = vcl::backend::Current();
    const std::uint32_t start = page.TickCount();
    do {
        page.Sleep(5);
        ProcessEvents();
    } while (page.TickCount() - start < static_cast<std::uint32_t>(milliseconds));
}

void After(int milliseconds, std::function<void()> call) {
    vcl::web::After(milliseconds, std::move(call));
}

// Each message box that comes up is seen, then answered by a click on its OK button, from the
// loop's turns (the box's own loop among them).
struct MessageWatcher::Native {
    int timer = 0;
    std::vector<int> seen;
};

MessageWatcher::MessageWatcher(std::vector<Message>* notes,
                               std::function<void(const Message&)> onEach, bool closeMenus)
    : notes_(notes), onEach_(std::move(onEach)), closeMenus_(closeMenus),
      native_(std::make_unique<Native>()) {
    native_->timer = vcl::web::After(
        5,
        [this] {
            for (const int box : vcl::web::MessageBoxes()) {
                if (std::find(native_->seen.begin(), native_->seen.end(), box) !=
                    native_->seen.end()) {
                    continue;
                }
                native_->seen.push_back(box);
                double ok[2] = {0, 0};
                const std::vector<std::string> shown = Lines(TakeText(seam_box(box, ok)));
                if (shown.size() < 2) {
                    continue;
                }
                Saw({shown[0], shown[1]});
                seam_post(
                    (R"({"op":"click","button":"left",)" + Point(ok[0], ok[1]) + "}").c_str());
            }
        },
        true);
}

MessageWatcher::~MessageWatcher() {
    vcl::web::Cancel(native_->timer);
}

void ChooseMenuItem(vcl::TMenuItem* item) {
    const vcl::TComponent* owner = item;
    while (owner != nullptr && dynamic_cast<const vcl::TForm*>(owner) == nullptr) {
        owner = owner->Owner();
    }
    auto* form = const_cast<vcl::TForm*>(dynamic_cast<const vcl::TForm*>(owner));
    const std::vector<int> path = MenuPath(item);
    if (form == nullptr || path.empty()) {
        return;
    }
    // The bar's entry, then the drop-down's, as a player clicks them.
    double p[2] = {0, 0};
    if (seam_menu_point(Id(form), path[0], -1, p) != 0) {
        Drive(R"({"op":"click","button":"left",)" + Point(p[0], p[1]) + "}");
    }
    if (path.size() > 1 && seam_menu_point(Id(form), path[0], path[1], p) != 0) {
        Drive(R"({"op":"click","button":"left",)" + Point(p[0], p[1]) + "}");
    }
    ProcessEvents();
}

std::vector<std::string> MenuBarTexts(vcl::TForm* form) {
    return Lines(TakeText(seam_menu_texts(Id(form), -1)));
}

std::vector<std::string> DropDownTexts(vcl::TForm* form, int position) {
    return Lines(TakeText(seam_menu_texts(Id(form), position)));
}

WindowFrame FrameOf(vcl::TForm* form) {
    const vcl::web::WindowState s = vcl::web::WindowStateOf(form->Handle());
    WindowFrame frame = FrameAsTold(s.frame);
    frame.title = s.caption;
    frame.clientWidth = static_cast<int>(std::lround(s.client.cx * s.ratio));
    frame.clientHeight = static_cast<int>(std::lround(s.client.cy * s.ratio));
    frame.hasIcon = s.hasIcon;
    frame.visible = s.visible;
    frame.blocked = s.blocked;
    return frame;
}

bool SystemDrawsToolWindows() {
    return true; // the page draws the frame it is told
}

vcl::TRect NativeBounds(vcl::TWinControl* control) {
    int box[4] = {0, 0, 0, 0};
    seam_control_box(vcl::web::PageId(control->Handle()), box);
    return {box[0], box[1], box[2], box[3]};
}

std::vector<vcl::TWinControl*> TabStops(vcl::TForm* form) {
    std::vector<vcl::TWinControl*> found;
    for (void* c : vcl::web::ControlsOf(form->Handle())) {
        if (vcl::web::TabStop(c)) {
            found.push_back(ControlWithHandle(form, c));
        }
    }
    return found;
}

namespace {
std::string PointerAt(vcl::TForm* form, int x, int y, bool& hand) {
    const auto [px, py] = PagePoint(form, x, y);
    // From elsewhere first, so that the pointer is seen arriving there.
    Drive(R"({"op":"move","x":0,"y":0})");
    Drive(R"({"op":"move",)" + Point(px, py) + "}");
    ProcessEvents();
    int shownHand = 0;
    std::string hint = TakeText(seam_pointer_at(px, py, &shownHand));
    hand = shownHand != 0;
    return hint;
}
} // namespace

std::string ShownHint(vcl::TForm* form, int x, int y) {
    bool hand = false;
    return PointerAt(form, x, y, hand);
}

bool HandCursorAt(vcl::TForm* form, int x, int y) {
    bool hand = false;
    PointerAt(form, x, y, hand);
    return hand;
}

struct PaintCounter::State {
    vcl::web::PaintWatch watch;
};

namespace {
// A part of a window in the screen's pixels, in the window's own.
vcl::TRect InWindow(vcl::TForm* form, const vcl::TRect& area) {
    const double r = Ratio(form);
    return {static_cast<int>(std::floor(area.Left / r)), static_cast<int>(std::floor(area.Top / r)),
            static_cast<int>(std::ceil(area.Right / r)),
            static_cast<int>(std::ceil(area.Bottom / r))};
}
} // namespace

PaintCounter::PaintCounter(vcl::TForm* form, const vcl::TRect& area, std::function<void()> onEach)
    : state_(new State{{form->Handle(), InWindow(form, area), std::move(onEach)}}) {}

PaintCounter::PaintCounter(vcl::TWinControl* control, std::function<void()> onEach)
    : state_(new State{{control->ParentForm()->Handle(), vcl::web::BoundsOf(control->Handle()),
                        std::move(onEach)}}) {}

PaintCounter::~PaintCounter() {
    delete state_;
}

int PaintCounter::Count() const {
    return state_->watch.Count();
}

bool Exposed(vcl::TForm* form) {
    for (int i = 0; i < 100 && !vcl::web::WindowStateOf(form->Handle()).visible; ++i) {
        ProcessEventsFor(5);
    }
    ProcessEvents();
    return vcl::web::WindowStateOf(form->Handle()).visible;
}

} // namespace seam
