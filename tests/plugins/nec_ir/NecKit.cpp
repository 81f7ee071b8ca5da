/*
 * Turns NEC token strings into a VCD through the encoder script, makes that signal the fake host's
 * capture and runs the decoder over it. The capture is shared state, so loadVcd or install has to
 * come before initContext, which takes the end of the range from it. decodeCapture then pairs the
 * decoder's two item arrays, and names shortens the result for comparison.
 */
#include "NecKit.h"
#include "plugins/nec_ir/VqNECAnalysis.h"
#include "tests/plugins/LineVcdKit.h"

#include <cstdio>

namespace nectest {

bool writeVcd(const std::string& path, const std::string& tokens) {
    return linevcd::encode(NEC_TRAFFIC_SCRIPT, path, tokens);
}

bool loadVcd(const std::string& path) {
    return linevcd::load(path, 0);
}

bool install(const std::string& tokens) {
    return linevcd::install(NEC_TRAFFIC_SCRIPT, tokens, 0);
}

void initContext(DecodeDataSetting* ctx, int32_t* abortWord, uint16_t flags) {
    fakehost::initContext(ctx, abortWord);
    // The caller's flags go in after the defaults, so they are the ones the decoder sees.
    nec::writeDefaults(ctx);
    ctx->settingsFlags = flags;
    ctx->sampleRate = kRate;
    ctx->PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx->captureEnd = fakehost::capture().tail + 1;
}

std::vector<Item> decodeCapture(uint16_t flags, bool abort) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initContext(&ctx, &abortWord, flags);
    // Raised after the context is built and before decode, so the decoder meets the abort from its
    // first check on.
    abortWord = abort ? 1 : 0;
    VqNECAnalysis d;
    d.resetArrays();
    d.decode(&ctx);
    std::vector<Item> out;
    for (int64_t i = 0; i < d.codes.count(); ++i)
        out.push_back({d.positions.at(i), d.codes.at(i)});
    return out;
}

std::string names(const std::vector<Item>& items, bool at) {
    using namespace nec;
    std::string s;
    char b[40];
    for (const Item& i : items) {
        const uint32_t c = i.code;
        const char* bad = (c & kBadComplement) ? "!" : "";
        // Sixteen bits cover an extended field. %02X is a minimum width, so 0x45 prints as 45 and
        // 0x1234 in full as 1234.
        const unsigned v = c & 0xFFFFu;
        if (c & kUnknown)
            snprintf(b, sizeof b, "U");
        else if (c & kIdle)
            snprintf(b, sizeof b, "I");
        else if (c & kLeader)
            snprintf(b, sizeof b, "L");
        else if (c & kRepeat)
            snprintf(b, sizeof b, "R");
        else if (c & kStop)
            snprintf(b, sizeof b, "S");
        else if (c & kAddress)
            snprintf(b, sizeof b, "A%02X", v);
        else if (c & kInvAddress)
            snprintf(b, sizeof b, "a%02X%s", v, bad);
        else if (c & kCommand)
            snprintf(b, sizeof b, "C%02X", v);
        else if (c & kInvCommand)
            snprintf(b, sizeof b, "c%02X%s", v, bad);
        else
            snprintf(b, sizeof b, "?%08X", c);
        s += s.empty() ? "" : " ";
        s += b;
        if (at)
            s += "@" + std::to_string(i.pos);
    }
    return s;
}

} // namespace nectest
