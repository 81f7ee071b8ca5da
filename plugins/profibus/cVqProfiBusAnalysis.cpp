#include "plugins/profibus/cVqProfiBusAnalysis.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/VocabularyChoices.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/protocols/profibus/ProfiBusVocabulary.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>
#include <vector>

namespace profibus {

double bitTime(int64_t sampleRate, double bitRate) {
    if (sampleRate <= 0 || !(bitRate > 0) || !std::isfinite(bitRate))
        return 0;
    const double e = double(sampleRate * 104) / 1000000.0 * 9600.0 / bitRate;
    // A bit time whose character spans leave the 64-bit positions is no timing either.
    return std::isfinite(e) && e > 0 && e < 1e15 ? e : 0;
}

namespace {

using vqplugin::SettingSlot;
const vqplugin::SettingChoice kPolarities[] = {{"Start bit Low", nullptr}, {"Start bit High", nullptr}};
const auto kBitRates = vqplugin::choicesOfRows<kProfiBusListedBaudRateCount>(
    profiBusBaudRates, [](const ProfiBusBaudRate& r) { return r.value > 0 && !r.pageOnly; });
constexpr uint32_t kRangeColours = kDefaultRangeColours;
const vqplugin::Setting kProfiBusSettingRows[] = {
    vqplugin::channelSetting("channel", "ProfiBus Channel", 0),
    vqplugin::inGroup(vqplugin::choiceSetting("polarity", nullptr, vqplugin::wordBits(kWordColours, kPolarityShift, 2),
                                              0, kPolarities, 2, SettingSlot::Left),
                      "Option"),
    vqplugin::inGroup(vqplugin::checkSetting("autoDetect", "Auto Detect", vqplugin::flagBits(0), true, SettingSlot::Left),
                      "Option"),
    vqplugin::inGroup(vqplugin::wholeWordEntry(vqplugin::entrySetting("bitRate", "Baud Rate",
                                                                      vqplugin::wordBits(kWordBitRate),
                                                                      int32_t(kDefaultBitRate), 0, 0, "bps"),
                                               kBitRates.data(), int(kBitRates.size())),
                      "Option"),
    vqplugin::inGroup(vqplugin::checkSetting("msbFirst", "MSB first", vqplugin::wordBits(kWordColours, 28, 2), false,
                                             SettingSlot::Left),
                      "Option"),
    // DefaultSettings leaves the scale as it is.
    vqplugin::writtenBy(vqplugin::inGroup(vqplugin::checkSetting("showScale", "Show scale in the waveform",
                                                                 vqplugin::flagBits(1), false, SettingSlot::Left),
                                          "Option"),
                        vqplugin::kWrittenByDialog),
    vqplugin::colourSetting("colourSD", "SD", kWordRangeColours, 5, kRangeColours),
    vqplugin::colourSetting("colourLE", "LE / LEr", kWordRangeColours, 6, kRangeColours),
    vqplugin::colourSetting("colourDA", "DA", kWordRangeColours, 7, kRangeColours),
    vqplugin::colourSetting("colourSA", "SA", kWordColours, 0, kDefaultColours),
    vqplugin::colourSetting("colourFC", "FC", kWordColours, 1, kDefaultColours),
    vqplugin::colourSetting("colourDSAP", "DSAP", kWordColours, 2, kDefaultColours),
    vqplugin::colourSetting("colourSSAP", "SSAP", kWordColours, 3, kDefaultColours),
    vqplugin::colourSetting("colourDU", "DU", kWordColours, 4, kDefaultColours),
    vqplugin::colourSetting("colourFCS", "FCS", kWordColours, 5, kDefaultColours),
    vqplugin::colourSetting("colourED", "ED", kWordColours, 6, kDefaultColours),
    // START, STOP and PARITY: kept, not offered.
    vqplugin::settingOf(vqplugin::SettingKind::Colour, "colourStart", nullptr, vqplugin::wordBits(kWordRangeColours, 8, 4),
                        vqplugin::nibbleOf(kRangeColours, 2), SettingSlot::None),
    vqplugin::settingOf(vqplugin::SettingKind::Colour, "colourStop", nullptr,
                        vqplugin::wordBits(kWordRangeColours, 12, 4), vqplugin::nibbleOf(kRangeColours, 3),
                        SettingSlot::None),
    vqplugin::settingOf(vqplugin::SettingKind::Colour, "colourParity", nullptr,
                        vqplugin::wordBits(kWordRangeColours, 16, 4), vqplugin::nibbleOf(kRangeColours, 4),
                        SettingSlot::None),
    vqplugin::rangeFromSetting(kWordRangeColours, 0),
    vqplugin::rangeToSetting(kWordRangeColours, 4),
    vqplugin::fixedSetting(vqplugin::flagBits(15), 1, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1, vqplugin::kWrittenByDefaults),
};

} // namespace

// The dialog always shows the record: an opening gives a block it never
// stored the defaults first.
const vqplugin::SettingsDeclaration kSettings = {"ProfiBus Ver. 1.0 Settings",
                                                 kProfiBusSettingRows,
                                                 int(std::size(kProfiBusSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordRangeColours | 1u << kWordColours | 1u << kWordBitRate,
                                                 vqplugin::flagBits(0, 0),
                                                 0,
                                                 {6, 7, 8, 9},
                                                 "Parameters"};
const int kSettingBitRate = 3;

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

const char* settingsErrorText() {
    return "Settings error: bit rate 0 (typed, or none found in the capture) or sample rate 0";
}

} // namespace profibus

using namespace profibus;

namespace {

enum State { HUNT, START, DATA, PARITY, STOP };

constexpr int64_t kHighestBitRate = 12000000; // PROFIBUS DP's fastest
constexpr int kTrialChanges = 500;

inline int levelOf(const uint8_t state[16], int channel) {
    return (state[channel >> 3] >> (channel & 7)) & 1;
}

// A character's sampling points as distances from its start edge, tabled once
// per format: integer compares per change, the same as the points in doubles.
struct Timing {
    int dataBits = 8;
    int parity = 2;
    int64_t mid = 0;        // start bit's middle: m = s + E/2, truncated
    int64_t after[16] = {}; // first distance past data bit k's point m + (k + 1)E
    int64_t parityAt = 0;   // first distance at or past m + (dataBits + 1)E
    int64_t end = 0;        // z = s + J x E, truncated
    int64_t gap = 0;        // a quiet line that long (1.5 J bit times, rounded) hunts again

    Timing(double e, int bits, int parityMode, int stopBits) : dataBits(bits), parity(parityMode) {
        const int j = bits + 1 + (parityMode > 0 ? 1 : 0) + stopBits;
        mid = int64_t(std::floor(e / 2));
        for (int k = 0; k < bits && k < 16; ++k)
            after[k] = mid + int64_t(std::floor((k + 1) * e)) + 1;
        parityAt = mid + int64_t(std::ceil((bits + 1) * e));
        end = int64_t(std::floor(j * e));
        // round(d / E) >= 1.5 J holds from d = (g - 0.5) E on, g the least whole number >= 1.5 J.
        const double g = std::ceil(1.5 * j);
        gap = int64_t(std::ceil((g - 0.5) * e));
    }
};

// The character sampler's state; one walk keeps it in a local.
struct Sampler {
    int state = HUNT;
    int idle = 1;
    int flip = 0; // a bit is the line level xor flip: inverted on a line resting low
    int64_t s = 0, last = 0;
    uint32_t value = 0;
    int taken = 0, ones = 0;
    bool parityError = false;
    int64_t frames = 0; // characters whose data bits completed

    explicit Sampler(int idleLevel, int64_t start) : idle(idleLevel), flip(idleLevel ^ 1), last(start) {}

    // The state step of a change at p, `old` the level before it; deliver(end,
    // value, parityError, stopError) for a completed character.
    template <class Deliver> inline void step(const Timing& t, int64_t p, int old, Deliver&& deliver) {
        const int64_t d = p - s;
        switch (state) {
        case START:
            if (d < t.mid)
                return; // the first half of the start bit
            value = 0;
            taken = ones = 0;
            parityError = false;
            state = DATA;
            [[fallthrough]];
        case DATA: {
            const uint32_t bit = uint32_t(old ^ flip);
            while (taken < t.dataBits && d >= t.after[taken]) {
                value |= bit << taken;
                ones += int(bit);
                ++taken;
            }
            if (taken < t.dataBits)
                return;
            ++frames;
            state = PARITY;
        }
            [[fallthrough]];
        case PARITY:
            if (t.parity > 0) {
                if (d < t.parityAt)
                    return;
                const int bit = old ^ flip;
                switch (t.parity) {
                case 1:
                    parityError = ((ones + bit) & 1) == 0;
                    break;
                case 2:
                    parityError = ((ones + bit) & 1) != 0;
                    break;
                case 3:
                    parityError = bit != 1;
                    break;
                default:
                    parityError = bit != 0;
                    break;
                }
            }
            state = STOP;
            [[fallthrough]];
        case STOP:
            if (d < t.end)
                return;
            state = HUNT;
            deliver(std::min(s + t.end, p - 1), value, parityError, old != idle);
            return;
        default:
            return;
        }
    }
    // After the state step: a long quiet line hunts; in HUNT a change away
    // from the idle level starts a character (true).
    inline bool hunt(const Timing& t, int64_t p, int level) {
        if (p - last >= t.gap)
            state = HUNT;
        last = p;
        if (state != HUNT || level == idle)
            return false;
        s = p;
        state = START;
        return true;
    }
};

// The decode's stages of an 8E1 character by distance from its start edge:
// 1 the start bit's middle, 2 + k data bit k, 10 the parity bit, 11 the end.
// A stage is reached only once those before it are, so the points are made
// non-decreasing; a coarse table gives the stage at a bucket's start and the
// points finish it.
enum { kStages = 11 };

// The points a stage has passed: data bits 0-7, the parity bit 8.
constexpr uint32_t kPointsPassed[kStages + 1] = {0,    0,    0x01, 0x03, 0x07,  0x0F,
                                                 0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x1FF};

struct StageTable {
    int64_t thr[kStages + 1];
    uint8_t lo[4096];
    uint16_t mask[4096]; // the points passed at a bucket's start
    int count = 0, shift = 0;

    explicit StageTable(const Timing& t) {
        const int64_t points[kStages] = {t.mid,      t.after[0], t.after[1], t.after[2], t.after[3], t.after[4],
                                         t.after[5], t.after[6], t.after[7], t.parityAt, t.end};
        int64_t m = INT64_MIN;
        for (int k = 0; k < kStages; ++k)
            thr[k] = m = std::max(m, points[k]);
        thr[kStages] = INT64_MAX;
        const int64_t top = std::max<int64_t>(thr[kStages - 1], 0);
        while ((top >> shift) >= int64_t(std::size(lo)))
            ++shift;
        count = int((top >> shift) + 1);
        int reached = 0;
        for (int b = 0; b < count; ++b) {
            while (reached < kStages && (int64_t(b) << shift) >= thr[reached])
                ++reached;
            lo[b] = uint8_t(reached);
            mask[b] = uint16_t(kPointsPassed[reached]);
        }
    }
};

inline uint32_t parityOf(uint32_t v) {
    v ^= v >> 8;
    v ^= v >> 4;
    v ^= v >> 2;
    v ^= v >> 1;
    return v & 1u;
}

struct Reversed {
    uint8_t v[256] = {};
    constexpr Reversed() {
        for (uint32_t i = 0; i < 256; ++i)
            for (int b = 0; b < 8; ++b)
                v[i] |= uint8_t(((i >> b) & 1u) << (7 - b));
    }
    constexpr uint8_t operator[](uint32_t i) const { return v[i]; }
};
constexpr Reversed kReversed;

// The bytes that start a telegram (or are one, the short acknowledgement).
struct Openers {
    bool v[256] = {};
    constexpr Openers() {
        for (const uint8_t b : {kSD1, kSD2, kSD3, kSD4, kSC})
            v[b] = true;
    }
    constexpr bool operator[](uint32_t i) const { return v[i]; }
};
constexpr Openers kOpensTelegram;

} // namespace

void cVqProfiBusAnalysis::decode(DecodeDataSetting* context) {
    m_context = context;
    const uint32_t colours = uint32_t(context->settingWords[kWordColours]);
    ProfiBusCharFormat format;
    if (context->settingsFlags & kFlagAutoDetect) {
        format = detectFormat(context);
    } else {
        format = {};
        format.bitRate = double(uint32_t(context->settingWords[kWordBitRate]));
        // The dialog's index 0 is "Start bit Low": a line that rests high.
        format.idleLevel = ((colours >> kPolarityShift) & 3u) == 0 ? 1.0 : 0.0;
    }
    format.dataBits = 8;
    format.parity = 2;
    format.stopBits = 1;
    m_format = format;

    // The abort word stays the host's (it clears it when a decode starts): one
    // set during the detection must still stop the walk.
    decode(context, format);

    if (format.bitRate > 0 && std::isfinite(format.bitRate) && (context->settingsFlags & kFlagShowScale)) {
        const double perBit = double(context->sampleRate) / format.bitRate;
        context->reserved252 = perBit >= 2147483647.0 ? 2147483647 : int32_t(perBit);
    }
}

void cVqProfiBusAnalysis::selectRange(const DecodeDataSetting* context) {
    m_channel =
        context->roleChannels[0] >= 0 && context->roleChannels[0] < 128 ? context->roleChannels[0] : 0;
    m_rangeStart = rangeStartPosition(context);
    m_rangeEnd = rangeEndPosition(context);
    if (((uint32_t(context->settingWords[kWordRangeColours]) >> 4) & 0xF) == 0)
        m_rangeEnd -= 1; // the buffer tail: its last sample
    if (m_rangeStart > m_rangeEnd)
        std::swap(m_rangeStart, m_rangeEnd);
}

int cVqProfiBusAnalysis::decode(DecodeDataSetting* context, const ProfiBusCharFormat& format) {
    m_context = context;
    selectRange(context);
    paSampleCursor cursor;
    cursor.setRange(context, m_rangeStart, m_rangeEnd);
    cursor.clearChannels();
    cursor.addChannel(m_channel);
    m_cursor = &cursor;
    const int64_t start = cursor.rangeStart(), end = cursor.rangeEnd() > start ? cursor.rangeEnd() : start;
    m_msbFirst = (uint32_t(context->settingWords[kWordColours]) & kMsbFirst) != 0;
    uint8_t st[16] = {};
    cursor.seek(start, st);
    int level = levelOf(st, m_channel);

    positions.append(0);
    resetTelegram();
    const double e = bitTime(context->sampleRate, format.bitRate);
    m_settingsError = e <= 0;
    if (m_settingsError) {
        // No bit time: the line is one idle item, the settings error is the report's.
        addItem(end, kIdle);
        m_cursor = nullptr;
        return 1;
    }
    const Timing t(e, 8, 2, 1);
    const StageTable stages(t);
    const int idle = format.idleLevel != 0 ? 1 : 0, flip = idle ^ 1;
    const int chByte = m_channel >> 3, chShift = m_channel & 7;
    const bool msbFirst = m_msbFirst;
    const int64_t charEnd = t.end;
    const int64_t* const thr = stages.thr;
    const uint8_t* const lo = stages.lo;
    const int loShift = stages.shift;

    const int64_t whole = thr[kStages - 1];

    // The character in locals: its start edge and the masks of the points
    // each of its changes had passed, xor-ed together. Every change flips
    // the line, so a point's bit is the level the line had after the start
    // edge, turned by the changes before it: the xor counts the changes at
    // or after it, and their count turns it round at the end.
    bool inChar = false;
    int64_t s = 0;
    uint32_t masks = 0;
    // The change at p that ends the character, `old` the level before it.
    auto finish = [&](int64_t p, int old) __attribute__((always_inline)) {
        const uint32_t turn = (0u - uint32_t(old ^ flip ^ 1)) & 0x1FFu;
        const uint32_t bits = masks ^ kPointsPassed[kStages] ^ turn;
        const uint32_t value = bits & 0xFFu;
        inChar = false;
        const uint8_t byte = uint8_t(msbFirst ? kReversed[value] : value);
        // Between telegrams most characters open none: they cost no call.
        if (!m_open && !kOpensTelegram[byte])
            return;
        onCharacter(std::min(s + charEnd, p - 1), byte, parityOf(bits) != 0, old != idle);
    };

    paProgress progress(context, start, end, 1);
    enum { kBatch = 256 };
    int64_t at[kBatch];
    uint8_t states[kBatch][16];
    // Where the table holds every distance of a character (the usual case)
    // its entry is the mask; a longer character's bucket gives a stage the
    // points finish.
    auto walk = [&](auto exact) -> bool {
        const uint16_t* const passed = stages.mask;
        for (int got; (got = cursor.nextChanges(at, states, kBatch)) > 0;) {
            if (!progress.update(at[0]))
                return false;
            for (int i = 0; i < got; ++i) {
                const int next = (states[i][chByte] >> chShift) & 1;
                if (next == level)
                    continue;
                const int64_t p = at[i];
                if (inChar) {
                    const int64_t d = p - s;
                    if (d < whole) {
                        if (exact) {
                            masks ^= passed[d];
                        } else {
                            int reached = lo[uint64_t(d) >> loShift];
                            while (d >= thr[reached])
                                ++reached;
                            masks ^= kPointsPassed[reached];
                        }
                        level = next;
                        continue;
                    }
                    finish(p, level);
                }
                level = next;
                // Hunting, a change away from idle starts a character. A quiet
                // line that hunts again is longer than a character: none lies
                // inside one, and past one the walk hunts already.
                if (next == idle)
                    continue;
                inChar = true;
                s = p;
                masks = 0;
                if (!m_open)
                    addItem(p, kIdle);
            }
        }
        return true;
    };
    if (!(loShift == 0 ? walk(std::true_type()) : walk(std::false_type()))) {
        m_cursor = nullptr;
        return 0;
    }
    // The range end stands for a change: a pending character completes there.
    if (inChar && end - s >= whole)
        finish(end, level);
    addItem(end, kIdle);
    m_cursor = nullptr;
    return 1;
}

ProfiBusCharFormat cVqProfiBusAnalysis::detectFormat(DecodeDataSetting* context) {
    ProfiBusCharFormat out = {};
    out.errorRatio = kNoRatio;
    selectRange(context);
    paSampleCursor cursor;
    cursor.setRange(context, m_rangeStart, m_rangeEnd);
    cursor.clearChannels();
    cursor.addChannel(m_channel);
    const int64_t start = cursor.rangeStart(), end = cursor.rangeEnd() > start ? cursor.rangeEnd() : start;

    // The changes the trials walk, with the level at the range start.
    uint8_t st[16] = {};
    cursor.seek(start, st);
    const int first = levelOf(st, m_channel);
    std::vector<int64_t> changes;
    changes.reserve(kTrialChanges);
    bool reachedEnd = true;
    {
        enum { kBatch = 256 };
        int64_t at[kBatch];
        uint8_t states[kBatch][16];
        int level = first;
        for (int got; reachedEnd && (got = cursor.nextChanges(at, states, kBatch)) > 0;)
            for (int i = 0; i < got; ++i) {
                const int next = levelOf(states[i], m_channel);
                if (next == level)
                    continue;
                level = next;
                if (int(changes.size()) == kTrialChanges) {
                    reachedEnd = false;
                    break;
                }
                changes.push_back(at[i]);
            }
    }
    const double period = estimateBitPeriod(&cursor, m_channel, kHighestBitRate);
    out.bitRate = period > 0 && context->sampleRate > 0 ? double(context->sampleRate) / period : 0;
    if (changes.size() < 3)
        return out;
    const double e = bitTime(context->sampleRate, out.bitRate);
    if (e <= 0)
        return out;

    static const int kBits[] = {8, 9, 7, 10, 6};
    paProgress progress(context, start, end, 0);
    bool found = false;
    double best = kNoRatio;
    for (int bits : kBits) {
        for (int parity = 0; parity <= 2; ++parity) {
            for (int idle = 1; idle >= 0; --idle) {
                const Timing t(e, bits, parity, 1);
                Sampler q(idle, start);
                int64_t stopErrors = 0, parityErrors = 0;
                auto count = [&](int64_t, uint32_t value, bool parityError, bool stopError) {
                    // A line held at the start level (a break) is no framing fault.
                    stopErrors += stopError && value != 0;
                    parityErrors += parityError;
                };
                int level = first;
                for (int64_t p : changes) {
                    progress.update(p);
                    q.step(t, p, level, count);
                    level ^= 1;
                    q.hunt(t, p, level);
                }
                if (reachedEnd && q.state != HUNT)
                    q.step(t, end, level, count);
                if (q.frames == 0)
                    continue;
                const double ratio = double(stopErrors + parityErrors) / double(q.frames);
                if (ratio < best) {
                    best = ratio;
                    found = true;
                    out.idleLevel = idle;
                    out.dataBits = bits;
                    out.parity = parity;
                    out.stopBits = 1;
                    out.errorRatio = ratio;
                }
                if (ratio == 0)
                    return out;
            }
        }
    }
    if (!found)
        out.idleLevel = 0;
    return out;
}

void cVqProfiBusAnalysis::resetTelegram() {
    m_open = false;
    m_type = 0;
    m_step = 0;
    m_expected = 0;
    m_duCount = 0;
    m_fields = 0;
}

namespace {

enum Field { fLE, fLEr, fSDr, fDA, fSA, fFC, fDU, fFCS, fED, fEnd };

const Field kSD1Fields[] = {fDA, fSA, fFC, fFCS, fED, fEnd};
const Field kSD2Fields[] = {fLE, fLEr, fSDr, fDA, fSA, fFC, fDU, fFCS, fED, fEnd};
const Field kSD3Fields[] = {fDA, fSA, fFC, fDU, fFCS, fED, fEnd};
const Field kSD4Fields[] = {fDA, fSA, fEnd};

const Field* fieldsOf(uint32_t type) {
    switch (type) {
    case kTypeSD1:
        return kSD1Fields;
    case kTypeSD2:
        return kSD2Fields;
    case kTypeSD3:
        return kSD3Fields;
    default:
        return kSD4Fields;
    }
}

} // namespace

void cVqProfiBusAnalysis::onCharacter(int64_t end, uint8_t byte, bool parityError, bool stopError) {
    const uint32_t errors =
        (parityError ? uint32_t(kParityError) : 0u) | (stopError ? uint32_t(kStopError) : 0u);
    if (!m_open) {
        uint32_t type = 0;
        switch (byte) {
        case kSD1:
            type = kTypeSD1;
            break;
        case kSD2:
            type = kTypeSD2;
            break;
        case kSD3:
            type = kTypeSD3;
            break;
        case kSD4:
            type = kTypeSD4;
            break;
        case kSC:
            addItem(end, kTypeSC | kSD | byte | errors);
            return;
        default:
            return; // no telegram starts with it
        }
        m_open = true;
        m_type = type;
        m_step = 0;
        m_expected = type == kTypeSD3 ? 8 : 0;
        m_duCount = 0;
        m_fields = 0;
        store(end, type | kSD | byte | errors);
        return;
    }
    const Field* list = fieldsOf(m_type);
    // A data unit field that is empty or complete gives way to the FCS.
    if (list[m_step] == fDU && m_duCount >= std::min<int32_t>(m_expected, kMaxDataUnits))
        ++m_step;
    const uint32_t base = m_type | byte | errors;
    switch (list[m_step]) {
    case fLE:
    case fLEr:
        m_expected = int32_t(byte) - 3; // LEr, the later, counts
        store(end, base | kLE);
        break;
    case fSDr:
        store(end, byte == kSD2 ? base | kSD : kUnknown | errors);
        break;
    case fDA:
        store(end, base | kDA);
        break;
    case fSA:
        store(end, base | kSA);
        break;
    case fFC:
        store(end, base | kFC);
        break;
    case fDU:
        store(end, base | kDU);
        ++m_duCount;
        return; // the field stays until its count is reached
    case fFCS:
        store(end, base | kFCS);
        break;
    case fED:
        store(end, byte == kEndDelimiter ? base | kED : kUnknown | kBadEnd | errors);
        break;
    case fEnd:
        break;
    }
    ++m_step;
    if (list[m_step] == fEnd)
        emitTelegram();
}

void cVqProfiBusAnalysis::emitTelegram() {
    const int n = m_fields;
    const int64_t* pos = m_fieldPos;
    const uint32_t* code = m_fieldCode;
    appendItems(
        positions, codes, n, [pos](int64_t i) { return pos[i]; }, [code](int64_t i) { return code[i]; });
    resetTelegram();
}
