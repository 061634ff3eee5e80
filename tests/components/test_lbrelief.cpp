#include "Lbrelief.h"

#include "Forms.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>
#include <cstdio>

TEST(Scratch, Look) {
    vcl::TForm form(nullptr);
    form.ClientWidth = 300;
    form.ClientHeight = 100;
    form.Color = vcl::clBlack;
    auto* l = new TLabelRelief(&form);
    l->SetParent(&form);
    l->SetBounds(10, 10, 200, 60);
    l->lrtexte = "I";
    l->get_fonte()->Height = -40;
    l->get_fonte()->Style = vcl::fsBold;
    l->get_fonte()->Color = vcl::clRed;
    l->lrcolor_haut = vcl::clLime;
    l->lrcolor_bas = vcl::clBlue;
    form.Show();
    QCoreApplication::processEvents();
    QImage img = l->Widget()->grab().toImage();
    QImage all = form.ClientWidget()->grab().toImage();
    img.save("/tmp/lr_ctrl.png");
    all.save("/tmp/lr_form.png");
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 24; ++x) {
            QColor c = img.pixelColor(x, y);
            std::printf("%02x%02x%02x ", c.red(), c.green(), c.blue());
        }
        std::printf("\n");
    }
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    vcl::TApplication app(argc, argv);
    vcl::Application->Initialize();
    return RUN_ALL_TESTS();
}
