// What the Windows back end gives screen readers through the system's own controls: the windows'
// captions, the list box's name and the spoken texts of its rows as its item strings. The
// system's header comes after the layer's own (as in the back end), without the game's units,
// whose names it would hide.
#include "Hasard.h"
#include "Seam.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Texte(void* handle) {
    wchar_t texte[256] = {};
    GetWindowTextW(static_cast<HWND>(handle), texte, 256);
    return texte;
}

std::wstring Ligne(HWND liste, int i) {
    const auto longueur = SendMessageW(liste, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    std::wstring texte(static_cast<std::size_t>(longueur < 0 ? 0 : longueur), L'\0');
    SendMessageW(liste, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(texte.data()));
    return texte;
}

template <class T> T* Composant(vcl::TForm* form, const char* nom) {
    return dynamic_cast<T*>(form->FindComponent(nom));
}

TEST(NomsWindows, WindowsListAndRowsAreNamedForScreenReaders) {
    vcl::TForm* principale = vcl::Application->MainForm();
    ASSERT_NE(principale, nullptr);
    auto* aPropos = dynamic_cast<vcl::TForm*>(vcl::Application->FindComponent("Form_a_propos"));
    ASSERT_NE(aPropos, nullptr);
    folvane::srand(1); // the code is then 2110
    fenetres::ChoisirMenu(Composant<vcl::TMenuItem>(principale, "Nouvellepartie1"));
    auto* liste = Composant<vcl::TListBox>(principale, "ListBox1");
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(Texte(principale->Handle()), L"FOLVANE 1.3");
    EXPECT_EQ(Texte(aPropos->Handle()), L"\u00e0 propos de");
    EXPECT_EQ(Texte(Composant<vcl::TButton>(aPropos, "BtFermer")->Handle()), L"Fermer");
    EXPECT_EQ(Texte(liste->Handle()), L"Historique");
    fenetres::Touche(principale, VK_RETURN); // the system's macro, the same key
    fenetres::Touche(principale, 'S');
    auto* hwnd = static_cast<HWND>(liste->Handle());
    ASSERT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Ligne(hwnd, 0), L"001 : jaune, rouge, bleu, jaune, valeur 5");
    EXPECT_EQ(Ligne(hwnd, 1), L"002 : bleu, rouge, rouge, jaune, solution");
}

} // namespace
