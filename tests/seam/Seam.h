// What the window tests do to the game's windows and see of them, as a player would: pixels,
// clicks and keys delivered through the window system, message boxes answered, the frame and
// menu bar as the window system holds them. Each back end fills it in (seam/qt, seam/win32), so
// that one test source serves both.
#pragma once

#include "Backend.h"
#include "Forms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fenetres {

struct Couleur {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Couleur&) const = default;
};
// A colour of the game as the screen shows it, system colours resolved.
Couleur Affichee(vcl::TColor color);
// Whether two colours are the same within a small tolerance for smoothed edges.
bool Proche(const Couleur& a, const Couleur& b, int tolerance = 8);
std::string Nom(const Couleur& c); // "#rrggbb", for messages

// Pixels, 0x00RRGGBB, rows from the top.
struct Image {
    int largeur = 0;
    int hauteur = 0;
    std::vector<std::uint32_t> pixels;

    [[nodiscard]] bool Vide() const { return largeur <= 0 || hauteur <= 0; }
    [[nodiscard]] bool Contient(int x, int y) const {
        return x >= 0 && y >= 0 && x < largeur && y < hauteur;
    }
    [[nodiscard]] Couleur Pixel(int x, int y) const;
    [[nodiscard]] Image Partie(int x, int y, int w, int h) const;
    bool operator==(const Image&) const = default;
};

// The client area of a window as the screen shows it, once pending events are handled.
Image Capture(vcl::TForm* form);
Couleur Pixel(vcl::TForm* form, int x, int y);
// A part of it, the same way.
Image CapturePartie(vcl::TForm* form, const vcl::TRect& zone);
// What the screen holds right now, handling nothing first.
Image Ecran(vcl::TForm* form);

enum class Bouton : std::uint8_t { Gauche, Droit, Milieu };
// A press and release at a point of a window's client area, delivered to whatever is there, as
// the window system would: a window blocked by a modal one gets nothing.
void Cliquer(vcl::TForm* form, int x, int y, Bouton bouton = Bouton::Gauche);
void DoubleCliquer(vcl::TForm* form, int x, int y, Bouton bouton = Bouton::Gauche);
// The same posted to the window system, to arrive while a command runs.
void PosterClic(vcl::TForm* form, int x, int y);
// The wheel turned by `crans` notches (positive: away from the player) over a point.
void Molette(vcl::TForm* form, int x, int y, int crans);
// A key pressed and released in the window, going to the control that has the focus.
void Touche(vcl::TForm* form, vcl::WORD key, vcl::TShiftState shift = 0);
// Handles every pending event.
void Traiter();
// Handles events for about this long.
void Attendre(int millisecondes);
// Runs `call` from the event loop after about this long.
void Apres(int millisecondes, std::function<void()> call);

// The message boxes shown while `action` runs (and until the events it caused are handled),
// each answered with OK.
struct Message {
    std::string titre;
    std::string texte;
    bool operator==(const Message&) const = default;
};
std::vector<Message> MessagesPendant(const std::function<void()>& action,
                                     const std::function<void(const Message&)>& aChaque = {});

// While it lives, each message box that comes up is noted (in `notes`, when given, and through
// `aChaque`) and answered with OK; with `fermerMenus`, a menu that pops up is closed as a player
// would, by looking elsewhere. Each back end finds the boxes and menus its own way.
class Veilleur {
public:
    Veilleur(std::vector<Message>* notes, std::function<void(const Message&)> aChaque,
             bool fermerMenus);
    ~Veilleur();
    Veilleur(const Veilleur&) = delete;
    Veilleur& operator=(const Veilleur&) = delete;
    Veilleur(Veilleur&&) = delete;
    Veilleur& operator=(Veilleur&&) = delete;
    [[nodiscard]] int Vus() const { return vus_; }
    [[nodiscard]] bool FermerMenus() const { return fermerMenus_; }
    // A box the back end found, before it answers it.
    void Vu(const Message& m);

private:
    struct Natif;
    std::vector<Message>* notes_;
    std::function<void(const Message&)> aChaque_;
    bool fermerMenus_;
    int vus_ = 0;
    std::unique_ptr<Natif> natif_;
};

// Message boxes answered and menus closed from now on, until it goes (a long random game).
class Repondeur {
public:
    Repondeur() : veilleur_(nullptr, {}, true) {}
    [[nodiscard]] int Messages() const { return veilleur_.Vus(); }

private:
    Veilleur veilleur_;
};

// A menu command chosen through the window's own menu.
void ChoisirMenu(vcl::TMenuItem* item);
// What the window's menu shows: the texts on the bar, and under a drop-down ("" for a line).
std::vector<std::string> BarreDeMenu(vcl::TForm* form);
std::vector<std::string> SousMenu(vcl::TForm* form, int position);

// The window as the window system holds it.
struct Cadre {
    std::string titre;
    int largeurClient = 0;
    int hauteurClient = 0;
    bool fermeture = false;      // a close box in the caption
    bool reduction = false;      // a minimise box
    bool agrandissement = false; // a maximise box
    bool redimensionnable = false;
    bool outil = false;          // a tool window's thin frame and small caption
    bool barreDesTaches = false; // listed in the task bar
    bool icone = false;          // has an icon of its own
    bool visible = false;
    bool bloquee = false; // takes no input (a modal window is above it)
};
Cadre CadreDe(vcl::TForm* form);
// Whether the window system draws tool windows (thin frame, small caption) of its own.
bool FenetresOutils();
// Where a windowed control stands in its window, as the window system places it.
vcl::TRect PlaceNative(vcl::TWinControl* control);
// The windowed controls that Tab can reach.
std::vector<vcl::TWinControl*> ControlesAuClavier(vcl::TForm* form);

// The hint the window shows when the mouse rests at a point, or "".
std::string BulleA(vcl::TForm* form, int x, int y);
// Whether the pointer over that point is the hand.
bool MainA(vcl::TForm* form, int x, int y);

// Counts the paints of a window that reach a part of its client area, and lets a check run at
// each of them, while it lives.
class Peintures {
public:
    Peintures(vcl::TForm* form, const vcl::TRect& zone, std::function<void()> aChaque = {});
    ~Peintures();
    Peintures(const Peintures&) = delete;
    Peintures& operator=(const Peintures&) = delete;
    Peintures(Peintures&&) = delete;
    Peintures& operator=(Peintures&&) = delete;
    [[nodiscard]] int Nombre() const;

private:
    struct Etat;
    Etat* etat_;
};

// Whether the window is on screen and painted, waiting a little for it.
bool Expose(vcl::TForm* form);

// The test program's start: the application object as the game makes it, with the toolkit's
// runtime settings of the tests.
int Lancer(int argc, char** argv, const std::function<int()>& tests);

} // namespace fenetres
