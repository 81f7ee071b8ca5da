/*
 * Turns single payload bytes into explanatory lines and serves those texts from tables. A
 * formatting routine builds its lines in a Lines buffer, TextTable runs it once for every byte
 * value and variant, and Cached offers the table in the two forms exported at the end, text() and
 * lines(). PayloadInfo carries facts from one byte to a later one: the device class from the
 * header picks the variant for endpoint types and virtual-wire bytes, and the lane width from
 * descriptor byte 2 picks it for byte 4. Callers therefore have to pass the bytes in payload order
 * and with the same record.
 */
#include "plugins/m_pesti/MPestiFields.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace mpesti {

namespace {

// Lines gathered apart and copied only when the whole text fits the slot.
class Lines {
public:
    // Appends one formatted piece at m_length. Once a piece has failed to fit, later ones are
    // ignored, so to() cannot hand out a text with a gap in it. The format attribute counts the
    // hidden this as argument 1, hence 2 and 3.
    void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (m_over)
            return;
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(m_text + m_length, sizeof m_text - m_length, format, args);
        va_end(args);
        // vsnprintf returns the length the piece needs even when it had to cut it, and a negative
        // value on an error. The longest total accepted is 1023 characters, because the
        // terminating zero has to fit into the slot's 1024 as well.
        if (n < 0 || m_length + n >= kFieldSlot)
            m_over = true;
        else
            m_length += n;
    }
    bool to(char* slot) const {
        if (m_over)
            return false;
        // The extra character is the terminating zero.
        std::memcpy(slot, m_text, size_t(m_length) + 1);
        return true;
    }

private:
    char m_text[kFieldSlot + 1] = {};
    int m_length = 0;
    bool m_over = false;
};

const char* flag(int32_t b, int bit, const char* set, const char* clear) {
    return (b >> bit) & 1 ? set : clear;
}

// The bit range is padded to eight columns so that the names line up under each other in the
// report.
bool hex2(const char* bits, const char* name, int32_t value, char* slot) {
    Lines l;
    l.add("%-8s %s = %02Xh\n", bits, name, unsigned(value & 0xFF));
    return l.to(slot);
}

template <const char* Bits, const char* Name> bool plainByte(int32_t b, char* slot, PayloadInfo*) {
    return hex2(Bits, Name, b, slot);
}

// Named arrays rather than literals, because they serve as template arguments of plainByte and a
// string literal cannot be one.
constexpr char kAll[] = "[7:0]";
constexpr char kHigh16[] = "[15:8]";
constexpr char kVersion[] = "PAYLOAD_VERSION";
constexpr char kDeviceId[] = "DEVICE_ID";
constexpr char kVendorHigh[] = "VENDOR_ID[15:8]";
constexpr char kVendorLow[] = "VENDOR_ID[7:0]";
constexpr char kDeviceVersion[] = "DEVICE_VERSION";
constexpr char kAfu[] = "AFU";

bool deviceClass(int32_t b, char* slot, PayloadInfo* info) {
    Lines l;
    l.add("%-8s %s = %02Xh(%s)\n", kAll, "DEVICE_CLASS", unsigned(b & 0xFF),
          (b & 0xFF) == 0 ? "CEM Riser/Interposer" : "Reserved");
    info->deviceClass = b & 0xFF;
    return l.to(slot);
}

bool payloadSize(int32_t b, char* slot, PayloadInfo* info) {
    Lines l;
    // The byte counts units of eight bytes: 05h prints as 40 bytes, and FFh gives the largest
    // size, 2040.
    l.add("%-8s %s = %02Xh (%d bytes)\n", kAll, "STATIC_PAYLOAD_SIZE", unsigned(b & 0xFF), 8 * (b & 0xFF));
    info->payloadSize = 8 * (b & 0xFF);
    return l.to(slot);
}

bool vwCounts(int32_t b, char* slot, PayloadInfo* info) {
    // The high nibble counts output bytes and the low one input bytes: 21h means two out and one
    // in.
    const int hi = (b >> 4) & 0xF, lo = b & 0xF;
    Lines l;
    l.add("%-8s %s = %01Xh (%d bytes)\n", "[7:4]", "NUM_VIRTUAL_WIRE_OUTPUT BYTES", unsigned(hi), hi);
    l.add("%-8s %s = %01Xh (%d bytes)\n", "[3:0]", "NUM_VIRTUAL_WIRE_INPUT BYTES", unsigned(lo), lo);
    info->vwOutputCount = hi;
    info->vwInputCount = lo;
    return l.to(slot);
}

bool wireCounts(int32_t b, char* slot, PayloadInfo*) {
    const int hi = (b >> 4) & 0xF;
    Lines l;
    l.add("%-8s %s = %01Xh (%d CBL_PRES Signals)\n", "[7:4]", "NUM_DST_WIRES", unsigned(hi), hi);
    l.add("%-8s %s = %db\n", "[3]", kAfu, (b >> 3) & 1);
    l.add("%-8s %s = %01Xh\n", "[2:0]", "NUM_PICPWR_DST_WIRES", unsigned(b & 7));
    return l.to(slot);
}

bool endpointCount(int32_t b, char* slot, PayloadInfo* info) {
    // Five bits, so a header can announce 31 descriptors at most.
    const int n = b & 0x1F;
    Lines l;
    l.add("%-8s %s = %01Xh\n", "[7:5]", kAfu, unsigned(b & 0xE0));
    l.add("%-8s %s = %02Xh (%d slots)\n", "[4:0]", "NUM_EP_DESCRIPTORS", unsigned(n), n);
    info->endpointCount = n;
    return l.to(slot);
}

// "D<n><A|B> Connector" fields: value bits, connector number bits above the letter bit.
void connector(Lines& l, const char* bits, const char* name, unsigned value, int number, bool b) {
    l.add("%-8s %s = %01Xh (D%d%s Connector)\n", bits, name, value, number, b ? "B" : "A");
}

bool endpoint0(int32_t b, char* slot, PayloadInfo*) {
    Lines l;
    // The upper two of the three bits hold the connector number less one, the lowest the letter:
    // A0h gives the value 5, number 2 + 1 = 3 and letter B, printed as D3B.
    connector(l, "[7:5]", "SMB_UP_CH", unsigned((b >> 5) & 7), ((b >> 6) & 3) + 1, (b >> 5) & 1);
    const int mux = (b >> 2) & 7;
    char channel[32];
    // Used only for a channel other than 0; channel 0 prints as having no mux.
    std::snprintf(channel, sizeof channel, "%s %d", "downstream channel", mux);
    l.add("%-8s %s = %01Xh (%s)\n", "[4:2]", "SMB_MUX_DCH", unsigned(mux), mux ? channel : "NA, No Mux");
    l.add("%-8s %s = %01Xh (%s)\n", "[1]", "SMB_MUX_PRES", unsigned(b & 2),
          flag(b, 1, "MUX exist", "No Mux"));
    l.add("%-8s %s = %01Xh (%s)\n", "[0]", "EP_PRES", unsigned(b & 1), flag(b, 0, "Present", "Absent"));
    return l.to(slot);
}

bool endpoint1(int32_t b, char* slot, PayloadInfo* info) {
    static const char* const kTypes[] = {"PCIe CEM Slot", "Embeded (Device Down) End Point",
                                         "Upstream port of a PCIe Switch"};
    const int type = (b >> 5) & 7, power = (b >> 2) & 7;
    Lines l;
    // The type names apply to device class 0 only. The test for type > 2 also keeps the types 3 to
    // 7 from indexing past the three names.
    l.add("%-8s %s = %01Xh (%s)\n", "[7:5]", "EP_TYPE", unsigned(type),
          info->deviceClass != 0 || type > 2 ? kAfu : kTypes[type]);
    char pd[32];
    std::snprintf(pd, sizeof pd, "P_D%d power", power);
    l.add("%-8s %s = %01Xh (%s)\n", "[4:2]", "PICPWR_DST_INDEX", unsigned(power),
          power ? pd : "No Discoverable Power");
    l.add("%-8s %s = %01Xh\n", "[1]", kAfu, unsigned((b >> 1) & 1));
    l.add("%-8s %s = %01Xh (%s)\n", "[0]", "HOT_PLUG", unsigned(b & 1), flag(b, 0, "HP Available", "Not HP"));
    return l.to(slot);
}

bool endpoint2(int32_t b, char* slot, PayloadInfo* info) {
    static const char* const kWidths[] = {"x1", "x2", "x4", "x8", "x16", "Reserved", "Reserved", "Reserved"};
    static const char* const kOrdinals[] = {"First",    "Second",  "Third",      "Fourth",     "Fifth",
                                            "Sixth",    "Seventh", "Eighth",     "Nineth",     "Tenth",
                                            "Eleventh", "Twelfth", "Thirteenth", "Fourteenth", "Fifteenth"};
    // For example 87h: width code 4 is x16, order 3 is "Fourth", and bit 0 marks the endpoint as
    // indirect.
    const int width = (b >> 5) & 7, order = (b >> 1) & 0xF;
    Lines l;
    l.add("%-8s %s = %01Xh (%s EP)\n", "[7:5]", "EP_LANE_WIDTH", unsigned(width), kWidths[width]);
    info->laneWidthCode = width;
    // For a direct endpoint the order prints as not applicable, whatever its bits hold. kOrdinals
    // ends at index 14, so the branches below must keep 15 away from it.
    if (!(b & 1))
        l.add("%-8s %s = %01Xh (%s)\n", "[4:1]", "INDIRECT_DISC_ORDER", unsigned(order), "NA, Direct");
    else if (order < 15)
        l.add("%-8s %s = %01Xh (%s)\n", "[4:1]", "INDIRECT_DISC_ORDER", unsigned(order), kOrdinals[order]);
    else // no ordinal for 15: the value alone
        l.add("%-8s %s = %01Xh\n", "[4:1]", "INDIRECT_DISC_ORDER", unsigned(order));
    l.add("%-8s %s = %01Xh (%s)\n", "[0]", "INDIRECT", unsigned(b & 1),
          flag(b, 0, "Downstream of a PCIe switch", "Direct"));
    return l.to(slot);
}

// Bytes 3 and 4: the AFU bit, the destination index and the lane offset.
void destination(Lines& l, int32_t b, const char* indexName) {
    l.add("%-8s %s = %01Xh\n", "[7]", kAfu, unsigned(b & 0x80));
    // Number and letter are packed as in the connector fields: 30h gives index 3, so number 1 + 1
    // = 2 and letter B, printed as Destination 2B.
    l.add("%-8s %s = %01Xh (Destination %d%s)\n", "[6:4]", indexName, unsigned((b >> 4) & 7),
          ((b >> 5) & 3) + 1, (b >> 4) & 1 ? "B" : "A");
}

bool endpoint3(int32_t b, char* slot, PayloadInfo*) {
    Lines l;
    destination(l, b, "DST_INDEX_A");
    l.add("%-8s %s = %01Xh (Lane %d Dest. to EP Lane 0)\n", "[3:0]", "EP_LANE_OFFSET_A", unsigned(b & 0xF),
          b & 0xF);
    return l.to(slot);
}

bool endpoint4(int32_t b, char* slot, PayloadInfo* info) {
    Lines l;
    destination(l, b, "DST_INDEX_B");
    char lane[48];
    std::snprintf(lane, sizeof lane, "Lane %d Dest. to EP Lane 0", b & 0xF);
    // The second lane offset is explained only if byte 2 of the same descriptor gave width code 4
    // (x16). For other widths the value is still printed, but as reserved.
    l.add("%-8s %s = %01Xh (%s)\n", "[3:0]", "EP_LANE_OFFSET_B", unsigned(b & 0xF),
          info->laneWidthCode == 4 ? lane : "Reserved");
    return l.to(slot);
}

bool destWire0(int32_t b, char* slot, PayloadInfo*) {
    Lines l;
    // Bits 7 to 4 stand for P_D4 down to P_D1. The bracketed digit takes three columns and the
    // empty padded string five more, which matches the eight columns of the other lines.
    for (int bit = 7; bit >= 4; --bit)
        l.add("[%d]%-5s P_D%d = %01Xh (%s)\n", bit, "", bit - 3, unsigned((b >> bit) & 1),
              flag(b, bit, "Valid", "NA"));
    l.add("%-8s %s = %01Xh (%s)\n", "[3]", "COMM_SRC_TYPE", unsigned((b >> 3) & 1),
          flag(b, 3, "Power", "High Speed I/O"));
    connector(l, "[2:0]", "COMM_SRC_INDEX", unsigned(b & 7), ((b >> 1) & 3) + 1, b & 1);
    return l.to(slot);
}

bool destWire1(int32_t b, char* slot, PayloadInfo*) {
    Lines l;
    // Each connector has two bits, A below B: bit 7 is M_D4B (7 / 2 + 1 = 4, odd), bit 0 is M_D1A.
    for (int bit = 7; bit >= 0; --bit)
        l.add("[%d]%-5s M_D%d%s = %01Xh (%s)\n", bit, "", bit / 2 + 1, bit & 1 ? "B" : "A",
              unsigned((b >> bit) & 1), flag(b, bit, "Valid", "NA"));
    return l.to(slot);
}

// The texts depend only on the low eight bits of the byte and, for a few
// fields, on one fact of the payload read so far; the detail report asks for
// them millions of times. Each field's texts are formatted once (by the
// routine above, on a scratch record) for every byte and fact, and copied out
// from then on.
enum Reads { NoFact, ClassSet, WideLanes };

// Holds all texts of one field, indexed by variant and byte value. Everything is built in the
// constructor and only read afterwards, so the pointers that lines() hands out stay valid as long
// as the table lives. The variant count may be 1 or 2, because m_entries has two rows.
class TextTable {
public:
    TextTable(FieldText format, int variants) {
        for (int v = 0; v < variants; ++v)
            for (int b = 0; b < 256; ++b) {
                PayloadInfo scratch;
                scratch.deviceClass = v;
                // Variant 1 sets both facts at once. That works because a routine used with two
                // variants reads just one of them. The 4 is the width code that endpoint4 tests
                // for.
                scratch.laneWidthCode = v ? 4 : 0;
                char slot[kFieldSlot];
                slot[0] = 0;
                Entry& e = m_entries[v][b];
                e.fits = format(b, slot, &scratch);
                if (!e.fits)
                    continue;
                // Offsets are kept instead of pointers, because the strings and the vector can
                // move their storage while they grow.
                e.offset = uint32_t(m_text.size());
                e.length = uint32_t(std::strlen(slot));
                m_text.append(slot, e.length + 1);
                // The lines as the report splits them: at each "\n", a last
                // line without one kept.
                e.linesOffset = uint32_t(m_lines.size());
                e.lengthsOffset = uint32_t(m_lineLengths.size());
                for (const char* line = slot; *line;) {
                    const char* nl = std::strchr(line, '\n');
                    const size_t n = nl ? size_t(nl - line) : std::strlen(line);
                    m_lines.append(line, n);
                    m_lines += '\0';
                    // Sixteen bits are enough, since a line cannot be longer than the 1023
                    // characters of its whole text.
                    m_lineLengths.push_back(uint16_t(n));
                    ++e.count;
                    // Stepping over the newline ends the loop after the last one, so the closing
                    // newline adds no empty line of its own.
                    line += nl ? n + 1 : n;
                }
            }
    }
    bool to(int variant, int32_t b, char* slot) const {
        // The mask keeps the index within the 256 entries even if the caller passes more than the
        // low byte.
        const Entry& e = m_entries[variant][b & 0xFF];
        if (!e.fits)
            return false;
        std::memcpy(slot, m_text.data() + e.offset, e.length + 1);
        return true;
    }
    FieldLines lines(int variant, int32_t b) const {
        const Entry& e = m_entries[variant][b & 0xFF];
        if (!e.fits)
            return {nullptr, 0, false, nullptr};
        return {m_lines.data() + e.linesOffset, e.count, true, m_lineLengths.data() + e.lengthsOffset};
    }

private:
    struct Entry {
        uint32_t offset = 0;
        uint32_t length = 0;
        uint32_t linesOffset = 0;
        uint32_t lengthsOffset = 0;
        int count = 0;
        bool fits = false;
    };
    std::string m_text;  // each text with its NUL
    std::string m_lines; // each line with its NUL
    std::vector<uint16_t> m_lineLengths;
    Entry m_entries[2][256];
};

void noUpdate(int32_t, PayloadInfo*) {}
// These setters repeat the stores made by the formatting routines, which run here against a
// scratch record only. A change to one has to be made in the other too, or the caller's record no
// longer agrees with the text shown.
void setDeviceClass(int32_t b, PayloadInfo* info) { info->deviceClass = b & 0xFF; }
void setPayloadSize(int32_t b, PayloadInfo* info) { info->payloadSize = 8 * (b & 0xFF); }
void setVwCounts(int32_t b, PayloadInfo* info) {
    info->vwOutputCount = (b >> 4) & 0xF;
    info->vwInputCount = b & 0xF;
}
void setEndpointCount(int32_t b, PayloadInfo* info) { info->endpointCount = b & 0x1F; }
void setLaneWidth(int32_t b, PayloadInfo* info) { info->laneWidthCode = (b >> 5) & 7; }

// A field's texts from its table, with the record updated as `Format` updates it.
template <FieldText Format, Reads R, void (*Update)(int32_t, PayloadInfo*) = noUpdate> struct Cached {
    static const TextTable& table() {
        // Built on the first call for this field, which then pays for 256 or 512 formattings;
        // later calls only look up. C++ initialises a local static once, even if several threads
        // arrive here together.
        static const TextTable t(Format, R == NoFact ? 1 : 2);
        return t;
    }
    static int variant(const PayloadInfo* info) {
        // Reduces the record to the table's row, 0 or 1. The tests have to agree with the facts
        // that TextTable puts into its scratch record for each variant.
        return R == ClassSet ? info->deviceClass != 0 : R == WideLanes ? info->laneWidthCode == 4 : 0;
    }
    static bool text(int32_t b, char* slot, PayloadInfo* info) {
        // The variant is taken before Update, so the text depends on the earlier bytes and not on
        // what this one stores. None of the fields defined below both reads a fact and updates the
        // record, so the order starts to matter only if such a field is added.
        const int v = variant(info);
        Update(b, info);
        return table().to(v, b, slot);
    }
    static FieldLines lines(int32_t b, PayloadInfo* info) {
        const int v = variant(info);
        Update(b, info);
        return table().lines(v, b);
    }
};

bool vwInputText(int32_t b, char* slot, PayloadInfo* info) {
    // The bits are explained for device class 0 only, other classes get the plain value. A fresh
    // record holds class 0 too, so bytes that come before any header are explained as well.
    if (info->deviceClass != 0)
        return hex2(kAll, "VWOut_0", b, slot);
    Lines l;
    l.add("%-8s %s = %02Xh\n", "[7:2]", kAfu, unsigned((b >> 2) & 0x3F));
    l.add("%-8s %s = %01Xh (%s)\n", "[1]", "S0_RUN", unsigned((b >> 1) & 1),
          flag(b, 1, "Running at S0", "NA"));
    l.add("%-8s %s = %01Xh (%s)\n", "[0]", "PWR_BRK", unsigned(b & 1), flag(b, 0, "Assert", "De-assert"));
    return l.to(slot);
}

bool vwOutputText(int32_t b, char* slot, PayloadInfo* info) {
    // The same rule as for the input byte. With class 0 only bit 0 has a meaning: 01h prints WAKE
    // as Assert.
    if (info->deviceClass != 0)
        return hex2(kAll, "VWIN_0", b, slot);
    Lines l;
    l.add("%-8s %s = %02Xh\n", "[7:1]", kAfu, unsigned((b >> 1) & 0x7F));
    l.add("%-8s %s = %01Xh (%s)\n", "[0]", "WAKE", unsigned(b & 1), flag(b, 0, "Assert", "De-assert"));
    return l.to(slot);
}

using Version = Cached<plainByte<kAll, kVersion>, NoFact>;
using Class = Cached<deviceClass, NoFact, setDeviceClass>;
using Size = Cached<payloadSize, NoFact, setPayloadSize>;
using VwCounts = Cached<vwCounts, NoFact, setVwCounts>;
using DeviceHigh = Cached<plainByte<kHigh16, kDeviceId>, NoFact>;
using DeviceLow = Cached<plainByte<kAll, kDeviceId>, NoFact>;
using VendorHigh = Cached<plainByte<kAll, kVendorHigh>, NoFact>;
using VendorLow = Cached<plainByte<kAll, kVendorLow>, NoFact>;
using DeviceVersion = Cached<plainByte<kAll, kDeviceVersion>, NoFact>;
using Wires = Cached<wireCounts, NoFact>;
using Endpoints = Cached<endpointCount, NoFact, setEndpointCount>;
using HeaderAfu = Cached<plainByte<kAll, kAfu>, NoFact>;
using Endpoint0 = Cached<endpoint0, NoFact>;
using Endpoint1 = Cached<endpoint1, ClassSet>;
using Endpoint2 = Cached<endpoint2, NoFact, setLaneWidth>;
using Endpoint3 = Cached<endpoint3, NoFact>;
using Endpoint4 = Cached<endpoint4, WideLanes>;
using DestWire0 = Cached<destWire0, NoFact>;
using DestWire1 = Cached<destWire1, NoFact>;
using VwInput = Cached<vwInputText, ClassSet>;
using VwOutput = Cached<vwOutputText, ClassSet>;

} // namespace

// The index is the byte's position in the header. Positions 1, 2, 3 and 10 also update the record.
// The entries are plain function addresses, so no table is built before one of them is called.
const FieldText kHeaderFields[12] = {Version::text,    Class::text,     Size::text,       VwCounts::text,
                                     DeviceHigh::text, DeviceLow::text, VendorHigh::text, VendorLow::text,
                                     DeviceVersion::text, Wires::text,  Endpoints::text,  HeaderAfu::text};
const FieldText kEndpointFields[5] = {Endpoint0::text, Endpoint1::text, Endpoint2::text, Endpoint3::text,
                                      Endpoint4::text};
const FieldText kDestWireFields[2] = {DestWire0::text, DestWire1::text};

bool vwInputField(int32_t b, char* slot, PayloadInfo* info) {
    return VwInput::text(b, slot, info);
}

bool vwOutputField(int32_t b, char* slot, PayloadInfo* info) {
    return VwOutput::text(b, slot, info);
}

// Has to keep the order of kHeaderFields, or a byte would be explained with the text of another
// position.
const FieldLinesOf kHeaderLines[12] = {Version::lines,    Class::lines,     Size::lines,       VwCounts::lines,
                                       DeviceHigh::lines, DeviceLow::lines, VendorHigh::lines, VendorLow::lines,
                                       DeviceVersion::lines, Wires::lines,  Endpoints::lines,  HeaderAfu::lines};
const FieldLinesOf kEndpointLines[5] = {Endpoint0::lines, Endpoint1::lines, Endpoint2::lines, Endpoint3::lines,
                                        Endpoint4::lines};
const FieldLinesOf kDestWireLines[2] = {DestWire0::lines, DestWire1::lines};

// Reads the same table as vwInputField, since both go through VwInput, so the two forms cannot
// differ in wording.
FieldLines vwInputLines(int32_t b, PayloadInfo* info) {
    return VwInput::lines(b, info);
}

FieldLines vwOutputLines(int32_t b, PayloadInfo* info) {
    return VwOutput::lines(b, info);
}

} // namespace mpesti
