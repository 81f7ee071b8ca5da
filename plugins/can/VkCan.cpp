#include "plugins/can/VkCan.h"
#include "plugins/can/WqtaSdk.h"
#include "plugins/can/canBinaryReport.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace can {

namespace {

const char* const kShortNames[32] = {
    "",    "",      "BS",     "SOF",        "BaseID",      "ExtID",   "SRR",      "IDE",
    "RTR", "R0",    "R1",     "DLC",        "DAT",         "DAT",     "CRC",      "E_R0",
    "BRS", "ESI",   "SC",     "CRC17",      "CRC21",       "Del",     "ACK",      "Del",
    "EOF", "EOF_F", "BS Err", "Active Err", "Passive Err", "Err Del", "Overload", "Overload Del"};

const char* const kLongNames[32] = {"Unknown",
                                    "Idle",
                                    "BS",
                                    "SOF",
                                    "BaseID",
                                    "ExtendedID",
                                    "SRR",
                                    "IDE",
                                    "RTR",
                                    "R0",
                                    "R1",
                                    "DLC",
                                    "DATA",
                                    "DATA",
                                    "CRC",
                                    "EDLR0",
                                    "BRS",
                                    "ESI",
                                    "STUFF_CNT",
                                    "CRC17",
                                    "CRC21",
                                    "CRCDEL",
                                    "ACK",
                                    "ACKDEL",
                                    "EOF",
                                    "EOF_FINISH",
                                    "BITSTUFFING",
                                    "ERRFRM_ACTIVE",
                                    "ERRFRM_PASSIVE",
                                    "ERRFRM_DEL",
                                    "OVERLOAD",
                                    "OVERLOAD_DEL"};

const uint8_t kDataSizes[32] = {1, 0, 0, 0, 4, 4, 1, 1, 1, 1, 1, 1, 4, 4, 4, 1,
                                1, 1, 1, 4, 4, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1};

// Colour nibble of each code, -1 for none.
const int8_t kCodeNibbles[32] = {-1, -1, -1, 0, 1, 1,  8, 9,  7, 10, 10, 2,  3,  3,  4,  10,
                                 10, 10, 10, 4, 4, 11, 5, 11, 6, -1, 13, 12, 12, 12, 12, 12};

const char* const kInfoTexts[11] = {"CRC Error",          "ACK Error",           "Form Error",
                                    "Stuff Error",        "Bit Error",           "Break by Error Frame",
                                    "Active Error Frame", "Passive Error Frame", "Overload Frame",
                                    "Break by Unknown",   "Error Delimiter"};

const int kFdLengths[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 20, 24, 32, 48, 64};

uint32_t settingWord(const DecodeDataSetting* context, int index) {
    return uint32_t(context->settingWords[index]);
}

} // namespace

bool codeHasValue(uint32_t code) {
    switch (code) {
    case kUnknown:
    case kIdle:
    case kStuffBit:
    case kSof:
    case kEofFinish:
    case kBitStuffing:
        return false;
    default:
        return code < 32;
    }
}

const char* shortName(uint32_t code) {
    return code < 32 ? kShortNames[code] : "";
}

const char* longName(uint32_t code) {
    return code < 32 ? kLongNames[code] : "";
}

uint32_t dataSize(uint32_t code) {
    return code < 32 ? kDataSizes[code] : 0;
}

const char* const kReportColumns[8] = {"Frame Type", "ID(h)",       "DLC",         "Data",
                                       "CRC(h)",     "ASCII(Data)", "Information", "Frame Duration"};

int codeColour(const DecodeDataSetting* context, int64_t code) {
    if (!context || code < 0 || code >= 32 || kCodeNibbles[code] < 0)
        return -1;
    const int nibble = kCodeNibbles[code];
    const uint32_t word = uint32_t(context->settingWords[1 + nibble / 8]);
    return int((word >> (4 * (nibble % 8))) & 0xF);
}

void setColourNibble(DecodeDataSetting* context, int nibble, uint32_t value) {
    if (!context || nibble < 0 || nibble >= 16)
        return;
    uint32_t word = uint32_t(context->settingWords[1 + nibble / 8]);
    const int shift = 4 * (nibble % 8);
    word = (word & ~(0xFu << shift)) | ((value & 0xFu) << shift);
    context->settingWords[1 + nibble / 8] = int32_t(word);
}

int colourNibble(const DecodeDataSetting* context, int nibble) {
    if (!context || nibble < 0 || nibble >= 16)
        return 0;
    return int((uint32_t(context->settingWords[1 + nibble / 8]) >> (4 * (nibble % 8))) & 0xFu);
}

void appendInfoText(char* info, int index) {
    if (!info || index < 0 || index >= 11)
        return;
    const size_t n = strnlen(info, 255);
    if (n == 0)
        snprintf(info, 256, "%s", kInfoTexts[index]);
    else
        snprintf(info + n, 256 - n, "/%s", kInfoTexts[index]);
}

void frameDurationText(uint64_t samples, int64_t sampleRate, char* text, int size) {
    if (!text || size <= 0 || sampleRate <= 0) {
        vqplugin::durationText(samples, sampleRate, text, size);
        return;
    }
    // The same value and unit as durationText works out.
    const double ps = double(samples) * (1e12 / double(sampleRate));
    double value;
    const char* unit;
    if (ps >= 1e12) {
        value = ps / 1e12;
        unit = " s";
    } else if (ps >= 1e9) {
        value = ps / 1e9;
        unit = " ms";
    } else if (ps >= 1e6) {
        value = ps / 1e6;
        unit = " us";
    } else {
        value = ps / 1e3;
        unit = " ns";
    }
    // Hundredths, rounded to the nearest: the product's error is below a
    // 2^-53 part of it, so only a fraction that close to one half leaves the
    // rounding to printf.
    const double hundredths = value * 100.0;
    if (!(hundredths < 0x1p52)) {
        vqplugin::durationText(samples, sampleRate, text, size);
        return;
    }
    const double whole = std::floor(hundredths);
    const double fraction = hundredths - whole;
    if (std::fabs(fraction - 0.5) <= hundredths * 0x1p-50 + 0x1p-60) {
        vqplugin::durationText(samples, sampleRate, text, size);
        return;
    }
    uint64_t n = uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
    char digits[24];
    int d = 0;
    const unsigned cents = unsigned(n % 100);
    n /= 100;
    do
        digits[d++] = char('0' + n % 10);
    while (n /= 10);
    char out[64];
    int len = 0;
    while (d > 0)
        out[len++] = digits[--d];
    // The locale's decimal point, as printf writes it.
    for (const char* p = localeconv()->decimal_point; *p && len < 40; ++p)
        out[len++] = *p;
    out[len++] = char('0' + cents / 10);
    out[len++] = char('0' + cents % 10);
    for (const char* p = unit; *p; ++p)
        out[len++] = *p;
    const int kept = len < size - 1 ? len : size - 1;
    memcpy(text, out, size_t(kept));
    text[kept] = 0;
}

const char* settingsErrorText() {
    return "Settings error: bit time 0 (sample rate 0 or below the bit or data rate, or no bit rate found)";
}

int64_t estimatedKbit(DecodeDataSetting* context, int64_t start, int64_t end, int channel) {
    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    cursor.addChannel(channel);
    const double period = estimateBitPeriod(&cursor, channel, 5000000);
    if (!(period > 0) || context->sampleRate <= 0)
        return 0;
    // At least 1: a period found is a rate, the clamp takes it up to 5 kbit/s.
    const int64_t kbit = int64_t(double(context->sampleRate) / period / 1000.0);
    return kbit > 0 ? kbit : 1;
}

namespace {

uint32_t crcPoly(int length) {
    return length == 15 ? 0xC599u : length == 17 ? 0x3685Bu : 0x302899u;
}

// The register after eight zero bits from each byte value in its top eight
// bits: a frame's CRC taken eight bits a step.
struct CrcTable {
    uint32_t entry[256];
    explicit CrcTable(int length) {
        const uint32_t poly = crcPoly(length), mask = (1u << length) - 1u;
        for (uint32_t v = 0; v < 256; ++v) {
            uint32_t r = v << (length - 8);
            for (int k = 0; k < 8; ++k)
                r = ((r >> (length - 1)) & 1u) ? (r << 1) ^ poly : r << 1;
            entry[v] = r & mask;
        }
    }
};

const uint32_t* crcTable(int length) {
    static const CrcTable t15(15), t17(17), t21(21);
    return length == 15 ? t15.entry : length == 17 ? t17.entry : length == 21 ? t21.entry : nullptr;
}

} // namespace

uint32_t crcOfBits(const uint8_t* bits, size_t count, int length, uint32_t init) {
    const uint32_t poly = crcPoly(length);
    uint32_t r = init;
    size_t i = 0;
    if (const uint32_t* table = crcTable(length)) {
        const uint32_t mask = (1u << length) - 1u;
        r &= mask;
        for (; i + 8 <= count; i += 8) {
            uint64_t x;
            std::memcpy(&x, bits + i, sizeof x);
            // One bit a byte, the first sent the highest.
            x = __builtin_bswap64(x & 0x0101010101010101ull);
            const uint32_t byte = uint32_t((x * 0x0102040810204080ull) >> 56);
            r = ((r << 8) ^ table[((r >> (length - 8)) ^ byte) & 0xFFu]) & mask;
        }
    }
    for (; i < count; ++i) {
        const uint32_t top = (r >> (length - 1)) & 1u;
        r = top != (bits[i] & 1u) ? (r << 1) ^ poly : r << 1;
    }
    return r & ((1u << length) - 1u);
}

int64_t bitRateFromSetting(int64_t kbit) {
    if (kbit < 5)
        return 5000;
    if (kbit > 5000)
        return 5000000;
    return kbit * 1000;
}

int64_t dataRateFromSettings(uint32_t optionWord, uint32_t rangeWord) {
    int64_t rate;
    if (rangeWord & (1u << 12))
        rate = (int64_t((optionWord >> 9) & 0x3F) + 1) * 250;
    else
        rate = (int64_t((optionWord >> 10) & 0x1F) + 1) * 500;
    if (rate < 250)
        rate = 250;
    if (rate > 10000)
        rate = 10000;
    return rate;
}

int samplePointFromSetting(uint32_t word) {
    const int sp = int(word & 0xFF);
    return sp >= 70 && sp <= 80 ? sp : 80;
}

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

void migrateSettings(DecodeDataSetting* context) {
    const uint32_t old = context->settingsFlags;
    if (old & (1u << 5))
        return;
    uint32_t flags = 0x29u | ((old & (1u << 2)) ? 0x10u : 0u);
    flags |= (old & (1u << 4)) ? 1u << 1 : 2u << 1;
    context->settingsFlags = uint16_t(flags);
    context->settingWords[1] = 0;
    context->settingWords[2] = 0;
    for (int i = 0; i < 13; ++i)
        setColourNibble(context, i, uint32_t(i));
    setColourNibble(context, 13, 14);
}

void migratedCopy(const DecodeDataSetting* context, DecodeDataSetting* copy) {
    memcpy(copy, context, sizeof *copy);
    migrateSettings(copy);
}

int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size) {
    static const char* const modeRoles[4][2] = {{"CAN_H", "CAN_L"}, {"CAN_H", ""}, {"CAN_L", ""}, {"Tx", ""}};
    if (!context)
        return 0;
    const int mode = int((context->settingsFlags >> 1) & 3);
    return vqplugin::channelNameText(context, role, modeRoles[mode], mode == 0 ? 2 : 1, text, size);
}

namespace {

// Stuff count (bits 1-3 of its value, Gray-coded) to the count.
const uint8_t kStuffCountFromGray[8] = {0, 1, 3, 2, 7, 6, 4, 5};

// The item's colours from the colour slot of `colourType`; without a slot the
// item has no colour and counts as idle (0).
int32_t itemColour(DecodeDataSetting* context, const DecodeDataSetting* settings, uint32_t colourType) {
    const int index = codeColour(settings, colourType);
    if (index < 0) {
        context->colourValid = 0;
        return 0;
    }
    vqplugin::setItemColours(context, index);
    return 1;
}

} // namespace

int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    text[0] = 0;
    // Colours and the line kind come from a copy in the current layout.
    DecodeDataSetting settings;
    migratedCopy(context, &settings);
    const uint32_t flags = context->displayFlags;
    const bool grouped = (flags & VQ_DISPLAY_CODE_LIST) != 0;
    const bool noPrefix = (flags & VQ_DISPLAY_NO_ADDRESS_PREFIX) != 0;
    uint32_t type = uint32_t(code), value = 0;
    if (grouped) {
        // The host passes the words of one position: the type and its value.
        const DataConvCodeList* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(code));
        if (!list || list->count <= 0)
            return 0;
        type = list->codes[0];
        value = list->count > 1 ? list->codes[1] : 0;
    }
    if (type == kSettingsError) {
        snprintf(text, size_t(size), "%s", settingsErrorText());
        return itemColour(context, &settings, kErrActive);
    }
    if (!grouped) {
        snprintf(text, size_t(size), "%s", shortName(type));
        return itemColour(context, &settings, type < 32 ? type : uint32_t(kUnknown));
    }
    const uint32_t radix = context->displayRadix == VQ_RADIX_ASCII ? VQ_RADIX_HEX : context->displayRadix;
    const bool tx = ((settings.settingsFlags >> 1) & 3) == 3;
    uint32_t colourType = type, shownRadix = radix, v = value;
    int width = 1;
    bool show = true;
    int whole = -1; // an information text in place of name and value
    switch (type) {
    case kUnknown:
        whole = kInfoBreakByUnknown;
        colourType = kBitStuffing;
        break;
    case kBaseId:
        width = 11;
        break;
    case kExtendedId:
        width = 18;
        break;
    case kDlc:
        width = 4;
        shownRadix = VQ_RADIX_DEC;
        break;
    case kData:
    case kDataNext:
        width = 8;
        break;
    case kCrc15:
    case kCrc17:
    case kCrc21: {
        const uint32_t kind = (value >> 29) & 3;
        width = kind == 0 ? 15 : kind == 1 ? 17 : kind == 2 ? 21 : 0;
        v = value & 0x1FFFFFFFu;
        shownRadix = VQ_RADIX_HEX;
        colourType = (value & 0x80000000u) ? kBitStuffing : kCrc15;
        break;
    }
    case kEdlR0:
    case kBrs:
    case kEsi:
        colourType = kIde;
        break;
    case kStuffCount:
        v = kStuffCountFromGray[(value >> 1) & 7];
        width = 3;
        shownRadix = VQ_RADIX_HEX;
        colourType = kIde;
        break;
    case kCrcDel:
    case kAckDel:
    case kOverload:
    case kOverloadDel:
        show = false;
        break;
    case kAck:
        if (!tx && (value & 0x80000000u))
            colourType = kBitStuffing;
        break;
    case kEof:
        show = false;
        if (value & 1u)
            colourType = kBitStuffing;
        break;
    case kErrActive:
    case kErrPassive:
    case kErrDel:
        whole = type == kErrActive    ? kInfoActiveError
                : type == kErrPassive ? kInfoPassiveError
                                      : kInfoErrorDelimiter;
        colourType = kBitStuffing;
        break;
    default:
        break;
    }
    if (whole >= 0) {
        text[0] = 0;
        appendInfoText(text, whole);
        text[size - 1] = 0;
    } else {
        snprintf(text, size_t(size), "%s", noPrefix ? "" : shortName(type));
        if (show) {
            char valueText[72];
            vqplugin::formatValueAscii(flags, v, shownRadix, width, valueText, sizeof valueText);
            const size_t n = strlen(text);
            snprintf(text + n, size_t(size) - n, "%s%s", noPrefix ? "" : ":", valueText);
        }
    }
    return itemColour(context, &settings, colourType);
}

} // namespace can

using namespace can;

// ---- cCANSignal ----

cCANSignal::cCANSignal(int kind) : m_kind(kind) {}

void cCANSignal::bind(const int32_t* level, const int64_t* position) {
    m_level = level;
    m_position = position;
}

void cCANSignal::start(int level, int64_t position) {
    m_currentLevel = level;
    m_segmentStart = m_current = position;
}

int cCANSignal::next() {
    const int level = m_currentLevel;
    m_segmentStart = m_current;
    m_previousLevel = level;
    m_currentLevel = *m_level;
    m_current = *m_position;
    m_flag = 0;
    return inverted() ? !level : level;
}

// ---- VkCan ----

void VkCan::decode(DecodeDataSetting* context) {
    if (!decodeRun(context))
        addItem(0, 0);
}

bool VkCan::decodeRun(DecodeDataSetting* context) {
    m_context = context;
    m_bitRate = 0;
    migrateSettings(context);
    const uint32_t options = context->settingsFlags;
    const uint32_t rangeWord = settingWord(context, 0);
    int64_t start = 0, end = 0;
    const bool haveRange = decodeRange(context, &start, &end);

    m_samplePoint = samplePointFromSetting(settingWord(context, 3));
    m_mode = int((options >> 1) & 3);
    m_tx = m_mode == 3;
    const int channel = context->roleChannels[0];
    if (channel < 0 || channel >= 128)
        return false;
    m_fdEnabled = (options & (1u << 7)) != 0;

    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    cursor.addChannel(channel);
    // The oscilloscope pair: CAN_H - CAN_L against the threshold, read as
    // channel 0 of the cursor's own buffer.
    m_lineChannel = channel;
    if (m_mode == 0) {
        if (!cursor.loadOscilloscopeChannels(channel, context->roleChannels[1], 100000.0))
            return false;
        m_lineChannel = 0;
        end = cursor.rangeEnd() > start ? cursor.rangeEnd() : start;
    }

    const int64_t rate = context->sampleRate;
    int64_t kbit = int64_t((rangeWord >> 16) & 0xFFF);
    // No period found (or no sample rate to turn it into a rate): a bit time
    // of 0, the settings error below.
    const bool automatic = (options & (1u << 3)) && !m_fdEnabled && m_mode != 0;
    if (automatic)
        kbit = haveRange ? estimatedKbit(context, start, end, channel) : 0;
    const int64_t bitRate = bitRateFromSetting(kbit);
    m_bitRate = bitRate;
    m_nominalT = rate > 0 && !(automatic && kbit == 0) ? rate / bitRate : 0;
    m_T = m_nominalT;
    context->reserved252 = ((options & (1u << 4)) && !m_fdEnabled) ? int32_t(m_nominalT) : 0;
    const int64_t dataRate = dataRateFromSettings(options, rangeWord);
    m_dataT = rate > 0 ? rate / (dataRate * 1000) : 0;
    m_iso = (options & (1u << 8)) == 0;

    if (!haveRange)
        return true;
    // A bit time of 0 is a settings error: one item says so instead of none.
    if (m_nominalT == 0 || (m_fdEnabled && m_dataT == 0)) {
        addItem(start, kSettingsError);
        return true;
    }
    runEdgeLoop(&cursor, start, end);
    return true;
}

void VkCan::runEdgeLoop(paSampleCursor* cursor, int64_t start, int64_t end) {
    const int channel = m_lineChannel;
    const int byte = channel >> 3, shift = channel & 7;
    uint8_t state[16];
    if (!cursor->seek(start, state))
        return;
    int32_t lineLevel = (state[byte] >> shift) & 1;
    int64_t edge = start;
    cCANSignal signal(m_mode);
    signal.bind(&lineLevel, &edge);
    signal.start(lineLevel, start);

    m_kind = 5;
    m_state = kIdle;
    m_afterError = false;
    m_consumed = 0;
    resetFrame();

    paProgress progress(m_context, start, end, 0);
    paDivider bitTime; // a division per edge took a third of the edge loop
    // A run's rest of r samples counts one bit more where T / 3 + r > T in
    // doubles; that holds from some r on, found once per bit time.
    int64_t roundUpFrom = 0;
    enum { kBatch = 256 };
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    // The changes the run engine reads: the cursor's batch, or the changes a
    // frame collector kept and gives back (their progress already asked).
    const int64_t* bp = positions;
    const uint8_t(*bs)[16] = states;
    bool replaying = false;
    bool stop = false;
    const int flip = signal.inverted() ? 1 : 0;
    // From change i on, the runs of fewer than six bits inside the stuffed
    // fields, with the bit engine in locals: the stuffing checked by run
    // length, the bits shifted in together, a field's end taken inside the run
    // where it only begins the next field. Returns the first change it left to
    // the bit loop.
    auto fastState = [this](uint32_t st) {
        return st >= kSof && st <= kEsi && !(st == kCrc15 && m_fdFrame) && m_fieldWidth > 0;
    };
    // Fields whose end sets up the next one and leaves the bit time and the
    // run as they are (a recessive BRS switches the bit time).
    auto plainEnd = [](uint32_t st, int m) {
        return (st >= kBaseId && st <= kCrc15) || st == kEdlR0 || st == kEsi || (st == kBrs && m == 0);
    };
    auto takeRuns = [&](int i, int got) {
        if (!fastState(m_state))
            return i;
        uint32_t st, fc;
        bool crcBit, plain, pending;
        int width, same, prev, bits, stuffed, unstuffed;
        uint32_t value;
        auto load = [&] {
            st = m_state;
            fc = m_fieldCode;
            crcBit = (fc >= kBaseId && fc <= kDataNext) || (fc >= kEdlR0 && fc <= kStuffCount);
            plain = fc != kStuffCount;
            width = m_fieldWidth;
            same = m_same;
            prev = m_prev;
            bits = m_fieldBits;
            value = m_fieldValue;
            pending = m_codePending;
            stuffed = m_stuffedBits.count;
            unstuffed = m_bits.count;
        };
        auto store = [&] {
            m_same = same;
            m_prev = prev;
            m_fieldBits = bits;
            m_fieldValue = value;
            m_codePending = pending;
            m_stuffedBits.count = stuffed;
            m_bits.count = unstuffed;
        };
        auto shiftIn = [&](int m, int c) {
            if (crcBit) {
                const uint64_t run = m ? 0x0101010101010101ull : 0;
                std::memcpy(m_stuffedBits.bits + stuffed, &run, sizeof run);
                stuffed += c;
                if (plain) {
                    std::memcpy(m_bits.bits + unstuffed, &run, sizeof run);
                    unstuffed += c;
                }
            }
            value = (value << c) | (uint32_t(-m) & ((1u << c) - 1u));
            bits += c;
        };
        load();
        int level = signal.openLevel();
        int64_t from = signal.openStart();
        const int64_t T = m_T;
        bool took = false, leave = false;
        int k = i;
        for (; k < got && !leave; ++k) {
            const int64_t p = bp[k];
            const int m = level ^ flip;
            int64_t rest;
            int64_t n = bitTime.divide(p - from, &rest);
            n += rest >= roundUpFrom;
            const int stuff = same == 5;
            const int base = m == prev ? same : 0; // a stuff bit differs: a new count
            const int runSame = base + int(n);
            const int f = int(n) - stuff;
            const bool ends = bits + f >= width;
            // A field whose code is still due goes on here only when the run's
            // first bit is no stuff bit: its code then sits at the run's start.
            if (n > 5 || (stuff & (int(m == prev) | int(pending))) || runSame > 5 ||
                stuffed + 14 > BitSequence::kMax || (ends && !plainEnd(st, m)))
                break;
            if (!replaying && !progress.update(p)) {
                stop = true;
                break;
            }
            level = (bs[k][byte] >> shift) & 1;
            const int64_t runStart = from;
            from = p;
            if (n == 0)
                continue; // a pulse shorter than a bit
            took = true;
            m_stuffedBits.bits[stuffed] = uint8_t(m);
            stuffed += stuff;
            prev = m;
            if (!ends) {
                if (pending) {
                    pushCode(runStart, fc);
                    pending = false;
                }
                shiftIn(m, f);
                same = runSame;
                continue;
            }
            // The run ends the field: its last bit through the field's end,
            // the rest of the run into the fields that follow.
            int64_t pos = runStart + stuff * T;
            int remaining = f, taken = stuff;
            while (remaining > 0) {
                if (pending) {
                    if (fc == kSrr)
                        m_srrIndex = int(m_pending.size());
                    pushCode(pos, fc);
                    pending = false;
                }
                const int need = width - bits;
                if (remaining < need) {
                    shiftIn(m, remaining);
                    taken += remaining;
                    remaining = 0;
                    break;
                }
                if (!plainEnd(st, m)) {
                    same = base + taken;
                    store();
                    processRun(m, remaining, pos, p, false);
                    load();
                    leave = true;
                    remaining = 0;
                    break;
                }
                shiftIn(m, need - 1);
                taken += need;
                same = base + taken;
                store();
                int64_t left = remaining - need, nextPos = pos + need * T;
                feedFieldBit(m, pos + (need - 1) * T, left, nextPos, p);
                remaining -= need;
                pos = nextPos;
                load();
                if (!fastState(st)) {
                    if (remaining > 0)
                        processRun(m, remaining, pos, p, false);
                    load();
                    leave = true;
                    remaining = 0;
                }
            }
            if (!leave)
                same = runSame;
        }
        if (k > i) {
            store();
            signal.start(level, from);
            edge = from;
            lineLevel = level;
            if (took)
                m_consumed = 0;
        }
        return k;
    };
    // Whether a classic frame may begin at the next change: the collector
    // then keeps its runs and decodes it whole at its end.
    const bool collect = !m_fdEnabled;
    auto collectable = [&] {
        return collect && m_T > 1 && !replaying && !m_inFrame && m_state == kIdle && m_pending.empty() &&
               m_consumed <= 5 && m_T == m_nominalT && bitTime.divisor() == m_T;
    };
    // Changes from..got through the run engine, change by change; returns
    // the first change after `from` at which the collector may take over, or got.
    auto engine = [&](int from, int got) {
        for (int i = from; i < got; ++i) {
            if (i > from && collectable())
                return i;
            if (m_inFrame && m_consumed <= 5 && bitTime.divisor() == m_T) {
                i = takeRuns(i, got);
                if (stop || i >= got)
                    break;
            }
            if ((!replaying && !progress.update(bp[i])) || m_consumed > 5) {
                stop = true;
                break;
            }
            edge = bp[i];
            lineLevel = (bs[i][byte] >> shift) & 1;
            const int m = signal.next();
            const int64_t P = signal.segmentStart();
            const int64_t len = signal.segmentLength();
            if (bitTime.divisor() != m_T) {
                bitTime.set(m_T);
                const double third = double(m_T) / 3.0, whole = double(m_T);
                int64_t r = int64_t(whole - third);
                if (r < 0)
                    r = 0;
                while (r > 0 && third + double(r - 1) > whole)
                    --r;
                while (!(third + double(r) > whole))
                    ++r;
                roundUpFrom = r;
            }
            int64_t rest;
            int64_t n = bitTime.divide(len, &rest);
            if (rest >= roundUpFrom)
                ++n;
            if (n > 0xFFFFFFFFll)
                n = 0xFFFFFFFFll;
            if (n == 0)
                continue; // a pulse shorter than a bit
            if (n < 6 && m_inFrame && !m_codePending && takeRunInField(m, int(n))) {
                m_consumed = 0;
                continue;
            }
            if (m_inFrame) {
                if (checkErrorFlag(m, n, P, P + len)) {
                    ++m_consumed;
                    continue;
                }
            } else if (checkOverload(m, n, P)) {
                flushPending();
                ++m_consumed;
                continue;
            }
            processRun(m, n, P, edge, false);
            m_consumed = 0;
        }
        return got;
    };

    // The frame collector: from an idle bus, the runs of a frame kept and
    // destuffed as they come; given back to the engine as their changes when
    // the frame turns out to be no plain classic one.
    FrameKeeper fk;
    fk.byte = byte;
    fk.shift = shift;
    fk.flip = flip;
    int64_t keeperT = 0, keeperUp = -1;
    auto giveBack = [&] {
        if (fk.kept == 0)
            return;
        int64_t keptPos[FrameKeeper::kMaxRuns];
        uint8_t keptState[FrameKeeper::kMaxRuns][16];
        for (int k = 0; k < fk.kept; ++k) {
            keptPos[k] = k + 1 < fk.kept ? fk.starts()[k + 1] : fk.from;
            keptState[k][byte] = uint8_t((fk.firstLevel ^ ((k + 1) & 1)) << shift);
        }
        bp = keptPos;
        bs = keptState;
        replaying = true;
        engine(0, fk.kept);
        bp = positions;
        bs = states;
        replaying = false;
        fk.kept = 0;
    };
    bool begun = false; // the collector began the next frame itself
    while (!stop) {
        const int got = cursor->nextChanges(positions, states, kBatch);
        if (got <= 0)
            break;
        // The collector asks the progress for its whole batch.
        if (!progress.update(positions[0])) {
            giveBack();
            stop = true;
            break;
        }
        int i = 0;
        while (i < got && !stop) {
            if (fk.kept == 0 && !begun) {
                if (!collectable()) {
                    i = engine(i, got);
                    continue;
                }
                if (keeperT != m_T || keeperUp != roundUpFrom) {
                    keeperT = m_T;
                    keeperUp = roundUpFrom;
                    fk.setBitTime(keeperT, keeperUp);
                }
                fk.begin(signal.openLevel(), signal.openStart());
            }
            begun = false;
            i = fk.keep(positions, states, i, got);
            if (i >= got)
                continue;
            const int64_t p = positions[i];
            const int m = fk.level ^ flip;
            const bool flips = ((states[i][byte] >> shift) & 1) != fk.level;
            int64_t rest;
            int64_t n = bitTime.divide(p - fk.from, &rest);
            n += rest >= roundUpFrom;
            if (fk.kept > 0 && m == 1 && n >= 9 && flips) {
                if (!progress.update(p)) {
                    giveBack();
                    stop = true;
                    break;
                }
                if (classicFrame(fk)) {
                    const int level = fk.level ^ 1;
                    signal.start(level, p);
                    edge = p;
                    lineLevel = level;
                    m_consumed = 0;
                    ++i;
                    // Idle at the nominal bit time, with nothing pending: the
                    // collector may take the next frame at once.
                    fk.begin(level, p);
                    begun = true;
                    continue;
                }
            }
            // No frame the collector decodes: the engine goes on from change i.
            giveBack();
            if (!stop)
                i = engine(i, got);
        }
    }
    if (!stop)
        giveBack();

    if (!stop && m_state >= kCrc15 && m_state <= kEofFinish) {
        // The range ends inside the frame's tail: count the last run to the end.
        edge = end;
        const int m = signal.next();
        const int64_t P = signal.segmentStart();
        int64_t n = (end - P) / m_T;
        if ((end - P) % m_T * 2 >= m_T)
            ++n;
        if (n > 0)
            processRun(m, n, P, end, true);
    }
    // A field still due when the host stops the decode has not been seen:
    // its code is no item. At the end of the range it marks where the field
    // was cut.
    if (!stop && m_codePending && m_inFrame)
        pushCode(m_expectedPos, m_fieldCode);
    flushPending();
    if (!stop && m_state == kOverload) {
        edge = end;
        const int m = signal.next();
        const int64_t P = signal.segmentStart();
        if (checkOverload(m, signal.segmentLength() / m_T, P)) {
            flushPending();
            addItem(P + 8 * m_T, kIdle);
        }
    }
}

void VkCan::FrameKeeper::begin(int lineLevel, int64_t start) {
    kept = destuffed = lastQ = 0;
    level = firstLevel = lineLevel;
    from = start;
}

void VkCan::FrameKeeper::setBitTime(int64_t T, int64_t roundUpFrom) {
    // The division with its rounding gives at least k bits from
    // (k - 1) T + min(roundUpFrom, T) samples on. Past upFrom a run is kept
    // below 5 T more, where the reciprocal's error stays under 1 / T for T up
    // to 2^29; a longer bit time, or one of a sample, keeps nothing.
    upFrom = std::min(roundUpFrom, T);
    reciprocal = (uint64_t(1) << 61) / uint64_t(T) + 1;
    keptBelow = T >= 2 && T <= (int64_t(1) << 29) ? uint64_t(5 * T) : 0;
}

// Apart from the run engine, so that its counters stay in registers; the
// progress is asked once per batch. Run k is dominant when k is even (the SOF
// run is): the line level a change must bring follows from k, and the run's
// bits from the run number its destuffed bits are given.
__attribute__((noinline)) int VkCan::FrameKeeper::keep(const int64_t* positions, const uint8_t (*states)[16],
                                                       int i, int got) {
    const int k0 = kept;
    if (i >= got || (k0 == 0 && (level ^ flip)) || keptBelow == 0)
        return i;
    const int64_t up = upFrom;
    // The high word of x * (reciprocal << 3) is (x * reciprocal) >> 61 for
    // any x, so that a run of five bits or more (x >= 5 T) shows as q > 4
    // with no compare of its own.
    const uint64_t rec8 = reciprocal << 3;
    const int64_t* pos = positions + i;
    int64_t m = std::min(got - i, kMaxRuns - k0);
    // The cursor watches the line alone: each change it reports flips it but
    // perhaps the last of all, at the capture's end, which alone is looked at.
    if (m == got - i) {
        const uint32_t lastLevel = (states[got - 1][byte] >> shift) & 1u;
        if (lastLevel != uint32_t((firstLevel ^ (k0 + got - 1 - i) ^ 1) & 1))
            --m;
    }
    // One index for the changes and the run arrays.
    FrameRun* const r = runs() + k0;
    int64_t* const st = starts() + k0;
    uint8_t* const owner = runOf();
    int64_t frUp = from + up, dd = destuffed;
    // A stuff bit after the run before (one of five bits, q of 4).
    int64_t stuff = (lastQ + 4) >> 3;
    // The run number in every byte, for the one store that owns a run's bits.
    uint64_t k8 = uint64_t(k0) * 0x0101010101010101ull;
    const uint64_t ones = 0x0101010101010101ull;
    int64_t j = 0;
    // Instructions bound the loop: a run's counts go out as one word, its
    // start (the change before it) in one copy after the loop.
    for (; j < m; ++j) {
        const int64_t p = pos[j];
        // Below upFrom the difference wraps to a huge one, which stops too.
        const uint64_t q = uint64_t((static_cast<unsigned __int128>(uint64_t(p - frUp)) * rec8) >> 64);
        if (q > 4)
            break;
        const uint32_t qd = uint32_t(q) | uint32_t(uint16_t(dd)) << 16;
        static_assert(sizeof(FrameRun) == sizeof qd && offsetof(FrameRun, d) == 2, "q low, d high");
        std::memcpy(r + j, &qd, sizeof qd);
        // One store owns the run's up to five bits; the next run writes over
        // the rest.
        std::memcpy(owner + dd, &k8, 8);
        k8 += ones;
        dd += int64_t(q) + 1 - stuff;
        stuff = int64_t(q + 4) >> 3;
        frUp = p + up;
    }
    if (j > 0) {
        st[0] = from;
        std::memcpy(st + 1, pos, size_t(j - 1) * sizeof *st);
        from = pos[j - 1];
        lastQ = r[j - 1].q;
    }
    const int k = k0 + int(j);
    kept = k;
    level = (firstLevel ^ k) & 1;
    destuffed = int(dd);
    return i + int(j);
}

void VkCan::processRun(int m, int64_t n, int64_t P, int64_t runEnd, bool tail) {
    int64_t left = n, pos = P;
    while (left > 0) {
        if (m_inFrame && m_state >= kSof && m_state <= kEof) {
            frameBits(m, left, pos, runEnd, tail);
            continue;
        }
        switch (m_state) {
        case kUnknown:
            handleState0(m, left, pos);
            return;
        case kEofFinish: {
            const uint32_t status = m_eofIndex >= 0 ? m_pending[size_t(m_eofIndex)].word : 0;
            if (status & 1u) {
                lastCodeTo(kUnknown);
                flushPending();
                m_state = kUnknown;
                handleState0(m, left, pos);
            } else if (m) {
                lastCodeTo(kIdle);
                flushPending();
                resetFrame();
                m_state = kIdle;
            } else {
                m_pending.pop_back(); // a dominant bit after EOF is no new SOF
                flushPending();
                resetFrame();
                m_state = kIdle;
                if (checkOverload(m, left, pos))
                    m_state = kOverloadDel;
            }
            return;
        }
        case kOverload:
            m_state = checkOverload(m, left, pos) ? kOverloadDel : kIdle;
            return;
        case kOverloadDel:
            if (m) {
                pushCode(pos, kOverloadDel);
                flushPending();
            }
            m_state = kIdle;
            return;
        default: // Idle and the error states
            handleIdle(m, left, pos, runEnd);
            if (!m_inFrame)
                return;
            --left; // the SOF bit
            pos += m_T;
            break;
        }
    }
}

inline void VkCan::takeFieldBit(int b) {
    const uint32_t s = m_fieldCode;
    const bool crcBit = (s >= kBaseId && s <= kDataNext) || (s >= kEdlR0 && s <= kStuffCount);
    if (crcBit && m_stuffedBits.count < BitSequence::kMax) {
        m_stuffedBits.push(b);
        if (s != kStuffCount)
            m_bits.push(b);
    }
    m_fieldValue = (m_fieldValue << 1) | uint32_t(b & 1);
}

inline bool VkCan::takeRunInField(int m, int n) {
    // Most runs fall inside a stuffed field and end before its last bit: the
    // stuffing is checked by the run's length and its bits are shifted in at
    // once. A run that may end the field, break the stuffing or fill the CRC
    // sequences goes bit by bit.
    const uint32_t s = m_state;
    if (s < kSof || s > kEsi || (s == kCrc15 && m_fdFrame))
        return false;
    const int stuff = m_same == 5;
    const int same = (m == m_prev ? m_same : 0) + n; // a stuff bit differs: a new count
    const int f = n - stuff;
    if ((stuff && m == m_prev) || same > 5 || m_fieldBits + f >= m_fieldWidth ||
        m_stuffedBits.count + 9 > BitSequence::kMax)
        return false;
    if (stuff)
        m_stuffedBits.bits[m_stuffedBits.count++] = uint8_t(m);
    const uint32_t fc = m_fieldCode;
    if ((fc >= kBaseId && fc <= kDataNext) || (fc >= kEdlR0 && fc <= kStuffCount)) {
        // Eight bytes stored where at most five count: cheaper than a call.
        const uint64_t run = m ? 0x0101010101010101ull : 0;
        std::memcpy(m_stuffedBits.bits + m_stuffedBits.count, &run, sizeof run);
        m_stuffedBits.count += f;
        if (fc != kStuffCount) {
            std::memcpy(m_bits.bits + m_bits.count, &run, sizeof run);
            m_bits.count += f;
        }
    }
    m_fieldValue = (m_fieldValue << f) | (m ? (1u << f) - 1u : 0u);
    m_fieldBits += f;
    m_same = same;
    m_prev = m;
    return true;
}

bool VkCan::dynamicStuffField() const {
    if (m_state >= kSof && m_state <= kCrc15)
        return !(m_state == kCrc15 && m_fdFrame);
    if (m_state >= kEdlR0 && m_state <= kEsi)
        return true;
    // A stuff bit may follow the last CRC bit of a classic frame.
    return m_state == kCrcDel && !m_fdFrame && m_codePending;
}

bool VkCan::fixedStuffField() const {
    return m_fdFrame && m_state >= kStuffCount && m_state <= kCrc21;
}

void VkCan::frameBits(int m, int64_t& left, int64_t& pos, int64_t runEnd, bool tail) {
    while (left > 0 && m_inFrame && m_state >= kSof && m_state <= kEof) {
        if (!m_codePending && m_same != 5 && m_fieldBits + 1 < m_fieldWidth && !fixedStuffField() &&
            dynamicStuffField()) {
            // Bits of the run inside a stuffed field, before any place a stuff bit
            // may fall: taken with the counters in locals.
            const uint32_t s = m_fieldCode;
            const bool crcBit = (s >= kBaseId && s <= kDataNext) || (s >= kEdlR0 && s <= kStuffCount);
            const bool plain = s != kStuffCount;
            int same = m_same, bits = m_fieldBits;
            int stuffed = m_stuffedBits.count, unstuffed = m_bits.count;
            uint32_t value = m_fieldValue;
            int64_t n = 0;
            for (; n < left && same != 5 && bits + 1 < m_fieldWidth; ++n) {
                same = m == m_prev ? same + 1 : 1;
                m_prev = m;
                if (crcBit && stuffed < BitSequence::kMax) {
                    m_stuffedBits.bits[stuffed++] = uint8_t(m);
                    if (plain && unstuffed < BitSequence::kMax)
                        m_bits.bits[unstuffed++] = uint8_t(m);
                }
                value = (value << 1) | uint32_t(m & 1);
                ++bits;
            }
            m_same = same;
            m_fieldBits = bits;
            m_stuffedBits.count = stuffed;
            m_bits.count = unstuffed;
            m_fieldValue = value;
            left -= n;
            pos += n * m_T;
            if (left == 0)
                break;
        }
        const int64_t bitPos = pos;
        --left;
        pos += m_T;
        bool stuffBit = false;
        if (fixedStuffField()) {
            if (m_fixedCount < 0 || m_fixedCount == 4) {
                if (m_fixedCount == 4 && m == m_prev) {
                    if (tail) {
                        left = 0;
                        return;
                    }
                    ++left;
                    pos = bitPos;
                    stuffError(bitPos);
                    return;
                }
                m_fixedCount = 0;
                stuffBit = true;
            } else {
                ++m_fixedCount;
            }
            m_prev = m;
        } else if (dynamicStuffField()) {
            if (m_same == 5) {
                if (m == m_prev) {
                    if (tail) {
                        left = 0;
                        return;
                    }
                    ++left;
                    pos = bitPos;
                    stuffError(bitPos);
                    return;
                }
                stuffBit = true;
                m_stuffedBits.push(m);
                m_same = 1;
            } else if (m == m_prev) {
                ++m_same;
            } else {
                m_same = 1;
            }
            m_prev = m;
        }
        if (stuffBit) {
            // A stuff bit where a field begins: the field starts one bit later.
            if (m_codePending) {
                pushCode(bitPos, kStuffBit);
                m_expectedPos = pos;
            }
            continue;
        }
        if (!m_codePending && m_fieldBits + 1 < m_fieldWidth) {
            // Inside a field: the bit is only taken in.
            takeFieldBit(m);
            ++m_fieldBits;
            continue;
        }
        feedFieldBit(m, bitPos, left, pos, runEnd);
    }
}

void VkCan::beginField(uint32_t code, int width) {
    m_fieldCode = code;
    m_fieldWidth = width;
    m_fieldBits = 0;
    m_fieldValue = 0;
    m_codePending = true;
    m_state = code;
}

void VkCan::feedFieldBit(int b, int64_t bitPos, int64_t& left, int64_t& nextPos, int64_t runEnd) {
    if (m_codePending) {
        if (m_fieldCode == kSrr)
            m_srrIndex = int(m_pending.size());
        pushCode(bitPos, m_fieldCode);
        m_codePending = false;
    }
    const uint32_t s = m_fieldCode;
    takeFieldBit(b);
    if (++m_fieldBits < m_fieldWidth)
        return;
    m_expectedPos = nextPos;
    const uint32_t v = m_fieldValue;
    const bool remote = m_kind == 2 || m_kind == 3;
    switch (s) {
    case kBaseId:
        pushValue(v);
        beginField(kSrr, 1);
        break;
    case kSrr:
        pushValue(v);
        m_res = v; // the SRR flag until IDE tells whether it was RTR
        beginField(kIde, 1);
        break;
    case kIde:
        pushValue(v);
        if (!v) {
            if (m_srrIndex >= 0)
                m_pending[size_t(m_srrIndex)].word = kRtr;
            m_kind = m_res ? 2 : 0;
            beginField(kR0, 1);
        } else {
            m_kind = 1;
            beginField(kExtendedId, 18);
        }
        break;
    case kExtendedId:
        pushValue(v);
        beginField(kRtr, 1);
        break;
    case kRtr:
        pushValue(v);
        if (v)
            m_kind = 3;
        beginField(kR1, 1);
        break;
    case kR1:
    case kR0:
        pushValue(v);
        // The FDF bit counts only when FD decoding is on: a classic frame may
        // send its reserved bits recessive.
        if (m_fdEnabled)
            m_fdFrame = v != 0;
        if (m_fdFrame && !remote)
            beginField(kEdlR0, 1);
        else if (s == kR1)
            beginField(kR0, 1);
        else
            beginField(kDlc, 4);
        break;
    case kEdlR0:
        pushValue(v);
        m_res = v;
        beginField(kBrs, 1);
        break;
    case kBrs: {
        pushValue(v);
        m_brs = v != 0;
        // A dominant BRS keeps the nominal bit time: the run goes on as it is.
        if (!m_brs) {
            beginField(kEsi, 1);
            break;
        }
        // The data phase begins at the sample point of the BRS bit.
        const int64_t sw = bitPos + int64_t(m_samplePoint / 100.0 * double(m_nominalT));
        int64_t bits = 0, p = runEnd;
        if (sw <= runEnd) {
            p = sw;
            bits = (runEnd - sw) / (m_brs ? m_dataT : m_nominalT);
            if (bits > 8) {
                resetFrame();
                m_state = kUnknown;
                left = 0;
                return;
            }
            if (bits == 0)
                p = runEnd;
        }
        beginField(kEsi, 1);
        pushCode(p, kEsi);
        m_codePending = false;
        if (m_brs)
            m_T = m_dataT;
        left = bits;
        nextPos = p;
        break;
    }
    case kEsi:
        pushValue(v);
        beginField(kDlc, 4);
        break;
    case kDlc: {
        uint32_t shown = v;
        if (m_fdFrame) {
            m_length = kFdLengths[v & 15];
            shown = uint32_t(m_length);
        } else if (remote) {
            m_length = 0;
        } else {
            m_length = v > 8 ? 8 : int(v);
            shown = uint32_t(m_length);
        }
        pushValue(shown);
        m_byteIndex = 0;
        if (remote)
            beginField(kCrc15, 15);
        else if (m_length == 0)
            beginField(afterData(), 0);
        else
            beginField(kData, 8);
        break;
    }
    case kData:
    case kDataNext:
        pushValue(v);
        if (++m_byteIndex < m_length)
            beginField(kDataNext, 8);
        else
            beginField(afterData(), 0);
        break;
    case kStuffCount:
        pushValue(v);
        beginField(m_length <= 16 ? kCrc17 : kCrc21, 0);
        break;
    case kCrc15:
    case kCrc17:
    case kCrc21:
        m_crcReceived = v;
        m_crcKindLength = s == kCrc15 ? 15 : s == kCrc17 ? 17 : 21;
        m_crcValueIndex = int(m_pending.size());
        pushValue(v);
        beginField(kCrcDel, 1);
        break;
    case kCrcDel: {
        if (m_crcValueIndex >= 0) {
            const uint32_t kindBits = m_crcKindLength == 15 ? 0u : m_crcKindLength == 17 ? 1u : 2u;
            uint32_t& w = m_pending[size_t(m_crcValueIndex)].word;
            w = (w & 0x1FFFFFu) | (kindBits << 29) | (checkCrc() ? 0u : 0x80000000u);
        }
        pushValue(v);
        m_crcDelim = v != 0;
        beginField(kAck, 1);
        if (m_fdFrame && m_brs && m_T != m_nominalT) {
            // Back to the nominal bit time: what is left of the run counts in nominal bits.
            const int64_t k = (left + 1) * m_T / m_nominalT;
            m_T = m_nominalT;
            if (k == 0) {
                pushCode(runEnd, kAck);
                m_codePending = false;
                left = 0;
            } else {
                left = k - 1;
                nextPos = bitPos + m_T;
            }
        }
        break;
    }
    case kAck: {
        const bool flagged = m_tx ? v == 0 : v != 0;
        pushValue(v | (flagged ? 0x80000000u : 0u));
        beginField(kAckDel, 1);
        break;
    }
    case kAckDel:
        pushValue(v);
        m_ackDelim = v != 0;
        beginField(kEof, 7);
        break;
    case kEof: {
        const uint32_t status = (m_crcDelim ? 0u : 4u) | (m_ackDelim ? 0u : 2u) | (v == 0x7F ? 0u : 1u);
        m_eofIndex = int(m_pending.size());
        pushValue(status);
        pushCode(nextPos, kEofFinish);
        m_codePending = false;
        m_state = kEofFinish;
        break;
    }
    default:
        break;
    }
    // Fields of width 0 are set up by their predecessor: give them their width.
    if (m_codePending && m_fieldWidth == 0) {
        switch (m_fieldCode) {
        case kCrc15:
            m_fieldWidth = 15;
            break;
        case kStuffCount:
            m_fieldWidth = 4;
            break;
        case kCrc17:
            m_fieldWidth = 17;
            break;
        case kCrc21:
            m_fieldWidth = 21;
            break;
        default:
            break;
        }
    }
}

uint32_t VkCan::afterData() const {
    if (!m_fdFrame)
        return kCrc15;
    if (m_iso)
        return kStuffCount;
    return m_length <= 16 ? kCrc17 : kCrc21;
}

bool VkCan::checkCrc() const {
    if (m_crcKindLength == 15)
        return crcOfBits(m_bits.bits, size_t(m_bits.count), 15, 0) == m_crcReceived;
    const int L = int(m_crcKindLength);
    const uint32_t init = m_iso ? 1u << (L - 1) : 0u;
    return crcOfBits(m_stuffedBits.bits, size_t(m_stuffedBits.count), L, init) == m_crcReceived;
}

namespace {

const can::CrcTable g_crc15Table(15);

// One byte into a CRC-15 register.
inline uint32_t crc15Step(uint32_t r, uint32_t byte) {
    return ((r << 8) ^ g_crc15Table.entry[((r >> 7) ^ byte) & 0xFFu]) & 0x7FFFu;
}

// What a byte leaves in a CRC-15 register that starts at 0, with `after`
// whole bytes behind it (at most 12: 5 of an extended header and 8 data).
// The register is linear in its bytes, so a frame's CRC is the XOR of its
// bytes' shares: lookups that do not wait on each other, where a step a byte
// made each wait on the last.
struct Crc15Shares {
    enum { kMostAfter = 12 };
    uint16_t share[kMostAfter + 1][256];
    Crc15Shares() {
        for (uint32_t v = 0; v < 256; ++v) {
            uint32_t r = crc15Step(0, v);
            for (int k = 0; k <= kMostAfter; ++k) {
                share[k][v] = uint16_t(r);
                r = crc15Step(r, 0);
            }
        }
    }
};
const Crc15Shares g_crc15Shares;

} // namespace

bool VkCan::classicFrame(const FrameKeeper& fk) {
    const FrameRun* runs = fk.runs();
    const int64_t* starts = fk.starts();
    const int count = fk.kept;
    const FrameKeeper& f = fk;
    const int64_t tailStart = fk.from;
    // The stuffed fields end with the first bit after the CRC: the ACK run,
    // the last, opens with no stuff bit even after a run of five. All runs
    // before it must start inside the stuffed fields.
    if (count < 3 || !(count & 1) || runs[count - 1].q != 0)
        return false;
    const FrameRun& ackRun = runs[count - 1];
    const int d = ackRun.d + 1;
    if (d < 19)
        return false;
    const bool ide = f.bit(13);
    const int dlcAt = ide ? 35 : 15;
    if (d < dlcAt + 4 + 17)
        return false;
    const bool remote = f.bit(ide ? 32 : 12);
    const uint32_t dlc = f.field(dlcAt, 4);
    const int length = remote ? 0 : dlc > 8 ? 8 : int(dlc);
    const int dataStart = dlcAt + 4;
    const int crcDel = dataStart + 8 * length + 15;
    const FrameRun& delRun = runs[count - 2];
    if (d != crcDel + 2 || delRun.d > crcDel)
        return false;

    const int64_t T = m_T;
    // At most 18 fields of 3 items, SOF and 7 after the CRC delimiter, written
    // straight into the arrays' room, else (a host stream) staged here.
    enum { kMostItems = 64 };
    int64_t stagedPos[kMostItems];
    uint32_t stagedCode[kMostItems];
    int64_t* P = positions.room(kMostItems);
    uint32_t* C = P ? codes.room(kMostItems) : nullptr;
    const bool direct = C != nullptr;
    if (!direct) {
        P = stagedPos;
        C = stagedCode;
    }
    // The write pointers stay in registers only where every use is inlined.
    int64_t* wp = P;
    uint32_t* wc = C;
    auto addItem = [&](int64_t pos, uint32_t code) __attribute__((always_inline)) {
        *wp++ = pos;
        *wc++ = code;
    };
    // The field at destuffed bit `at`: a stuff bit just before it, its code
    // and its value at its first bit. The stuff bit opens the field's run, or
    // is the only bit of the run before it.
    auto put = [&](int at, uint32_t code, uint32_t value) __attribute__((always_inline)) {
        const int j = fk.runOf()[at];
        const FrameRun& r = runs[j];
        const FrameRun& before = runs[j - 1]; // the sentinel before run 0
        // Worked out bitwise: a branch on each test would follow the data.
        // The stuff item itself is rare enough for one.
        const int64_t stuff = int64_t(before.q == 4);
        const int64_t stuffBit = int64_t(r.d == at) & (stuff | int64_t(before.d == at));
        const int64_t start = starts[j];
        if (__builtin_expect(stuffBit, 0)) {
            const int64_t startBefore = starts[j - 1];
            addItem(startBefore + ((start - startBefore) & -stuff), kStuffBit);
        }
        const int64_t pos = start + (stuff + at - r.d) * T;
        addItem(pos, code);
        addItem(pos, value);
    };
    addItem(starts[0], kSof);
    put(1, kBaseId, f.field(1, 11));
    const uint32_t srr = uint32_t(f.bit(12));
    put(12, ide ? kSrr : kRtr, srr);
    put(13, kIde, ide);
    if (ide) {
        put(14, kExtendedId, f.field(14, 18));
        put(32, kRtr, uint32_t(f.bit(32)));
        put(33, kR1, uint32_t(f.bit(33)));
        put(34, kR0, uint32_t(f.bit(34)));
    } else {
        put(14, kR0, uint32_t(f.bit(14)));
    }
    put(dlcAt, kDlc, remote ? dlc : uint32_t(length));
    // The CRC over the bits before the CRC field, eight at a time: zero bits
    // before the frame, which leave the register at 0, make the data bytes
    // whole bytes, each taken with its item.
    uint32_t crcReg = 0;
    int after = (dataStart + (-dataStart & 7)) / 8 + length - 1;
    for (int at = -(-dataStart & 7); at < dataStart; at += 8, --after)
        crcReg ^= g_crc15Shares.share[after][f.byteAt(at)];
    for (int b = 0; b < length; ++b, --after) {
        const uint32_t v = f.byteAt(dataStart + 8 * b);
        crcReg ^= g_crc15Shares.share[after][v];
        put(dataStart + 8 * b, b ? kDataNext : kData, v);
    }
    const int crcStart = crcDel - 15;
    const uint32_t crc = f.field(crcStart, 15);
    const bool crcOk = crcReg == crc;
    put(crcStart, kCrc15, crc | (crcOk ? 0u : 0x80000000u));
    put(crcDel, kCrcDel, 1);
    // The ACK bit is the ACK run's only bit.
    const int64_t ackPos = starts[count - 1];
    addItem(ackPos, kAck);
    addItem(ackPos, m_tx ? 0x80000000u : 0u);
    addItem(tailStart, kAckDel);
    addItem(tailStart, 1);
    addItem(tailStart + T, kEof);
    addItem(tailStart + T, 0);
    addItem(tailStart + 8 * T, kIdle);
    const int64_t n = wp - P;
    if (direct) {
        positions.commitTo(wp);
        codes.commitTo(wc);
    } else {
        appendItems(
            positions, codes, n, [P](int64_t i) { return P[i]; }, [C](int64_t i) { return C[i]; });
    }

    // The state the bit engine leaves after such a frame.
    m_kind = ide ? (remote ? 3 : 1) : (remote ? 2 : 0);
    m_res = srr != 0;
    m_fdFrame = m_brs = false;
    m_length = length;
    m_byteIndex = length;
    m_crcReceived = crc;
    m_crcKindLength = 15;
    m_crcDelim = m_ackDelim = true;
    m_prev = 1;
    m_same = delRun.q + 1;
    resetFrame();
    m_state = kIdle;
    return true;
}

void VkCan::stuffError(int64_t P) {
    const int64_t last = flushPending();
    addItem(P, kUnknown);
    addItem(P, last != 0 ? kErrPassive : kErrActive);
    resetFrame();
    m_state = kUnknown;
}

void VkCan::handleState0(int m, int64_t k, int64_t P) {
    resetFrame();
    if (!m) {
        // Dominant bits while the bus is in an unknown state: nothing new to say.
        if (m_state != kUnknown) {
            addItem(P, kUnknown);
            m_state = kUnknown;
        }
        return;
    }
    if (k >= 8) {
        if (codes.count() == 0 || codes.last() != kIdle)
            addItem(P, kIdle);
        m_state = kIdle;
        return;
    }
    if (m_state != kUnknown)
        addItem(P, kUnknown);
    m_state = kUnknown;
}

void VkCan::handleIdle(int m, int64_t k, int64_t P, int64_t) {
    resetFrame();
    m_state = kIdle;
    if (m || k > 5)
        return;
    // SOF: the frame begins with this dominant bit.
    m_bits.count = m_stuffedBits.count = 0;
    m_bits.push(0);
    m_stuffedBits.push(0);
    m_fdFrame = m_brs = m_res = false;
    m_crcDelim = m_ackDelim = true;
    m_srrIndex = m_crcValueIndex = m_eofIndex = -1;
    m_length = m_byteIndex = 0;
    m_crcReceived = 0;
    m_prev = 0;
    m_same = 1;
    m_fixedCount = -1;
    m_inFrame = true;
    m_kind = 0;
    pushCode(P, kSof);
    beginField(kBaseId, 11);
    m_expectedPos = P + m_T;
}

bool VkCan::checkErrorFlag(int m, int64_t k, int64_t P, int64_t runEnd) {
    if (k < 6)
        return false;
    const uint32_t s = m_state;
    if (s < kAckDel && s != kCrc15 && s != kCrc17 && s != kCrc21 && s != kCrcDel)
        m_state = m ? kErrPassive : kErrActive;
    else if (s == kErrActive) {
        m_state = kErrDel;
        m_afterError = true;
        resetFrame();
    } else if (s == kErrPassive)
        m_state = kErrActive;
    else if (s != kErrDel)
        return false;
    // A field cut off before its value: call it Unknown, with a value 0.
    if (m_pending.size() >= 2) {
        size_t lastCode = m_pending.size();
        for (size_t i = m_pending.size(); i-- > 0;)
            if (!m_pending[i].value) {
                lastCode = i;
                break;
            }
        if (lastCode < m_pending.size() && lastCode + 1 == m_pending.size() &&
            codeHasValue(m_pending[lastCode].word)) {
            m_pending[lastCode].word = kUnknown;
            m_pending.push_back({m_pending[lastCode].pos, 0, true});
        }
    }
    flushPending();
    addItem(P, uint32_t(m_state));
    addItem(P, 0);
    if (m_afterError || m_state == kErrPassive) {
        // Eight bits on, unless the next frame starts sooner: the host looks
        // items up by position, so none may lie past the next run's first.
        addItem(std::min(P + 8 * m_T, runEnd), kIdle);
        m_state = kIdle;
        m_afterError = false;
        resetFrame(); // the frame is over: a long idle run is no further flag
    } else {
        m_codePending = false;
    }
    return true;
}

bool VkCan::checkOverload(int m, int64_t k, int64_t P) {
    if (m_state == kIdle && !m && k >= 6) {
        pushCode(P, kOverload);
        pushValue(0);
        m_state = kOverload;
        return true;
    }
    if ((m_state == kOverload || m_state == kOverloadDel) && m && k >= 8) {
        pushCode(P, kOverloadDel);
        pushValue(0);
        m_state = kIdle;
        return true;
    }
    return false;
}

void VkCan::resetFrame() {
    m_inFrame = false;
    m_bits.count = 0;
    m_stuffedBits.count = 0;
    m_pending.clear();
    m_T = m_nominalT;
    m_codePending = false;
    m_fieldCode = 0;
    m_fieldWidth = m_fieldBits = 0;
}

int64_t VkCan::flushPending() {
    if (m_pending.empty())
        return -1;
    // Straight from the pending items in one batch per array: a copy into
    // blocks first cost as much as the appends.
    const Pending* p = m_pending.data();
    appendItems(
        positions, codes, int64_t(m_pending.size()), [p](int64_t i) { return p[i].pos; },
        [p](int64_t i) { return p[i].word; });
    const int64_t last = m_pending.back().word;
    m_pending.clear();
    return last;
}

// The fields are stored one by one: a whole item built on the stack and
// copied stalled on the narrow stores it was built from.
void VkCan::pushCode(int64_t pos, uint32_t code) {
    Pending& p = m_pending.emplace_back();
    p.pos = pos;
    p.word = code;
    p.value = false;
}

void VkCan::pushValue(uint32_t value) {
    const int64_t pos = m_pending.empty() ? 0 : m_pending.back().pos;
    Pending& p = m_pending.emplace_back();
    p.pos = pos;
    p.word = value;
    p.value = true;
}

void VkCan::lastCodeTo(uint32_t code) {
    if (!m_pending.empty())
        m_pending.back().word = code;
}

// ---- report ----

namespace {

// The row's bytes as text: 30..127 as themselves, others '.'. The report
// writer quotes the cell, so quotes and backslashes are escaped once, there.
int printableText(const uint8_t* bytes, int count, char* out, int size) {
    int n = 0;
    for (int i = 0; i < count && n + 1 < size; ++i)
        out[n++] = bytes[i] >= 30 && bytes[i] <= 127 ? char(bytes[i]) : '.';
    out[n] = 0;
    return n;
}

// A text kept with its length, appended to as the report cells are: what
// does not fit is cut off, the NUL always kept.
struct CellText {
    char* text;
    size_t size;
    size_t length = 0;
    void clear() {
        length = 0;
        text[0] = 0;
    }
    void append(const char* s, size_t n) {
        if (n > size - 1 - length)
            n = size - 1 - length;
        memcpy(text + length, s, n);
        length += n;
        text[length] = 0;
    }
};

// A frame type into its cell of 16 bytes, cut as snprintf would.
int setFrameType(char* frameType, const char* prefix, const char* rest) {
    char joined[16];
    size_t n = 0;
    for (const char* s : {prefix, rest})
        for (; *s && n < sizeof joined - 1; ++s)
            joined[n++] = *s;
    memcpy(frameType, joined, n);
    frameType[n] = 0;
    return int(n);
}

} // namespace

int64_t VkCan::reportBitRate(DecodeDataSetting* context) {
    if (m_bitRate > 0)
        return m_bitRate;
    DecodeDataSetting settings;
    migratedCopy(context, &settings);
    const uint32_t options = settings.settingsFlags;
    int64_t kbit = int64_t((uint32_t(settings.settingWords[0]) >> 16) & 0xFFF);
    const int channel = settings.roleChannels[0];
    const int mode = int((options >> 1) & 3);
    int64_t start, end;
    if ((options & (1u << 3)) && !(options & (1u << 7)) && mode != 0 && channel >= 0 && channel < 128 &&
        decodeRange(context, &start, &end))
        kbit = estimatedKbit(context, start, end, channel);
    return bitRateFromSetting(kbit);
}

namespace {
// The value that follows item i, read through codeAt and positionAt; false
// for items that carry none.
template <class CodeAt, class PositionAt>
__attribute__((always_inline)) inline bool valueAfter(int64_t count, int64_t i, uint32_t code, CodeAt codeAt,
                                                      PositionAt positionAt, uint32_t* value) {
    *value = 0;
    if (i + 1 >= count || code == kIdle || code == kStuffBit || code == kSof || code == kEofFinish ||
        code == kBitStuffing || code >= 32)
        return false;
    const uint32_t next = codeAt(i + 1);
    switch (code) {
    case kUnknown:
    case kErrActive:
    case kErrPassive:
    case kOverload:
    case kOverloadDel:
        if (next != 0 || positionAt(i + 1) != positionAt(i))
            return false;
        break;
    default:
        break;
    }
    *value = next;
    return true;
}
} // namespace

inline bool VkCan::walkValue(const DecodeDataSetting* context, int64_t i, uint32_t code,
                             uint32_t* value) const {
    const int64_t count = context->streamWord != 0 ? itemCount() : codes.count();
    return valueAfter(
        count, i, code, [this](int64_t k) { return codes.at(k); },
        [this](int64_t k) { return positions.at(k); }, value);
}

// walkValue over the report's reader, with the item count as it is now.
inline bool VkCan::walkValue(const ReportItems& items, int64_t count, int64_t i, uint32_t code,
                             uint32_t* value) const {
    return valueAfter(
        count, i, code, [&items](int64_t k) { return items.code(k); },
        [&items](int64_t k) { return items.position(k); }, value);
}

void VkCan::walkProgress(DecodeDataSetting* context, int64_t i, int64_t count) const {
    int64_t d = 4 * (count / 1000);
    if (d == 0)
        d = 1;
    const int64_t p = 750 + i / d;
    const int32_t progress = int32_t(p > 1000 ? 1000 : p);
    if (progress > progressWord(context))
        setProgressWord(context, progress);
}

void VkCan::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & 0x200) {
        canBinaryReport* writer = new (std::nothrow) canBinaryReport;
        if (!writer)
            return;
        writeBinaryReport(writer, context);
        delete writer;
        return;
    }
    section.close();
    paReportWriter* writer = new (std::nothrow) paReportWriter;
    if (!writer)
        return;
    if (writer->open(context, items, true))
        writeCsvReport(writer, context);
    section = writer->finish();
    delete writer;
}

void VkCan::writeCsvReport(paReportWriter* w, DecodeDataSetting* context) {
    DecodeDataSetting settings;
    migratedCopy(context, &settings);
    // Colour pairs: a column's pair is the colour of its field, the others the
    // report's plain colours.
    static const int kColumnCodes[8] = {-1, kBaseId, kDlc, kData, kCrc15, -1, kBitStuffing, -1};
    for (int i = 0; i < 8; ++i) {
        const int index = kColumnCodes[i] < 0 ? -1 : codeColour(&settings, kColumnCodes[i]);
        w->setColourPair(i, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    for (int p : {0, 5, 7})
        w->setColourPair(p, vqplugin::textColour(7), vqplugin::backgroundColour(7));
    w->setColourPair(6, vqplugin::backgroundColour(14), vqplugin::backgroundColour(7));
    for (int i = 0; i < 8; ++i)
        w->setColumnName(i, kReportColumns[i]);
    w->writeHeader();
    for (int i = 0; i < 8; ++i)
        w->setColumnColour(i, i);

    const uint32_t flags = context->displayFlags;
    const uint32_t radix = context->displayRadix == VQ_RADIX_ASCII ? VQ_RADIX_HEX : context->displayRadix;
    const uint32_t reportWord = uint32_t(settings.settingWords[3]);
    const uint32_t widthCode = (reportWord >> 8) & 0xFF;
    const int rowWidth = widthCode == 1 ? 16 : widthCode == 2 ? 32 : 8;
    const bool limitOn = (reportWord & (1u << 16)) != 0;
    const int limit = int((reportWord >> 17) & 0x7F);
    const bool tx = ((settings.settingsFlags >> 1) & 3) == 3;
    const int64_t bitRate = reportBitRate(context);

    char info[256] = {};
    char frameType[16] = {};
    char dataText[kDataTextSize] = {};
    CellText data{dataText, sizeof dataText};
    char ascii[40] = {};
    char text[96], part[40];
    uint8_t rowBytes[32];
    int rowCount = 0, byteIndex = 0;
    int64_t bytesLeft = 0, frameStart = 0;
    bool extended = false, unknownNoted = false, first = true;
    uint32_t base = 0, extension = 0;

    // The text of every data byte in the report's radix, made once.
    struct ByteText {
        char text[40];
        uint8_t length;
    };
    ByteText byteTexts[256];
    for (uint32_t b = 0; b < 256; ++b) {
        vqplugin::formatValueAscii(flags, b, radix, 8, byteTexts[b].text, sizeof byteTexts[b].text);
        byteTexts[b].length = uint8_t(strnlen(byteTexts[b].text, sizeof byteTexts[b].text));
    }
    // Standard identifiers and DLCs in the report's radix, each made when first met.
    // Small slots keep the table in cache; a text too long for one (-2) is made each time.
    struct IdText {
        char text[15];
        int8_t length = -1;
        bool fill(uint32_t flags, uint32_t v, uint32_t radix, int width) {
            if (length == -1) {
                char t[48];
                vqplugin::formatValueAscii(flags, v, radix, width, t, sizeof t);
                const size_t n = strnlen(t, sizeof t - 1);
                length = n < sizeof text ? int8_t(n) : int8_t(-2);
                if (length >= 0)
                    memcpy(text, t, n + 1);
            }
            return length >= 0;
        }
    };
    std::unique_ptr<IdText[]> baseIds(new (std::nothrow) IdText[2048]);
    IdText dlcTexts[16];
    // The last frame lengths' duration texts, by length.
    struct DurationText {
        uint64_t samples = 0;
        char text[32];
        int length = -1; // none kept
    } durations[256];
    // The data and ASCII cells follow every data byte; they are handed to the
    // writer only when a row is written, with what they hold then.
    bool dataCellsPending = false;
    auto writeRow = [&] {
        if (dataCellsPending) {
            w->setCell(3, data.text, int(data.length));
            w->setCell(5, ascii, printableText(rowBytes, rowCount, ascii, sizeof ascii));
            dataCellsPending = false;
        }
        w->writeRow();
    };
    // The progress word moves once every progressStep items.
    const int64_t count = codes.count();
    const int64_t progressStep = count / 1000 > 0 ? 4 * (count / 1000) : 1;
    int64_t nextProgress = 0;
    const ReportItems items = reportItems(context);
    const bool live = context->streamWord != 0;
    // The stop check runs once in 256 items, and again at the last count it gave.
    int64_t nextCheck = 0;
    for (int64_t i = 0;;) {
        if (i >= nextCheck) {
            if (!reportContinues(context, i, count))
                break;
            const int64_t now = live ? itemCount() : count;
            nextCheck = i + 256 < now ? i + 256 : now;
        }
        if (i >= nextProgress) {
            walkProgress(context, i, count);
            nextProgress = (i / progressStep + 1) * progressStep;
        }
        const uint32_t code = items.code(i);
        const int64_t pos = items.position(i);
        uint32_t value = 0;
        const bool hasValue = walkValue(items, live ? itemCount() : count, i, code, &value);
        switch (code) {
        case kSof:
            writeRow();
            if (first)
                snprintf(info, sizeof info, "Data Rate: %d Kbps", int(bitRate / 1000));
            else
                info[0] = 0;
            first = false;
            data.clear();
            frameType[0] = 0;
            rowCount = byteIndex = 0;
            bytesLeft = 0;
            unknownNoted = false;
            frameStart = pos;
            w->setTime(frameStart);
            break;
        case kUnknown:
            if (!unknownNoted)
                appendInfoText(info, kInfoBreakByUnknown);
            unknownNoted = true;
            w->setCell(6, info);
            break;
        case kBaseId:
            base = value & 0x7FF;
            extended = false;
            break;
        case kExtendedId:
            extension = value & 0x3FFFF;
            extended = true;
            break;
        case kRtr:
            if (extended) {
                vqplugin::formatValueAscii(flags, base << 18 | extension, radix, 29, text, sizeof text);
                CellText id{text, sizeof text, strnlen(text, sizeof text - 1)};
                id.append("(", 1);
                vqplugin::formatValueAscii(flags, base, radix, 11, part, sizeof part);
                id.append(part, strnlen(part, sizeof part));
                id.append(";", 1);
                vqplugin::formatValueAscii(flags, extension, radix, 18, part, sizeof part);
                id.append(part, strnlen(part, sizeof part));
                id.append(")", 1);
                w->setCell(1, text, int(id.length));
            } else if (baseIds && baseIds[base].fill(flags, base, radix, 11)) {
                w->setCell(1, baseIds[base].text, baseIds[base].length);
            } else {
                vqplugin::formatValueAscii(flags, base, radix, 11, text, sizeof text);
                w->setCell(1, text);
            }
            w->setCell(0, frameType,
                       setFrameType(frameType, "",
                                    value ? (extended ? "Ext Remote" : "Std Remote")
                                          : (extended ? "Ext Data  " : "Std Data  ")));
            break;
        case kDlc:
            if (value < 16 && dlcTexts[value].fill(0, value, VQ_RADIX_DEC, 4)) {
                w->setCell(2, dlcTexts[value].text, dlcTexts[value].length);
            } else {
                vqplugin::formatValueAscii(0, value, VQ_RADIX_DEC, 4, text, sizeof text);
                w->setCell(2, text);
            }
            bytesLeft = value;
            break;
        case kData:
        case kDataNext:
            if (!limitOn || byteIndex < limit) {
                if (byteIndex > 0 && byteIndex % rowWidth == 0) {
                    // A continuation row: the frame's time, its data and ASCII only.
                    w->setCell(5, ascii, printableText(rowBytes, rowCount, ascii, sizeof ascii));
                    writeRow();
                    data.clear();
                    rowCount = 0;
                    w->setTime(frameStart);
                }
                const ByteText& byte = byteTexts[value & 0xFF];
                data.append(byte.text, byte.length);
                --bytesLeft;
                if (bytesLeft > 0)
                    data.append(" ", 1);
                if (rowCount < int(sizeof rowBytes))
                    rowBytes[rowCount++] = uint8_t(value);
                dataCellsPending = true;
            } else {
                --bytesLeft;
            }
            ++byteIndex;
            break;
        case kCrc15:
        case kCrc17:
        case kCrc21: {
            const uint32_t kind = (value >> 29) & 3;
            const int width = kind == 0 ? 15 : kind == 1 ? 17 : 21;
            const uint32_t crc = value & 0x1FFFFFFF;
            if (crc >> width == 0) {
                // What the hex format gives a value of the field's width: every digit, zero-padded.
                const int digits = (width + 3) / 4;
                for (int k = 0; k < digits; ++k)
                    text[k] = "0123456789ABCDEF"[(crc >> (4 * (digits - 1 - k))) & 15];
                text[digits] = 0;
                w->setCell(4, text, digits);
            } else {
                vqplugin::formatValueAscii(0, crc, VQ_RADIX_HEX, width, text, sizeof text);
                w->setCell(4, text);
            }
            if (value & 0x80000000u)
                appendInfoText(info, kInfoCrcError);
            break;
        }
        case kBrs:
            setFrameType(frameType, "FD ", frameType);
            w->setCell(0, frameType);
            break;
        case kAck:
            if (value != 0 && !tx) {
                appendInfoText(info, kInfoAckError);
                w->setCell(6, info);
            }
            break;
        case kEof: {
            if (rowCount > 0) {
                w->setCell(5, ascii, printableText(rowBytes, rowCount, ascii, sizeof ascii));
            }
            if (value != 0)
                appendInfoText(info, kInfoFormError);
            w->setCell(6, info);
            // The frame lasts until the word after the EOF status.
            const int64_t after = i + (hasValue ? 2 : 1);
            const int64_t now = context->streamWord != 0 ? itemCount() : count;
            if (after < now) {
                const uint64_t samples = uint64_t(items.position(after) - frameStart);
                // Lengths come in whole bits, so the low bits alone would share few slots.
                DurationText& d = durations[(samples * 0x9E3779B97F4A7C15ull) >> 56];
                if (d.length < 0 || d.samples != samples) {
                    frameDurationText(samples, context->sampleRate, text, sizeof text);
                    const size_t n = strnlen(text, sizeof text - 1);
                    if (n < sizeof d.text) {
                        d.samples = samples;
                        memcpy(d.text, text, n + 1);
                        d.length = int(n);
                    }
                    w->setCell(7, text);
                } else {
                    w->setCell(7, d.text, d.length);
                }
            }
            break;
        }
        case kBitStuffing:
            appendInfoText(info, kInfoStuffError);
            w->setCell(6, info);
            break;
        case kErrActive:
        case kErrPassive:
        case kOverload:
        case kSettingsError:
            // A row of its own, at its own time.
            writeRow();
            w->setTime(pos);
            if (code == kSettingsError) {
                snprintf(info, sizeof info, "%s", settingsErrorText());
            } else {
                info[0] = 0;
                appendInfoText(info, code == kErrActive    ? kInfoActiveError
                                     : code == kErrPassive ? kInfoPassiveError
                                                           : kInfoOverload);
                w->setCell(0, code == kOverload ? "Overload  " : "Error     ");
            }
            w->setCell(6, info);
            break;
        default:
            break;
        }
        i += hasValue ? 2 : 1;
    }
    writeRow();
}

bool VkCan::writeBinaryReport(canBinaryReport* w, DecodeDataSetting* context) {
    w->open(context);
    char folder[260];
    if (!vqplugin::getMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder))
        folder[0] = 0;
    w->setFolder(folder);
    w->setName("CAN");
    for (uint32_t f = 0; f < 32; ++f) {
        w->setFieldName(int(f), longName(f));
        if (dataSize(f) != 0)
            w->setFieldSize(int(f), dataSize(f));
    }
    const int64_t count = codes.count();
    bool fields = false; // items other than the Idle that opened the frame
    for (int64_t i = 0; reportContinues(context, i, count);) {
        walkProgress(context, i, count);
        const uint32_t code = codes.at(i);
        uint32_t value = 0;
        const bool hasValue = walkValue(context, i, code, &value);
        if (code == kSof)
            w->setFrameTime(positions.at(i));
        else if (code == kIdle) {
            w->closeFrame();
            fields = false;
        }
        if (code < 32) {
            w->addItem(code, value);
            fields = fields || code != kIdle;
        }
        i += hasValue ? 2 : 1;
    }
    // A frame the range cuts keeps its items; a lone Idle at the end is no frame.
    if (fields)
        w->closeFrame();
    return w->close(wqta::capturePath());
}
