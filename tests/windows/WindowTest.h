// What the window tests share: the game's two windows made as at start-up, and the means to look
// at them and click on them as a player would (the seam of the back end under test).
#pragma once

#include "Seam.h"
#include "Unit1.h"
#include "Unit2.h"

#include <array>
#include <string>
#include <vector>

namespace seam {

// The selectors' three colours as a player sees them.
inline const Rgb kYellow{255, 255, 128};
inline const Rgb kRed{255, 0, 0};
inline const Rgb kBlue{0, 128, 255};

// How many columns of a part of an image hold dark ink (text).
int InkedColumns(const Image& image, int x, int y, int w, int h);

struct Point {
    int x = 0;
    int y = 0;
};
// The centre of disc i of a row the list shows at visible position `row`.
Point DiscCentre(int row, int i);

// The history rows as the list holds them.
std::vector<std::string> Rows();

// Starts a new game from the menu with a known generator state.
void NewGame(std::uint32_t seed);
// Sets the four selectors to these colour indices by clicking them.
void SetSelectors(const std::array<int, 4>& colours);

} // namespace seam
