// What the Windows back end keeps for screen readers, seen from inside the program under Wine:
// nothing until a reader asks (not even the accessibility libraries, however long the game), then
// one object a window, which goes with its window and answers errors to whoever still holds it.
// What the objects say is read from another process, as screen readers read it (game.msaa).
#include "ExtCtrls.h"
#include "Seam.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace vcl;

namespace {

class TFormLue : public TForm {
public:
    TLabel* Label1 = nullptr;
    TShape* Shape1 = nullptr;
    TListBox* ListBox1 = nullptr;
    explicit TFormLue(TComponent* owner) : TForm(owner) {
        Publish("Label1", Label1);
        Publish("Shape1", Shape1);
        Publish("ListBox1", ListBox1);
        PublishHandler("Shape1MouseDown", &TFormLue::Shape1MouseDown);
    }
    void Shape1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
};

constexpr const char* Description = "object Lue: TFormLue\n"
                                    "  Caption = 'Lue'\n"
                                    "  ClientWidth = 200\n"
                                    "  ClientHeight = 160\n"
                                    "  object Label1: TLabel\n"
                                    "    Caption = 'Valeur'\n"
                                    "  end\n"
                                    "  object Shape1: TShape\n"
                                    "    Left = 10\n"
                                    "    Top = 20\n"
                                    "    AccessibleName = 'Pion A : jaune'\n"
                                    "    OnMouseDown = Shape1MouseDown\n"
                                    "  end\n"
                                    "  object ListBox1: TListBox\n"
                                    "    Left = 10\n"
                                    "    Top = 60\n"
                                    "    Width = 180\n"
                                    "    Height = 90\n"
                                    "    AccessibleName = 'Historique'\n"
                                    "  end\n"
                                    "end\n";

// The object a window answers WM_GETOBJECT with, as a screen reader is handed it.
IAccessible* Demander(HWND hwnd) {
    const auto reponse = SendMessageW(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    if (reponse <= 0) {
        return nullptr;
    }
    using ObjectFromLresultFn = HRESULT(WINAPI*)(LRESULT, REFIID, WPARAM, void**);
    const auto lire = reinterpret_cast<ObjectFromLresultFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"oleacc.dll"), "ObjectFromLresult")));
    IAccessible* objet = nullptr;
    if (lire == nullptr ||
        FAILED(lire(reponse, __uuidof(IAccessible), 0, reinterpret_cast<void**>(&objet)))) {
        return nullptr;
    }
    return objet;
}

VARIANT Enfant(LONG id) {
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::wstring Nom(IAccessible* objet, LONG id) {
    BSTR nom = nullptr;
    if (objet->get_accName(Enfant(id), &nom) != S_OK || nom == nullptr) {
        return L"";
    }
    std::wstring texte(nom, SysStringLen(nom));
    SysFreeString(nom);
    return texte;
}

bool MemeObjet(IUnknown* a, IUnknown* b) {
    IUnknown* x = nullptr;
    IUnknown* y = nullptr;
    a->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&x));
    b->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&y));
    const bool meme = x != nullptr && x == y;
    if (x != nullptr) {
        x->Release();
    }
    if (y != nullptr) {
        y->Release();
    }
    return meme;
}

TEST(ServeurMsaa, NothingIsKeptUntilAReaderAsksAndObjectsGoWithTheirWindow) {
    auto form = std::make_unique<TFormLue>(nullptr);
    form->LoadDescriptionText(Description, "Lue.dfm", "TFormLue");
    form->Show();
    seam::ProcessEvents();
    // A long game nobody reads: its rows come and go, the accessibility libraries stay unloaded.
    for (int partie = 0; partie < 3; ++partie) {
        form->ListBox1->Items->Clear();
        for (int i = 0; i < 200; ++i) {
            form->ListBox1->Items->Add("ligne " + std::to_string(i));
        }
        seam::ProcessEvents();
    }
    EXPECT_EQ(GetModuleHandleW(L"oleacc.dll"), nullptr);

    // A reader asks: the window's object, its controls, the list an object of its own with its
    // rows, the one the list's own window answers with.
    auto* fenetre = static_cast<HWND>(form->Handle());
    IAccessible* racine = Demander(fenetre);
    ASSERT_NE(racine, nullptr);
    EXPECT_NE(GetModuleHandleW(L"oleacc.dll"), nullptr);
    long enfants = 0;
    EXPECT_EQ(racine->get_accChildCount(&enfants), S_OK);
    EXPECT_EQ(enfants, 3);
    EXPECT_EQ(Nom(racine, CHILDID_SELF), L"Lue");
    EXPECT_EQ(Nom(racine, 1), L"Valeur");
    EXPECT_EQ(Nom(racine, 2), L"Pion A : jaune");
    IDispatch* simple = nullptr;
    EXPECT_EQ(racine->get_accChild(Enfant(2), &simple), S_FALSE);
    EXPECT_EQ(simple, nullptr);
    IDispatch* liste = nullptr;
    ASSERT_EQ(racine->get_accChild(Enfant(3), &liste), S_OK);
    ASSERT_NE(liste, nullptr);
    IAccessible* parSaFenetre = Demander(static_cast<HWND>(form->ListBox1->Handle()));
    ASSERT_NE(parSaFenetre, nullptr);
    EXPECT_TRUE(MemeObjet(liste, parSaFenetre));
    EXPECT_EQ(Nom(parSaFenetre, CHILDID_SELF), L"Historique");
    EXPECT_EQ(Nom(parSaFenetre, 200), L"ligne 199");
    // Asked again, the same object.
    IAccessible* encore = Demander(fenetre);
    ASSERT_NE(encore, nullptr);
    EXPECT_TRUE(MemeObjet(racine, encore));
    encore->Release();

    // The window goes: those who hold its objects get errors, and nothing of the form is read.
    form.reset();
    seam::ProcessEvents();
    EXPECT_TRUE(FAILED(racine->get_accChildCount(&enfants)));
    BSTR nom = nullptr;
    EXPECT_TRUE(FAILED(racine->get_accName(Enfant(CHILDID_SELF), &nom)));
    EXPECT_EQ(nom, nullptr);
    EXPECT_TRUE(FAILED(parSaFenetre->get_accName(Enfant(1), &nom)));
    VARIANT role{};
    EXPECT_TRUE(FAILED(parSaFenetre->get_accRole(Enfant(CHILDID_SELF), &role)));
    EXPECT_TRUE(FAILED(parSaFenetre->accDoDefaultAction(Enfant(CHILDID_SELF))));
    parSaFenetre->Release();
    liste->Release();
    racine->Release();
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return seam::WithApplication(argc, argv, [] { return RUN_ALL_TESTS(); });
}
