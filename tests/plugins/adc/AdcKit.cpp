#include "AdcKit.h"
#include "plugins/adc/CVqADCAnalysis.h"

#include <cstdio>

namespace adctest {

void initAdcContext(DecodeDataSetting* ctx, int32_t* abortWord) {
    fakehost::initContext(ctx, abortWord);
    adc::writeDefaults(ctx);
    ctx->sampleRate = 1000000;
    ctx->channelCount = 64;
    ctx->PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx->captureEnd = fakehost::capture().tail + 1;
}

std::vector<Item> decodeAdc(int width, uint32_t input, uint32_t range, int* result, const int32_t* roles,
                            int roleCount) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initAdcContext(&ctx, &abortWord);
    ctx.settingWords[adc::kWordWidth] = width;
    ctx.settingWords[adc::kWordInput] = int32_t(input);
    ctx.settingWords[adc::kWordRange] = int32_t(range);
    for (int i = 0; i < 40; ++i)
        ctx.roleChannels[i] = i;
    for (int i = 0; i < roleCount; ++i)
        ctx.roleChannels[i] = roles[i];
    CVqADCAnalysis d;
    d.resetArrays();
    const int r = d.decodeRun(&ctx);
    if (result)
        *result = r;
    std::vector<Item> out;
    for (int64_t i = 0; i < d.codes.count(); ++i)
        out.push_back({d.positions.at(i), d.codes.at(i)});
    return out;
}

std::string describe(const std::vector<Item>& items) {
    std::string s;
    char b[48];
    for (const Item& i : items) {
        snprintf(b, sizeof b, "%s%lld:%X", s.empty() ? "" : " ", (long long)i.pos, i.code);
        s += b;
    }
    return s;
}

} // namespace adctest
