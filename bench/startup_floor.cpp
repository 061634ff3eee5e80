// The toolkit's floor for the game's start-up: the least a Qt Widgets program with the game's
// look must do to show a window like the game's main one. A top-level window with the menu bar
// inside it ("Fichier" and its three items, "Règle du jeu", "A propos"), a 331 x 501 client
// area and one line of text, in the Fusion style with the game's palette and font. Measured by
// the same probe as the game.
#include "startup_probe.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    folvane_bench::MarkMain();
    QApplication application(argc, argv);
    folvane_bench::InstallStartupProbe();

    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);

    QWidget window;
    window.setWindowTitle(QStringLiteral("FOLVANE 1.3"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QMenuBar(&window);
    bar->setNativeMenuBar(false);
    QMenu* fichier = bar->addMenu(QStringLiteral("&Fichier"));
    fichier->addAction(QStringLiteral("Nouvelle partie"));
    fichier->addSeparator();
    fichier->addAction(QStringLiteral("&Quitter"));
    bar->addAction(QString::fromUtf8("R\xc3\xa8gle du jeu"));
    bar->addAction(QStringLiteral("A propos"));
    layout->addWidget(bar);

    auto* client = new QWidget;
    client->setFixedSize(331, 501);
    auto* label = new QLabel(QString::fromUtf8("Programme r\xc3\xa9"
                                               "alis\xc3\xa9 par Th\xc3\xa9o Marchal"),
                             client);
    label->move(39, 464);
    layout->addWidget(client);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    window.show();
    return QApplication::exec();
}
