#include "plugins/linecode/VkDecode.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/VqG_Draw.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/linecode/LineCodeSettings.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

using namespace linecode;

namespace linecode {

namespace {

using namespace vqplugin;

const SettingChoice kLineCodeChoices[kLineCodes] = {
    {"NRZI(Transition occurs for a one)", nullptr},
    {"NRZI(Transition occurs for a zero)", nullptr},
    {"Manchester (Thomas)", nullptr},
    {"Manchester (IEEE802.3)", nullptr},
    {"Differential Manchester", nullptr},
    {"Biphase Mark Decode", nullptr},
    {"Miller", nullptr},
    {"Modified Miller", nullptr},
    {"NRZ-Space", nullptr},
};
constexpr Setting kDecodeOwnRows[] = {
    choiceSetting("lineCode", nullptr, wordBits(kModeWord, 0, 4), 0, kLineCodeChoices, kLineCodes),
    checkSetting("showUnknown", "Show Unknown", wordBits(kModeWord, 5, 1), false),
    checkSetting("showBus", "Show Bus", wordBits(kModeWord, 6, 1), false),
};
constexpr SettingBoxPlace kDecodeOwnPlaces[] = {placeAt(0, 0, 0), placeAt(0, 1, 0), placeAt(0, 1, 1)};
constexpr auto kDecodeRows = lineCodeRows(kDecodeOwnRows, 7);
constexpr auto kDecodePlaces = lineCodePlaces(kDecodeOwnPlaces, 2);
constexpr auto kDecodeBoxes =
    lineCodeBoxes("Select Decoding", "Select waveform format for decode. And set  the parameters.");

} // namespace

const SettingsDeclaration kSettings =
    lineCodeDeclaration("Line Decoding Settings", kDecodeRows.data(), int(kDecodeRows.size()));
// Room for the separator lines above the buttons.
const SettingBoxLayout kSettingsLayout = lineCodeLayout(kDecodeBoxes.data(), kDecodePlaces.data(), 12);

void writeDecodeDefaults(DecodeDataSetting* context) {
    writeDefaults(kSettings, context);
}

int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 1;
    uint32_t code = uint32_t(codeOrList);
    if (context->displayFlags & VQ_DISPLAY_CODE_LIST) {
        // Codes sharing one position: the last one is the item that lasts.
        const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(codeOrList));
        if (!list || list->count <= 0) {
            text[0] = 0;
            return 1;
        }
        code = list->codes[(list->count > 31 ? 31 : list->count) - 1];
    }
    if (code == kUnknown)
        snprintf(text, size_t(size), "Unknown");
    else if (code == kNoData)
        snprintf(text, size_t(size), "No Data");
    else
        vqplugin::formatValueAscii(context->displayFlags, code & 0xFF, context->displayRadix, 8, text, size);
    return 1;
}

} // namespace linecode

VkDecode::VkDecode() = default;

VkDecode::~VkDecode() {
    delete m_cursor;
}

int VkDecode::levelAt(int64_t position) {
    uint8_t state[16] = {};
    m_cursor->seek(position, state);
    return (state[m_channel / 8] >> (m_channel % 8)) & 1;
}

void VkDecode::decode(DecodeDataSetting* context) {
    m_transitions.reset();
    m_ramCount = 0; // the buffer keeps its size for the next decode
    m_ram = true;
    m_distances.clear();
    m_counted = 0;
    m_lastCounted = 0;
    m_context = context;
    delete m_cursor;
    m_cursor = new paSampleCursor;
    m_lastPosition = 0;

    const uint32_t mode = uint32_t(context->settingWords[kModeWord]);
    m_byteMode = (mode & kShowBus) != 0;
    m_channel = context->roleChannels[0];
    if (m_channel < 0 || m_channel >= 128)
        return; // no such channel: nothing to walk
    decodeRange(context, &m_start, &m_end, &m_last);
    m_cursor->setRange(context, m_start, m_end);
    m_cursor->clearChannels();
    m_cursor->addChannel(m_channel);

    const int code = int(mode & kCodeMask);
    // Modified Miller counts between pauses: the transitions to low alone.
    if (!collectTransitions(code == kModifiedMiller) || !estimateUnitInterval() || transitionCount() == 0)
        return;
    switch (code) {
    case kNrziOne:
    case kNrziZero:
        decodeNrzi(code);
        break;
    case kManchesterThomas:
    case kManchesterIeee:
    case kDiffManchester:
        decodeManchester(code);
        if (code == kDiffManchester)
            applyDifferential();
        break;
    case kBiphaseMark:
        decodeBiphaseMark();
        break;
    case kMiller:
        decodeMiller();
        break;
    case kModifiedMiller:
        decodeModifiedMiller();
        break;
    case kNrzSpace:
        decodeNrzSpace();
        break;
    default:
        break; // no decoder: only the transitions were collected
    }
}

bool VkDecode::collectTransitions(bool pausesOnly) {
    uint8_t state[16];
    if (!m_cursor->seek(m_start, state))
        return true; // nothing changes in the range
    const int byte = m_channel / 8, shift = m_channel % 8;
    m_startLevel = (state[byte] >> shift) & 1u;
    m_lastLevel = m_startLevel;
    paProgress progress(m_context, m_start, m_end, 0);
    constexpr int kBatch = 4096;
    int64_t positions[kBatch];
    static thread_local uint8_t states[kBatch][16];
    // The unit interval is estimated from the distances, counted while the
    // batch is at hand.
    const bool counting = !(uint32_t(m_context->settingWords[kModeWord]) & kManualRate);
    for (;;) {
        // Into the buffer's end where the batch fits below the limit: no copy.
        const bool inPlace = m_ram && m_ramCount + size_t(kBatch) <= m_ramLimit;
        int64_t* at = positions;
        if (inPlace) {
            if (m_ramTransitions.size() < m_ramCount + size_t(kBatch))
                m_ramTransitions.resize(
                    std::min(std::max(m_ramTransitions.size() * 2, m_ramCount + size_t(kBatch)), m_ramLimit));
            at = m_ramTransitions.data() + m_ramCount;
        }
        const int n = m_cursor->nextChanges(at, states, kBatch);
        if (n <= 0)
            break;
        const int64_t last = at[n - 1];
        m_lastLevel = (states[n - 1][byte] >> shift) & 1u;
        int taken = n;
        if (pausesOnly) {
            taken = 0;
            for (int i = 0; i < n; ++i) {
                at[taken] = at[i];
                taken += !((states[i][byte] >> shift) & 1);
            }
        }
        takeTransitions(at, taken, counting, inPlace);
        if (!progress.update(last))
            return false; // the host asked to stop
    }
    return !m_transitions.failed(); // transitions lost to a full disk decode to nothing
}

void VkDecode::takeTransitions(const int64_t* positions, int n, bool counting, bool inPlace) {
    if (n <= 0)
        return;
    if (counting) {
        int i = 0;
        if (m_counted == 0) {
            m_lastCounted = positions[0];
            i = 1;
        }
        m_lastCounted = m_distances.count(positions + i, n - i, m_lastCounted);
        m_counted += n;
    }
    if (inPlace) {
        m_ramCount += size_t(n);
        return;
    }
    if (m_ram && m_ramCount + size_t(n) > m_ramLimit) {
        m_transitions.append(m_ramTransitions.data(), int64_t(m_ramCount));
        std::vector<int64_t>().swap(m_ramTransitions);
        m_ramCount = 0;
        m_ram = false;
    }
    if (m_ram) {
        if (m_ramTransitions.size() < m_ramCount + size_t(n))
            m_ramTransitions.resize(m_ramCount + size_t(n));
        std::copy(positions, positions + n, m_ramTransitions.data() + m_ramCount);
        m_ramCount += size_t(n);
    } else {
        m_transitions.append(positions, n);
    }
}

bool VkDecode::estimateUnitInterval() {
    const uint32_t mode = uint32_t(m_context->settingWords[kModeWord]);
    const int code = int(mode & kCodeMask);
    if (mode & kManualRate) {
        // A rate that gives no whole sample per unit is a settings error.
        m_p = manualUnitInterval(m_context->sampleRate, m_context->settingWords[kRateWord]);
        // The rate is the bit rate, as for Miller; Modified Miller counts half bits.
        if (code == kModifiedMiller && m_p > 0)
            m_p = (m_p + 1) / 2;
        m_unit.set(m_p);
        return m_p > 0;
    }
    const int64_t n = transitionCount();
    const std::vector<std::pair<int32_t, int64_t>> list = m_distances.list();
    m_p = mostFrequentUnit(list, n);
    if (code == kMiller || code == kModifiedMiller) {
        // Intervals of one, one and a half and two bits: whichever of them is
        // the most frequent, the unit that fits them all is half a bit.
        const int32_t half = halfBitFit(list);
        if (code == kMiller)
            m_p = half > 0 ? 2 * half : m_p;
        else
            m_p = half > 0 ? half : m_p / 2; // the estimate is a bit for most data
    }
    m_unit.set(m_p);
    return m_p > 0;
}

int32_t VkDecode::halfBitFit(const std::vector<std::pair<int32_t, int64_t>>& list) {
    int64_t bestCount = 0;
    const int32_t best = mostFrequentDistance(list, 0, &bestCount);
    if (best <= 0)
        return 0;
    for (int k = 2; k <= 4; ++k) {
        const int64_t h = (int64_t(best) + k / 2) / k;
        if (h < 1)
            continue;
        const int64_t tol = h / 4 > 1 ? h / 4 : 1;
        bool fits = true;
        for (const auto& e : list) {
            if (e.second <= (bestCount >> 3) || e.first > 4 * h + tol)
                continue; // rare, or a gap between frames
            bool one = false;
            for (int m = 2; m <= 4 && !one; ++m)
                one = e.first >= m * h - tol && e.first <= m * h + tol;
            if (!one) {
                fits = false;
                break;
            }
        }
        if (fits)
            return int32_t(h);
    }
    return 0;
}

void VkDecode::addAfterLast(int64_t position, uint32_t code) {
    if (position < m_lastPosition)
        position = m_lastPosition;
    addItem(position, code);
    m_lastPosition = position;
}

void VkDecode::leading() {
    if (m_start != 0)
        addItem(0, kNoData);
}

void VkDecode::trailer() {
    if (m_end != m_last && (codes.count() == 0 || codes.last() != kNoData))
        addItem(m_end, kNoData);
    addItem(m_last, kUnknown);
}

void VkDecode::decodeNrzi(int lineCode) {
    const uint32_t pol = lineCode == kNrziOne ? 1 : 0;
    const int64_t P = m_p;
    leading();
    const uint32_t l0 = uint32_t(levelAt(m_start));
    const int64_t n = transitionCount();
    int64_t prev = m_start;
    if (!m_byteMode) {
        addItem(m_start, l0 ^ pol);
        for (int64_t k = 0; k < n; ++k) {
            const int64_t at = t(k);
            const int64_t run = units(prev, at);
            addItem(prev, pol);
            if (run > 1)
                addItem(prev + P, 1 - pol); // one item for the whole run without transition
            prev = at;
        }
    } else {
        int count = 0;
        uint32_t acc = 0;
        int64_t next = -1;
        for (int64_t k = 0; k < n; ++k) {
            const int64_t at = t(k);
            int64_t bits = units(prev, at);
            ++count;
            acc = acc * 2 + pol;
            for (;;) {
                if (count == 8) {
                    addItem(prev - 7 * P, acc & 0xFF);
                    next = prev + P;
                    count = 0;
                }
                if (--bits <= 0)
                    break;
                ++count;
                prev += P;
                acc = acc * 2 + (1 - pol);
            }
            prev = at;
        }
        if (count != 0 && next > 0)
            addItem(next, kUnknown); // the incomplete last byte
    }
    trailer();
}

void VkDecode::decodeManchester(int lineCode) {
    leading();
    if (m_byteMode)
        manchesterBytes(lineCode);
    else
        manchesterBits(lineCode == kManchesterThomas ? 0 : 1);
    trailer();
}

void VkDecode::manchesterBits(int pol) {
    const int64_t P = m_p, H = P >> 1;
    const int64_t n = transitionCount();
    const int64_t t0 = t(0);
    // A bit boundary an odd number of unit intervals before a mid-bit transition.
    int64_t d = t0 - m_start >= P ? 1 : 0;
    int longs = 0;
    int64_t e = t0;
    for (int64_t k = 1; k < n; ++k) {
        const int64_t c0 = t(k - 1);
        e = t(k);
        const int64_t q = (e - c0) / P;
        d += q;
        if (q == 2 && ++longs == 2)
            break;
    }
    const int64_t A = (d & 1) ? e - P * d : e - P * (d - 1);

    uint32_t l = uint32_t(levelAt(m_start));
    if ((t0 + H) / P < 1)
        l = 1 - l;
    addItem(m_start, l);
    int64_t m = A, f = t0;
    for (int64_t k = 1; k < n; ++k) {
        const int64_t o = t(k);
        const int64_t w = units(f, o);
        if (w >= 3) {
            addItem(m, kUnknown);
            m = o - P;
        } else if (w == 2) {
            addItem(m, m < f ? (uint32_t(pol) ^ l) : kUnknown);
            m = o - P;
        } else if (w == 1) {
            if (m < f) {
                addItem(m, uint32_t(pol) ^ l);
                m = o;
            }
        }
        l = 1 - l;
        f = o;
    }
}

void VkDecode::manchesterBytes(int lineCode) {
    const int64_t P = m_p;
    const int64_t N = transitionCount();
    const uint32_t flip = lineCode == kManchesterIeee ? 0xFF : 0;
    auto byte = [flip](uint32_t x) { return (x & 0xFF) ^ flip; };
    auto closeWithUnknown = [&](int64_t at) {
        if (codes.count() == 0 || codes.last() != kUnknown)
            addAfterLast(at, kUnknown);
    };
    m_lastPosition = codes.count() ? positions.last() : 0;
    const uint32_t startLevel = uint32_t(levelAt(m_start));
    const int64_t* const T = m_ram ? m_ramTransitions.data() : nullptr;
    int64_t f = t(0), u = m_start, k = 1;
    int n = 0;
    uint32_t acc = 0, b = 0;
    bool synced = false;
    while (k < N) {
        if (!synced) {
            // Phase search: the first whole-bit interval, or a half-bit one
            // followed by another kind, fixes where the bits start.
            int64_t v = t(k - 1);
            // Every transition but perhaps the last flips the line.
            uint32_t lv = b = startLevel ^ 1u ^ uint32_t((k - 1) & 1);
            int64_t rs = 0, D = k, j = k;
            bool shortSeen = false;
            for (; j < N; ++j) {
                const int64_t F = units(v, t(j));
                if (rs == 0)
                    rs = v;
                if (F == 1) {
                    shortSeen = true;
                } else if (F == 2) {
                    if (b == lv)
                        rs -= P;
                    b = 1 - lv;
                    synced = true;
                    break;
                } else if (shortSeen) {
                    rs -= P;
                    b = 1 - b;
                    synced = true;
                    break;
                } else {
                    rs = 0;
                    b = 1 - b;
                    D = j + 1;
                }
                lv = 1 - lv;
                v = t(j);
            }
            if (!synced && !shortSeen) {
                // Nothing to lock on in the rest of the range.
                addAfterLast(m_start, kUnknown);
                addAfterLast(m_end, kUnknown);
                return;
            }
            if (synced) {
                f = t(D - 1);
            } else {
                // Only half-bit intervals to the end: no phase to find.
                f = t(N - 1);
                synced = true;
                D = N;
            }
            n = rs < f ? 1 : 0;
            u = rs > m_start ? rs : m_start;
            k = D;
            if (k >= N)
                break;
        }
        if (T) {
            // Half-bit and whole-bit intervals inside a burst, the common
            // case, with the decode's state in registers: units(f, v) is 1
            // or 2 where v - f + P/2 lies in [P, 3P), compares, no division.
            const int64_t lead = (m_p >> 1) - P, span = 2 * P;
            for (; k < N; ++k) {
                const int64_t v = T[k];
                const int64_t y = v - f + lead;
                if (uint64_t(y) >= uint64_t(span))
                    break;
                const int whole = y >= P;
                const int64_t w = 1 + whole;
                acc = (whole | (n & 1)) ? acc * 2 + b : acc;
                n += int(w);
                b ^= uint32_t(whole);
                if (n >= 16) {
                    addAfterLast(u, byte(acc));
                    n -= 16;
                    acc = 0;
                    // After a whole bit the next byte starts at its middle:
                    // a mask, no branch on the data.
                    u = v - (P & -int64_t(whole));
                }
                f = v;
            }
            if (k >= N)
                break;
        }
        const int64_t v = t(k);
        const int64_t w = units(f, v);
        if (w >= 3) {
            // The end of a burst.
            if (n == 15) {
                addAfterLast(u, byte(acc * 2 + b));
                addAfterLast(f + P, kUnknown);
            } else {
                closeWithUnknown(u);
            }
            u = f + P;
            n = 0;
            acc = 0;
            synced = false;
        } else if (w == 0) {
            closeWithUnknown(u);
            u = v - P;
            n = 0;
            acc = 0;
            synced = false;
        } else if (w == 1 || w == 2) {
            // Half-bit or whole-bit interval: which one is the data, so selects, not branches.
            const int whole = w == 2;
            acc = (whole | (n & 1)) ? acc * 2 + b : acc;
            n += int(w);
            b ^= uint32_t(whole);
        }
        if ((w == 1 || w == 2) && n >= 16) {
            addAfterLast(u, byte(acc));
            n -= 16;
            acc = 0;
            u = w == 1 ? v : v - P;
        }
        f = v;
        ++k;
    }
    if (n == 15 && units(f, m_end) >= 3) {
        // The range ends in a gap after the last mid-bit transition: the line
        // idles as it does between bursts, so the eighth bit completes the byte.
        addAfterLast(u, byte(acc * 2 + b));
        addAfterLast(f + P, kUnknown);
    } else if (n != 0) {
        // The incomplete last byte closes at its start, as in the other decoders.
        addAfterLast(u, kUnknown);
    }
}

void VkDecode::applyDifferential() {
    const int64_t count = codes.count();
    if (!m_byteMode) {
        uint32_t before = count ? codes.at(0) : 0;
        for (int64_t i = 1; i < count; ++i) {
            const uint32_t decoded = codes.at(i);
            if (isData(before) && isData(decoded))
                codes.setAt(i, decoded != before ? 1 : 0);
            before = decoded;
        }
        return;
    }
    uint32_t carry = 0;
    for (int64_t i = 0; i < count; ++i) {
        const uint32_t x = codes.at(i);
        if (!isData(x))
            continue;
        codes.setAt(i, (x ^ ((x >> 1) | (carry << 7))) & 0xFF);
        carry = x & 1;
    }
}

namespace {

constexpr int64_t kItemChunk = 1024;

} // namespace

template <class Run> void VkDecode::inChunks(int64_t from, int64_t roomEach, Run run) {
    const int64_t N = transitionCount();
    int64_t copied[kItemChunk];
    static thread_local std::vector<uint32_t> spareCodes;
    static thread_local std::vector<int64_t> spareEnds;
    for (int64_t k0 = from; k0 < N; k0 += kItemChunk) {
        const int64_t k1 = N - k0 < kItemChunk ? N : k0 + kItemChunk;
        const int64_t* T = m_ram ? m_ramTransitions.data() + k0 : copied;
        if (!m_ram)
            for (int64_t k = k0; k < k1; ++k)
                copied[k - k0] = m_transitions.at(k);
        uint32_t* c = codes.room(roomEach * kItemChunk);
        int64_t* q = c ? positions.room(roomEach * kItemChunk) : nullptr;
        const bool direct = q != nullptr;
        if (!direct) {
            spareCodes.resize(size_t(roomEach * kItemChunk));
            spareEnds.resize(size_t(roomEach * kItemChunk));
            c = spareCodes.data();
            q = spareEnds.data();
        }
        const int64_t w = run(T, k0, k1 - k0, c, q);
        if (direct) {
            codes.commitTo(c + w);
            positions.commitTo(q + w);
        } else {
            // A failed array counts them as lost.
            for (int64_t i = 0; i < w; ++i) {
                codes.append(c[i]);
                positions.append(q[i]);
            }
        }
    }
}

namespace {

// The even bits of a byte, packed: bit i of the result is bit 2i of the index.
struct EvenBits {
    uint8_t v[256];
    EvenBits() {
        for (int i = 0; i < 256; ++i)
            v[i] = uint8_t((i & 1) | ((i >> 1) & 2) | ((i >> 2) & 4) | ((i >> 3) & 8));
    }
};
const EvenBits kEvenBits;

// The Biphase Mark walk between its transitions: what one chunk leaves for the next.
struct BmcState {
    int64_t prev, start, last; // the last transition, the byte's start, the last item's position
    int64_t hc;                // half bits of the byte
    uint64_t slots;            // a bit a half bit, the newest in bit 0: set where a transition opens it
};

// Transitions T[0..n) into bytes and Unknown items from c and q (room for
// one a transition); the count written. A bit is a 1 where a transition
// opens its second half, so the intervals go in as half-bit slots and a
// byte is read from the second halves once its sixteen slots are in.
__attribute__((noinline)) int64_t bmcStretches(const int64_t* __restrict T, int64_t n, int64_t P, BmcState* st,
                                               uint32_t* __restrict c, int64_t* __restrict q) {
    const int64_t lead = (P >> 1) - P, span = 2 * P;
    int64_t prev = st->prev, start = st->start, last = st->last, hc = st->hc;
    uint64_t slots = st->slots;
    uint32_t* const c0 = c;
    for (int64_t k = 0; k < n; ++k) {
        const int64_t p = T[k];
        // units(prev, p) is 1 or 2 where p - prev + P/2 lies in [P, 3P): compares, no division.
        const int64_t y = p - prev + lead;
        if (__builtin_expect(uint64_t(y) >= uint64_t(span), 0)) {
            const int64_t at = prev > last ? prev : last;
            *c++ = kUnknown;
            *q++ = at;
            last = at;
            hc = 0;
            start = p;
            prev = p;
            continue;
        }
        // A whole bit is two slots, the first opened by the transition.
        const int64_t len = 1 + int64_t(y >= P);
        slots = (slots << len) | uint64_t(len);
        hc += len;
        if (hc >= 16) {
            // Slot 0 of the byte now in bit 15: the second halves are the even bits.
            const uint32_t x = uint32_t(slots >> (hc - 16));
            const int64_t at = start > last ? start : last;
            *c++ = uint32_t(kEvenBits.v[(x >> 8) & 0xFF]) << 4 | kEvenBits.v[x & 0xFF];
            *q++ = at;
            last = at;
            hc -= 16;
            start = hc > 0 ? (prev + p) / 2 : p; // a byte that ended mid-bit
        }
        prev = p;
    }
    st->prev = prev;
    st->start = start;
    st->last = last;
    st->hc = hc;
    st->slots = slots;
    return c - c0;
}

} // namespace

void VkDecode::decodeBiphaseMark() {
    // Half-bit units: a transition at every bit boundary, a 1 has one more
    // in its middle. Bytes whatever the mode, no framing items.
    BmcState st = {m_start, 0, m_lastPosition, 0, 0};
    const int64_t P = m_p;
    inChunks(0, 2, [&](const int64_t* T, int64_t k0, int64_t n, uint32_t* c, int64_t* q) {
        int64_t w = 0;
        if (k0 == 0) {
            // Where the first transition closes a valid interval (it gave no
            // gap's Unknown), an Unknown item just after it.
            w = bmcStretches(T, 1, P, &st, c, q);
            if (!(w == 1 && c[0] == kUnknown)) {
                const int64_t at = T[0] + 1 > st.last ? T[0] + 1 : st.last;
                c[w] = kUnknown;
                q[w] = at;
                ++w;
                st.last = at;
            }
            ++T;
            --n;
        }
        return w + bmcStretches(T, n, P, &st, c + w, q + w);
    });
    m_lastPosition = st.last;
    addAfterLast(m_end - 1, kUnknown);
}

void VkDecode::decodeMiller() {
    if (m_byteMode) {
        leading();
        millerBytes();
    } else {
        millerBits();
    }
    trailer();
}

void VkDecode::millerBytes() {
    // Intervals in half bits (the unit interval is a whole bit here): 2, 3 or
    // 4. Until a two-bit interval, which starts at a mid-bit transition, the
    // phase is unknown; then the run is decoded again from its first interval.
    const int64_t N = transitionCount();
    const int64_t U = (int64_t(m_p) + 1) / 2, Q = U >> 1;
    const auto w = [U, Q](int64_t a, int64_t b) { return (b - a + Q) / U; };
    int64_t e = m_start, g = -1, d = m_start;
    bool synced = false;
    int par = 0, h = 0, count = 0;
    uint32_t acc = 0;
    // Where the pending bits start: half a bit before a first 1's transition.
    const auto pendingStart = [&] {
        return count > 0 && ((acc >> (count - 1)) & 1) ? std::max<int64_t>(d - U, 0) : d;
    };
    for (int64_t i = 0; i < N;) {
        const int64_t l = t(i);
        const int64_t wi = w(e, l);
        if (wi == 2) {
            if (!synced && g < 0) {
                g = i;
                d = e;
            } else if (synced) {
                ++count;
                acc = acc * 2 + uint32_t(h);
            }
        } else if (wi == 3) {
            if (!synced) {
                par ^= 1;
                if (g < 0) {
                    g = i;
                    d = e;
                }
            } else {
                h ^= 1;
                if (h == 0) {
                    acc = acc * 4 + 2; // 1, 0
                    count += 2;
                } else {
                    acc = acc * 2;
                    count += 1;
                }
            }
        } else if (wi == 4 && synced) {
            acc = acc * 4 + 2;
            count += 2;
        } else if (wi == 4) {
            synced = true;
            if (g < 0)
                g = i;
            // The run again from its first interval, which may start at the range start.
            e = g > 0 ? t(g - 1) : m_start;
            d = e;
            count = 0;
            h = 1 - par;
            i = g;
            continue;
        } else {
            if (codes.count() == 0 || codes.last() != kUnknown)
                addAfterLast(pendingStart(), kUnknown);
            g = -1;
            synced = false;
            par = 0;
            count = 0;
            acc = 0;
        }
        if (synced && count >= 8) {
            count -= 8;
            const uint32_t x = (acc >> count) & 0xFF;
            addAfterLast(x & 0x80 ? std::max<int64_t>(d - U, 0) : d, x);
            // A 0 left over from this interval began one or two bits before its end.
            d = count == 0 ? l : l - (wi == 3 ? 2 * U : 3 * U);
        }
        e = l;
        ++i;
    }
    addAfterLast(pendingStart(), kUnknown);
}

void VkDecode::millerBits() {
    addAfterLast(0, kNoData);
    const int64_t N = transitionCount();
    const int64_t U = (int64_t(m_p) + 1) / 2, Q = U >> 1;
    const auto w = [U, Q](int64_t a, int64_t b) { return (b - a + Q) / U; };
    int64_t e = m_start, g = -1;
    bool synced = false;
    int par = 0;
    uint32_t q = 0;
    int64_t shown = -1; // the value of the last bit item
    const auto bit = [&](uint32_t value, int64_t at) {
        addAfterLast(at, value);
        shown = value;
    };
    for (int64_t i = 0; i < N;) {
        const int64_t l = t(i);
        const int64_t wi = w(e, l);
        if (wi == 2) {
            if (!synced && g < 0)
                g = i;
        } else if (wi == 3) {
            if (!synced) {
                par ^= 1;
                if (g < 0)
                    g = i;
            } else {
                q ^= 1;
                if (q == 0)
                    bit(0, e + U);
                else
                    bit(1, e + 2 * U);
            }
        } else if (wi == 4 && synced) {
            bit(0, e + U);
            bit(1, e + 3 * U);
        } else if (wi == 4) {
            synced = true;
            if (g < 0)
                g = i;
            // The run again from its first interval, with the value it starts in.
            const int64_t v = g > 0 ? t(g - 1) : m_start;
            q = par ? 0 : 1;
            if (int64_t(q) != shown)
                bit(q, v - U >= 0 ? v - U : v);
            e = v;
            i = g;
            continue;
        } else {
            g = -1;
            synced = false;
            par = 0;
            q = 0;
        }
        e = l;
        ++i;
    }
}

bool VkDecode::findPausePhase(int64_t b, int64_t* rs, bool* even) const {
    const int64_t N = transitionCount();
    if (b >= N)
        return false;
    int64_t c0 = t(b), r = -2;
    int par = 0;
    for (int64_t j = b + 1; j < N; ++j) {
        const int64_t u = units(c0, t(j));
        if (u == 2 || u == 3 || u == 4) {
            if (r == -2)
                r = j - 1;
            if (u == 3)
                par ^= 1;
            if (u == 4) {
                *rs = r;
                *even = par == 0;
                return true;
            }
        } else {
            r = -2;
            par = 0; // the phase of a broken run says nothing about the next
        }
        c0 = t(j);
    }
    return false;
}

void VkDecode::decodeModifiedMiller() {
    // Miller with a pause in place of each transition: pause distances of
    // 2, 3 and 4 half bits, the phase fixed by a two-bit one.
    const int64_t N = transitionCount();
    const int64_t P = m_p;
    addAfterLast(0, kUnknown);
    int64_t rs = 0;
    bool even = false;
    if (!findPausePhase(0, &rs, &even)) {
        addAfterLast(m_end, kNoData);
        return;
    }
    // Decoding starts at the run's first pause, where its phase is known.
    int64_t e = t(rs), i = rs + 1;
    if (m_byteMode) {
        int h = even ? 1 : 0, count = 0;
        uint32_t acc = 0;
        int64_t d = 0;
        while (i < N) {
            const int64_t l = t(i);
            const int64_t w = units(e, l);
            if (w == 2) {
                if (count == 0)
                    d = h ? e - P : e;
                acc = acc * 2 + uint32_t(h);
                ++count;
            } else if (w == 3 && h == 0) {
                if (count == 0)
                    d = e;
                acc = acc * 2;
                ++count;
                h = 1;
            } else if (w == 3 || w == 4) {
                if (count == 0)
                    d = e - P;
                acc = acc * 4 + 2;
                count += 2;
                if (w == 3)
                    h = 0;
            } else {
                // A byte cut short closes at its start, after a whole byte at its end.
                if (codes.count() > 1)
                    addAfterLast(count > 0 ? d : e, kUnknown);
                count = 0;
                if (!findPausePhase(i, &rs, &even))
                    break;
                i = rs;
                h = even ? 1 : 0;
                e = t(i);
                ++i;
                continue;
            }
            if (count >= 8) {
                addAfterLast(d, (acc >> (count - 8)) & 0xFF);
                if (count > 8) {
                    count -= 8;
                    d = l - (w == 3 ? 2 * P : 3 * P); // the 0 left over began there
                } else {
                    count = 0;
                    acc = 0;
                }
            }
            e = l;
            ++i;
        }
        if (count >= 1 && count <= 7)
            addAfterLast(d, kUnknown);
    } else {
        uint32_t q = even ? 1 : 0;
        addAfterLast(e, q);
        while (i < N) {
            int64_t f = t(i);
            const int64_t w = units(e, f);
            if (w == 3) {
                if (q == 0) {
                    q = 1;
                    addAfterLast(e + 2 * P, 1);
                } else {
                    q = 0;
                    addAfterLast(e + P, 0);
                }
            } else if (w == 4) {
                addAfterLast(e + P, 0);
                addAfterLast(e + 3 * P, 1);
            } else if (w != 2) {
                addAfterLast(q ? e + P : e + 2 * P, kNoData);
                if (!findPausePhase(i, &rs, &even))
                    break;
                // The new run shows from its first pause in the value it starts in.
                i = rs;
                f = t(i);
                q = even ? 1 : 0;
                addAfterLast(f, q);
            }
            e = f;
            ++i;
        }
    }
    trailer();
}

namespace {

// The NRZ-Space walk between its transitions, in locals: what one stretch
// leaves for the next.
struct NrzState {
    int64_t prev = 0;  // the last transition (sample 0 before the first)
    uint64_t bits = 0; // pending bits, the first received in bit 0
    int nbits = 0;
    uint32_t skip = 0; // the next bit was stuffed after five ones
};

// Distances below this are looked up; at and above it they are gaps
// whenever the table is in use (34 units fit below it).
constexpr int64_t kNrzTableSize = 65536;

// The walk's locals for one run of transitions. With kTable the units come
// from a table of kNrzTableSize, capped at 33 (a gap): no bound to hold.
template <bool kTable> struct NrzWalk {
    int64_t P;
    const uint8_t* table;
    paDivider twice; // by 2P, without a table
    int64_t prev;
    uint64_t bits;
    int nbits;
    uint32_t skip;
    uint32_t* c;
    int64_t* q;
    int64_t j; // items written

    int64_t units(int64_t x) const {
        if (kTable)
            return uint64_t(x) < uint64_t(kNrzTableSize) ? int64_t(table[x]) : 33;
        return twice.quotient(2 * x + P);
    }
    // A gap: an Unknown item covers it up to p.
    void gap(int64_t p) {
        c[j] = kUnknown;
        q[j] = p;
        ++j;
        nbits = 0;
        bits = 0;
        skip = 0; // a stuffed bit after five ones lies in the gap
        prev = p;
    }
    // The pending bits grown to `after`: the byte they complete (ending at
    // `end`) written always and kept by the count, and any more.
    void bytes(int64_t end, int after) {
        c[j] = uint32_t(bits & 0xFF);
        q[j] = end;
        if (__builtin_expect(after < 16, 1)) {
            // At most one byte: its count and shift are bits of `after`.
            j += after >> 3;
            bits >>= after & 8;
            nbits = after & 7;
            return;
        }
        ++j;
        bits >>= 8;
        for (int left = after - 8; left >= 8; left -= 8) {
            end += 8 * P;
            c[j] = uint32_t(bits & 0xFF);
            bits >>= 8;
            q[j] = end;
            ++j;
        }
        nbits = after & 7;
    }
    // Transition p with the line at `level` after it: the bits of the
    // stretch before it, and the bytes they complete. kFresh: no stuffed bit
    // can be pending, as after any rise.
    template <uint32_t level, bool kFresh = false> inline void stretch(int64_t p) {
        const int64_t g = units(p - prev);
        if (__builtin_expect(g > 32, 0)) {
            gap(p);
            return;
        }
        const int nb = nbits;
        const int64_t lead = kFresh ? 0 : skip;
        int bitsIn = int(g) - int(lead);
        if (!kFresh)
            bitsIn = bitsIn > 0 ? bitsIn : 0;
        // Five ones just ended: the next bit is stuffed.
        skip = level ? 0u : uint32_t(g == 5);
        if (!level)
            bits |= ((uint64_t(1) << bitsIn) - 1) << nb;
        // The first byte the stretch completes ends with its bit 7 - nb.
        bytes(prev + (lead + 8 - nb) * P, nb + bitsIn);
        prev = p;
    }
};

// Transitions T[0..n), the level after T[i] being level ^ (i & 1), into
// codes and end positions from c and q (room for five a transition). The
// count written; the state goes on in *st. Ends ascend by themselves: a
// byte ends at least a bit after the transition before it, which lies at
// least half a bit after the end of any byte before.
template <bool kTable>
__attribute__((noinline)) int64_t nrzStretches(int64_t P, const uint8_t* table, const paDivider& twice,
                                               const int64_t* __restrict T, int64_t n, uint32_t level,
                                               NrzState* st, uint32_t* __restrict c, int64_t* __restrict q) {
    NrzWalk<kTable> w = {P, table, twice, st->prev, st->bits, st->nbits, st->skip, c, q, 0};
    const int64_t* const end = T + n;
    if (level && T < end)
        w.template stretch<1>(*T++);
    // Pairs: a fall, then a rise.
    for (; end - T >= 2; T += 2) {
        w.template stretch<0, true>(T[0]);
        w.template stretch<1>(T[1]);
    }
    if (T < end)
        w.template stretch<0>(*T);
    st->prev = w.prev;
    st->bits = w.bits;
    st->nbits = w.nbits;
    st->skip = w.skip;
    return w.j;
}

} // namespace

void VkDecode::decodeNrzSpace() {
    // Item i starts where the byte of code i - 1 ended: the position array
    // leads with sample 0 and then holds each code's end position. Bytes
    // go out as they complete, a block of any length whole, so none is lost.
    positions.append(0);
    const int64_t N = transitionCount();
    const int64_t P = m_p;
    // Whole units to the nearest, (x / P + 0.5) rounded down, in integers.
    paDivider units2;
    units2.set(2 * P);
    // The units of every distance up to a gap, looked up: no division a stretch.
    const bool useTable = 34 * P <= kNrzTableSize;
    m_nrzUnits.resize(useTable ? size_t(kNrzTableSize) : 0);
    for (int64_t x = 0; x < int64_t(m_nrzUnits.size()); ++x) {
        const int64_t g = units2.quotient(2 * x + P);
        m_nrzUnits[size_t(x)] = uint8_t(g < 33 ? g : 33);
    }
    const uint8_t* table = m_nrzUnits.data();
    NrzState st;
    inChunks(0, 5, [&](const int64_t* T, int64_t k0, int64_t n, uint32_t* c, int64_t* q) {
        // Every transition flips the line, but perhaps the last of all.
        const int64_t lastOfAll = k0 + n == N;
        const int64_t m = n - lastOfAll;
        const uint32_t level = m_startLevel ^ 1u ^ uint32_t(k0 & 1);
        auto walk = useTable ? nrzStretches<true> : nrzStretches<false>;
        int64_t w = walk(P, table, units2, T, m, level, &st, c, q);
        if (lastOfAll)
            w += walk(P, table, units2, T + m, 1, m_lastLevel, &st, c + w, q + w);
        return w;
    });
}

void VkDecode::buildReport(DecodeDataSetting* context, int64_t items) {
    if (!(uint32_t(context->settingWords[kModeWord]) & kShowBus) || (context->displayFlags & kNoReportFlag))
        return;
    section.close();
    paReportWriter* writer = new (std::nothrow) paReportWriter;
    if (!writer)
        return;
    if (!writer->open(context, items, false)) {
        delete writer;
        return;
    }
    writer->setColourPair(0, vqplugin::textColour(7), vqplugin::backgroundColour(7));
    writer->setColumnName(0, "Data");
    writer->writeHeader();
    writer->setColumnColour(0, 0);
    char cell[64];
    for (int64_t i = 0; i < items; ++i) {
        const int64_t position = positions.at(i);
        if (!updateProgress(context, m_start, m_end, position, 1))
            break;
        const uint32_t code = codes.at(i);
        if (code & kUnknown)
            snprintf(cell, sizeof cell, "Unknown");
        else if (code & kNoData)
            snprintf(cell, sizeof cell, "No Data");
        else
            vqplugin::formatValueAscii(context->displayFlags, code, context->displayRadix, 8, cell,
                                       sizeof cell);
        writer->setTime(position);
        writer->setCell(0, cell);
        writer->writeRow();
    }
    section = writer->finish();
    delete writer;
}
