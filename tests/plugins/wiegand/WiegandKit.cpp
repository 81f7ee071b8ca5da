#include "WiegandKit.h"
#include "plugins/wiegand/VkWiegand.h"
#include "tests/plugins/LineVcdKit.h"

#include <cstdio>

namespace wiegandtest {

bool writeVcd(const std::string& path, const std::string& tokens) {
    return linevcd::encode(WIEGAND_TRAFFIC_SCRIPT, path, tokens);
}

bool loadVcd(const std::string& path, int64_t scale) {
    return linevcd::load(path, 3, {"d0", "d1"}, scale);
}

bool install(const std::string& tokens, int64_t scale) {
    return linevcd::install(WIEGAND_TRAFFIC_SCRIPT, tokens, 3, {"d0", "d1"}, scale);
}

void prepareContext(DecodeDataSetting* ctx, int32_t* abortWord, int64_t rate) {
    fakehost::initContext(ctx, abortWord);
    wiegand::writeDefaults(ctx);
    ctx->sampleRate = rate;
    ctx->PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx->captureEnd = fakehost::capture().tail + 1;
}

std::vector<Item> decodeCapture(int64_t rate, bool abort, bool* ok) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    prepareContext(&ctx, &abortWord, rate);
    abortWord = abort ? 1 : 0;
    VkWiegand d;
    const bool done = d.decodeRun(&ctx);
    if (ok)
        *ok = done;
    std::vector<Item> out;
    for (int64_t i = 0; i < d.codes.count(); ++i)
        out.push_back({d.positions.at(i), d.codes.at(i)});
    return out;
}

std::string names(const std::vector<Item>& items) {
    using namespace wiegand;
    std::string s;
    char b[16];
    for (const Item& i : items) {
        const char* flag = (i.code & kParityFailed) ? "!" : "";
        if (i.code == kIdle)
            snprintf(b, sizeof b, "I");
        else if (i.code == kInvalid)
            snprintf(b, sizeof b, "U");
        else if ((i.code & 0xFFFF0000u) == kDataByte)
            snprintf(b, sizeof b, "D%02X", i.code & 0xFFu);
        else if ((i.code & ~(kParityFailed | 1u)) == kLeadingParity)
            snprintf(b, sizeof b, "L%u%s", i.code & 1u, flag);
        else if ((i.code & ~(kParityFailed | 1u)) == kTrailingParity)
            snprintf(b, sizeof b, "T%u%s", i.code & 1u, flag);
        else
            snprintf(b, sizeof b, "?%08X", i.code);
        s += s.empty() ? "" : " ";
        s += b;
    }
    return s;
}

} // namespace wiegandtest
