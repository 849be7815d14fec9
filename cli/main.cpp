#include <cstdio>

int main() {
    std::puts("tallix-cli: not built yet");
    return 1;
}
