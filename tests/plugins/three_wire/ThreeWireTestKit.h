#pragma once
// 3-wire lines for the tests, written by three_wire_traffic.py (CS on channel
// 0, WR/SK on 1, DATA/DI on 2, RD/DO on 3) and decoded by the plug-in's core.
#include "plugins/three_wire/Vq3WireAnalysis.h"
#include "tests/plugins/ChangeScript.h"
#include "tests/plugins/LineChanges.h"

#include <vector>

namespace threewiretest {

using Traffic = changescript::Traffic;
using Item = linetest::DecodedItem;

inline Traffic line(const QStringList& tokens) {
    return changescript::run(THREE_WIRE_TRAFFIC_SCRIPT, QStringList{QStringLiteral("line")} + tokens);
}

// Device words of the tests: EEPROM chip `chip`, and the driver ICs.
inline uint32_t eepromDevice(int chip) {
    return threewire::kAppEeprom | uint32_t(chip) << 18;
}
constexpr uint32_t kLcdDevice = threewire::kAppLcd;
// Line words: chip select active high or low, rising edge, RD used or not.
constexpr uint32_t kEepromLine = threewire::kLineActiveHigh | threewire::kLineRising;
constexpr uint32_t kDriverLine = threewire::kLineActiveLow | threewire::kLineRising;

// A record over the installed capture under the defaults with the words given.
inline void bindContext(DecodeDataSetting* ctx, int32_t* abortWord, uint32_t device, uint32_t line,
                        int organisation = 0) {
    fakehost::initContext(ctx, abortWord);
    threewire::writeDefaults(ctx);
    ctx->settingWords[threewire::kWordDevice] = int32_t(device);
    ctx->settingWords[threewire::kWordLine] = int32_t(line);
    ctx->settingWords[threewire::kWordColour] =
        int32_t((threewire::kDefaultColours & ~0xF0000u) | uint32_t(organisation) << 16);
}

// Analysis on a decoder of its own: the counted items.
inline std::vector<Item> decodeItems(Vq3WireAnalysis& d, DecodeDataSetting* ctx, int32_t* count = nullptr) {
    const int32_t n = d.analysis(ctx);
    if (count)
        *count = n;
    std::vector<Item> items;
    for (int32_t i = 0; i < n && ctx->resultCodes; ++i)
        items.push_back({ctx->resultPositions[i], ctx->resultCodes[i]});
    return items;
}

inline std::vector<Item> decode(uint32_t device, uint32_t line, int organisation = 0) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    bindContext(&ctx, &abortWord, device, line, organisation);
    Vq3WireAnalysis d;
    return decodeItems(d, &ctx);
}

} // namespace threewiretest
