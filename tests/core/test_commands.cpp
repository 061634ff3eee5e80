// Commands never nest: one that arrives while another runs (its handler let the window handle
// pending input) waits and runs in its turn; a modal window plays its own while those outside it
// wait; an error in a handler is shown once it has returned, the same error once.
#include "NullBackend.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// A window of two labels whose clicks are commands, as the game's pictures are.
struct Commands {
    std::unique_ptr<TForm> window = std::make_unique<TForm>(nullptr);
    TLabel* first = new TLabel(window.get());
    TLabel* second = new TLabel(window.get());
    std::vector<std::string> ran;
    int depth = 0;
    int deepest = 0;

    Commands() {
        for (TLabel* label : {first, second}) {
            label->SetParent(window.get());
        }
        first->OnClick = [this](TObject*) { Run("first", true); };
        second->OnClick = [this](TObject*) { Run("second", false); };
    }
    // A handler that, like VALIDER's, lets the window handle what is pending halfway.
    void Run(const std::string& name, bool handlesInput) {
        ++depth;
        deepest = std::max(deepest, depth);
        ran.push_back(name + " begins");
        if (handlesInput) {
            Application->ProcessMessages();
        }
        ran.push_back(name + " ends");
        --depth;
    }
};

TEST(Commands, OneArrivingWhileAnotherRunsWaitsForItsTurn) {
    Commands c;
    // The second click comes while the first one's handler handles pending input.
    backend::Current().Post([&c] { c.second->Click(); });
    c.first->Click();
    seam::ProcessEvents();
    EXPECT_EQ(c.ran, (std::vector<std::string>{"first begins", "first ends", "second begins",
                                               "second ends"}));
    EXPECT_EQ(c.deepest, 1);
}

TEST(Commands, AFloodKeepsItsOrderAndNeverNests) {
    Commands c;
    for (int i = 0; i < 200; ++i) {
        backend::Current().Post([&c, i] { (i % 2 == 0 ? c.first : c.second)->Click(); });
    }
    seam::ProcessEvents();
    ASSERT_EQ(c.ran.size(), 400U);
    for (std::size_t i = 0; i < c.ran.size(); i += 2) {
        const std::string name = (i / 2) % 2 == 0 ? "first" : "second";
        EXPECT_EQ(c.ran[i], name + " begins") << i;
        EXPECT_EQ(c.ran[i + 1], name + " ends") << i;
    }
    EXPECT_EQ(c.deepest, 1);
}

TEST(Commands, AModalWindowPlaysItsOwnWhileThoseOutsideItWait) {
    Commands c;
    std::vector<std::string> order;
    c.first->OnClick = [&](TObject*) {
        order.push_back("first");
        Application->ProcessMessages(); // the other click arrives, and waits
        backend::Current().Post([&] {
            order.push_back("Fermer");
            Form_a_propos->BtFermer->Click();
        });
        order.push_back("about opens");
        Form_a_propos->ShowModal();
        order.push_back("about closed");
    };
    c.second->OnClick = [&](TObject*) { order.push_back("outside"); };
    backend::Current().Post([&] { c.second->Click(); });
    c.first->Click();
    seam::ProcessEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "about opens", "Fermer", "about closed",
                                               "outside"}));
}

TEST(Commands, AnErrorIsShownOnceTheHandlerHasReturnedAndTheSameErrorOnce) {
    Commands c;
    std::vector<std::string> order;
    c.first->OnClick = [&](TObject*) {
        order.push_back("handler");
        throw Exception("Le pion est introuvable");
    };
    const auto messages = seam::MessagesDuring([&] {
        c.first->Click();
        c.first->Click(); // the same error again while the first waits to be shown
        order.push_back("returned");
    });
    EXPECT_EQ(order, (std::vector<std::string>{"handler", "handler", "returned"}));
    EXPECT_EQ(messages,
              (std::vector<seam::Message>{{Application->Title, "Le pion est introuvable."}}));
    // The game goes on.
    c.second->Click();
    EXPECT_EQ(c.ran.back(), "second ends");
}

} // namespace
