/*
 * Encodes script arguments into a two-line capture, runs the decoder over it and turns the
 * resulting items into short strings that tests can compare. The capture lives in the fake host,
 * not in a parameter, so install or loadVcd has to come before initContext or decode, which take
 * the end of the data from it. Each decode call uses a fresh context and decoder and copies both
 * slots out before they go.
 */
#include "UfcsKit.h"

#include "plugins/ufcs/VkUFCS.h"
#include "tests/plugins/LineVcdKit.h"

#include <cstdio>

namespace ufcstest {

bool writeVcd(const std::string& path, const std::string& args) {
    return linevcd::encode(UFCS_TRAFFIC_SCRIPT, path, args);
}

bool loadVcd(const std::string& path) {
    return linevcd::load(path, 3, {"tx", "rx"});
}

bool install(const std::string& args) {
    return linevcd::install(UFCS_TRAFFIC_SCRIPT, args, 3, {"tx", "rx"});
}

void initContext(DecodeDataSetting* ctx, int32_t* abortWord, int64_t rate) {
    fakehost::initContext(ctx, abortWord);
    ctx->sampleRate = rate;
    ctx->roleCount = 2;
    ctx->roleChannels[0] = 0;
    ctx->roleChannels[1] = 1;
    ctx->settingWords[ufcs::kWordColour] = ufcs::kDefaultColours;
    // One past the tail, so that the last sample is included.
    ctx->PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx->captureEnd = fakehost::capture().tail + 1;
}

Decoded decode(int64_t rate, uint32_t word0, bool abort) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initContext(&ctx, &abortWord, rate);
    ctx.settingWords[ufcs::kWordRange] = int32_t(word0);
    // Raised before run starts, so the decoder meets the request from the outset.
    abortWord = abort ? 1 : 0;
    VkUFCS d;
    Decoded out;
    out.count = d.run(&ctx);
    for (int s = 0; s < 2; ++s)
        for (int64_t i = 0; i < d.slotCodes(s).count(); ++i)
            out.slot[s].push_back({d.slotPositions(s).at(i), d.slotCodes(s).at(i)});
    return out;
}

std::string describe(const std::vector<Item>& items) {
    std::string s;
    char b[24];
    for (const Item& i : items) {
        // A code keeps its kind in the top byte, an index in bits 15-8 and the value in the low
        // byte: 0x40000108 becomes H1=08.
        const uint32_t c = i.code, v = c & 0xFFu, k = (c >> 8) & 0xFFu;
        switch (c >> 24) {
        case 0x80:
            snprintf(b, sizeof b, "S");
            break;
        case 0x40:
            snprintf(b, sizeof b, "H%u=%02X", k, v);
            break;
        case 0x20:
            snprintf(b, sizeof b, "C=%02X", v);
            break;
        case 0x10:
            snprintf(b, sizeof b, "D%u=%02X", k, v);
            break;
        case 0x08:
            snprintf(b, sizeof b, "U%u=%02X", k, v);
            break;
        case 0x04:
            snprintf(b, sizeof b, "R%u=%02X", k, v);
            break;
        case 0x02:
            snprintf(b, sizeof b, "K=%02X", v);
            break;
        default:
            // Only a code of exactly zero reads as I; another code with an empty top byte shows up
            // in full behind a question mark.
            snprintf(b, sizeof b, c == 0 ? "I" : "?%08X", c);
            break;
        }
        if (!s.empty())
            s += ' ';
        s += b;
    }
    return s;
}

} // namespace ufcstest
