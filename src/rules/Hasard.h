// The game's random source: the classic 15-bit linear congruential rand/srand pair.
//
// The hidden codes must come out exactly as the original game drew them, so the generator is our
// own: the C library's rand on this platform is a different generator. Nothing in the game may
// call the system's rand.
#pragma once

#include <cstdint>

namespace folvane {

// state = state * 22695477 + 1 (mod 2^32); the result is bits 16..30 of the new state.
class GenerateurAleatoire {
public:
    static constexpr int Maximum = 0x7FFF;

    constexpr void srand(std::uint32_t graine) { etat_ = graine; }
    constexpr int rand() {
        etat_ = etat_ * 22695477U + 1U;
        return static_cast<int>((etat_ >> 16) & 0x7FFFU);
    }

private:
    std::uint32_t etat_ = 1;
};

// The one generator of the running game, seeded once per run at start-up.
void srand(std::uint32_t graine);
int rand();

} // namespace folvane
