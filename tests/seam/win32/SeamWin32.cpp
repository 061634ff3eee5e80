// The window tests' seam on the Windows API (run under Wine): pixels read back from the windows,
// input sent through the system's own input queue, message boxes found and answered, frames and
// menus read from the windows themselves.
#include "Seam.h"
#include "Win32Backend.h"

#include <commctrl.h>

#include <algorithm>
#include <map>

namespace fenetres {

namespace {

HWND Fenetre(vcl::TForm* form) {
    return static_cast<HWND>(form->Handle());
}

POINT Ecran(vcl::TForm* form, int x, int y) {
    POINT p{x, y};
    ClientToScreen(Fenetre(form), &p);
    return p;
}

Image Lire(vcl::TForm* form, const vcl::TRect& zone) {
    HWND hwnd = Fenetre(form);
    Image image;
    image.largeur = zone.Width();
    image.hauteur = zone.Height();
    if (image.Vide()) {
        return image;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.largeur;
    info.bmiHeader.biHeight = -image.hauteur;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ::HDC ecran = GetDC(hwnd);
    ::HDC memoire = CreateCompatibleDC(ecran);
    HBITMAP bitmap = CreateDIBSection(ecran, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ avant = SelectObject(memoire, bitmap);
    BitBlt(memoire, 0, 0, image.largeur, image.hauteur, ecran, zone.Left, zone.Top, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    image.pixels.assign(pixels, pixels + static_cast<std::size_t>(image.largeur) *
                                             static_cast<std::size_t>(image.hauteur));
    for (std::uint32_t& p : image.pixels) {
        p &= 0xFFFFFFU;
    }
    SelectObject(memoire, avant);
    DeleteObject(bitmap);
    DeleteDC(memoire);
    ReleaseDC(hwnd, ecran);
    return image;
}

vcl::TRect Client(vcl::TForm* form) {
    RECT r{};
    GetClientRect(Fenetre(form), &r);
    return {0, 0, r.right, r.bottom};
}

void Envoyer(std::vector<INPUT> entrees) {
    SendInput(static_cast<UINT>(entrees.size()), entrees.data(), sizeof(INPUT));
}

// The time a click is sent at: each click well after the one before, as a player's, so that two
// clicks of a test are never taken for a double click unless it asks for one.
DWORD Horloge(bool suite) {
    static DWORD derniere = 0;
    const DWORD maintenant = GetTickCount();
    if (!suite) {
        derniere = std::max(maintenant, derniere + GetDoubleClickTime() + 100);
    }
    return derniere;
}

INPUT Souris(DWORD action, POINT p, DWORD quand) {
    INPUT in{};
    in.mi.time = quand;
    in.type = INPUT_MOUSE;
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    // Rounded up, so that the pixel the system finds again is this one and not the one before.
    in.mi.dx = static_cast<LONG>((p.x * 65536 + w - 1) / w);
    in.mi.dy = static_cast<LONG>((p.y * 65536 + h - 1) / h);
    in.mi.dwFlags = action | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    return in;
}

std::pair<DWORD, DWORD> Actions(Bouton bouton) {
    switch (bouton) {
    case Bouton::Droit:
        return {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP};
    case Bouton::Milieu:
        return {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP};
    case Bouton::Gauche:
        break;
    }
    return {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
}

// Until the input sent is in the queues and handled: the system hands it on in its own time.
void Livrer() {
    for (int i = 0; i < 4; ++i) {
        Traiter();
        Sleep(5);
    }
    Traiter();
}

// The message boxes of this program: dialog windows of the class the system gives them.
struct Boites {
    std::vector<HWND> trouvees;
};
BOOL CALLBACK TrouverBoite(HWND hwnd, LPARAM donnees) {
    wchar_t classe[16] = {};
    GetClassNameW(hwnd, classe, 16);
    if (wcscmp(classe, L"#32770") == 0 && IsWindowVisible(hwnd) != 0) {
        reinterpret_cast<Boites*>(donnees)->trouvees.push_back(hwnd);
    }
    return TRUE;
}

vcl::String Texte(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring texte(static_cast<std::size_t>(n) + 1, L'\0');
    GetWindowTextW(hwnd, texte.data(), n + 1);
    texte.resize(static_cast<std::size_t>(n));
    return vcl::win32::Utf8(texte);
}

// The watchers, the newest last: a timer of the thread runs with no word of its own.
std::vector<Veilleur*>& Veilleurs() {
    static std::vector<Veilleur*> veilleurs;
    return veilleurs;
}

// Every message box that came up, answered with OK once noted; and menus closed when asked: a
// timer of the thread, which the message box's own loop runs too.
void CALLBACK Regarder(HWND /*hwnd*/, UINT /*message*/, UINT_PTR /*id*/, DWORD /*t*/) {
    if (Veilleurs().empty()) {
        return;
    }
    Veilleur* veilleur = Veilleurs().back();
    Boites boites;
    EnumThreadWindows(GetCurrentThreadId(), TrouverBoite, reinterpret_cast<LPARAM>(&boites));
    for (HWND boite : boites.trouvees) {
        veilleur->Vu({Texte(boite), Texte(GetDlgItem(boite, 0xFFFF))});
        PostMessageW(boite, WM_COMMAND, IDOK, 0);
    }
    GUITHREADINFO gui{};
    gui.cbSize = sizeof(gui);
    if (veilleur->FermerMenus() && GetGUIThreadInfo(GetCurrentThreadId(), &gui) != 0 &&
        (gui.flags & GUI_INMENUMODE) != 0) {
        EndMenu();
    }
}

} // namespace

Image Capture(vcl::TForm* form) {
    Traiter();
    UpdateWindow(Fenetre(form));
    return Lire(form, Client(form));
}

Image CapturePartie(vcl::TForm* form, const vcl::TRect& zone) {
    Traiter();
    UpdateWindow(Fenetre(form));
    return Lire(form, zone);
}

Image Ecran(vcl::TForm* form) {
    return Lire(form, Client(form));
}

void Cliquer(vcl::TForm* form, int x, int y, Bouton bouton) {
    const POINT p = Ecran(form, x, y);
    const auto [bas, haut] = Actions(bouton);
    const DWORD t = Horloge(false);
    Envoyer({Souris(0, p, t), Souris(bas, p, t), Souris(haut, p, t)});
    Livrer();
}

void DoubleCliquer(vcl::TForm* form, int x, int y, Bouton bouton) {
    const POINT p = Ecran(form, x, y);
    const auto [bas, haut] = Actions(bouton);
    const DWORD t = Horloge(false);
    Envoyer({Souris(0, p, t), Souris(bas, p, t), Souris(haut, p, t), Souris(bas, p, t + 10),
             Souris(haut, p, t + 10)});
    Horloge(true);
    Livrer();
}

void PosterClic(vcl::TForm* form, int x, int y) {
    HWND fenetre = Fenetre(form);
    HWND cible = ChildWindowFromPointEx(fenetre, POINT{x, y}, CWP_SKIPINVISIBLE);
    if (cible == nullptr) {
        cible = fenetre;
    }
    POINT p{x, y};
    MapWindowPoints(fenetre, cible, &p, 1);
    PostMessageW(cible, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessageW(cible, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

void Molette(vcl::TForm* form, int x, int y, int crans) {
    HWND fenetre = Fenetre(form);
    HWND cible = ChildWindowFromPointEx(fenetre, POINT{x, y}, CWP_SKIPINVISIBLE);
    const POINT p = Ecran(form, x, y);
    SendMessageW(cible != nullptr ? cible : fenetre, WM_MOUSEWHEEL,
                 MAKEWPARAM(0, static_cast<short>(WHEEL_DELTA * crans)), MAKELPARAM(p.x, p.y));
    Traiter();
}

void Touche(vcl::TForm* form, vcl::WORD key, vcl::TShiftState shift) {
    SetForegroundWindow(Fenetre(form));
    Traiter();
    std::vector<INPUT> entrees;
    auto touche = [&entrees](WORD vk, bool relachee) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = relachee ? KEYEVENTF_KEYUP : 0;
        entrees.push_back(in);
    };
    const std::pair<vcl::TShiftState, WORD> modificateurs[] = {
        {vcl::ssShift, VK_SHIFT}, {vcl::ssCtrl, VK_CONTROL}, {vcl::ssAlt, VK_MENU}};
    for (const auto& [s, vk] : modificateurs) {
        if ((shift & s) != 0) {
            touche(vk, false);
        }
    }
    touche(key, false);
    touche(key, true);
    for (const auto& [s, vk] : modificateurs) {
        if ((shift & s) != 0) {
            touche(vk, true);
        }
    }
    Envoyer(entrees);
    Livrer();
}

void Traiter() {
    vcl::Application->ProcessMessages();
}

void Attendre(int millisecondes) {
    const DWORD fin = GetTickCount() + static_cast<DWORD>(millisecondes);
    while (static_cast<int>(fin - GetTickCount()) > 0) {
        Traiter();
        Sleep(5);
    }
}

namespace {
// The calls waiting for their time, by the id of the thread timer that runs them.
std::map<UINT_PTR, std::function<void()>>& EnAttente() {
    static std::map<UINT_PTR, std::function<void()>> calls;
    return calls;
}

void CALLBACK Echeance(HWND /*hwnd*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
    KillTimer(nullptr, id);
    auto it = EnAttente().find(id);
    if (it != EnAttente().end()) {
        const std::function<void()> call = std::move(it->second);
        EnAttente().erase(it);
        vcl::SafeCall(call);
    }
}
} // namespace

void Apres(int millisecondes, std::function<void()> call) {
    const UINT_PTR id =
        SetTimer(nullptr, 0, static_cast<UINT>(std::max(millisecondes, 1)), Echeance);
    if (id != 0) {
        EnAttente()[id] = std::move(call);
    }
}

struct Veilleur::Natif {
    UINT_PTR minuterie = 0;
};

Veilleur::Veilleur(std::vector<Message>* notes, std::function<void(const Message&)> aChaque,
                   bool fermerMenus)
    : notes_(notes), aChaque_(std::move(aChaque)), fermerMenus_(fermerMenus),
      natif_(std::make_unique<Natif>()) {
    Veilleurs().push_back(this);
    natif_->minuterie = SetTimer(nullptr, 0, 10, Regarder);
}

Veilleur::~Veilleur() {
    KillTimer(nullptr, natif_->minuterie);
    std::erase(Veilleurs(), this);
}

void ChoisirMenu(vcl::TMenuItem* item) {
    vcl::TComponent* owner = item->Owner();
    auto* form = dynamic_cast<vcl::TForm*>(owner);
    if (form == nullptr || item->Handle() == nullptr) {
        return;
    }
    // The command the menu sends when the item is chosen.
    SendMessageW(Fenetre(form), WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(item->Handle())), 0),
                 0);
    Traiter();
}

namespace {
std::vector<std::string> Articles(HMENU menu) {
    std::vector<std::string> textes;
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        wchar_t texte[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = texte;
        info.cch = 127;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        textes.push_back((info.fType & MFT_SEPARATOR) != 0 ? "" : vcl::win32::Utf8(texte));
    }
    return textes;
}
} // namespace

std::vector<std::string> BarreDeMenu(vcl::TForm* form) {
    HMENU menu = GetMenu(Fenetre(form));
    return menu != nullptr ? Articles(menu) : std::vector<std::string>{};
}

std::vector<std::string> SousMenu(vcl::TForm* form, int position) {
    HMENU menu = GetMenu(Fenetre(form));
    HMENU sous = menu != nullptr ? GetSubMenu(menu, position) : nullptr;
    return sous != nullptr ? Articles(sous) : std::vector<std::string>{};
}

Cadre CadreDe(vcl::TForm* form) {
    HWND hwnd = Fenetre(form);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const auto ex = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    Cadre c;
    c.titre = Texte(hwnd);
    const vcl::TRect client = Client(form);
    c.largeurClient = client.Width();
    c.hauteurClient = client.Height();
    c.fermeture = (style & WS_SYSMENU) != 0;
    c.reduction = (style & WS_MINIMIZEBOX) != 0;
    c.agrandissement = (style & WS_MAXIMIZEBOX) != 0;
    c.redimensionnable = (style & WS_THICKFRAME) != 0;
    c.outil = (ex & WS_EX_TOOLWINDOW) != 0;
    // A window gets a button in the task bar when it asks for one, or when it is neither a
    // tool window nor owned by another.
    c.barreDesTaches = (ex & WS_EX_APPWINDOW) != 0 ||
                       ((ex & WS_EX_TOOLWINDOW) == 0 && GetWindow(hwnd, GW_OWNER) == nullptr);
    c.icone = SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0) != 0;
    c.visible = IsWindowVisible(hwnd) != 0;
    c.bloquee = IsWindowEnabled(hwnd) == 0;
    return c;
}

bool FenetresOutils() {
    return true;
}

vcl::TRect PlaceNative(vcl::TWinControl* control) {
    auto* hwnd = static_cast<HWND>(control->Handle());
    RECT r{};
    GetWindowRect(hwnd, &r);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

namespace {
struct Recherche {
    vcl::TForm* form;
    std::vector<vcl::TWinControl*>* trouves;
};
BOOL CALLBACK ControleAuClavier(HWND hwnd, LPARAM donnees) {
    auto* r = reinterpret_cast<Recherche*>(donnees);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    if ((style & WS_TABSTOP) == 0 || IsWindowVisible(hwnd) == 0) {
        return TRUE;
    }
    vcl::TWinControl* control = nullptr;
    for (int i = 0; i < r->form->ControlCount(); ++i) {
        auto* c = dynamic_cast<vcl::TWinControl*>(r->form->Controls(i));
        if (c != nullptr && c->Handle() == hwnd) {
            control = c;
        }
    }
    r->trouves->push_back(control);
    return TRUE;
}
} // namespace

std::vector<vcl::TWinControl*> ControlesAuClavier(vcl::TForm* form) {
    std::vector<vcl::TWinControl*> trouves;
    Recherche r{form, &trouves};
    EnumChildWindows(Fenetre(form), ControleAuClavier, reinterpret_cast<LPARAM>(&r));
    return trouves;
}

std::string BulleA(vcl::TForm* form, int x, int y) {
    // The mouse comes to rest at the point; the tool of the window's hint, as its tooltip holds
    // it then, is over the control there with its hint.
    Traiter();
    auto* window = vcl::win32::Window::Of(Fenetre(form));
    if (window == nullptr) {
        return {};
    }
    SendMessageW(Fenetre(form), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    if (window->Tips() == nullptr) {
        return {};
    }
    std::string texte;
    const auto n = static_cast<int>(SendMessageW(window->Tips(), TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t lu[256] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.lpszText = lu;
        if (SendMessageW(window->Tips(), TTM_ENUMTOOLSW, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&tool)) != 0 &&
            PtInRect(&tool.rect, POINT{x, y}) != 0) {
            texte = vcl::win32::Utf8(lu);
        }
    }
    return texte;
}

bool MainA(vcl::TForm* form, int x, int y) {
    HWND hwnd = Fenetre(form);
    const POINT p = Ecran(form, x, y);
    SetCursorPos(p.x, p.y);
    Traiter();
    SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor() == LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)); // the hand
}

struct Peintures::Etat {
    HWND hwnd;
    RECT zone;
    std::function<void()> aChaque;
    int n = 0;

    static LRESULT CALLBACK Avant(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                  UINT_PTR /*id*/, DWORD_PTR donnees) {
        auto* etat = reinterpret_cast<Etat*>(donnees);
        RECT a_peindre{};
        RECT commun{};
        if (message == WM_PAINT && GetUpdateRect(hwnd, &a_peindre, FALSE) != 0 &&
            IntersectRect(&commun, &a_peindre, &etat->zone) != 0) {
            ++etat->n;
            if (etat->aChaque) {
                etat->aChaque();
            }
        }
        return DefSubclassProc(hwnd, message, wparam, lparam);
    }
};

Peintures::Peintures(vcl::TForm* form, const vcl::TRect& zone, std::function<void()> aChaque)
    : etat_(new Etat{Fenetre(form), RECT{zone.Left, zone.Top, zone.Right, zone.Bottom},
                     std::move(aChaque)}) {
    SetWindowSubclass(etat_->hwnd, Etat::Avant, 1, reinterpret_cast<DWORD_PTR>(etat_));
}
Peintures::~Peintures() {
    RemoveWindowSubclass(etat_->hwnd, Etat::Avant, 1);
    delete etat_;
}
int Peintures::Nombre() const {
    return etat_->n;
}

bool Expose(vcl::TForm* form) {
    for (int i = 0; i < 100 && IsWindowVisible(Fenetre(form)) == 0; ++i) {
        Attendre(10);
    }
    Traiter();
    UpdateWindow(Fenetre(form));
    return IsWindowVisible(Fenetre(form)) != 0;
}

int Lancer(int argc, char** argv, const std::function<int()>& tests) {
    vcl::TApplication application(argc, argv);
    vcl::Application->Initialize();
    return tests();
}

} // namespace fenetres
