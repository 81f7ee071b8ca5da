/*
 * Turns token strings into decoded items: the encoder script writes a VCD, the fake host keeps it
 * as its one shared capture, and decodeCapture runs the decoder over whatever capture is current.
 * So install or loadVcd has to come first.
 */
#include "CecKit.h"
#include "plugins/cec/VqCEC_Analysis.h"
#include "tests/plugins/LineVcdKit.h"

#include <cstdio>

namespace cectest {

bool writeVcd(const std::string& path, const std::string& tokens) {
    return linevcd::encode(CEC_TRAFFIC_SCRIPT, path, tokens);
}

bool loadVcd(const std::string& path) {
    return linevcd::load(path, 1);
}

bool install(const std::string& tokens) {
    return linevcd::install(CEC_TRAFFIC_SCRIPT, tokens, 1);
}

std::vector<Item> decodeCapture(uint32_t format, bool abort) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = kRate;
    ctx.settingWords[cec::kWordFormat] = int32_t(format);
    ctx.settingWords[cec::kWordRange] = 0;
    // One past the tail, so the last sample still belongs to the range.
    ctx.PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx.captureEnd = fakehost::capture().tail + 1;
    // The context was given this variable's address, so a value set now is what the decoder finds.
    abortWord = abort ? 1 : 0;
    VqCEC_Analysis d;
    d.resetArrays();
    d.decodeRun(&ctx);
    std::vector<Item> out;
    for (int64_t i = 0; i < d.codes.count(); ++i)
        out.push_back({d.positions.at(i), d.codes.at(i)});
    return out;
}

std::string describe(const std::vector<Item>& items) {
    std::string s;
    char b[48];
    for (const Item& i : items) {
        snprintf(b, sizeof b, "%lld:%08X ", (long long)i.pos, i.code);
        s += b;
    }
    return s;
}

} // namespace cectest
