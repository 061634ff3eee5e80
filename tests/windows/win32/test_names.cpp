// What the Windows back end gives screen readers through the system's own objects of its windows:
// the windows' captions and the list box's name as their window texts (the rows are the layer's
// own objects, read through MSAA by tests/wine/msaa). The system's header comes after the layer's
// own, without the game's units, whose names it would hide.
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

template <class T> T* Component(vcl::TForm* form, const char* name) {
    return dynamic_cast<T*>(form->FindComponent(name));
}

TEST(Win32Names, WindowsAndTheListAreNamedForScreenReaders) {
    vcl::TForm* mainForm = vcl::Application->MainForm();
    ASSERT_NE(mainForm, nullptr);
    auto* about = dynamic_cast<vcl::TForm*>(vcl::Application->FindComponent("Form_a_propos"));
    ASSERT_NE(about, nullptr);
    auto* list = Component<vcl::TListBox>(mainForm, "ListBox1");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Text(mainForm->Handle()), L"FOLVANE 1.3");
    EXPECT_EQ(Text(about->Handle()), L"\u00e0 propos de");
    EXPECT_EQ(Text(Component<vcl::TButton>(about, "BtFermer")->Handle()), L"Fermer");
    EXPECT_EQ(Text(list->Handle()), L"Historique");
}

} // namespace
