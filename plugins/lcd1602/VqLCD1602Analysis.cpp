#include "plugins/lcd1602/VqLCD1602Analysis.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paLineGather.h"
#include "engine/plugins/paSampleCursor.h"

namespace lcd1602 {

namespace {

struct Line {
    int byte = 0;
    uint8_t bit = 0;
    int level(const uint8_t* state) const { return (state[byte] & bit) != 0; }
};

} // namespace

int kindOf(uint32_t code) {
    for (int k = 0; k < kKinds; ++k)
        if (code & kindBit(k))
            return k;
    return -1;
}

uint32_t classify(int rs, int rw, uint8_t byte) {
    if (rs)
        return kindBit(rw ? 10 : 9) | byte;
    if (rw)
        return kindBit(8) | byte;
    if (byte == 0)
        return kUnknown;
    // The highest set bit: bit 7 is "DDRAM AD Set" (7), bit 0 "Screen Clear" (0).
    return kindBit(31 - __builtin_clz(byte)) | byte;
}

bool fourBit(const DecodeDataSetting* context) {
    return (context->settingsFlags & kFlagFourBit) != 0;
}

bool merged(const DecodeDataSetting* context) {
    return (context->settingsFlags & kFlagMerge) != 0;
}

int kindColour(const DecodeDataSetting* context, int kind) {
    const uint32_t word = uint32_t(context->settingWords[kind < 8 ? kWordColour : kWordTransferColour]);
    return int((word >> (4 * (kind < 8 ? kind : kind - 8))) & 0xF);
}

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::storeDefaults(context, kRoles8,
                            {{kWordRange, 0}, {kWordColour, int32_t(0x1ECA8642u)}, {kWordTransferColour, 0x953}});
}

} // namespace lcd1602

using namespace lcd1602;

void LCD1602_Analysis::decode(DecodeDataSetting* context) {
    const bool four = fourBit(context);
    const int roles = four ? kRoles4 : kRoles8;
    const int limit = context->channelCount > 0 && context->channelCount < 128 ? context->channelCount : 128;
    // A role on a channel the capture lacks is a settings error: nothing decodes.
    for (int r = 0; r < roles; ++r)
        if (context->roleChannels[r] < 0 || context->roleChannels[r] >= limit)
            return;
    int64_t start = 0, end = 0;
    selectorRangeToLastSample(context, uint32_t(context->settingWords[kWordRange]), &start, &end);

    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    for (int r = 0; r < roles; ++r)
        cursor.addChannel(context->roleChannels[r]);
    auto lineOf = [context](int role) {
        Line l;
        l.byte = context->roleChannels[role] >> 3;
        l.bit = uint8_t(1u << (context->roleChannels[role] & 7));
        return l;
    };
    const Line rs = lineOf(kRoleRs), rw = lineOf(kRoleRw), e = lineOf(kRoleE);
    // "DB0" is the top bit of what the data lines carry.
    const paLineGather data(context->roleChannels + kRoleData, roles - kRoleData, true);

    uint8_t state[16] = {};
    cursor.seek(cursor.rangeStart(), state);
    int prevE = e.level(state);

    // Positions wait here until their code is known, so both arrays always
    // grow together: the rising edge of E in a transfer, and in 4-bit mode
    // that of a held first nibble.
    int64_t risePos = 0, firstPos = 0;
    bool inE = false, firstHeld = false;
    int firstRs = 0, firstRw = 0;
    uint8_t firstNibble = 0;

    paProgress progress(context, cursor.rangeStart(), cursor.rangeEnd(), 0);
    constexpr int kBatch = 256;
    int64_t changes[kBatch];
    uint8_t states[kBatch][16];
    int n;
    while ((n = cursor.nextChanges(changes, states, kBatch)) > 0) {
        if (!progress.update(changes[0]) && abortRequested(context))
            return; // aborted: no closing item
        for (int k = 0; k < n; ++k) {
            const uint8_t* st = states[k];
            const int nowE = e.level(st);
            if (__builtin_expect(nowE == prevE, 1))
                continue;
            prevE = nowE;
            if (nowE) {
                inE = true;
                risePos = changes[k];
                continue;
            }
            if (!inE)
                continue;
            inE = false;
            const int r = rs.level(st), w = rw.level(st);
            if (!four) {
                addItem(risePos, classify(r, w, uint8_t(data.value(st))));
                continue;
            }
            const uint8_t nibble = uint8_t(data.value(st));
            if (firstHeld && r == firstRs && w == firstRw) {
                addItem(firstPos, classify(r, w, uint8_t(firstNibble << 4 | nibble)));
                firstHeld = false;
                continue;
            }
            // A pair whose halves differ in RS or RW: the first half stands alone.
            if (firstHeld)
                addItem(firstPos, kUnknown);
            firstHeld = true;
            firstPos = risePos;
            firstRs = r;
            firstRw = w;
            firstNibble = nibble;
        }
    }
    setProgressWord(context, 500);
    // The closing item takes the position still waiting, else the range end;
    // a held first nibble with a later E still high stands alone before it.
    if (firstHeld && inE)
        addItem(firstPos, kUnknown);
    addItem(inE ? risePos : firstHeld ? firstPos : end, kUnknown);
}
