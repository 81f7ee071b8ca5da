/*
 * Decodes an I3C or I2C bus from the level changes of SCL and SDA into a flat list of code words
 * with one position per word. decode() reads the options and opens the sample cursor, and
 * walkSamples() feeds every change through START/STOP detection, the SDA patterns and the bit
 * collector, in that order. Complete units go to a handler for SDR, ENTDAA, HDR-DDR or ternary
 * words, which emits items and advances m_state; m_busMode tells which collector runs. itemText()
 * later turns a record back into text and colour, and a derived class can add items through
 * onLineChange() and describeOtherItem().
 */
#include "plugins/mctp/cVqI3CAnalysis.h"

#include "plugins/mctp/I3CCccTables.h"

#include "engine/protocols/i3c/I3CBusRules.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <utility>

namespace i3c {

bool isInvalidHeaderByte(uint32_t h) {
    return i3cbus::isTE0Address(int(h & 0xFF));
}

// The table's direction is 1 for a read and 0 for a write. A code above 0xFF, or one with a
// negative direction, is not reported.
bool isMisdirectedDirectCcc(uint32_t ccc, uint32_t rnw) {
    const int dir = ccc <= 0xFF ? i3cbus::directCccDirection(int(ccc)) : -1;
    return dir >= 0 && dir != (rnw ? 1 : 0);
}

int64_t symbolGap(int64_t sampleRate) {
    if (sampleRate <= 0)
        return 0;
    // Converts 12 ns to samples and drops the fraction: 500 MHz gives 6, 50 MHz gives 0. With 0
    // ternaryChange() merges no changes, so each one is a symbol of its own.
    return int64_t(double(sampleRate) / 1e9 * 12.0);
}

uint32_t crc5Update(uint32_t reg, uint32_t word) {
    // Takes the 16 bits from the top down with polynomial 0x05. From register 0x1F a 1 bit gives
    // feedback 0 and 0x1E, while a 0 bit gives feedback 1 and 0x1E ^ 0x05 = 0x1B.
    for (int i = 15; i >= 0; --i) {
        const uint32_t feedback = ((word >> i) ^ (reg >> 4)) & 1u;
        reg = ((reg << 1) & 0x1Eu) ^ (feedback ? 0x05u : 0u);
    }
    return reg & 0x1Fu;
}

bool ddrParityFails(uint32_t unit) {
    // The unit is 16 data bits above two parity bits. The upper parity bit must equal the parity
    // of the odd-numbered data bits, the lower one must be the inverse of the parity of the
    // even-numbered bits. Data 0x0000 therefore needs the parity bits 01, and an idle line of all
    // zeros fails.
    const uint32_t data = (unit >> 2) & 0xFFFF;
    const uint32_t odd = uint32_t(__builtin_popcount(data & 0xAAAAu) & 1) ^ ((unit >> 1) & 1u);
    const uint32_t even = uint32_t(__builtin_popcount(data & 0x5555u) & 1) ^ (unit & 1u);
    return odd != 0 || even == 0;
}

uint32_t tritsToBits(uint32_t trits) {
    uint32_t v = 0;
    for (int pair = 5; pair >= 0; --pair) {
        // Two trits of 2 bits each make 3 bits: the pair 2,1 is 3 * 2 + 1 = 7. The pair 2,2 would
        // be 8 and does not fit, and 3 is no trit; either one turns the whole 18-bit word into 0.
        const uint32_t first = (trits >> (pair * 4 + 2)) & 3u;
        const uint32_t second = (trits >> (pair * 4)) & 3u;
        if (first == 3 || second == 3 || (first == 2 && second == 2))
            return 0;
        v = v << 3 | (3 * first + second);
    }
    return v;
}

uint32_t bitsToTrits(uint32_t bits) {
    uint32_t t = 0;
    for (int pair = 5; pair >= 0; --pair) {
        // The inverse of tritsToBits() on the low 18 bits: 7 becomes the pair 2,1 and 5 the pair
        // 1,2.
        const uint32_t v = (bits >> (pair * 3)) & 7u;
        t = t << 4 | (v / 3) << 2 | (v % 3);
    }
    return t;
}

// The first trit is in the top two of the 24 bits. The buffer needs room for 12 digits and the
// closing zero.
void tritString(uint32_t trits, char out[13]) {
    for (int i = 0; i < 12; ++i)
        out[i] = char('0' + ((trits >> (22 - 2 * i)) & 3u));
    out[12] = '\0';
}

} // namespace i3c

using namespace i3c;

namespace {

// CCCs followed by a defining byte.
bool hasDefiningByte(uint32_t c) {
    switch (c) {
    case 0x12:
    case 0x2A:
    case 0x2D:
    case 0x90:
    case 0x92:
    case 0x94:
    case 0x95:
    case 0x97:
    case 0x9A:
    case 0x9D:
        return true;
    default:
        return false;
    }
}

// A selector of the range word picks one of the seven host positions.
int64_t selectedPosition(const vqplugin::DecodeParams* p, uint32_t selector, int64_t otherwise) {
    // Selectors 1 to 6 pick a host position. 0 and anything above 6 give the caller's default,
    // which also keeps the index inside those positions.
    if (selector == 0 || selector > 6)
        return otherwise;
    return int64_t(p->positions[selector]);
}

inline int levelOf(const uint8_t state[16], int channel) {
    // One bit per channel, 8 to a byte: channel 10 is bit 2 of byte 1. The 16 bytes cover channels
    // 0 to 127, which decode() checks before the walk.
    return (state[channel >> 3] >> (channel & 7)) & 1;
}

inline uint32_t parity9(uint32_t unit) {
    // Gives 1 for an odd number of ones among the eight data bits and the ninth bit, which
    // sdrByte() takes as good parity.
    return uint32_t(__builtin_popcount(unit & 0x1FF) & 1);
}

} // namespace

cVqI3CAnalysis::cVqI3CAnalysis() {
    memset(m_work, 0, sizeof m_work);
}

cVqI3CAnalysis::~cVqI3CAnalysis() = default;

// Hook for a derived decoder. walkSamples() calls it when items have been appended since the last
// call, not for each line change.
void cVqI3CAnalysis::onLineChange(uint8_t*) {}

int32_t cVqI3CAnalysis::describeOtherItem(vqplugin::DecodeParams*, const DataConvCodeList*, char*, int32_t,
                                          int32_t*) {
    return 1;
}

bool cVqI3CAnalysis::sidebandDeviceType(uint32_t address, char* text, int size) {
    static const char* const names[16] = {nullptr, "RFU",   "TS0",     "RFU", "RFU",   "RFU", "TS1", "RFU",
                                          "PMIC1", "PMIC0", "SPD Hub", "RCD", "PMIC2", "RFU", "RFU", nullptr};
    // Only address bits 6 to 3 select the name, the low three bits are ignored: 0x50 gives index
    // 10, "SPD Hub". False is returned for the two null entries; a null text just asks whether
    // there is a name.
    const char* name = names[(address >> 3) & 0xF];
    if (!name)
        return false;
    if (text && size > 0)
        vqplugin::copyTextField(text, size_t(size), name);
    return true;
}

namespace {

// The bus-phase view's texts: long, short and the colour, by phase and read.
struct PhaseText {
    const char* full;
    const char* brief;
    int colour;
};
const PhaseText kPhaseTexts[3][2] = {
    {{"Idle", "Idle", 15}, {"Idle", "Idle", 15}},
    {{"Open-Drain (Write)", "OD (W)", 2}, {"Open-Drain (Read)", "OD (R)", 9}},
    {{"Push-Pull (Write)", "PP (W)", 4}, {"Push-Pull (Read)", "PP (R)", 5}},
};

// The texts of the bus items with a fixed text: long, short, colour slot
// (-1: the fixed colour) and the fixed colour.
struct FixedText {
    const char* full;
    const char* brief;
    int slot;
    int colour;
};
const FixedText kFixedTexts[7] = {
    {"Unknown", "Unknown", -1, 14}, {"Idle", "Idle", -1, 15}, {"START", "S", 0, 0},
    {"Repeated START", "Sr", 0, 0}, {"STOP", "P", 0, 0},      {"HDR RESTART", "HDR RESTART", 7, 0},
    {"HDR EXIT", "HDR EXIT", 8, 0},
};

// value in the given radix at `width` bits; plain hex when no context is
// current to format it.
void formatted(uint32_t value, uint32_t radix, int width, char* out, int size) {
    if (vqplugin::formatValueForContext(value, radix, width, out, size) < 0)
        snprintf(out, size_t(size), "%0*X", (width + 3) / 4, value);
}

} // namespace

int32_t cVqI3CAnalysis::itemText(vqplugin::DecodeParams* params, const DataConvCodeList* item, char* text,
                                 int32_t size, int32_t* colour) {
    if (!item)
        return 1;
    // Word n of the record (1 the type code); past the record's count, 0.
    const int count = item->count;
    auto word = [&](int n) -> uint32_t { return n <= count && n <= 31 ? payloadOf(item->codes[n - 1]) : 0; };
    const uint32_t type = word(1);
    const bool shortForm = params && (params->displayFlags & 0x400);
    const uint32_t flags = params ? params->settingsFlags : 0;
    const bool hasText = text && size > 0;
    auto put = [&](const char* full, const char* brief) {
        if (hasText)
            vqplugin::copyTextField(text, size_t(size), shortForm ? brief : full);
    };
    auto setColour = [&](int c) {
        if (colour)
            *colour = c;
    };
    auto slot = [&](int i) { return params ? vqplugin::getColourIndex(params, i) : 0; };

    // The two special views store a different payload in the type word, so they must be handled
    // before it is read as an item type. Here bits 0 and 1 are the phase and bit 8 marks a read,
    // as emitPhase() packs them.
    if (flags & kOptPhaseView) {
        const uint32_t phase = type & 3;
        if (phase < 3) {
            const PhaseText& t = kPhaseTexts[phase][(type >> 8) & 1];
            put(t.full, t.brief);
            setColour(t.colour);
        }
        return 1;
    }
    if (flags & kOptDirectionView) {
        if (type <= 1) {
            put(type ? "READ" : "WRITE", type ? "READ" : "WRITE");
            setColour(type ? 4 : 2);
        }
        return 1;
    }
    // These types belong to the derived decoder and would otherwise end in the ternary default
    // below.
    if (type == 16 || type == 32 || type >= kFirstDerived)
        return describeOtherItem(params, item, text, size, colour);

    // The words follow the order emitItem() writes: type, error, index, value. Markers have just
    // the first two, so their value reads as 0.
    const bool error = word(2) != 0;
    const uint32_t v = word(4);
    const uint32_t radix = params ? params->displayRadix : 0;
    // Colour slot i, or the error colour where the item marks errors.
    auto colourOf = [&](int i, bool marksErrors) { setColour(marksErrors && error ? 14 : slot(i)); };
    // One bounded print of the form in use.
    auto print = [&](const char* full, const char* brief, auto... args) {
        if (hasText)
            snprintf(text, size_t(size), shortForm ? brief : full, args...);
    };
    // A value alone, formatted straight into the text.
    auto value = [&](uint32_t x, uint32_t valueRadix, int width) {
        if (hasText)
            formatted(x, valueRadix, width, text, size);
    };
    char a[48];

    if (type <= kHdrExit) {
        const FixedText& t = kFixedTexts[type];
        put(t.full, t.brief);
        setColour(t.slot < 0 ? t.colour : slot(t.slot));
        return 1;
    }
    switch (type) {
    case kRnW:
        put(v & 1 ? "RnW (1)" : "RnW (0)", v & 1 ? "1" : "0");
        colourOf(5, true);
        break;
    case kTBit:
        put(v & 1 ? "T (1)" : "T (0)", v & 1 ? "1" : "0");
        colourOf(6, true);
        break;
    case kAck:
        put(v & 1 ? "NACK" : "ACK", v & 1 ? "N" : "A");
        colourOf(1, false);
        break;
    case kAddrI2c:
    case kAddrI3c:
    case kBroadcast:
    case kHotJoin:
        // The value holds the whole address byte, read bit included, so 0xFC shows as 0x7E. The
        // mask also drops the flags that sdrByte() puts into bits 16 and 17 for addresses in the
        // device list.
        if (shortForm) {
            value(v >> 1 & 0x7F, radix, 8);
        } else {
            formatted(v >> 1 & 0x7F, radix, 8, a, int(sizeof a));
            print(type == kBroadcast ? "Address %s (Broadcast)"
                  : type == kHotJoin ? "Address %s (Hot-Join)"
                                     : "Address %s",
                  "", a);
        }
        colourOf(2, type == kAddrI3c || type == kBroadcast);
        break;
    case kData:
    case kDefining:
        value(v & 0xFF, 0, 8);
        colourOf(4, false);
        break;
    case kCcc:
        if (shortForm) {
            value(v & 0xFF, radix, 8);
        } else {
            const i3c::CccEntry& e =
                i3c::cccEntry(v & 0xFF, params && (uint32_t(params->settingWords[0]) >> 28 & 1));
            formatted(v & 0xFF, radix, 8, a, int(sizeof a));
            if (e.kind == i3c::kCccReserved)
                print("%s (%s)", "", e.longName, a);
            else
                print("%s %s (%s)", "", e.kind == i3c::kCccBroadcast ? "Broadcast" : "Direct", e.shortName,
                      a);
        }
        colourOf(3, true);
        break;
    case kPid:
        // The 48-bit ID arrives as two 24-bit halves, the high one in word 4 and the low one in
        // word 5, as emitItem2() stored them.
        print("PID (%" PRIX64 ")", "%" PRIX64, uint64_t(v) << 24 | word(5));
        colourOf(4, false);
        break;
    case kBcr:
        print("BCR (%02X)", "%02X", unsigned(v));
        colourOf(4, false);
        break;
    case kDcr:
        print("DCR (%02X)", "%02X", unsigned(v));
        colourOf(4, false);
        break;
    case kDynamicAddr:
        print("Addr (%02X) / Parity (%d)", "%02X / %d", unsigned(v >> 1), int(v & 1));
        colourOf(4, true);
        break;
    case kDdrPreamble:
    case kDdrParity:
        if (shortForm) {
            value(v & 3, 0, 2);
        } else {
            formatted(v & 3, 0, 2, a, int(sizeof a));
            print(type == kDdrPreamble ? "PRE (%s)" : "PAR (%s)", "", a);
        }
        colourOf(type == kDdrPreamble ? 9 : 6, type == kDdrParity);
        break;
    case kDdrCrc:
    case kDdrCccCrc:
        // The ten received bits are moved to the top of a 16-bit field for display, so 0x3FF is
        // shown as 0xFFC0.
        if (shortForm) {
            value((v & 0x3FF) << 6, 0, 16);
        } else {
            formatted((v & 0x3FF) << 6, 0, 16, a, int(sizeof a));
            print("CRC (%s)", "", a);
        }
        colourOf(4, true);
        break;
    case kDdrCommand:
    case kDdrData:
    case kDdrBroadcast:
    case kDdrDirectTarget:
    case kDdrCcc:
    case kDdrCccData:
        value(v & 0xFFFF, 0, 16);
        colourOf(4, false);
        break;
    case kTargetReset:
        put("Target Reset Pattern", "Target Reset Pattern");
        colourOf(8, false);
        break;
    default: // the ternary words, 33 to 38
        // The value has 18 bits: 16 data bits above the two parity bits.
        formatted(v >> 2 & 0xFFFF, 0, 16, a, int(sizeof a));
        print("%s / PAR(%X)", "%s / %X", a, unsigned(v & 3));
        colourOf(4, false);
        break;
    }
    return 1;
}

// --- appending ---------------------------------------------------------------

void cVqI3CAnalysis::emitMarker(uint32_t type, int64_t position, uint32_t errors) {
    // A negative position means the place was not seen, and such an item is dropped. The phase and
    // direction views hold only their own items, so ordinary ones are suppressed there.
    if (position < 0 || m_phaseView || m_directionView)
        return;
    const uint32_t c[2] = {code(kRoleType, type), code(kRoleError, errors)};
    m_codes.append(c, 2);
    // Each code word gets its own copy of the position. Both lists must keep the same length,
    // since decode() rejects the run otherwise.
    m_positions.appendCopies(position, 2);
}

void cVqI3CAnalysis::emitItem(uint32_t type, int64_t position, uint32_t errors, uint32_t index,
                              uint32_t value) {
    if (position < 0 || m_phaseView || m_directionView)
        return;
    const uint32_t c[4] = {code(kRoleType, type), code(kRoleError, errors), code(kRoleIndex, index),
                           code(kRoleValue, value)};
    m_codes.append(c, 4);
    m_positions.appendCopies(position, 4);
}

void cVqI3CAnalysis::emitItem2(uint32_t type, int64_t position, uint32_t errors, uint32_t index,
                               uint32_t high, uint32_t low) {
    if (position < 0 || m_phaseView || m_directionView)
        return;
    // A 48-bit value takes two value words after the index, which makes this record five words
    // long instead of four.
    const uint32_t c[5] = {code(kRoleType, type), code(kRoleError, errors), code(kRoleIndex, index),
                           code(kRoleValue, high), code(kRoleValue, low)};
    m_codes.append(c, 5);
    m_positions.appendCopies(position, 5);
}

void cVqI3CAnalysis::emitPhase(uint32_t phase, int64_t position) {
    if (!m_phaseView || position < 0)
        return;
    // Bits 0 and 1 hold the phase, bits 2 to 6 the bus mode, bit 7 the legacy flag and bit 8 the
    // read direction.
    const uint32_t payload =
        (phase & 3u) | uint32_t(m_busMode & 0x1F) << 2 | uint32_t(m_legacy) << 7 | (m_direction & 1u) << 8;
    constexpr uint32_t kCompared = 0x183u; // phase, legacy flag, read direction
    // Equal neighbours are merged, so callers may emit a phase for each unit without checking. The
    // bus mode is not compared: a change of mode alone starts no new item.
    if (m_codes.count() > 0 && (payloadOf(m_codes.last()) & kCompared) == (payload & kCompared))
        return;
    m_codes.append(code(kRoleType, payload));
    m_positions.append(position);
}

void cVqI3CAnalysis::emitDirection(uint32_t direction, int64_t position) {
    if (!m_directionView || m_phaseView || position < 0)
        return;
    // Only changes of direction are stored; the first item always is.
    if (m_codes.count() > 0 && payloadOf(m_codes.last()) == (direction & 1u))
        return;
    m_codes.append(code(kRoleType, direction & 1u));
    m_positions.append(position);
}

bool cVqI3CAnalysis::isKnownI2cAddress(uint32_t address) const {
    for (const I3CDeviceEntry& d : m_devices)
        if (d.legacyI2c && d.staticAddress == int32_t(address))
            return true;
    return false;
}

bool cVqI3CAnalysis::isKnownDynamicAddress(uint32_t address) const {
    for (const I3CDeviceEntry& d : m_devices)
        // I3C entries count as well: the list gives them kind 81, never 204.
        if ((d.kind == 204 || d.kind == 81) && d.dynamicAddress == int32_t(address))
            return true;
    return false;
}

// --- the run -----------------------------------------------------------------

bool cVqI3CAnalysis::decode(vqplugin::DecodeParams* params) {
    m_params = params;
    if (!params || (vqplugin::checkAbort() & 1))
        return false;
    m_codes.reset();
    m_positions.reset();
    readOptions();
    // A channel outside the host's state record is no decode at all.
    if (m_sclChannel < 0 || m_sclChannel > 127 || m_sdaChannel < 0 || m_sdaChannel > 127)
        return false;
    const uint32_t range = uint32_t(params->settingWords[0]);
    // Two 4-bit selectors give the range: 0x21 starts at host position 1 and ends at position 2.
    // With both 0 it runs from 0 to positions[0]. Swapping keeps the range valid when the chosen
    // positions are in reverse order.
    int64_t from = selectedPosition(params, range & 0xF, 0);
    int64_t to = selectedPosition(params, (range >> 4) & 0xF, int64_t(params->positions[0]));
    if (from > to)
        std::swap(from, to);
    m_rangeStart = from;
    m_rangeEnd = to;
    if (!vqplugin::cursorOpen(from, to))
        return false;
    const bool walked = walkSamples();
    // The cursor is closed before the result is looked at, so a walk that was refused does not
    // leave it open.
    vqplugin::cursorClose();
    return walked && m_positions.count() > 0 && m_positions.count() == m_codes.count();
}

void cVqI3CAnalysis::readOptions() {
    const vqplugin::DecodeParams* p = m_params;
    m_sclChannel = p->roles[0];
    m_sdaChannel = p->roles[1];
    const uint32_t flags = p->settingsFlags;
    m_phaseView = flags & kOptPhaseView;
    // The phase view wins when both view options are set, so at most one of them is active during
    // a run.
    m_directionView = !m_phaseView && (flags & kOptDirectionView);
    m_outsideActivity = flags & kOptOutsideActivity;
    // An explicit start mode in the settings word takes precedence over the two older flags, and
    // the legacy flag over the DDR one.
    if (flags & kOptStartModeWord)
        m_startMode = int((uint32_t(p->settingWords[3]) >> 20) & 0xF);
    else if (flags & kOptLegacyStart)
        m_startMode = kStartLegacy;
    else if (flags & kOptDdrStart)
        m_startMode = kStartDdr;
    else
        m_startMode = kStartSdr;
    // Start modes beyond the five known ones decode as plain SDR.
    if (m_startMode > kStartTsl)
        m_startMode = kStartSdr;
}

void cVqI3CAnalysis::buildDeviceList() {
    m_devices.clear();
    // The count is the top byte of the word at +1700; each entry is two words
    // from +1704, so no more entries fit in the settings block than 14.
    const uint32_t count = uint32_t(m_params->settingWords[3]) >> 24;
    // The last entry to fit is k = 13, which uses words 30 and 31; a larger count in the settings
    // is cut there.
    for (uint32_t k = 0; k < count && 5 + 2 * k < 32; ++k) {
        const uint32_t w1 = uint32_t(m_params->settingWords[4 + 2 * k]);
        const uint32_t w2 = uint32_t(m_params->settingWords[5 + 2 * k]);
        I3CDeviceEntry e;
        const uint32_t kind = w2 >> 24;
        if (kind == 0)
            e.legacyI2c = true;
        else if (kind == 1)
            e.kind = 81;
        // Bits 17 and 18 of the first word say whether the static and the dynamic address are
        // valid; otherwise the entry keeps its default. In a legacy start dynamic addresses are
        // not taken over at all.
        if (w1 & (1u << 17))
            e.staticAddress = int32_t((w2 >> 16) & 0xFF);
        if ((w1 & (1u << 18)) && m_startMode != kStartLegacy)
            e.dynamicAddress = int32_t((w2 >> 8) & 0xFF);
        m_devices.push_back(e);
    }
}

// Clears the collectors only. m_state, the direction and the byte index are not touched, so
// patterns() sets those itself. Positions of -1 count as not seen and make the emit functions drop
// an item.
void cVqI3CAnalysis::resetBitState() {
    m_bitCount = 0;
    m_bits = 0;
    m_unitDone = false;
    for (int64_t& p : m_bitPos)
        p = -1;
    m_fieldPos = -1;
    m_parityPos = -1;
    m_windowStart = -1;
    m_windowScl = m_windowSda = 0;
    m_trits = 0;
    m_tritCount = 0;
    m_wordPos = -1;
}

bool cVqI3CAnalysis::walkSamples() {
    m_aborted = false;
    m_sclEdgePos.clear();
    m_sclEdgeLevel.clear();
    uint8_t st[16] = {};
    int64_t start = vqplugin::cursorRangeStart();
    if (start < 0 || !vqplugin::cursorSeek(&start, st))
        return false;
    const int64_t end = vqplugin::cursorRangeEnd();
    vqplugin::setProgressRange(0, 800, end);
    m_symbolGap = i3c::symbolGap(m_params->sampleRate);

    m_busMode = 0;
    m_state = 0;
    m_waitForRestart = false;
    // The HDR starts begin inside a transfer, where the word boundary is unknown. They set the
    // mode and state a CCC would have set, and then collect nothing until an HDR Restart gives the
    // boundary.
    switch (m_startMode) {
    case kStartDdr:
        m_busMode = 2;
        m_state = 0x300;
        m_waitForRestart = true;
        break;
    case kStartTsp:
    case kStartTsl:
        m_busMode = m_startMode;
        m_state = 0x500;
        m_waitForRestart = true;
        break;
    default:
        break;
    }
    m_nextBusMode = m_busMode;
    m_legacy = m_startMode == kStartLegacy;
    buildDeviceList();

    m_scl = levelOf(st, m_sclChannel);
    m_sda = levelOf(st, m_sdaChannel);
    m_startCandidate = m_stopCandidate = m_patternStart = -1;
    m_patternCount = 0;
    m_ccc = -1;
    m_direction = 0;
    m_byteIndex = 0;
    m_frameOpen = false;
    m_openDrainAddress = false;
    m_activityMarked = false;
    m_restartSeen = false;
    m_ignoreToFall = false;
    m_ddrPreambleSeen = false;
    m_crc5 = 0x1F;
    resetBitState();

    // The first item covers the range from its start. Each call checks the active view, so one of
    // the three goes into the list, and a range without any change still has a result.
    emitMarker(kIdle, start);
    emitPhase(0, start);
    emitDirection(0, start);
    memset(m_work, 0, sizeof m_work);

    constexpr int kBatch = 256;
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    uint64_t changes = 0;
    bool lastMovedScl = false;
    const int scl = m_sclChannel;
    const int sda = m_sdaChannel;
    // The derived decoder is called only when the walk has appended items
    // since its last call: it has nothing to read otherwise, and a virtual
    // call per change cost a tenth of the decode.
    int64_t seen = 0;
    // The state the common changes touch is kept here, written back before
    // anything else runs and read again after it: through the members it
    // was stored and loaded on every change. Most changes of an SDR frame
    // are a lone clock edge or SDA moving while SCL is low, with no START,
    // pattern end or activity mark pending: they take only this, as
    // change() would.
    int curScl = m_scl, curSda = m_sda;
    int patternCount = 0, bitCount = 0;
    int64_t patternStart = -1, stopCandidate = -1;
    uint64_t bits = 0;
    bool fast = false, shiftIn = false, fallQuiet = false, itemsPending = false;
    // Copies the members into locals and works out the shortcuts from them. It has to run after
    // every call that may change the members, or the fast path would decide on old state.
    auto load = [&] {
        patternCount = m_patternCount;
        patternStart = m_patternStart;
        stopCandidate = m_stopCandidate;
        bits = m_bits;
        bitCount = m_bitCount;
        // The shortcut holds only in SDR mode, with no START waiting for its clock fall and no
        // activity mark due, as those need startStop().
        fast = m_busMode == 0 && m_startCandidate < 0 &&
               !(m_outsideActivity && !m_frameOpen && !m_activityMarked);
        const bool collecting = m_waitForRestart ? m_restartSeen : m_frameOpen;
        shiftIn = !m_unitDone && !m_ignoreToFall && collecting;
        // A clock fall that ends no unit and no pattern's rise: collect() would do nothing.
        fallQuiet = !m_ignoreToFall && !(m_unitDone && collecting);
        itemsPending = m_codes.count() != seen;
    };
    auto store = [&] {
        m_scl = curScl;
        m_sda = curSda;
        m_patternCount = patternCount;
        m_patternStart = patternStart;
        m_stopCandidate = stopCandidate;
        m_bits = bits;
        m_bitCount = bitCount;
    };
    load();
    int n;
    while (!m_aborted && (n = vqplugin::cursorNextBatch(positions, states, kBatch)) > 0) {
        for (int i = 0; i < n; ++i) {
            const int64_t p = positions[i];
            // Asking the host for an abort and reporting progress once in 4096 changes keeps that
            // cost out of the common path.
            if ((++changes & 4095) == 0) {
                if (vqplugin::checkAbort() & 2) {
                    m_aborted = true;
                    break;
                }
                vqplugin::setProgress(p);
            }
            const int newScl = levelOf(states[i], scl);
            const int newSda = levelOf(states[i], sda);
            const int dScl = newScl - curScl;
            const int dSda = newSda - curSda;
            if (!dScl && !dSda)
                continue;
            // The hook runs before the present change is applied, so it sees the state as the
            // items left it. The locals are stored first because the hook may read the members,
            // and loaded after it because it may change them.
            if (itemsPending) {
                store();
                onLineChange(m_work);
                seen = m_codes.count();
                load();
            }
            curScl = newScl;
            curSda = newSda;
            lastMovedScl = dScl != 0;
            if (dScl) {
                m_sclEdgePos.push_back(p);
                m_sclEdgeLevel.push_back(uint8_t(newScl));
            }
            if (fast) {
                // SDA moving while SCL is low can only begin or extend a pattern, as in
                // patterns(). The first edge counted has to be a fall.
                if (!dScl && !newScl) {
                    if (patternCount > 0) {
                        ++patternCount;
                    } else if (dSda < 0) {
                        patternStart = p;
                        patternCount = 1;
                    }
                    continue;
                }
                // A clock edge ends any pattern. Counts of 7 and 14 may be an HDR Exit or a Target
                // Reset and take the full path; other counts mean nothing in SDR mode.
                if (!dSda && patternCount != 7 && patternCount != 14) {
                    // The same STOP tracking as in startStop(): a clock rise with SDA low opens a
                    // candidate, the next clock fall drops it.
                    if (stopCandidate < 0) {
                        if (dScl > 0 && !newSda)
                            stopCandidate = p;
                    } else if (dScl < 0) {
                        stopCandidate = -1;
                    }
                    patternCount = 0;
                    patternStart = -1;
                    // Only bits 1 to 8 are shifted here. The ninth completes the unit and has to
                    // go through collect(), which calls sdrByte().
                    if (dScl > 0 && shiftIn && bitCount < 8) {
                        bits = (bits << 1) | uint64_t(newSda);
                        m_bitPos[++bitCount] = p;
                        continue;
                    }
                    if (dScl < 0 && fallQuiet)
                        continue;
                    store();
                    collect(p, dScl, dSda);
                    load();
                    continue;
                }
            }
            store();
            change(p, dScl, dSda);
            load();
        }
    }
    store();
    // Items appended by the very last change have had no later change to trigger the hook, so it
    // is called once more.
    if (m_codes.count() != seen)
        onLineChange(m_work);
    // When the last change was a clock edge, its level is closed with an entry at the end of the
    // range.
    if (lastMovedScl) {
        m_sclEdgePos.push_back(end);
        m_sclEdgeLevel.push_back(uint8_t(m_scl));
    }
    m_devices.clear();
    return true;
}

void cVqI3CAnalysis::change(int64_t p, int dScl, int dSda) {
    // START and STOP are looked for in SDR and ENTDAA only. The HDR modes drop both candidates, so
    // that one from before the mode change cannot complete later.
    if (m_busMode <= 1)
        startStop(p, dScl, dSda);
    else
        m_startCandidate = m_stopCandidate = -1;
    if (patterns(p, dScl, dSda))
        return; // an HDR Restart: this change ends the pattern, it is no bit
    collect(p, dScl, dSda);
}

void cVqI3CAnalysis::startStop(int64_t p, int dScl, int dSda) {
    if (m_startCandidate >= 0) {
        // A START takes two changes: SDA falls while SCL is high, then SCL falls alone with SDA
        // still low. Any other change in between cancels it. The item is placed at the SDA fall,
        // not at the clock fall that confirms it.
        if (dScl < 0 && !dSda && !m_sda) {
            const bool repeated = m_frameOpen;
            // A repeated START goes back to the beginning of the current group: 261 becomes 256,
            // so an address follows within the CCC, and 0x205 becomes 0x200 for the next ENTDAA
            // round. State 257, with no CCC sent yet, becomes 0, a private transfer.
            m_state = m_state == 257 ? 0 : (m_state & 0xFF00);
            m_bitCount = 0;
            m_bits = 0;
            m_unitDone = false;
            m_byteIndex = 0;
            m_direction = 0;
            emitMarker(repeated ? kRestart : kStart, m_startCandidate);
            emitPhase(repeated ? 2 : 1, m_startCandidate);
            emitDirection(0, m_startCandidate);
            m_openDrainAddress = !repeated;
            m_frameOpen = true;
            m_activityMarked = false;
        }
        m_startCandidate = -1;
    } else if (!dScl && m_scl && dSda < 0) {
        m_startCandidate = p;
    } else if (m_outsideActivity && !m_frameOpen && !m_activityMarked) {
        emitMarker(kActivity, p);
        m_activityMarked = true;
    }

    // A STOP is a clock rise with SDA low followed by an SDA rise while SCL stays high. STOP is
    // placed at the clock rise and Idle at the SDA rise, so both positions are kept.
    if (m_stopCandidate < 0) {
        if (dScl > 0 && !dSda && !m_sda)
            m_stopCandidate = p;
    } else if (dScl < 0) {
        m_stopCandidate = -1;
    } else if (!dScl && m_scl && dSda > 0) {
        const int64_t at = m_stopCandidate;
        m_stopCandidate = -1;
        // STOP ends every mode and forgets the CCC. m_legacy is not cleared, so its setting by a
        // CCC carries over to the next frame.
        m_busMode = m_nextBusMode = 0;
        m_state = 0;
        m_direction = 0;
        m_ccc = -1;
        m_frameOpen = false;
        emitMarker(kStop, at);
        emitMarker(kIdle, p);
        emitPhase(1, at);
        emitPhase(0, p);
        emitDirection(0, at);
    }
}

bool cVqI3CAnalysis::patterns(int64_t p, int dScl, int dSda) {
    if (m_patternCount == 0) {
        if (!dScl && !m_scl && dSda < 0) {
            m_patternStart = p;
            m_patternCount = 1;
        }
        return false;
    }
    // Counts SDA edges while SCL stays low; the clock edge that follows decides by the count what
    // the pattern was.
    if (!dScl && !m_scl && dSda) {
        ++m_patternCount;
        return false;
    }
    const int count = m_patternCount;
    const int64_t at = m_patternStart;
    m_patternCount = 0;
    m_patternStart = -1;
    // Seven edges from a fall leave SDA low and fourteen leave it high, so the level at the clock
    // rise confirms the count.
    const bool exitPattern = count == 7 && dScl > 0 && !m_sda;
    const bool resetPattern = count == 14 && dScl > 0 && m_sda;
    if (exitPattern || resetPattern) {
        emitMarker(exitPattern ? kHdrExit : kTargetReset, at);
        emitPhase(2, at);
        emitDirection(m_direction, at);
        // In an HDR mode change() has just dropped the candidate. This clock rise may already be
        // the first half of a STOP, so it is set again.
        m_stopCandidate = p;
        m_busMode = m_nextBusMode = 0;
        m_state = 0;
        m_ccc = -1;
        m_byteIndex = 0;
        m_direction = 0;
        m_ddrPreambleSeen = false;
        m_crc5 = 0x1F;
        resetBitState();
        return false;
    }
    // Four edges and a clock rise are a restart in HDR modes only; elsewhere they are ignored.
    if (m_busMode >= 2 && m_busMode <= 9 && dScl > 0 && count == 4) {
        emitMarker(kHdrRestart, at);
        emitPhase(2, at);
        emitDirection(m_direction, at);
        // Goes back to the command state of the group: 0x302 becomes 0x300 and 0x404 becomes
        // 0x400. State 0x601, a broadcast command without a CCC word, becomes 0x500, a private
        // command.
        m_state = m_state == 0x601 ? 0x500 : (m_state & 0xFF00);
        m_byteIndex = 0;
        m_direction = 0;
        m_ddrPreambleSeen = false;
        resetBitState();
        m_restartSeen = true;
        if (m_waitForRestart)
            m_frameOpen = true;
        // This rise and the next fall belong to the pattern, not to a bit.
        m_ignoreToFall = true;
        return true;
    }
    return false;
}

void cVqI3CAnalysis::collect(int64_t p, int dScl, int dSda) {
    if (m_ignoreToFall) {
        if (dScl < 0)
            m_ignoreToFall = false;
        return;
    }
    // Bits count only inside a frame, or after the first HDR Restart when the run started in an
    // HDR mode.
    if (m_waitForRestart ? !m_restartSeen : !m_frameOpen)
        return;
    switch (m_busMode) {
    case 0: // SDR: a 9-bit unit on rising SCL edges
        if (dScl > 0 && !m_unitDone) {
            m_bits = (m_bits << 1) | uint64_t(m_sda);
            ++m_bitCount;
            if (m_bitCount <= 9)
                m_bitPos[m_bitCount] = p;
            if (m_bitCount == 9) {
                // The mode the unit asks for is held back until the clock falls. DDR samples both
                // clock edges, so switching at the rise would take the fall of the ninth clock as
                // its first bit.
                m_nextBusMode = sdrByte(uint32_t(m_bits & 0x1FF));
                m_bits = 0;
                m_unitDone = true;
            }
        } else if (dScl < 0 && m_unitDone) {
            m_busMode = m_nextBusMode;
            m_bitCount = 0;
            m_unitDone = false;
        }
        break;
    case 1: { // ENTDAA fields
        if (dScl <= 0)
            break;
        // Length of the field each state expects: 9 bits for a byte with its acknowledge, 48 for
        // the ID and 8 for BCR or DCR. State 0x205 has none, so bits are ignored until a START or
        // STOP.
        int length = 0;
        switch (m_state) {
        case 0x200:
        case 0x204:
            length = 9;
            break;
        case 0x201:
            length = 48;
            break;
        case 0x202:
        case 0x203:
            length = 8;
            break;
        default:
            break;
        }
        if (!length)
            break;
        if (m_bitCount == 0)
            m_fieldPos = p;
        m_bits = (m_bits << 1) | uint64_t(m_sda);
        ++m_bitCount;
        if (m_bitCount <= 9)
            m_bitPos[m_bitCount] = p;
        if (m_bitCount >= length) {
            m_busMode = m_nextBusMode = entdaaField(m_bits, length);
            m_bits = 0;
            m_bitCount = 0;
        }
        break;
    }
    case 2: // HDR-DDR: both SCL edges
        // These two states follow the CRC or a refused command. Nothing more is collected until a
        // restart or exit pattern.
        if (!dScl || m_state == 0x304 || m_state == 0x406)
            break;
        if (m_bitCount == 0)
            m_fieldPos = p;
        m_bits = (m_bits << 1) | uint64_t(m_sda);
        ++m_bitCount;
        if (!m_ddrPreambleSeen) {
            if (m_bitCount == 2) {
                m_ddrPreambleSeen = ddrPreamble(uint32_t(m_bits & 3), m_fieldPos);
                m_bits = 0;
                m_bitCount = 0;
            }
        } else {
            // A data or command word is 16 bits and 2 parity bits; the CRC word has 10. Bit 17 is
            // the first parity bit, and its place is kept for the parity item.
            const int length = (m_state == 0x303 || m_state == 0x405) ? 10 : 18;
            if (m_bitCount == 17)
                m_parityPos = p;
            if (m_bitCount >= length) {
                ddrWord(uint32_t(m_bits & 0x3FFFF), length, m_fieldPos, m_parityPos);
                // Every word has its own preamble, so the next two bits are read as one again.
                m_ddrPreambleSeen = false;
                m_bits = 0;
                m_bitCount = 0;
            }
        }
        break;
    case 3:
    case 4:
        ternaryChange(p, dScl, dSda);
        break;
    default: // HDR modes without a decoder: only the patterns are seen
        break;
    }
}

// --- SDR and ENTDAA units -------------------------------------------------------

int cVqI3CAnalysis::sdrByte(uint32_t unit) {
    // The eight data bits lie above the ninth: unit 0x1F8 is byte 0xFC, address 0x7E with a write,
    // and an ACK. m_bitPos counts from 1, so entry 8 is the read bit and entry 9 the last bit.
    const uint32_t byte = (unit >> 1) & 0xFF;
    const uint32_t ninth = unit & 1;
    const bool parityOk = parity9(unit) == 1;
    const int64_t bytePos = m_bitPos[1];
    const int64_t rnwPos = m_bitPos[8];
    const int64_t ninthPos = m_bitPos[9];
    int nextMode = 0;

    // The ninth bit is an acknowledge in I2C transfers and a T bit in I3C ones; the caller knows
    // which. Only data bytes advance the index, a defining byte does not.
    auto dataByte = [&](uint32_t type, uint32_t errors, bool ack) {
        emitPhase(m_legacy ? 1 : 2, bytePos);
        emitDirection(m_direction, bytePos);
        emitItem(type, bytePos, 0, type == kData ? m_byteIndex++ : 0, byte);
        emitItem(ack ? kAck : kTBit, ninthPos, errors, 0, ninth);
        emitPhase(0, ninthPos);
    };
    auto address = [&](uint32_t type, uint32_t errors, uint32_t value) {
        const uint32_t rnw = byte & 1;
        const bool openDrain = m_legacy || m_openDrainAddress;
        emitPhase(openDrain ? 1 : 2, bytePos);
        // After START the address turns push-pull at its second bit when the
        // first was 1 (no legacy device can win arbitration against it).
        if (openDrain && !m_legacy && (byte & 0x80))
            emitPhase(2, m_bitPos[2]);
        emitDirection(m_direction, bytePos);
        emitItem(type, bytePos, errors, 0, value);
        emitItem(kRnW, rnwPos, errors, 0, rnw);
        emitItem(kAck, ninthPos, 0, 0, ninth);
        emitPhase(0, ninthPos);
        // The direction changes only after the address is emitted, so the address itself is still
        // shown in the old direction.
        m_direction = rnw;
    };

    // States 0 to 2 are a private I3C transfer, 16 and 17 an I2C one. 257 expects the CCC code,
    // 260 its defining byte, 256 an address after a repeated START within a CCC, and the others
    // from 258 on its data.
    switch (m_state) {
    case 0: {
        const uint32_t a = byte >> 1;
        const uint32_t rnw = byte & 1;
        if (a == 0x7E) {
            address(kBroadcast, rnw ? kTE0 : 0, byte);
            m_state = 257;
        } else if (a == 0x02) {
            address(kHotJoin, 0, byte);
            m_state = 1;
        } else {
            const uint32_t err = isInvalidHeaderByte(byte) ? kTE0 : 0;
            const bool known = isKnownI2cAddress(a);
            // In legacy mode each address other than 0x7E and 0x02 counts as I2C. Otherwise only a
            // listed one does, and the remaining addresses are taken as I3C.
            if (known || m_legacy) {
                const bool wasLegacy = m_legacy;
                m_legacy = true; // the phase view shows legacy transfers open drain
                address(kAddrI2c, err, byte | (known ? 1u << 16 : 0));
                m_legacy = wasLegacy;
                m_state = 16;
            } else {
                address(kAddrI3c, err, byte | (isKnownDynamicAddress(a) ? 1u << 17 : 0));
                m_state = 1;
            }
        }
        break;
    }
    case 1:
    case 2:
        // The T bit is parity only when the controller writes. In a read it tells whether more
        // data follows, so it is not checked there.
        dataByte(kData, (!parityOk && !m_direction) ? kTE2 : 0, false);
        m_state = 2;
        break;
    case 16:
    case 17:
        dataByte(kData, 0, true);
        m_state = 17;
        break;
    case 256: {
        const uint32_t a = byte >> 1;
        const uint32_t rnw = byte & 1;
        if (a == 0x7E) {
            address(kBroadcast, rnw ? kTE0 : 0, byte);
            m_state = 257;
        } else {
            const uint32_t err0 = isInvalidHeaderByte(byte) ? kTE0 : 0;
            // An invalid header takes precedence; only a valid one is checked for a read bit that
            // contradicts the direction of the CCC.
            const uint32_t errRnW =
                err0 ? err0 : (m_ccc >= 0 && isMisdirectedDirectCcc(uint32_t(m_ccc), rnw) ? kTE5 : 0);
            emitPhase(2, bytePos);
            emitDirection(m_direction, bytePos);
            emitItem(kAddrI3c, bytePos, err0, 0, byte);
            emitItem(kRnW, rnwPos, errRnW, 0, rnw);
            emitItem(kAck, ninthPos, 0, 0, ninth);
            emitPhase(0, ninthPos);
            m_direction = rnw;
            m_state = 258;
        }
        break;
    }
    case 257: {
        emitPhase(2, bytePos);
        emitDirection(m_direction, bytePos);
        emitItem(kCcc, bytePos, 0, 0, byte);
        emitItem(kTBit, ninthPos, parityOk ? 0 : kTE1, 0, ninth);
        emitPhase(0, ninthPos);
        // Kept for the direction check of the addresses that follow; STOP and the exit pattern
        // clear it.
        m_ccc = int32_t(byte);
        if (byte == 0x06)
            m_legacy = true;
        else if (byte == 0x07 || byte == 0x29 || byte == 0x87)
            m_legacy = false;
        // The code chooses both the next state and the mode that collect() takes over at the clock
        // fall. 0x20 enters DDR, 0x21 and 0x22 the ternary modes, and 0x23 to 0x27 the modes 5 to
        // 9, in which only the patterns are watched.
        if (byte == 0x07) {
            m_state = 0x200;
            nextMode = 1;
        } else if (hasDefiningByte(byte)) {
            m_state = 260;
        } else if (byte == 0x20) {
            m_state = 0x300;
            nextMode = 2;
        } else if (byte == 0x21 || byte == 0x22) {
            m_state = 0x500;
            nextMode = byte == 0x21 ? 3 : 4;
        } else if (byte >= 0x23 && byte <= 0x27) {
            m_state = -1;
            nextMode = 5 + int(byte - 0x23);
        } else {
            m_state = 259;
        }
        break;
    }
    case 258:
    case 259:
    case 261:
    case 262:
        dataByte(kData, (!parityOk && !m_direction) ? kTE2 : 0, false);
        m_state = 261;
        break;
    case 260:
        dataByte(kDefining, (!parityOk && !m_direction) ? kTE2 : 0, false);
        m_state = 262;
        break;
    default:
        m_state = 0;
        break;
    }
    return nextMode;
}

int cVqI3CAnalysis::entdaaField(uint64_t field, int bits) {
    (void)bits;
    switch (m_state) {
    case 0x200: {
        const uint32_t unit = uint32_t(field & 0x1FF);
        const uint32_t byte = unit >> 1;
        // The header must be 0x7E with the read bit: 0x7E << 1 | 1 = 0xFD.
        const uint32_t err = byte == 0xFD ? 0 : kTE4;
        emitPhase(m_openDrainAddress ? 1 : 2, m_bitPos[1]);
        if (m_openDrainAddress)
            emitPhase(2, m_bitPos[2]);
        emitPhase(0, m_bitPos[9]);
        emitDirection(m_direction, m_fieldPos);
        emitItem(kBroadcast, m_bitPos[1], err, 0, byte);
        emitItem(kRnW, m_bitPos[8], err, 0, byte & 1);
        emitItem(kAck, m_bitPos[9], 0, 0, unit & 1);
        m_direction = byte & 1;
        m_state = 0x201;
        break;
    }
    case 0x201:
        emitPhase(1, m_fieldPos);
        emitDirection(m_direction, m_fieldPos);
        // The 48 bits are split into two 24-bit halves that itemText() joins again.
        emitItem2(kPid, m_fieldPos, 0, 0, uint32_t(field >> 24) & 0xFFFFFF, uint32_t(field) & 0xFFFFFF);
        m_state = 0x202;
        break;
    case 0x202:
    case 0x203:
        emitPhase(1, m_fieldPos);
        emitDirection(m_direction, m_fieldPos);
        emitItem(m_state == 0x202 ? kBcr : kDcr, m_fieldPos, 0, 0, uint32_t(field & 0xFF));
        // Steps from BCR (0x202) to DCR (0x203) and then to the assigned address (0x204).
        ++m_state;
        break;
    case 0x204: {
        const uint32_t unit = uint32_t(field & 0x1FF);
        const uint32_t value = unit >> 1; // address << 1 | parity bit
        // Address and parity bit together need an odd number of ones. Address 0x08 has a single
        // one, so its parity bit must be 0 and the value is 0x10.
        const uint32_t err = (__builtin_popcount(value) & 1) ? 0 : kTE3;
        emitPhase(1, m_fieldPos);
        emitDirection(m_direction, m_fieldPos);
        emitItem(kDynamicAddr, m_fieldPos, err, 0, value);
        emitItem(kAck, m_bitPos[9], 0, 0, unit & 1);
        emitPhase(0, m_bitPos[9]);
        m_state = 0x205;
        break;
    }
    default:
        m_state = 0x200;
        break;
    }
    return 1;
}

// --- HDR units -----------------------------------------------------------------

namespace {

inline bool isBroadcastCommand(uint32_t unit) {
    // Looks at unit bits 3 to 10, which are bits 1 to 8 of the word above its two parity bits.
    // Words 0x00FC and 0x00FD match, and so does 0x80FC, a read.
    return (unit & 0x7F8u) == 0x3F0u;
}

} // namespace

bool cVqI3CAnalysis::ddrPreamble(uint32_t bits, int64_t position) {
    // In these states the preamble decides what comes next. After a command, 11 means that no data
    // follows; after a data word, 01 or 10 announces the CRC. Other combinations leave the state
    // alone.
    switch (m_state) {
    case 0x301:
        if (bits == 3)
            m_state = 0x304;
        break;
    case 0x302:
        if (bits == 1 || bits == 2)
            m_state = 0x303;
        break;
    case 0x403:
    case 0x404:
        if (bits == 1 || bits == 2)
            m_state = 0x405;
        break;
    default:
        break;
    }
    emitPhase(2, position);
    emitDirection(m_direction, position);
    emitItem(kDdrPreamble, position, 0, 0, bits & 3u);
    // False when the transfer has ended, so that collect() waits for no word after this preamble.
    return m_state != 0x304 && m_state != 0x406;
}

void cVqI3CAnalysis::ddrWord(uint32_t unit, int bits, int64_t position, int64_t parityPosition) {
    emitPhase(2, position);
    emitDirection(m_direction, position);
    if (bits == 10) {
        if (m_state != 0x303 && m_state != 0x405)
            return;
        // The received CRC is in bits 1 to 5 of the ten. It is compared with the register over the
        // words taken so far, and the computed value goes into the record too.
        const uint32_t expected = (unit >> 1) & 0x1Fu;
        emitItem2(m_state == 0x303 ? kDdrCrc : kDdrCccCrc, position, expected == m_crc5 ? 0 : kErrCrc, 0,
                  unit & 0xFFFFu, m_crc5);
        // The next command starts a new CRC, so the register goes back to its seed.
        m_crc5 = 0x1F;
        m_state = m_state == 0x303 ? 0x304 : 0x406;
        return;
    }
    const uint32_t word = (unit >> 2) & 0xFFFFu;
    bool taken = true;
    switch (m_state) {
    case 0x300:
    case 0x400: {
        const bool broadcast = isBroadcastCommand(unit);
        emitItem(broadcast ? kDdrBroadcast : (m_state == 0x300 ? kDdrCommand : kDdrDirectTarget), position, 0,
                 0, word);
        // The top bit of a command word is its read flag and sets the direction of the words after
        // it.
        m_direction = word >> 15;
        m_state = broadcast ? 0x401 : (m_state == 0x300 ? 0x301 : 0x402);
        break;
    }
    case 0x301:
    case 0x302:
        emitItem(kDdrData, position, 0, m_byteIndex++, word);
        m_state = 0x302;
        break;
    case 0x401:
        emitItem(kDdrCcc, position, 0, 0, word);
        m_state = (word >> 8) == 0x1F ? 0x302 : 0x403; // 0x1F ends the HDR CCC
        break;
    case 0x402:
    case 0x403:
    case 0x404:
        emitItem(kDdrCccData, position, 0, m_byteIndex++, word);
        m_state = 0x404;
        break;
    default:
        taken = false;
        break;
    }
    // A word that no state expects changes neither the CRC nor the output. Every word taken,
    // commands included, goes into the CRC in order of arrival.
    if (!taken)
        return;
    m_crc5 = crc5Update(m_crc5, word);
    emitItem(kDdrParity, parityPosition, ddrParityFails(unit) ? kErrHdrParity : 0, 0, unit & 3u);
}

void cVqI3CAnalysis::ternaryChange(int64_t position, int sclDelta, int sdaDelta) {
    // Both lines may move a little apart for one symbol, so changes closer than the gap to the
    // first one are summed up. With a gap of 6, changes at 100 and 104 belong together and one at
    // 110 starts a new window.
    if (m_windowStart >= 0 && position - m_windowStart < m_symbolGap) {
        m_windowScl += sclDelta;
        m_windowSda += sdaDelta;
        m_windowSclLevel = m_scl;
        return;
    }
    if (m_windowStart >= 0) {
        int symbol = -1;
        // A finished window gives one trit: 0 when both lines moved, 1 for SCL alone and 2 for SDA
        // alone. The sums are used, so a line that moved and came back counts as still.
        if (m_windowScl && m_windowSda)
            symbol = 0;
        else if (m_windowScl)
            symbol = (m_busMode == 4 && !m_windowSclLevel) ? -1 : 1; // HDR-TSL: a lone SCL fall is no symbol
        else if (m_windowSda)
            symbol = 2;
        if (symbol >= 0) {
            if (m_tritCount == 0)
                m_wordPos = m_windowStart;
            // Twelve trits make a word, placed at the window of its first trit. A window is judged
            // only when a later change arrives, so the last symbol waits for the next edge.
            m_trits = m_trits << 2 | uint32_t(symbol);
            if (++m_tritCount == 12) {
                ternaryWord(m_trits & 0xFFFFFFu, m_wordPos);
                m_trits = 0;
                m_tritCount = 0;
            }
        }
    }
    m_windowStart = position;
    m_windowScl = sclDelta;
    m_windowSda = sdaDelta;
    m_windowSclLevel = m_scl;
}

void cVqI3CAnalysis::ternaryWord(uint32_t trits, int64_t position) {
    const uint32_t value = tritsToBits(trits);
    // Both ternary modes show as HDR-TSP in the bus-phase view.
    const int mode = m_busMode;
    m_busMode = 3;
    emitPhase(2, position);
    m_busMode = mode;
    emitDirection(m_direction, position);
    switch (m_state) {
    case 0x500:
    case 0x600: {
        const bool broadcast = isBroadcastCommand(value);
        emitItem(broadcast ? kTernaryBroadcast : (m_state == 0x500 ? kTernaryCommand : kTernaryDirectTarget),
                 position, 0, 0, value);
        // Bit 17 is the top data bit of the 18, the read flag of a command.
        m_direction = (value >> 17) & 1u;
        // The 0x50x states are a private transfer and the 0x60x states a CCC. A broadcast command
        // expects the CCC word next, a directed one its data. The data states repeat until a
        // pattern leaves them.
        m_state = broadcast ? 0x601 : (m_state == 0x500 ? 0x501 : 0x602);
        break;
    }
    case 0x501:
    case 0x502:
        emitItem(kTernaryData, position, 0, m_byteIndex++, value);
        m_state = 0x502;
        break;
    case 0x601:
        emitItem(kTernaryCcc, position, 0, 0, value);
        m_state = 0x603;
        break;
    case 0x602:
    case 0x603:
    case 0x604:
        emitItem(kTernaryCccData, position, 0, m_byteIndex++, value);
        m_state = 0x604;
        break;
    default:
        break;
    }
}
