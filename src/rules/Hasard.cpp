// The running game's single random generator.
#include "Hasard.h"

namespace folvane {

namespace {
GenerateurAleatoire generateur;
} // namespace

void srand(std::uint32_t graine) {
    generateur.srand(graine);
}
int rand() {
    return generateur.rand();
}

} // namespace folvane
