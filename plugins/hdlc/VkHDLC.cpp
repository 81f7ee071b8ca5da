// The HDLC decode entry with its settings migration, the frame parser that
// turns a block of received bytes into codes, and the item texts.
#include "plugins/hdlc/VkHDLC.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paEdgeWalk.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <new>

namespace hdlc {

namespace {
// The code is the two bit strings read as one number: "11" and "100" give 24 + 4 = 28. A null
// command or response means the code has no name in that direction.
const UModifier kModifiers[] = {{0, "00", "000", "UI", "UI"},        {1, "00", "001", "SNRM", nullptr},
                                {2, "00", "010", "DISC", "RD"},      {4, "00", "100", "UP", nullptr},
                                {6, "00", "110", nullptr, "UA"},     {8, "01", "000", "NR0", "NR0"},
                                {9, "01", "001", "NR1", "NR1"},      {10, "01", "010", "NR2", "NR2"},
                                {11, "01", "011", "NR3", "NR3"},     {16, "10", "000", "SIM", "RIM"},
                                {17, "10", "001", nullptr, "FRMR"},  {24, "11", "000", "SARM", "DM"},
                                {25, "11", "001", "RSET", nullptr},  {26, "11", "010", "SARME", nullptr},
                                {27, "11", "011", "SNRME", nullptr}, {28, "11", "100", "SABM", nullptr},
                                {29, "11", "101", "XID", "XID"},     {30, "11", "110", "SABME", nullptr}};

// Version 1 blocks store a position in this list, so its order is part of the stored format: index
// 6 is 9600.
const int kOldBauds[] = {110,   300,   600,   1200,   2400,   4800,   9600,
                         19200, 38400, 57600, 115200, 230400, 460800, 921600};

uint32_t reverse8(uint32_t v) {
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        r |= ((v >> i) & 1u) << (7 - i);
    return r;
}
} // namespace

int baudOf(const DecodeDataSetting* c) {
    return int((uint32_t(c->settingWords[2]) >> 4) & 0xFFFFF);
}

const UModifier* uModifier(int code) {
    for (const UModifier& m : kModifiers)
        if (m.code == code)
            return &m;
    return nullptr;
}

// Bit 3, the poll/final bit, is left out and the bits around it close up: 0xF4 and 0xFC both give
// 28, the SABM row.
int modifierCode(uint32_t c) {
    return int(((c >> 5) & 1) << 4 | ((c >> 4) & 1) << 3 | ((c >> 2) & 1) << 2 | ((c >> 1) & 1) << 1 |
               (c & 1));
}

// Works on the byte as the block holds it, with the frame type in the top bits: 0xxxxxxx is I,
// 10xxxxxx is S, 11xxxxxx is U. A U byte without a row in kModifiers, such as 0xC7 with code 7,
// gives kFrameNone.
uint32_t frameTypeOf(uint32_t c) {
    if (!(c & 0x80))
        return kFrameI;
    if (!(c & 0x40))
        return kFrameS;
    return uModifier(modifierCode(c)) ? kFrameU : kFrameNone;
}

// Only the baud rate and the channel of a version 1 block survive. Mode, polarity, range, field
// sizes and bit order become 0 and the colours their defaults. Version 0 also loses its channel. A
// version 1 index past the list gives 9600. A second call changes nothing, as the version is then
// 2.
void migrateSettings(DecodeDataSetting* c) {
    const uint32_t w0 = uint32_t(c->settingWords[0]);
    const uint32_t version = (w0 >> 24) & 0xF;
    if (version >= 2)
        return;
    int baud = kDefaultBaud;
    if (version == 0) {
        c->roleChannels[0] = 0;
    } else {
        const uint32_t index = (w0 >> 4) & 0xFF;
        if (index < sizeof kOldBauds / sizeof kOldBauds[0])
            baud = kOldBauds[index];
    }
    c->settingWords[0] = 0x02000000;
    c->settingWords[1] = int32_t(kDefaultColours);
    c->settingWords[2] = int32_t(uint32_t(baud) << 4);
}

namespace {

enum { kWordMode = 0, kWordColours = 1, kWordFields = 2 };
constexpr int kSettingsVersion = 2;
// Blocks before version 2 had no frame colours: those show the defaults.
template <int Shift> int32_t hdlcFrameColour(const DecodeDataSetting* c) {
    const uint32_t version = (uint32_t(c->settingWords[kWordMode]) >> 24) & 0xF;
    return version == uint32_t(kSettingsVersion) ? int32_t((uint32_t(c->settingWords[kWordColours]) >> Shift) & 0xF)
                                              : vqplugin::nibbleOf(kDefaultColours, Shift / 4);
}
// The defaults' block of version 0 has other frame colours (written apart).
constexpr vqplugin::Setting hdlcFrameColourSetting(const char* name, const char* label, int shift,
                                                  int32_t (*read)(const DecodeDataSetting*)) {
    return vqplugin::readBy(vqplugin::writtenBy(vqplugin::colourSetting(name, label, kWordColours, shift / 4,
                                                                        kDefaultColours),
                                                vqplugin::kWrittenByDialog),
                            read);
}

// The position of an entry is the stored value, so the order here has to match the kMode
// constants: "IEEE802.3" at position 4 is kModeManchester.
const vqplugin::SettingChoice kHdlcModes[] = {
    {"NRZI-0", nullptr}, {"NRZI-1", nullptr}, {"UART N-8-1", nullptr}, {"NRZ-Space", nullptr}, {"IEEE802.3", nullptr}};
const vqplugin::SettingChoice kHdlcParities[] = {{"Low", nullptr}, {"High", nullptr}};
const vqplugin::SettingChoice kHdlcBits8[] = {{"8", nullptr}, {"16", nullptr}};
const vqplugin::SettingChoice kHdlcBits16[] = {{"16", nullptr}, {"32", nullptr}};
const vqplugin::SettingChoice kHdlcOrders[] = {{"LSB", nullptr}, {"MSB", nullptr}};

// The first rows must stay in the order of SettingRow, because the dialog picks them by that
// index. The eight colours follow from kRowColours on, in the order of HDLCDlg::Colour.
const vqplugin::Setting kHdlcSettingRows[] = {
    vqplugin::channelSetting("list2097", "Data", 0),
    vqplugin::choiceSetting("list2103", "Mode", vqplugin::wordBits(kWordMode, 12, 4), 0, kHdlcModes, 5),
    vqplugin::choiceSetting("list2105", "Parity", vqplugin::wordBits(kWordMode, 28, 1), 0, kHdlcParities, 2),
    // An entry of the dialog's own; the defaults' block keeps no baud here.
    vqplugin::writtenBy(vqplugin::numberSetting(nullptr, "Baud Rate", vqplugin::wordBits(kWordFields, 4, 20),
                                                kDefaultBaud, 1, 0xFFFFF, nullptr),
                        vqplugin::kWrittenByDialog),
    vqplugin::choiceSetting("list2109", "Address Bits", vqplugin::wordBits(kWordFields, 3, 1), 0, kHdlcBits8, 2),
    vqplugin::choiceSetting("list2107", "Control Bits", vqplugin::wordBits(kWordFields, 0, 1), 0, kHdlcBits8, 2),
    vqplugin::choiceSetting("list2108", "FCS Bits", vqplugin::wordBits(kWordFields, 1, 1), 0, kHdlcBits16, 2),
    vqplugin::choiceSetting("list2086", "Order", vqplugin::wordBits(kWordFields, 2, 1), 0, kHdlcOrders, 2),
    vqplugin::colourSetting("colour2098", "Flag", kWordColours, 7, kDefaultColours),
    vqplugin::colourSetting("colour2099", "Address", kWordColours, 6, kDefaultColours),
    vqplugin::colourSetting("colour2100", "Control", kWordColours, 5, kDefaultColours),
    hdlcFrameColourSetting("colour2106", "I-Frame", 8, hdlcFrameColour<8>),
    hdlcFrameColourSetting("colour2110", "S-Frame", 4, hdlcFrameColour<4>),
    hdlcFrameColourSetting("colour2111", "U-Frame", 0, hdlcFrameColour<0>),
    vqplugin::colourSetting("colour2101", "Information", kWordColours, 4, kDefaultColours),
    vqplugin::colourSetting("colour2102", "FCS", kWordColours, 3, kDefaultColours),
    vqplugin::rangeFromSetting(kWordMode, 20, "From", "rangeFrom"),
    vqplugin::rangeToSetting(kWordMode, 16, "To", nullptr, "rangeTo"),
    // The defaults are a block of version 0 with the old baud list's 9600
    // and its frame colours, which the decode migrates.
    vqplugin::fixedSetting(vqplugin::wordBits(kWordMode, 0, 12), 0x60, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordColours, 0, 12), 0xABE, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordMode, 24, 4), kSettingsVersion, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1, vqplugin::kWrittenByDefaults),
};

} // namespace

// Stored settings are of version 2; the dialog shows those of version 1 too.
const vqplugin::SettingsDeclaration kSettings = {"HDLC Settings",
                                                 kHdlcSettingRows,
                                                 int(std::size(kHdlcSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordMode | 1u << kWordColours | 1u << kWordFields,
                                                 vqplugin::wordBits(kWordMode, 24, 4),
                                                 kSettingsVersion,
                                                 {0, 1, 2, 3},
                                                 nullptr};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    context->colourValid = 24;
    const uint32_t w1 = uint32_t(context->settingWords[1]);
    auto nibble = [w1](int shift) { return int((w1 >> shift) & 0xF); };
    uint32_t t = code & 0xFF;
    // Order bit 0 (LSB) shows the byte mirrored, so a stored 0xC0 reads as 03. Only the text
    // changes; roles and frame types were settled on the stored byte.
    if (!(uint32_t(context->settingWords[2]) & 4))
        t = reverse8(t);
    const size_t n = size_t(size);
    int colour = 15;
    switch (codeKind(code)) {
    case 2:
        snprintf(text, n, "SYNC");
        colour = nibble(16);
        break;
    case 8:
        snprintf(text, n, "Idle");
        // Idle leaves its text behind but returns 0 and sets no item colours.
        return 0;
    case 4:
        switch (codeRole(code)) {
        case kRoleAfterEnd:
            snprintf(text, n, "%02X", t);
            colour = 7;
            break;
        case kRoleFlag:
        case kRoleClosing:
            // 0x7E reads the same in both bit orders. The closing role is given by position, so
            // its byte may differ from 0x7E and then shows as an error.
            snprintf(text, n, t == 0x7E ? "Flag: 7E" : "Flag error");
            colour = nibble(28);
            break;
        case kRoleFcs16:
        case kRoleFcs32:
            snprintf(text, n, "FCS:%02X", t);
            colour = nibble(12);
            break;
        case kRoleControl:
        case kRoleControl1:
        case kRoleControl2: {
            snprintf(text, n, "Ctrl:%02X", t);
            const uint32_t f = codeFrame(code);
            // A control byte with no known frame type falls back to the general control colour.
            colour = f == kFrameI   ? nibble(8)
                     : f == kFrameS ? nibble(4)
                     : f == kFrameU ? nibble(0)
                                    : nibble(20);
            break;
        }
        case kRoleAddress:
        case kRoleAddress1:
        case kRoleAddress2:
            snprintf(text, n, "Addr:%02X", t);
            colour = nibble(24);
            break;
        default: // information and any other role
            snprintf(text, n, "%02X", t);
            colour = nibble(16);
            break;
        }
        break;
    default:
        text[0] = 0;
        break;
    }
    vqplugin::setItemColours(context, colour);
    return 1;
}

namespace {
const uint32_t kDefaultWidths[22] = {90, 70,  70, 65, 65, 65, 65, 65, 65, 370, 140,
                                     90, 100, 50, 50, 50, 50, 50, 50, 50, 50,  50};
// One table shared by all decoder objects; columnWidthTable() hands out this storage itself, so
// writes through it last.
uint32_t g_hdlcWidths[22] = {90, 70,  70, 65, 65, 65, 65, 65, 65, 370, 140,
                             90, 100, 50, 50, 50, 50, 50, 50, 50, 50,  50};
} // namespace

uint32_t* columnWidthTable() {
    return g_hdlcWidths;
}

int32_t channelName(DecodeDataSetting* context, int32_t, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    snprintf(text, size_t(size), "%d %s", context->roleChannels[0], "DATA");
    return 1;
}

} // namespace hdlc

using namespace hdlc;

// Restores only the first eight widths; the later entries keep whatever the shared table holds.
void VkHDLC::updateColumnWidths(DecodeDataSetting*) {
    for (int i = 0; i < 8; ++i)
        g_hdlcWidths[i] = kDefaultWidths[i];
}

// Migration comes first because every read after it expects the version 2 layout. The context is
// kept in the object since parseBlock() takes the field sizes from it. A channel outside 0..127 or
// a missing cursor ends the decode without items.
void VkHDLC::decode(DecodeDataSetting* c) {
    context = c;
    m_block.clear();
    m_count = m_dataCount = 0;
    migrateSettings(c);
    const uint32_t w0 = uint32_t(c->settingWords[0]);
    // The selector wants the start in its low nibble and the end in the next, the reverse of word
    // 0: 0x02350000 has From 3 and To 5 and gives 0x53.
    selectorRange(c, ((w0 >> 20) & 0xF) | (((w0 >> 16) & 0xF) << 4), &rangeStart, &rangeEnd);
    const int channel = c->roleChannels[0];
    if (channel < 0 || channel >= 128)
        return;
    const std::unique_ptr<paSampleCursor> cursor = vqplugin::lineCursor(c, rangeStart, rangeEnd, channel);
    if (!cursor)
        return;
    const int mode = modeOf(c);
    if (mode == kModeNrzSpace)
        decodeNrzSpace(*cursor);
    else if (mode == kModeManchester)
        decodeManchester(*cursor);
    else
        decodeNrzi(*cursor);
    m_block.clear();
    // Gives the memory back, since a block at its limit of 4194304 entries takes tens of
    // megabytes.
    m_block.shrink_to_fit();
    m_count = m_dataCount = 0;
}

// Doubling keeps the number of reallocations low: the first entry makes room for 256, the 257th
// for 512. The size never passes kBlockLimit, and a resize can move the entries, so pointers into
// m_block don't outlive it.
void VkHDLC::growBlock(int64_t entries) {
    size_t size = std::max<size_t>(m_block.size() * 2, 256);
    size = std::max(size, size_t(entries));
    m_block.resize(std::min(size, size_t(kBlockLimit)));
}

// Makes the storage large enough but leaves m_count alone; the caller has to count what it writes.
bool VkHDLC::blockRoom(int64_t more) {
    if (m_count + more > kBlockLimit)
        return false;
    if (size_t(m_count + more) > m_block.size())
        growBlock(m_count + more);
    return true;
}

// Walks the entries as a state machine in which role still names the previous byte until the
// switch moves it on. With 8-bit fields and a 16-bit FCS, the eight bytes 7E A C D D F F 7E become
// flag, address, control, two information bytes, two FCS bytes and closing flag. Entries that are
// neither sync nor data take over the current role, frame and index.
void VkHDLC::parseBlock() {
    const uint32_t w2 = uint32_t(context->settingWords[2]);
    const bool control16 = w2 & 1, fcs32 = w2 & 2, address16 = w2 & 8;
    const int64_t n = std::min(m_count, kBlockLimit);
    int64_t end = n;
    // The last entry that is not 0xFF: the look-ahead for a closing flag
    // wants only 0xFF bytes after it.
    int64_t lastNonFF = -1;
    for (int64_t j = n - 1; j >= 0; --j)
        if (m_block[size_t(j)].value != 0xFF) {
            lastNonFF = j;
            break;
        }
    const int64_t fcsBytes = fcs32 ? 4 : 2;
    const uint32_t fcsRole = fcs32 ? kRoleFcs32 : kRoleFcs16;
    // The FCS begins after the data byte that leaves fcsBytes of the
    // received ones behind it; found from the end unless the block lost
    // entries past its limit, when the count runs from the start.
    int64_t fcsStart = -1;
    // fcsStart is itself the first FCS byte: the bytes behind it are the rest of the FCS and the
    // closing flag. With eight data bytes and a 16-bit FCS it is index 5. With too few data bytes
    // it stays -1 and never matches.
    if (m_count <= kBlockLimit) {
        for (int64_t j = n - 1, behind = 0; j >= 0; --j)
            if (m_block[size_t(j)].kind == kEntryData && behind++ == fcsBytes) {
                fcsStart = j;
                break;
            }
    } else {
        // m_dataCount also counts the bytes that were not kept, so the FCS may lie past the kept
        // entries and fcsStart then stays -1.
        for (int64_t j = 0, rank = 0; j < n; ++j)
            if (m_block[size_t(j)].kind == kEntryData && ++rank == m_dataCount - fcsBytes) {
                fcsStart = j;
                break;
            }
    }
    uint32_t role = kRoleFlag, frame = kFrameNone, index = 0;
    uint32_t flags = 0, address = 0, info = 0, fcs = 0;
    // The codes go straight into the arrays' room, through locals (a host
    // stream takes them one by one).
    Entry* const block = m_block.data();
    int64_t* outPos = positions.room(n);
    // Both arrays must offer room, or outCode is null and each item goes through addItem()
    // instead.
    uint32_t* outCode = outPos ? codes.room(n) : nullptr;
    uint32_t* const firstCode = outCode;
    // Information bytes before the first FCS byte and out of the closing
    // flag look-ahead's reach change no state: they go in a loop of their own.
    const int64_t plainEnd = lastNonFF - fcsBytes;
    for (int64_t j = 0; j < n; ++j) {
        if (role == kRoleInfo && outCode) {
            // The fast loop must stop before the first byte that could change the role: the end,
            // the look-ahead's reach or fcsStart. If fcsStart is already passed or is -1, it sets
            // no bound.
            int64_t stop = std::min(end, plainEnd);
            if (fcsStart >= j)
                stop = std::min(stop, fcsStart);
            const uint32_t base = kEntryData | (index & 0xFFF) << 8 | frame << 20 | kRoleInfo << 24;
            for (; j < stop && block[j].kind == kEntryData; ++j) {
                *outPos++ = block[j].end;
                *outCode++ = base | (block[j].value & 0xFF);
            }
            if (j >= n)
                break;
        }
        Entry& e = block[j];
        if (j >= end) {
            role = kRoleAfterEnd;
        } else if (e.kind == kEntrySync) {
            // A sync entry sends the state back to waiting for a flag, so the bytes after it are
            // read as a new header.
            role = kRoleFlag;
            frame = kFrameNone;
            index = 0;
            e.value = 0;
        } else if (e.kind == kEntryData) {
            if (j == fcsStart)
                role = fcsRole;
            // From the first byte an FCS can hold after five information
            // bytes; a closing flag lies at or after the last byte not 0xFF.
            if (j >= (fcs32 ? 8 : 6) && j + fcsBytes >= lastNonFF) {
                // Since 0x7E is not 0xFF, only the entry at lastNonFF can match. For 7E A C D D D
                // D F F 7E FF that is index 9: at j = 7 the look-ahead finds it, the role becomes
                // FCS and end becomes 10, so the trailing FF gets kRoleAfterEnd.
                for (int64_t l = 1; l <= fcsBytes && j + l < n; ++l)
                    if (block[j + l].value == 0x7E && lastNonFF <= j + l) {
                        role = fcsRole;
                        end = j + l + 1;
                    }
            }
            const uint32_t v = e.value;
            if (role != kRoleInfo) // information bytes keep the first one's index
                switch (role) {
                // Repeated 0x7E bytes stay flags; the first other byte is already the address, and
                // it carries the running flag count as its index.
                case kRoleFlag:
                    if (v != 0x7E)
                        role = address16 ? kRoleAddress1 : kRoleAddress;
                    index = ++flags;
                    break;
                case kRoleAddress1:
                    role = kRoleAddress2;
                    address = 0;
                    index = 0;
                    break;
                case kRoleAddress:
                case kRoleAddress2:
                    role = control16 ? kRoleControl1 : kRoleControl;
                    // The frame type comes from the first control byte and stays for the rest of
                    // the frame, including a second control byte.
                    frame = frameTypeOf(v);
                    index = ++address;
                    break;
                case kRoleControl1:
                    role = kRoleControl2;
                    info = 0;
                    index = 0;
                    break;
                case kRoleControl:
                case kRoleControl2:
                    role = kRoleInfo;
                    index = ++info;
                    break;
                case kRoleFcs32:
                case kRoleFcs16:
                    // fcs counts the FCS bytes already given out, so with 16 bits the indexes run
                    // 1, 2 and the third byte, index 3, is the closing flag.
                    if (fcs == uint32_t(fcsBytes))
                        role = kRoleClosing;
                    index = ++fcs;
                    break;
                default:
                    break;
                }
        }
        // The index wraps at 4096. An I-frame control byte 0x00 with index 1 gives 0x4BF00100:
        // kind 4, role B, frame F, index 001, value 00.
        const uint32_t code = e.kind | (e.value & 0xFF) | (index & 0xFFF) << 8 | frame << 20 | role << 24;
        if (outCode) {
            *outPos++ = e.end;
            *outCode++ = code;
        } else {
            addItem(e.end, code);
        }
    }
    // Items written through the locals count only once committed, and both arrays are committed
    // together to stay equally long.
    if (firstCode) {
        positions.commitTo(outPos);
        codes.commitTo(outCode);
    }
    // Only the counts are reset; the storage stays for the next block.
    m_count = m_dataCount = 0;
}
