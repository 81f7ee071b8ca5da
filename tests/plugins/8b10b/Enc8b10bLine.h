#pragma once
// Lines of bit cells for the 8b/10b decoder's tests: a string of "0"/"1"
// cells, `spb` samples each, as the fake host's capture on channel 0, and
// a decode of it with the plug-in's defaults changed where a case asks.
#include "plugins/8b10b/Vk8b10b.h"
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace enc8b10btest {

// The capture ends `tailCells` cells after the last cell of `cells`.
inline void installCells(const std::string& cells, int64_t spb, int tailCells = 3) {
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    int last = -1;
    for (size_t i = 0; i < cells.size(); ++i) {
        const int level = cells[i] == '1' ? 1 : 0;
        if (level != last)
            c.changes.push_back({int64_t(i) * spb, uint64_t(level)});
        last = level;
    }
    c.tail = int64_t(cells.size() + size_t(tailCells)) * spb;
}

struct Item {
    int64_t at;
    uint32_t code;
    bool operator==(const Item& o) const { return at == o.at && code == o.code; }
};

struct Decoded {
    int32_t count = 0; // what Analysis answered
    std::vector<Item> items;
};

// The defaults, sample rate 100 MHz, then the caller's changes.
inline void defaultContext(DecodeDataSetting* ctx, int32_t* abortWord) {
    fakehost::initContext(ctx, abortWord);
    ctx->sampleRate = 100000000;
    enc8b10b::writeDefaults(ctx);
}

inline Decoded decodeWith(Vk8b10b& d, DecodeDataSetting& ctx) {
    Decoded r;
    r.count = d.analysis(&ctx);
    const int64_t n = d.itemCount();
    if (ctx.resultCodes && ctx.resultPositions)
        for (int64_t i = 0; i < n; ++i)
            r.items.push_back({ctx.resultPositions[i], ctx.resultCodes[i]});
    return r;
}

} // namespace enc8b10btest
