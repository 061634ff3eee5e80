// What the window tests share: the game's two windows made as at start-up, on the offscreen
// platform, and the means to look at them and click on them as a player would.
#pragma once

#include "Unit1.h"
#include "Unit2.h"

#include <QColor>
#include <QImage>
#include <QPoint>

#include <functional>
#include <string>
#include <vector>

namespace fenetres {

// The client area of a window as the player sees it.
QImage Capture(vcl::TForm* form);
QColor Pixel(vcl::TForm* form, int x, int y);
QColor Rgb(vcl::TColor color);
// Whether two colours are the same within a small tolerance for smoothed edges.
bool Proche(const QColor& a, const QColor& b, int tolerance = 8);

// A press and release of a mouse button at a point of a window's client area, delivered to
// whatever control is there, as the window system would.
void Cliquer(vcl::TForm* form, int x, int y, Qt::MouseButton bouton = Qt::LeftButton);
void DoubleCliquer(vcl::TForm* form, int x, int y, Qt::MouseButton bouton = Qt::LeftButton);
// Handles every pending event.
void Traiter();

// The message boxes shown while `action` runs, each answered with OK.
struct Message {
    std::string titre;
    std::string texte;
    bool operator==(const Message&) const = default;
};
std::vector<Message> MessagesPendant(const std::function<void()>& action);

// Whether a rectangle of an image holds dark ink (text), and how many of its columns do.
int ColonnesEncrees(const QImage& image, const QRect& zone);

// The centre of disc i of a row the list shows at visible position `rang`.
QPoint CentreDisque(int rang, int i);

// The history rows as the list holds them.
std::vector<std::string> Lignes();

// Starts a new game from the menu with a known generator state.
void NouvellePartie(std::uint32_t graine);
// Sets the four selectors to these colour indices by clicking them.
void Composer(const std::array<int, 4>& couleurs);

} // namespace fenetres
