// The window tests' seam on the back end that shows nothing: the layer's core tested without a
// display, through the window system that back end keeps in memory (its windows' pixels, its
// input, its menus, its message boxes).
#include "NullBackend.h"
#include "Seam.h"

#include <algorithm>

namespace seam {

namespace {

// The part of what a window shows that lies in `area`; what lies outside the window is black.
Image FromBitmap(const vcl::Bitmap& shown, const vcl::TRect& area) {
    Image image;
    // An area turned inside out counts as empty; without the lower bound of 0 a negative size
    // would become huge in the casts below.
    image.width = std::max(area.Width(), 0);
    image.height = std::max(area.Height(), 0);
    image.pixels.assign(
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
    // Only the overlap with the window is copied, while the picture keeps the area's full size. An
    // area from -5 to 10 gives 15 columns: copying starts at x 0, which is column 5, and the first
    // five stay black.
    const int left = std::max(area.Left, 0);
    const int right = std::min(area.Right, shown.width);
    for (int y = std::max(area.Top, 0); y < std::min(area.Bottom, shown.height); ++y) {
        for (int x = left; x < right; ++x) {
            image.pixels[static_cast<std::size_t>(y - area.Top) *
                             static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(x - area.Left)] = shown.Pixel(x, y) & 0xFFFFFFU;
        }
    }
    return image;
}

vcl::TRect Whole(const vcl::Bitmap& shown) {
    return {0, 0, shown.width, shown.height};
}

vcl::TMouseButton ButtonOf(MouseButton button) {
    switch (button) {
    case MouseButton::Right:
        return vcl::mbRight;
    case MouseButton::Middle:
        return vcl::mbMiddle;
    case MouseButton::Left:
        break;
    }
    return vcl::mbLeft;
}

// The watchers alive, which see each message box as the events are handled.
std::vector<MessageWatcher*>& Watchers() {
    static std::vector<MessageWatcher*> watchers;
    return watchers;
}
// How many of the back end's message boxes have been dealt with, which is also the index of the
// next one to hand out. All watchers share it.
std::size_t& MessagesSeen() {
    static std::size_t seen = 0;
    return seen;
}

const vcl::backend::MenuEntry* EntryOf(vcl::TForm* form, const vcl::TMenuItem* item) {
    const std::vector<vcl::backend::MenuEntry>* entries = &vcl::null::MenuOf(form->Handle());
    const vcl::backend::MenuEntry* entry = nullptr;
    // Goes down one level of the window's menu for each index: {1, 2} takes entry 1 of the bar,
    // then entry 2 among its items. An index past the end gives null, and so does an empty path,
    // which leaves the entry unset.
    for (const int i : MenuPath(item)) {
        if (i < 0 || i >= static_cast<int>(entries->size())) {
            return nullptr;
        }
        entry = &(*entries)[static_cast<std::size_t>(i)];
        entries = &entry->items;
    }
    return entry;
}

vcl::TForm* FormOfItem(const vcl::TMenuItem* item) {
    const vcl::TComponent* c = item;
    // Climbs by owner, not by parent menu, because the chain of parents holds menu items only.
    // Without a form on the way the result is null.
    while (c != nullptr && dynamic_cast<const vcl::TForm*>(c) == nullptr) {
        c = c->Owner();
    }
    return const_cast<vcl::TForm*>(dynamic_cast<const vcl::TForm*>(c));
}

} // namespace

vcl::backend::WidgetSetMaker BackEnd() {
    return vcl::null::MakeWidgetSet;
}

double ScreenScale(vcl::TForm* form) {
    // The form's own factor is the whole answer here, with no desktop ratio to multiply it by.
    return form->Scale().Factor();
}

bool MoveToScreenOfDpi(vcl::TForm* form, int dpi) {
    vcl::null::MoveToScreen(form->Handle(), dpi);
    return true;
}

Image Grab(vcl::TForm* form) {
    ProcessEvents();
    const vcl::Bitmap& shown = vcl::null::Shown(form->Handle());
    return FromBitmap(shown, Whole(shown));
}

Image GrabPart(vcl::TForm* form, const vcl::TRect& area) {
    // Pending events come first, so that the picture shows their effect; ScreenAsIs leaves this
    // step out on purpose.
    ProcessEvents();
    return FromBitmap(vcl::null::Shown(form->Handle()), area);
}

Image ScreenAsIs(vcl::TForm* form) {
    const vcl::Bitmap& shown = vcl::null::Shown(form->Handle(), true);
    return FromBitmap(shown, Whole(shown));
}

void Click(vcl::TForm* form, int x, int y, MouseButton button) {
    vcl::null::Mouse(form->Handle(), vcl::MouseAction::Down, ButtonOf(button), 0, x, y);
    vcl::null::Mouse(form->Handle(), vcl::MouseAction::Up, ButtonOf(button), 0, x, y);
    ProcessEvents();
}

void DoubleClick(vcl::TForm* form, int x, int y, MouseButton button) {
    // A press and release, then the second press, which the window system reports as a double
    // click, and its release.
    vcl::null::Mouse(form->Handle(), vcl::MouseAction::Down, ButtonOf(button), 0, x, y);
    vcl::null::Mouse(form->Handle(), vcl::MouseAction::Up, ButtonOf(button), 0, x, y);
    vcl::null::Mouse(form->Handle(), vcl::MouseAction::DoubleClick, ButtonOf(button), 0, x, y);
    vcl::null::Mouse(form->Handle(), vcl::MouseAction::Up, ButtonOf(button), 0, x, y);
    ProcessEvents();
}

void PostClick(vcl::TForm* form, int x, int y) {
    // Nothing is clicked yet: the press and release run when the loop reaches this call. The form
    // is held by a bare pointer until then and must still be alive.
    vcl::backend::Current().Post([form, x, y] {
        vcl::null::Mouse(form->Handle(), vcl::MouseAction::Down, vcl::mbLeft, 0, x, y);
        vcl::null::Mouse(form->Handle(), vcl::MouseAction::Up, vcl::mbLeft, 0, x, y);
    });
}

void TurnWheel(vcl::TForm* form, int x, int y, int notches) {
    // One notch counts 120, so three notches towards the player send -360.
    vcl::null::Wheel(form->Handle(), x, y, 120 * notches);
    ProcessEvents();
}

void PressKey(vcl::TForm* form, vcl::WORD key, vcl::TShiftState shift) {
    vcl::null::Key(form->Handle(), key, shift);
    ProcessEvents();
}

void ProcessEvents() {
    // Until nothing waits: what a call posts is handled too, as a window system's loop would.
    for (int turn = 0; turn < 1000 && vcl::null::Waiting() > 0; ++turn) {
        // The limit of 1000 turns ends the loop even when each handled call posts another one.
        vcl::Application->ProcessMessages();
    }
    // Turns the loop once even when nothing was waiting.
    vcl::Application->ProcessMessages();
    // The message boxes the back end was asked for, each seen by the watchers and answered.
    const auto& shown = vcl::null::Messages();
    // The count moves on whether or not a watcher is alive, so a box that comes up unwatched is
    // passed over and not kept for a later watcher.
    for (; MessagesSeen() < shown.size(); ++MessagesSeen()) {
        for (MessageWatcher* w : Watchers()) {
            w->Saw({shown[MessagesSeen()].title, shown[MessagesSeen()].text});
        }
    }
}

// No time passes here: what is waiting gets handled and the call returns, however long was asked
// for.
void ProcessEventsFor(int /*milliseconds*/) {
    ProcessEvents();
}

// The delay is dropped, so a call due after 500 ms is ready as soon as one due after 0.
void After(int /*milliseconds*/, std::function<void()> call) {
    // Run by the loop when it next turns, a modal window's loop included.
    vcl::Application->Post(std::move(call));
}

// Empty, as ProcessEvents does the watching here, but it must be a complete type where the
// destructor is defined, because the unique_ptr member deletes it there.
struct MessageWatcher::Native {};

MessageWatcher::MessageWatcher(std::vector<Message>* notes,
                               std::function<void(const Message&)> onEach, bool closeMenus)
    : notes_(notes), onEach_(std::move(onEach)), closeMenus_(closeMenus) {
    // Boxes from before this moment are marked as dealt with, so the watcher gets later ones only.
    // As the count is shared, this holds for the other watchers alive too.
    MessagesSeen() = vcl::null::Messages().size();
    Watchers().push_back(this);
}

MessageWatcher::~MessageWatcher() {
    // Must come before the watcher leaves the list, so that boxes still waiting to be handed out
    // reach it.
    ProcessEvents();
    std::erase(Watchers(), this);
}

void ChooseMenuItem(vcl::TMenuItem* item) {
    vcl::TForm* form = FormOfItem(item);
    // An item without a form, or with no entry in the window's menu, chooses nothing; the events
    // are handled all the same.
    if (const vcl::backend::MenuEntry* entry = form != nullptr ? EntryOf(form, item) : nullptr;
        entry != nullptr) {
        vcl::null::ChooseMenu(form->Handle(), entry->command);
    }
    ProcessEvents();
}

std::vector<std::string> MenuBarTexts(vcl::TForm* form) {
    std::vector<std::string> texts;
    for (const vcl::backend::MenuEntry& e : vcl::null::MenuOf(form->Handle())) {
        texts.push_back(e.caption);
    }
    return texts;
}

std::vector<std::string> DropDownTexts(vcl::TForm* form, int position) {
    std::vector<std::string> texts;
    const auto& bar = vcl::null::MenuOf(form->Handle());
    if (position < 0 || position >= static_cast<int>(bar.size())) {
        return texts;
    }
    for (const vcl::backend::MenuEntry& e : bar[static_cast<std::size_t>(position)].items) {
        texts.push_back(e.line ? "" : e.caption);
    }
    return texts;
}

WindowFrame FrameOf(vcl::TForm* form) {
    const vcl::null::WindowState s = vcl::null::WindowStateOf(form->Handle());
    // Sets the buttons and the kind of frame; the fields it leaves at their defaults are filled
    // from the window's state below.
    WindowFrame frame = FrameAsTold(s.frame);
    frame.title = s.caption;
    frame.clientWidth = s.client.cx;
    frame.clientHeight = s.client.cy;
    frame.hasIcon = s.hasIcon;
    frame.visible = s.visible;
    frame.blocked = s.blocked;
    return frame;
}

bool SystemDrawsToolWindows() {
    return true; // it keeps the frame it was told
}

vcl::TRect NativeBounds(vcl::TWinControl* control) {
    return vcl::null::ControlStateOf(control->Handle()).bounds;
}

std::vector<vcl::TWinControl*> TabStops(vcl::TForm* form) {
    std::vector<vcl::TWinControl*> found;
    for (void* c : vcl::null::ControlsOf(form->Handle())) {
        if (vcl::null::ControlStateOf(c).tabStop) {
            // A control the form does not know of goes in as null, so it still counts among the
            // stops.
            found.push_back(ControlWithHandle(form, c));
        }
    }
    return found;
}

std::string ShownHint(vcl::TForm* form, int x, int y) {
    return vcl::null::HintAt(form->Handle(), x, y);
}

bool HandCursorAt(vcl::TForm* form, int x, int y) {
    return vcl::null::CursorAt(form->Handle(), x, y) == vcl::crHandPoint;
}

struct PaintCounter::State {
    vcl::null::PaintWatch watch;
};

PaintCounter::PaintCounter(vcl::TForm* form, const vcl::TRect& area, std::function<void()> onEach)
    : state_(new State{{form->Handle(), area, std::move(onEach)}}) {}

// Watches the parent window's paints that reach the control's place. The bounds are read once,
// here, so a control moved later is still watched at its old place.
PaintCounter::PaintCounter(vcl::TWinControl* control, std::function<void()> onEach)
    : state_(new State{{control->ParentForm()->Handle(),
                        vcl::null::ControlStateOf(control->Handle()).bounds, std::move(onEach)}}) {}

PaintCounter::~PaintCounter() {
    // The counter alone owns its state, as the class can be neither copied nor moved, so it is
    // freed once.
    delete state_;
}

int PaintCounter::Count() const {
    return state_->watch.Count();
}

bool Exposed(vcl::TForm* form) {
    // Answers at once from the window's state, without waiting or handling events.
    return vcl::null::WindowStateOf(form->Handle()).visible;
}

} // namespace seam
