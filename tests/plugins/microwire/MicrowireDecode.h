#pragma once
// The Microwire decoder run straight on the fake host's capture, and its items.
#include "MicrowireBus.h"
#include "plugins/microwire/VkMicrowire.h"

#include <gtest/gtest.h>

#include <ostream>

struct MwItem {
    int64_t pos;
    uint32_t code;
    bool operator==(const MwItem& o) const { return pos == o.pos && code == o.code; }
};
inline std::ostream& operator<<(std::ostream& os, const MwItem& i) {
    char code[16];
    snprintf(code, sizeof code, "%08X", i.code);
    return os << "{" << i.pos << ", " << code << "}";
}

// A record with the default settings (roles on channels 0-3) over the capture.
struct MicrowireRun {
    MicrowireRun() {
        fakehost::initContext(&ctx, &abortWord);
        microwire::writeDefaults(&ctx);
    }
    std::vector<MwItem> decode() {
        std::vector<MwItem> items;
        const int32_t n = decoder.analysis(&ctx);
        for (int32_t i = 0; i < n; ++i)
            items.push_back({ctx.resultPositions[i], ctx.resultCodes[i]});
        return items;
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    VkMicrowire decoder;
};
