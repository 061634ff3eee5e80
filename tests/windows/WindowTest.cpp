// The window tests' start-up and their helpers.
#include "WindowTest.h"

#include "Hasard.h"

#include <gtest/gtest.h>

namespace fenetres {

int ColonnesEncrees(const Image& image, int x0, int y0, int w, int h) {
    int colonnes = 0;
    for (int x = x0; x < x0 + w; ++x) {
        for (int y = y0; y < y0 + h; ++y) {
            const Couleur c = image.Pixel(x, y);
            if (c.r >= 0 && (c.r * 11 + c.g * 16 + c.b * 5) / 32 < 100) {
                ++colonnes;
                break;
            }
        }
    }
    return colonnes;
}

Point CentreDisque(int rang, int i) {
    // The list's rows start inside its 2-pixel frame; a disc's box is 21 x 20 from
    // (35 + 40 i, 1) in its row.
    return {32 + 2 + 35 + 40 * i + 10, 111 + 2 + 24 * rang + 1 + 10};
}

std::vector<std::string> Lignes() {
    std::vector<std::string> lignes;
    for (int i = 0; i < Form1->ListBox1->Items->Count; ++i) {
        lignes.push_back(Form1->ListBox1->Items->Strings[i]);
    }
    return lignes;
}

void NouvellePartie(std::uint32_t graine) {
    folvane::srand(graine);
    ChoisirMenu(Form1->Nouvellepartie1);
    Traiter();
}

void Composer(const std::array<int, 4>& couleurs) {
    vcl::TShape* const pions[] = {Form1->Shape1, Form1->Shape2, Form1->Shape3, Form1->Shape4};
    for (std::size_t i = 0; i < 4; ++i) {
        const int x = pions[i]->Left + 19;
        const int y = pions[i]->Top + 19;
        const Couleur voulue = Affichee(
            static_cast<vcl::TColor>(folvane::Couleurs[static_cast<std::size_t>(couleurs[i])]));
        for (int clic = 0; clic < 3 && Pixel(Form1, x, y) != voulue; ++clic) {
            Cliquer(Form1, x, y);
        }
        ASSERT_EQ(Pixel(Form1, x, y), voulue) << "selector " << i;
    }
}

} // namespace fenetres

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS(); // listing the tests needs no window
    }
    return fenetres::Lancer(argc, argv, [] {
        // The windows are made as the game makes them at start-up.
        vcl::Application->CreateForm(Form1);
        vcl::Application->CreateForm(Form_a_propos);
        Form1->Show();
        fenetres::Expose(Form1);
        fenetres::Traiter();
        return RUN_ALL_TESTS();
    });
}
