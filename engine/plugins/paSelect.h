#pragma once
// Choices the data make at every change, taken by a compare and a conditional
// move: a branch there is missed about half the time, and the compiler turns
// some plain `?:` back into branches.
#include <cstdint>

namespace vqplugin {

// u < span ? a : b, never a branch.
inline int64_t selectBelow(uint64_t u, uint64_t span, int64_t a, int64_t b) {
#if defined(__x86_64__)
    asm("cmp %[span], %[u]\n\tcmovb %[a], %[b]"
        : [b] "+r"(b)
        : [u] "r"(u), [span] "rm"(span), [a] "rm"(a)
        : "cc");
    return b;
#else
    return u < span ? a : b;
#endif
}

} // namespace vqplugin
