#include <cstdio>

int main() {
    std::puts("Swisky: the application is not built yet; only its libraries and tests exist.");
    return 0;
}
