/*
 * Turns Qi packet bytes into report text from constant tables. messageLength() works out from the
 * header alone how many message bytes follow, while messageType() finds the header's row, which
 * points at the field descriptors that appendFieldText() takes one at a time. That function cuts
 * the value out of its byte and writes it through qiFormatValue(), with a name in front where the
 * field has a name list. The tables are constant, so the only thing a call changes is the caller's
 * TextOut.
 */
#include "engine/protocols/qi/QiVocabulary.h"

namespace qi {

namespace {

const char* const kEndPowerTransferNames[] = {"Unknown",          "Charge Complete", "Internal Fault",
                                              "Over Temperature", "Over Voltage",    "Over Current",
                                              "Battery Failure",  "Reconfigure",     "No Response"};

// The 8 is the last index of the nine names above and has to move with that list, because
// appendFieldText() indexes the names up to it.
const FieldDescriptor kEndPowerTransferFields[] = {{0, 0, 0xFF, 8, nullptr, kEndPowerTransferNames, false}};

const FieldDescriptor kConfigurationFields[] = {
    {0, 0, 0x3F, 0, "Maximun Power (%02X)", nullptr, false},
    {0, 6, 0x03, 0, "Power Class (%X)", nullptr, false},
    {2, 0, 0x07, 0, "Count (%X)", nullptr, false},
    {2, 7, 0x01, 0, "Prop (%X)", nullptr, false},
    {3, 0, 0x07, 0, "Window Offset (%X)", nullptr, false},
    {3, 3, 0x1F, 0, "Window Size (%02X)", nullptr, false},
};

// A continuing field leaves its bracket open for the next row, so such rows must stay adjacent and
// in order: message bytes 1 and 2 of AB CD read "Manufacturer Code (AB CD)". Ext shares byte 3
// with the identifier and therefore comes after the whole run.
const FieldDescriptor kIdentificationFields[] = {
    {0, 0, 0x0F, 0, "Minor Version (%X)", nullptr, false},
    {0, 4, 0x0F, 0, "Major Version (%X)", nullptr, false},
    {1, 0, 0xFF, 0, "Manufacturer Code (%02X", nullptr, true},
    {2, 0, 0xFF, 0, " %02X)", nullptr, false},
    {3, 0, 0x7F, 0, "Basic Device Identifier (%02X", nullptr, true},
    {4, 0, 0xFF, 0, " %02X", nullptr, true},
    {5, 0, 0xFF, 0, " %02X", nullptr, true},
    {6, 0, 0xFF, 0, " %02X)", nullptr, false},
    {3, 7, 0x01, 0, "Ext (%X)", nullptr, false},
};

const FieldDescriptor kExtendedIdentificationFields[] = {
    {0, 0, 0xFF, 0, "Extended Device Identifier (%02X", nullptr, true},
    {1, 0, 0xFF, 0, " %02X", nullptr, true},
    {2, 0, 0xFF, 0, " %02X", nullptr, true},
    {3, 0, 0xFF, 0, " %02X", nullptr, true},
    {4, 0, 0xFF, 0, " %02X", nullptr, true},
    {5, 0, 0xFF, 0, " %02X", nullptr, true},
    {6, 0, 0xFF, 0, " %02X", nullptr, true},
    {7, 0, 0xFF, 0, " %02X)", nullptr, false},
};

// Taking the array by reference gives the real row count at compile time; a plain pointer does not
// match.
template <int N> constexpr int qiCount(const FieldDescriptor (&)[N]) {
    return N;
}

// The lengths agree with messageLength(), for example 0x51: 2 + (81 - 32) / 16 = 5. A new row
// should keep to that and use a header not yet listed, since the first match wins.
const MessageType kMessageTypes[] = {
    {0x01, "Signal Strength", 1, nullptr, 0},
    {0x02, "End Power Transfer", 1, kEndPowerTransferFields, qiCount(kEndPowerTransferFields)},
    {0x06, "Power Control Hold-off", 1, nullptr, 0},
    {0x51, "Configuration", 5, kConfigurationFields, qiCount(kConfigurationFields)},
    {0x71, "Identification", 7, kIdentificationFields, qiCount(kIdentificationFields)},
    {0x81, "Extended Identification", 8, kExtendedIdentificationFields,
     qiCount(kExtendedIdentificationFields)},
    {0x03, "Control Error", 1, nullptr, 0},
    {0x04, "Received Power", 1, nullptr, 0},
    {0x05, "Charge Status", 1, nullptr, 0},
    {0x18, "Proprietary", 1, nullptr, 0},
    {0x19, "Proprietary", 1, nullptr, 0},
    {0x28, "Proprietary", 2, nullptr, 0},
    {0x29, "Proprietary", 2, nullptr, 0},
    {0x38, "Proprietary", 3, nullptr, 0},
    {0x48, "Proprietary", 4, nullptr, 0},
    {0x58, "Proprietary", 5, nullptr, 0},
    {0x68, "Proprietary", 6, nullptr, 0},
    {0x78, "Proprietary", 7, nullptr, 0},
    {0x84, "Proprietary", 8, nullptr, 0},
    {0xA4, "Proprietary", 12, nullptr, 0},
    {0xC4, "Proprietary", 16, nullptr, 0},
    {0xE2, "Proprietary", 20, nullptr, 0},
    {0xF2, "Proprietary", 24, nullptr, 0},
};
const MessageType kReservedType = {0, "Reserved", 1, nullptr, 0};

// The value in hex, two digits at least for "%02X"; the rest of `format` as it stands.
void qiFormatValue(const char* format, uint32_t value, protocols::TextOut& out) {
    static const char digits[] = "0123456789ABCDEF";
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 'X') {
            char t[9];
            // Digits come out lowest first and are reversed below. The do loop runs once even for
            // 0, which gives "0", and eight digits hold any 32-bit value.
            int k = 0;
            do
                t[k++] = digits[value & 0xFu];
            while ((value >>= 4) != 0 && k < 8);
            char r[9];
            for (int i = 0; i < k; ++i)
                r[i] = t[k - 1 - i];
            r[k] = 0;
            out.add(r);
            ++p;
        } else if (p[0] == '%' && p[1] == '0' && p[2] == '2' && p[3] == 'X') {
            if (value < 0x10)
                out.add("0");
            // "%X" takes the first branch, so this recurses one level only: 5 gives "05" and 0x2A
            // gives "2A".
            qiFormatValue("%X", value, out);
            p += 3;
        } else {
            const char c[2] = {*p, 0};
            out.add(c);
        }
    }
}

} // namespace

int messageLength(uint8_t h) {
    // The ranges join without a gap: 0x1F gives 1, 0x20 gives 2, 0x7F gives 7, 0x80 gives 8, 0xDF
    // gives 19, 0xE0 gives 20 and 0xFF gives 27.
    if (h <= 0x1F)
        return 1;
    if (h <= 0x7F)
        return 2 + (h - 32) / 16;
    if (h <= 0xDF)
        return 8 + (h - 128) / 8;
    return 20 + (h - 224) / 4;
}

const MessageType& messageType(uint8_t header) {
    for (const MessageType& t : kMessageTypes)
        if (t.header == header)
            return t;
    // This row's header 0 and length 1 say nothing about the header that was passed in.
    return kReservedType;
}

void appendFieldText(const FieldDescriptor& f, const uint8_t* bytes, int count, protocols::TextOut& out) {
    const uint32_t b = bytes && f.byte < count ? bytes[f.byte] : 0u;
    // The mask applies after the shift: an Identification byte 0 of 0x12 gives minor version 2 and
    // major version 1.
    const uint32_t value = (b >> f.shift) & f.mask;
    if (!f.names) {
        qiFormatValue(f.format, value, out);
        return;
    }
    // Keeps the index inside the name list: End Power Transfer 3 reads "Over Temperature (3)", 9
    // reads "Reserved (09h)".
    if (value > f.highestNamed) {
        qiFormatValue("Reserved (%02Xh)", value, out);
        return;
    }
    out.add(f.names[value]).add(" (");
    qiFormatValue("%X", value, out);
    out.add(")");
}

} // namespace qi
