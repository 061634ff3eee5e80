// The window tests' start-up and their helpers.
#include "WindowTest.h"

#include "Hasard.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace fenetres {

QImage Capture(vcl::TForm* form) {
    Traiter();
    return form->ClientWidget()->grab().toImage();
}

QColor Pixel(vcl::TForm* form, int x, int y) {
    return Capture(form).pixelColor(x, y);
}

QColor Rgb(vcl::TColor color) {
    return vcl::ToQColor(color);
}

bool Proche(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

void Cliquer(vcl::TForm* form, int x, int y, Qt::MouseButton bouton) {
    // Through the window, as the window system delivers it: the toolkit finds the control under
    // the point, and a window blocked by a modal one gets nothing.
    QWidget* fenetre = form->Window();
    const QPoint p = form->ClientWidget()->mapTo(fenetre, QPoint(x, y));
    QTest::mouseClick(fenetre->windowHandle(), bouton, Qt::NoModifier, p);
    Traiter();
}

void DoubleCliquer(vcl::TForm* form, int x, int y, Qt::MouseButton bouton) {
    QWidget* fenetre = form->Window();
    const QPoint p = form->ClientWidget()->mapTo(fenetre, QPoint(x, y));
    QTest::mouseDClick(fenetre->windowHandle(), bouton, Qt::NoModifier, p);
    Traiter();
}

void Traiter() {
    QCoreApplication::processEvents();
}

std::vector<Message> MessagesPendant(const std::function<void()>& action) {
    std::vector<Message> textes;
    QTimer veilleur;
    QObject::connect(&veilleur, &QTimer::timeout, [&textes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            textes.push_back({box->windowTitle().toStdString(), box->text().toStdString()});
            box->button(QMessageBox::Ok)->click();
        }
    });
    veilleur.start(5);
    action();
    veilleur.stop();
    return textes;
}

int ColonnesEncrees(const QImage& image, const QRect& zone) {
    int colonnes = 0;
    for (int x = zone.left(); x <= zone.right(); ++x) {
        for (int y = zone.top(); y <= zone.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 100) {
                ++colonnes;
                break;
            }
        }
    }
    return colonnes;
}

QPoint CentreDisque(int rang, int i) {
    // The list's rows start inside its 2-pixel frame; a disc's box is 21 x 20 from
    // (35 + 40 i, 1) in its row.
    const QPoint origine(32 + 2, 111 + 2);
    return origine + QPoint(35 + 40 * i + 10, 24 * rang + 1 + 10);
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
    Form1->Nouvellepartie1->Click();
    Traiter();
}

void Composer(const std::array<int, 4>& couleurs) {
    vcl::TShape* const pions[] = {Form1->Shape1, Form1->Shape2, Form1->Shape3, Form1->Shape4};
    for (std::size_t i = 0; i < 4; ++i) {
        const int x = pions[i]->Left + 19;
        const int y = pions[i]->Top + 19;
        const QColor voulue =
            Rgb(static_cast<vcl::TColor>(folvane::Couleurs[static_cast<std::size_t>(couleurs[i])]));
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
    // The windows are made as the game makes them at start-up.
    vcl::TApplication application(argc, argv);
    vcl::Application->Initialize();
    vcl::Application->CreateForm(Form1);
    vcl::Application->CreateForm(Form_a_propos);
    Form1->Show();
    fenetres::Traiter();
    return RUN_ALL_TESTS();
}
