// Example host: uses only the exported interface of libquorlex.so.
#include <cstdio>

int main() {
    std::puts("quorlex demo");
    return 0;
}
