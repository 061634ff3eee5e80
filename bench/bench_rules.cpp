// How long the rules take: scoring one guess, building one row text, drawing one code.
#include "Hasard.h"
#include "Jeu.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

namespace {

class SilentGame : public folvane::JeuFolvane {
protected:
    void ViderHistorique() override {}
    void ColorierPion(int /*tag*/, folvane::CouleurRGB /*colour*/) override {}
    void AfficherMessage(std::string_view /*text*/) override {}
};

// Scoring one guess; cycles through a few guesses so the branches are not all predicted alike.
void BM_ScoreOneGuess(benchmark::State& state) {
    constexpr std::array<std::string_view, 4> guesses{"0120", "1200", "2211", "0011"};
    std::size_t i = 0;
    for (auto _ : state) {
        std::string_view guess = guesses[i++ & 3U];
        std::string_view code = "0012";
        benchmark::DoNotOptimize(guess);
        benchmark::DoNotOptimize(code);
        benchmark::DoNotOptimize(folvane::ValeurEssai(guess, code));
    }
}
BENCHMARK(BM_ScoreOneGuess);

void BM_BuildOneRow(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(folvane::LigneHistorique("0120", 3 + (value++ & 5)));
    }
}
BENCHMARK(BM_BuildOneRow);

void BM_DrawOneCode(benchmark::State& state) {
    SilentGame game;
    folvane::srand(1);
    for (auto _ : state) {
        game.GenererCode();
        benchmark::DoNotOptimize(game.CodeSecret);
    }
}
BENCHMARK(BM_DrawOneCode);

} // namespace
