/*
 * Hands out a prepared word list in pieces, with pos marking how far it got, and writes the time
 * gaps between protocol words.
 */
#include "PaWordGenerators.h"

#include <algorithm>
#include <cstring>

namespace vqsim {

int paWordListGenerate(void* p, uint32_t* out, int maxWords) {
    auto* state = static_cast<PaWordList*>(p);
    if (!state || !out || maxWords <= 0)
        return 0;
    const size_t left = state->words.size() - state->pos;
    // The end is -1, since 0 would mean none for now; an empty list ends at its first call.
    if (left == 0)
        return -1;
    const size_t n = std::min(left, size_t(maxWords));
    std::memcpy(out, state->words.data() + state->pos, n * sizeof(uint32_t));
    state->pos += n;
    return int(n);
}

void paWordListDestroy(void* p) {
    delete static_cast<PaWordList*>(p);
}

void* paWordListOf(std::vector<uint32_t> words) {
    auto* state = new PaWordList;
    state->words = std::move(words);
    return state;
}

void PaTimedWords::advance(uint64_t tick) {
    uint64_t delta = tick > lastTick ? tick - lastTick : 0;
    while (delta > kMaxTicks) {
        out->push_back(kTimeWord | kMaxTicks);
        delta -= kMaxTicks;
    }
    // Runs for a delta of 0 too, so each call adds at least one time word.
    out->push_back(kTimeWord | uint32_t(delta));
    lastTick = std::max(lastTick, tick);
}

} // namespace vqsim
