#include "plugins/qspi/QspiSettings.h"
#include "engine/plugins/PluginInterface.h"

namespace qspi {

uint32_t optionWord(const DecodeDataSetting* context) {
    return uint32_t(context->settingWords[kOptionWord]);
}

int checksumIndex(const uint32_t* words) {
    return int((words[kFormatHeaderWord] >> 28) | 27u);
}

uint32_t blockChecksum(const uint32_t* words, int checksumWord) {
    uint32_t sum = kChecksumSeed;
    for (int i = kImageFlagsWord; i < checksumWord; ++i)
        sum = ((sum << 5) | (sum >> 27)) ^ words[i];
    return sum;
}

bool blockValid(const uint32_t* words) {
    if (words[kBlockMagicWord] != kBlockMagic)
        return false;
    const int at = checksumIndex(words);
    return words[at] == blockChecksum(words, at);
}

void writeBuiltInBlock(uint32_t* words) {
    static const uint32_t block[] = {kBlockMagic, 0x1190, 368, 448, 2, 50, 4, 0,
                                     0x404004,    0x40C009, 0x40020E, 0xBFC013};
    int i = kBlockMagicWord;
    for (uint32_t w : block)
        words[i++] = w;
    while (i < kWordCount)
        words[i++] = 0;
    words[27] = blockChecksum(words, 27);
}

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    const uint32_t range = uint32_t(context->settingWords[kRangeWord]);
    const uint32_t from = (range >> 16) & 0xF, to = (range >> 20) & 0xF;
    const int64_t tail = int64_t(context->PositionTable[0]);
    int64_t s = from >= 1 && from < VQ_POS_COUNT ? int64_t(context->PositionTable[from]) : 0;
    int64_t e = to >= 1 && to < VQ_POS_COUNT ? int64_t(context->PositionTable[to]) : tail;
    // A marker the host never set may hold anything: keep both ends inside the capture.
    const auto clamp = [tail](int64_t v) { return v < 0 ? 0 : (tail >= 0 && v > tail ? tail : v); };
    s = clamp(s);
    e = clamp(e);
    if (e < s) {
        const int64_t t = s;
        s = e;
        e = t;
    }
    *start = s;
    *end = e;
}

} // namespace qspi
