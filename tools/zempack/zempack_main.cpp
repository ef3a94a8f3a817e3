// The archive tool's entry point.
#include <cstdio>

int main() {
    std::fprintf(stderr, "zempack: not built yet\n");
    return 2;
}
