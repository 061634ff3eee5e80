// The window tests' seam on Qt: the offscreen platform's windows, grabbed, clicked and read
// through the toolkit as the window system would deliver and show them.
#include "QtBackend.h"
#include "Seam.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

namespace fenetres {

namespace {

vcl::qt::FormWindow* Fenetre(vcl::TForm* form) {
    return static_cast<vcl::qt::FormWindow*>(form->Handle());
}

QWidget* Client(vcl::TForm* form) {
    return Fenetre(form)->surface;
}

Image DepuisQImage(const QImage& source) {
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    Image image;
    image.largeur = rgb.width();
    image.hauteur = rgb.height();
    image.pixels.resize(static_cast<std::size_t>(image.largeur) *
                        static_cast<std::size_t>(image.hauteur));
    for (int y = 0; y < image.hauteur; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < image.largeur; ++x) {
            image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.largeur) +
                         static_cast<std::size_t>(x)] = line[x] & 0xFFFFFFU;
        }
    }
    return image;
}

Qt::MouseButton QtBouton(Bouton bouton) {
    switch (bouton) {
    case Bouton::Droit:
        return Qt::RightButton;
    case Bouton::Milieu:
        return Qt::MiddleButton;
    case Bouton::Gauche:
        break;
    }
    return Qt::LeftButton;
}

QPoint DansFenetre(vcl::TForm* form, int x, int y) {
    return Client(form)->mapTo(Fenetre(form), QPoint(x, y));
}

} // namespace

Image Capture(vcl::TForm* form) {
    Traiter();
    return DepuisQImage(Client(form)->grab().toImage());
}

Image CapturePartie(vcl::TForm* form, const vcl::TRect& zone) {
    Traiter();
    return DepuisQImage(
        Client(form)->grab(QRect(zone.Left, zone.Top, zone.Width(), zone.Height())).toImage());
}

Image Ecran(vcl::TForm* form) {
    QWidget* fenetre = Fenetre(form);
    const QImage ecran = fenetre->screen()->grabWindow(fenetre->winId()).toImage();
    const QRect client(Client(form)->mapTo(fenetre, QPoint(0, 0)), Client(form)->size());
    return DepuisQImage(ecran.copy(client));
}

void Cliquer(vcl::TForm* form, int x, int y, Bouton bouton) {
    QTest::mouseClick(Fenetre(form)->windowHandle(), QtBouton(bouton), Qt::NoModifier,
                      DansFenetre(form, x, y));
    Traiter();
}

void DoubleCliquer(vcl::TForm* form, int x, int y, Bouton bouton) {
    QTest::mouseDClick(Fenetre(form)->windowHandle(), QtBouton(bouton), Qt::NoModifier,
                       DansFenetre(form, x, y));
    Traiter();
}

void PosterClic(vcl::TForm* form, int x, int y) {
    QWidget* fenetre = Fenetre(form);
    const QPoint p = DansFenetre(form, x, y);
    QWidget* cible = fenetre->childAt(p);
    if (cible == nullptr) {
        cible = fenetre;
    }
    const QPointF local = cible->mapFrom(fenetre, p);
    const QPointF global = cible->mapToGlobal(local);
    QCoreApplication::postEvent(cible,
                                new QMouseEvent(QEvent::MouseButtonPress, local, global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(cible,
                                new QMouseEvent(QEvent::MouseButtonRelease, local, global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void Molette(vcl::TForm* form, int x, int y, int crans) {
    QWidget* fenetre = Fenetre(form);
    const QPoint p = DansFenetre(form, x, y);
    QWidget* cible = fenetre->childAt(p);
    if (cible == nullptr) {
        return;
    }
    const QPointF local = cible->mapFrom(fenetre, p);
    QWheelEvent roue(local, cible->mapToGlobal(local), QPoint(), QPoint(0, 120 * crans),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(cible, &roue);
    Traiter();
}

void Touche(vcl::TForm* form, vcl::WORD key, vcl::TShiftState shift) {
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, (shift & vcl::ssShift) != 0);
    modifiers.setFlag(Qt::ControlModifier, (shift & vcl::ssCtrl) != 0);
    modifiers.setFlag(Qt::AltModifier, (shift & vcl::ssAlt) != 0);
    Qt::Key qtKey = Qt::Key_unknown;
    if (key >= '0' && key <= '9') {
        qtKey = static_cast<Qt::Key>(Qt::Key_0 + (key - '0'));
    } else if (key >= vcl::VK_NUMPAD0 && key <= vcl::VK_NUMPAD0 + 9) {
        qtKey = static_cast<Qt::Key>(Qt::Key_0 + (key - vcl::VK_NUMPAD0));
        modifiers |= Qt::KeypadModifier;
    } else if (key >= 'A' && key <= 'Z') {
        qtKey = static_cast<Qt::Key>(Qt::Key_A + (key - 'A'));
    } else if (key >= vcl::VK_F1 && key < vcl::VK_F1 + 12) {
        qtKey = static_cast<Qt::Key>(Qt::Key_F1 + (key - vcl::VK_F1));
    } else {
        switch (key) {
        case vcl::VK_RETURN:
            qtKey = Qt::Key_Return;
            break;
        case vcl::VK_ESCAPE:
            qtKey = Qt::Key_Escape;
            break;
        case vcl::VK_TAB:
            qtKey = Qt::Key_Tab;
            break;
        case vcl::VK_SPACE:
            qtKey = Qt::Key_Space;
            break;
        case vcl::VK_UP:
            qtKey = Qt::Key_Up;
            break;
        case vcl::VK_DOWN:
            qtKey = Qt::Key_Down;
            break;
        case vcl::VK_PRIOR:
            qtKey = Qt::Key_PageUp;
            break;
        case vcl::VK_NEXT:
            qtKey = Qt::Key_PageDown;
            break;
        case vcl::VK_HOME:
            qtKey = Qt::Key_Home;
            break;
        case vcl::VK_END:
            qtKey = Qt::Key_End;
            break;
        default:
            break;
        }
    }
    QWidget* fenetre = Fenetre(form);
    QWidget* cible = fenetre->focusWidget() != nullptr ? fenetre->focusWidget() : fenetre;
    QTest::keyClick(cible, qtKey, modifiers);
    Traiter();
}

void Traiter() {
    QCoreApplication::processEvents();
}

void Attendre(int millisecondes) {
    QTest::qWait(millisecondes);
}

void Apres(int millisecondes, std::function<void()> call) {
    QTimer::singleShot(millisecondes, QCoreApplication::instance(), std::move(call));
}

struct Veilleur::Natif {
    QTimer minuterie;
};

Veilleur::Veilleur(std::vector<Message>* notes, std::function<void(const Message&)> aChaque,
                   bool fermerMenus)
    : notes_(notes), aChaque_(std::move(aChaque)), fermerMenus_(fermerMenus),
      natif_(std::make_unique<Natif>()) {
    QObject::connect(&natif_->minuterie, &QTimer::timeout, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Vu({box->windowTitle().toStdString(), box->text().toStdString()});
            box->button(QMessageBox::Ok)->click();
        }
        if (fermerMenus_) {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                menu->close();
            }
        }
    });
    natif_->minuterie.start(5);
}

Veilleur::~Veilleur() = default;

void ChoisirMenu(vcl::TMenuItem* item) {
    static_cast<QAction*>(item->Handle())->trigger();
    Traiter();
}

std::vector<std::string> BarreDeMenu(vcl::TForm* form) {
    std::vector<std::string> textes;
    if (QMenuBar* bar = Fenetre(form)->menuBar; bar != nullptr) {
        for (QAction* a : bar->actions()) {
            textes.push_back(a->text().toStdString());
        }
    }
    return textes;
}

std::vector<std::string> SousMenu(vcl::TForm* form, int position) {
    std::vector<std::string> textes;
    QMenuBar* bar = Fenetre(form)->menuBar;
    if (bar == nullptr || position < 0 || position >= bar->actions().size()) {
        return textes;
    }
    if (QMenu* menu = bar->actions().at(position)->menu(); menu != nullptr) {
        for (QAction* a : menu->actions()) {
            textes.push_back(a->isSeparator() ? "" : a->text().toStdString());
        }
    }
    return textes;
}

Cadre CadreDe(vcl::TForm* form) {
    QWidget* fenetre = Fenetre(form);
    const Qt::WindowFlags flags = fenetre->windowFlags();
    Cadre c;
    c.titre = fenetre->windowTitle().toStdString();
    c.largeurClient = Client(form)->width();
    c.hauteurClient = Client(form)->height();
    c.fermeture = flags.testFlag(Qt::WindowCloseButtonHint);
    c.reduction = flags.testFlag(Qt::WindowMinimizeButtonHint);
    c.agrandissement = flags.testFlag(Qt::WindowMaximizeButtonHint);
    c.redimensionnable = fenetre->minimumSize() != fenetre->maximumSize();
    c.outil = fenetre->windowType() == Qt::Tool;
    // A plain top-level window is listed in the task bar; tool and dialog windows are not.
    c.barreDesTaches = fenetre->windowType() == Qt::Window;
    c.icone = !fenetre->windowIcon().isNull();
    c.visible = fenetre->isVisible();
    QWidget* modale = QApplication::activeModalWidget();
    c.bloquee = modale != nullptr && modale != fenetre;
    return c;
}

bool FenetresOutils() {
    return false; // the desktop's window manager draws every frame alike
}

vcl::TRect PlaceNative(vcl::TWinControl* control) {
    const QRect g = static_cast<QWidget*>(control->Handle())->geometry();
    return {g.left(), g.top(), g.right() + 1, g.bottom() + 1};
}

std::vector<vcl::TWinControl*> ControlesAuClavier(vcl::TForm* form) {
    std::vector<vcl::TWinControl*> trouves;
    for (QWidget* w : Fenetre(form)->findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) == 0) {
            continue;
        }
        vcl::TWinControl* control = nullptr;
        for (int i = 0; i < form->ControlCount(); ++i) {
            auto* c = dynamic_cast<vcl::TWinControl*>(form->Controls(i));
            if (c != nullptr && c->Handle() == w) {
                control = c;
            }
        }
        trouves.push_back(control); // null: a widget the form does not know of
    }
    return trouves;
}

std::string BulleA(vcl::TForm* form, int x, int y) {
    QWidget* client = Client(form);
    // The hint of an earlier question goes first: the toolkit takes it away in its own time.
    QToolTip::hideText();
    for (int i = 0; i < 200 && QToolTip::isVisible(); ++i) {
        QTest::qWait(5);
    }
    QHelpEvent aide(QEvent::ToolTip, QPoint(x, y), client->mapToGlobal(QPoint(x, y)));
    QApplication::sendEvent(client, &aide);
    const std::string texte = QToolTip::isVisible() ? QToolTip::text().toStdString() : "";
    QToolTip::hideText();
    return texte;
}

bool MainA(vcl::TForm* form, int x, int y) {
    QTest::mouseMove(Fenetre(form)->windowHandle(), DansFenetre(form, x, y));
    Traiter();
    return Client(form)->cursor().shape() == Qt::PointingHandCursor;
}

struct Peintures::Etat : QObject {
    Etat(QWidget* w, const vcl::TRect& z, std::function<void()> f)
        : client(w), zone(z.Left, z.Top, z.Width(), z.Height()), aChaque(std::move(f)) {
        client->installEventFilter(this);
    }
    ~Etat() override { client->removeEventFilter(this); }
    Etat(const Etat&) = delete;
    Etat& operator=(const Etat&) = delete;
    Etat(Etat&&) = delete;
    Etat& operator=(Etat&&) = delete;
    bool eventFilter(QObject* /*o*/, QEvent* e) override {
        if (e->type() == QEvent::Paint && static_cast<QPaintEvent*>(e)->region().intersects(zone)) {
            ++n;
            if (aChaque) {
                aChaque();
            }
        }
        return false;
    }
    QWidget* client;
    QRect zone;
    std::function<void()> aChaque;
    int n = 0;
};

Peintures::Peintures(vcl::TForm* form, const vcl::TRect& zone, std::function<void()> aChaque)
    : etat_(new Etat(Client(form), zone, std::move(aChaque))) {}
Peintures::~Peintures() {
    delete etat_;
}
int Peintures::Nombre() const {
    return etat_->n;
}

bool Expose(vcl::TForm* form) {
    return QTest::qWaitForWindowExposed(Fenetre(form));
}

int Lancer(int argc, char** argv, const std::function<int()>& tests) {
    vcl::TApplication application(argc, argv);
    vcl::Application->Initialize();
    return tests();
}

} // namespace fenetres
