#include "plugins/7segment/VkSevenSeg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paLineGather.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace sevenseg {

// Segment bits: A = bit 0 .. G = bit 6. C is A, D, E and F, as a display
// shows it (C, D, E, F is no character of one).
const uint8_t kPatterns[16] = {
    0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F, 0x77, 0x7C, 0x39, 0x5E, 0x79, 0x71,
};

const char* const kRoleNames[kRoles] = {"A", "B", "C", "D", "E", "F", "G", "DP"};

namespace {

const char* const kColumnNames[] = {"A", "B", "C", "D", "E", "F", "G", "DP", "Value"};
constexpr int kColumnCount = 9;
enum { kColumnDp = 7, kColumnValue = 8 };

int colourIndex(const DecodeDataSetting* context) {
    return int(uint32_t(context->settingWords[kWordColour]) & 0xF);
}

// The item text of a digit code: its character, "." after it with DP lit.
void digitText(uint32_t code, char text[3]) {
    text[0] = patternCharacter(code);
    text[1] = code >= kDpLit ? '.' : 0;
    text[2] = 0;
}

} // namespace

char patternCharacter(uint32_t index) {
    return "0123456789ABCDEF"[index % 16];
}

const char* settingsErrorText() {
    return "Settings error: a segment channel lies outside the capture";
}

bool commonAnode(const DecodeDataSetting* context) {
    return (uint32_t(context->settingWords[kWordPolarity]) & 0xF) == 1;
}

bool dpInUse(const DecodeDataSetting* context) {
    return (context->settingsFlags & kFlagDp) != 0;
}

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    selectorRangeToLastSample(context, uint32_t(context->settingWords[kWordRange]), start, end);
}

namespace {

// Only the polarity's low nibble is shown: any other bits still show anode.
int32_t shownPolarity(const DecodeDataSetting* c) {
    return (uint32_t(c->settingWords[kWordPolarity]) & 0xF) != 0 ? 1 : 0;
}
// DP's channel is shown only while DP is in use.
int32_t shownDpChannel(const DecodeDataSetting* c) {
    return dpInUse(c) ? c->roleChannels[kDpRole] : 0;
}

constexpr vqplugin::Setting segment(const char* name, const char* label, const char* text, int role) {
    return vqplugin::withTextName(vqplugin::channelSetting(name, label, role, role), text);
}

constexpr vqplugin::SettingChoice kPolarities[] = {{"Common cathode", "commonCathode"},
                                                   {"Common anode", "commonAnode"}};
constexpr vqplugin::Setting kSevenSegSettingRows[] = {
    segment("channelA", "A", "labelA", 0),
    segment("channelB", "B", "labelB", 1),
    segment("channelC", "C", "labelC", 2),
    segment("channelD", "D", "labelD", 3),
    segment("channelE", "E", "labelE", 4),
    segment("channelF", "F", "labelF", 5),
    segment("channelG", "G", "labelG", 6),
    // DP's row: its caption is the box that puts it in use.
    vqplugin::writtenBy(vqplugin::readBy(segment("channelDP", "", "labelDP", kDpRole), shownDpChannel),
                        vqplugin::kWrittenByDialog),
    vqplugin::checkSetting("dpInUse", "DP", vqplugin::flagBits(1), false, vqplugin::SettingSlot::RowCaption),
    vqplugin::radioSetting("", vqplugin::wordBits(kWordPolarity), 0, kPolarities, 2,
                           vqplugin::SettingSlot::Left, shownPolarity),
    // The Default button's colour is 0, the defaults' 1.
    vqplugin::writtenBy(vqplugin::colourSetting("colourData", "Set color of data", kWordColour, 0, 0),
                        vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordColour), 1, vqplugin::kWrittenByDefaults),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), kSegments),
};
static_assert(kSevenSegSettingRows[kRowDpChannel].bits.index == kDpRole &&
                  kSevenSegSettingRows[kRowDpInUse].kind == vqplugin::SettingKind::Check &&
                  kSevenSegSettingRows[kRowRoleCount].bits.place == vqplugin::SettingPlace::RoleCount,
              "the rows the dialog's hook finds");

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"7-Segment Settings",
                                                 kSevenSegSettingRows,
                                                 int(std::size(kSevenSegSettingRows)),
                                                 0,
                                                 kFlagStored,
                                                 1u << kWordPolarity | 1u << kWordRange | 1u << kWordColour,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {1, 0, 2, 3},
                                                 "Channel"};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    context->colourValid = 24;
    if (code == kSettingsError) {
        vqplugin::putValueText(text, size, settingsErrorText());
        vqplugin::setItemColours(context, colourIndex(context));
        return 1;
    }
    if (code > kLastDigitCode) {
        text[0] = 0;
        context->colourValid = 0;
        return 0;
    }
    char digit[3];
    digitText(code, digit);
    vqplugin::putValueText(text, size, digit);
    vqplugin::setItemColours(context, colourIndex(context));
    return 1;
}

int32_t columns(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    vqplugin::writeColumnText(text, size, kColumnNames, kColumnCount);
    return 1;
}

} // namespace sevenseg

using namespace sevenseg;

void VkSevenSeg::decode(DecodeDataSetting* context) {
    int64_t start = 0, end = 0;
    sevenseg::decodeRange(context, &start, &end);
    const bool dp = dpInUse(context);
    const int roles = dp ? kRoles : kSegments;
    const int limit = context->channelCount > 0 && context->channelCount < 128 ? context->channelCount : 128;
    auto inCapture = [limit](int channel) { return channel >= 0 && channel < limit; };
    for (int r = 0; r < roles; ++r)
        if (!inCapture(context->roleChannels[r])) {
            addItem(start, kSettingsError);
            addItem(end, kUnknown);
            return;
        }

    // Every combination of levels (segments in bits 0-6, DP in bit 7) to its
    // code, so that a change costs one gather and one lookup.
    uint32_t codeOf[256];
    const unsigned invert = commonAnode(context) ? 0xFFu : 0x00u; // common anode lights low
    for (unsigned levels = 0; levels < 256; ++levels) {
        const unsigned on = levels ^ invert;
        codeOf[levels] = kUnknown;
        for (uint32_t k = 0; k < 16; ++k)
            if (kPatterns[k] == (on & 0x7F)) {
                codeOf[levels] = k + (dp && (on & 0x80) ? kDpLit : 0);
                break;
            }
    }
    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    // DP is watched in use or not (its changes part intervals); out of use
    // its level is not read.
    for (int r = 0; r < kRoles; ++r)
        if (inCapture(context->roleChannels[r]))
            cursor.addChannel(context->roleChannels[r]);
    // The levels of a state (the segment in use r in bit r) by one lookup a state byte.
    const paLineGather gather(context->roleChannels, roles, false);
    auto levelsOf = [&](const uint8_t* state) { return gather.value(state); };

    uint8_t state[16];
    cursor.seek(start, state);
    int64_t first = 0;
    if (!cursor.nextChange(&first, state))
        return; // no change: nothing is decoded
    uint32_t code = codeOf[levelsOf(state)];
    int64_t intervalStart = first;
    int64_t matchedEnd = -1;
    bool unknownOpen = false; // intervals since the last digit matched nothing
    int64_t unknownStart = 0;
    paProgress progress(context, start, end, 0);
    constexpr int kBatch = 256;
    int64_t at[kBatch];
    uint8_t states[kBatch][16];
    // The interval that ends at each change of a batch, into `put`: the
    // result arrays' own slots or, where they have none (a host stream),
    // addItem.
    auto classify = [&](int n, auto put) {
        for (int k = 0; k < n; ++k) {
            const int64_t p = at[k];
            if (code != kUnknown) {
                if (unknownOpen)
                    put(unknownStart, kUnknown);
                unknownOpen = false;
                put(intervalStart, code);
                matchedEnd = p;
            } else if (!unknownOpen) {
                unknownOpen = true;
                unknownStart = intervalStart;
            }
            code = codeOf[levelsOf(states[k])];
            intervalStart = p;
        }
    };
    int n;
    while ((n = cursor.nextChanges(at, states, kBatch)) > 0) {
        if (!progress.update(at[0]))
            return; // aborted: the host takes what is stored
        int64_t* toPosition = positions.room(2 * n);
        uint32_t* toCode = toPosition ? codes.room(2 * n) : nullptr;
        if (!toCode) {
            classify(n, [this](int64_t p, uint32_t c) { addItem(p, c); });
            continue;
        }
        classify(n, [&](int64_t p, uint32_t c) {
            *toPosition++ = p;
            *toCode++ = c;
        });
        positions.commitTo(toPosition);
        codes.commitTo(toCode);
    }
    // The state after the last change holds to the range end: a display
    // left showing its last digit shows it here too.
    if (intervalStart < end && code != kUnknown) {
        if (unknownOpen)
            addItem(unknownStart, kUnknown);
        addItem(intervalStart, code);
        matchedEnd = end;
    }
    addItem(matchedEnd >= 0 ? matchedEnd : first, kUnknown);
}

void VkSevenSeg::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & kNoReportFlag)
        return;
    writeSection(context, items);
}

void VkSevenSeg::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    const int colour = int(uint32_t(c->settingWords[kWordColour]) & 0xF);
    w->setColourPair(0, vqplugin::textColour(colour), vqplugin::backgroundColour(colour));
    w->setColourPair(1, 0, 0xFFFFFF);
    for (int i = 0; i < kColumnCount; ++i)
        w->setColumnName(i, kColumnNames[i]);
    w->writeHeader();
    for (int i = 0; i < kColumnCount; ++i)
        w->setColumnColour(i, 0);
    const int64_t n = itemCount();
    if (n == 0 && c->streamWord == 0)
        return;
    const bool dp = dpInUse(c);
    const int64_t step = vqplugin::reportProgressStep(int32_t(n > INT32_MAX ? INT32_MAX : n));
    // The word is 750 + i / step: it changes only at a multiple of step.
    int64_t nextStep = 0, progress = 750;
    // The digits' texts, "." after those with DP lit.
    static const char kDigits[] = "0\0001\0002\0003\0004\0005\0006\0007\0008\0009\000A\000B\000C\000D\000E\000F";
    static const char kDpDigits[] = "0.\0001.\0002.\0003.\0004.\0005.\0006.\0007.\0008.\0009.\000A.\000B.\000C.\000D."
                                    "\000E.\000F.";
    const bool live = c->streamWord != 0;
    const uint32_t* codeView = live ? nullptr : codes.view();
    const int64_t* positionView = live ? nullptr : positions.view();
    const bool direct = codeView && positionView;
    for (int64_t i = 0; reportContinues(c, i, n); ++i) {
        if (i == nextStep) {
            if (progress <= VQ_PROGRESS_MAX)
                setProgressWord(c, int32_t(progress));
            ++progress;
            nextStep += step;
        }
        const uint32_t code = direct ? codeView[i] : codes.at(i);
        if (code > kLastDigitCode)
            continue;
        w->setTime(direct ? positionView[i] : positions.at(i));
        const uint8_t pattern = kPatterns[code % 16];
        for (int s = 0; s < kSegments; ++s)
            w->setCell(s, (pattern >> s) & 1 ? "1" : "0", 1);
        if (dp)
            w->setCell(kColumnDp, code >= kDpLit ? "1" : "0", 1);
        else
            w->setCell(kColumnDp, "", 0);
        if (code >= kDpLit)
            w->setCell(kColumnValue, kDpDigits + 3 * (code % 16), 2);
        else
            w->setCell(kColumnValue, kDigits + 2 * code, 1);
        w->writeRow();
    }
}
