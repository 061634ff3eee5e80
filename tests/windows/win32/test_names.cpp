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

std::wstring Text(void* handle) {
    wchar_t text[256] = {};
    GetWindowTextW(static_cast<HWND>(handle), text, 256);
    return text;
}

std::wstring Row(HWND list, int i) {
    const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    std::wstring text(static_cast<std::size_t>(length < 0 ? 0 : length), L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    return text;
}

template <class T> T* Component(vcl::TForm* form, const char* name) {
    return dynamic_cast<T*>(form->FindComponent(name));
}

TEST(Win32Names, WindowsListAndRowsAreNamedForScreenReaders) {
    vcl::TForm* mainForm = vcl::Application->MainForm();
    ASSERT_NE(mainForm, nullptr);
    auto* about = dynamic_cast<vcl::TForm*>(vcl::Application->FindComponent("Form_a_propos"));
    ASSERT_NE(about, nullptr);
    folvane::srand(1); // the code is then 2110
    seam::ChooseMenuItem(Component<vcl::TMenuItem>(mainForm, "Nouvellepartie1"));
    auto* list = Component<vcl::TListBox>(mainForm, "ListBox1");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Text(mainForm->Handle()), L"FOLVANE 1.3");
    EXPECT_EQ(Text(about->Handle()), L"\u00e0 propos de");
    EXPECT_EQ(Text(Component<vcl::TButton>(about, "BtFermer")->Handle()), L"Fermer");
    EXPECT_EQ(Text(list->Handle()), L"Historique");
    seam::PressKey(mainForm, VK_RETURN); // the system's macro, the same key
    seam::PressKey(mainForm, 'S');
    auto* hwnd = static_cast<HWND>(list->Handle());
    ASSERT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Row(hwnd, 0), L"001 : jaune, rouge, bleu, jaune, valeur 5");
    EXPECT_EQ(Row(hwnd, 1), L"002 : bleu, rouge, rouge, jaune, solution");
}

} // namespace
