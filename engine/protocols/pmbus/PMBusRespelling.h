#pragma once
// A name a reader of the PMBus vocabulary spells its own way, declared beside
// the list it changes, and a reader's copy of a list with its respellings put
// in. Plain C++, no Qt.
#include <cstddef>

// A reader's copy of a list of N names.
template <size_t N> struct PMBusNames { const char* at[N]; };
struct PMBusRespelling {
    int index;
    const char* name;
};
template <size_t N, size_t M>
constexpr PMBusNames<N> pmbusRespelled(const char* const (&names)[N], const PMBusRespelling (&changes)[M]) {
    PMBusNames<N> out{};
    for (size_t i = 0; i < N; ++i)
        out.at[i] = names[i];
    for (const PMBusRespelling& c : changes)
        out.at[c.index] = c.name;
    return out;
}
