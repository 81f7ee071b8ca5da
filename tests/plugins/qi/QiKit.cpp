/*
 * Turns token strings into Qi line signals, installs them as the fake host's capture, decodes them
 * and names the result. Encoding and loading go through linevcd with the Qi traffic script. The
 * capture is shared state of the fake host, so a signal has to be installed before a context is
 * built: initQiContext() takes its end from the tail of that capture. decodeCapture() then pairs
 * positions with codes, and itemNames() renders them as one line of text for comparison.
 */
#include "QiKit.h"
#include "plugins/qi/VkQi.h"
#include "tests/plugins/LineVcdKit.h"

#include <cstdio>

namespace qitest {

bool writeVcd(const std::string& path, const std::string& tokens) {
    return linevcd::encode(QI_TRAFFIC_SCRIPT, path, tokens);
}

bool loadVcd(const std::string& path) {
    return linevcd::load(path, 1);
}

bool install(const std::string& tokens) {
    return linevcd::install(QI_TRAFFIC_SCRIPT, tokens, 1);
}

void initQiContext(DecodeDataSetting* ctx, int32_t* abortWord, int64_t rate) {
    fakehost::initContext(ctx, abortWord);
    qi::writeDefaults(ctx);
    ctx->sampleRate = rate;
    ctx->PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx->captureEnd = fakehost::capture().tail + 1;
}

std::vector<Item> decodeCapture(uint32_t options, int64_t rate, bool abort) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initQiContext(&ctx, &abortWord, rate);
    // Written after initQiContext(), whose defaults would put this word back to 0.
    ctx.settingWords[qi::kWordOptions] = int32_t(options);
    abortWord = abort ? 1 : 0;
    VkQi d;
    d.resetArrays();
    d.decodeRun(&ctx);
    std::vector<Item> out;
    for (int64_t i = 0; i < d.codes.count(); ++i)
        out.push_back({d.positions.at(i), d.codes.at(i)});
    return out;
}

std::string itemNames(const std::vector<Item>& items) {
    std::string s;
    char b[16];
    size_t i = 0;
    // Codes come in twos, type then value: 1, 0x51 gives H51. Testing i + 1 avoids size() - 1,
    // which would wrap on an empty list.
    for (; i + 1 < items.size(); i += 2) {
        const uint32_t v = items[i + 1].code;
        switch (items[i].code) {
        case qi::kPreamble:
            snprintf(b, sizeof b, "PRE");
            break;
        case qi::kHeader:
            snprintf(b, sizeof b, "H%02X", v);
            break;
        case qi::kMessage:
            snprintf(b, sizeof b, "M%02X", v);
            break;
        case qi::kCheckSum:
            snprintf(b, sizeof b, "C%02X", v);
            break;
        case qi::kCheckSumError:
            snprintf(b, sizeof b, "X%02X", v);
            break;
        case qi::kStart:
            snprintf(b, sizeof b, "s%u", v);
            break;
        case qi::kParity:
            snprintf(b, sizeof b, "p%u", v);
            break;
        case qi::kStop:
            snprintf(b, sizeof b, "t%u", v);
            break;
        case qi::kIdle:
            snprintf(b, sizeof b, "I");
            break;
        default:
            snprintf(b, sizeof b, "?%u", items[i].code);
            break;
        }
        s += s.empty() ? "" : " ";
        s += b;
    }
    if (i < items.size())
        s += items[i].code == qi::kIdle ? " |" : " ?";
    return s;
}

} // namespace qitest
