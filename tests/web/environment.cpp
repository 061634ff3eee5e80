// Under node a test program sees the environment of the process it runs in: the core's tests at
// 144 and 192 dpi, which ask for their screen through it, run at that scale, not silently at 96.
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* dpi = std::getenv("CORE_SCREEN_DPI");
    return argc == 2 && dpi != nullptr && std::strcmp(dpi, argv[1]) == 0 ? 0 : 1;
}
