/*
 * Turns the identity bytes of an I3C target into readable text and picks the headline colour of a
 * record. The i3cDescribe functions each append to the caller's string and do nothing when it is
 * null, so a caller can chain them into one detail text, as the ENTDAA branch of the record detail
 * does with PID, BCR, DCR and address. They share the small formatters of i3ctext and the constant
 * tables below, and keep no state between calls.
 */
#include "engine/pa/protocols/i3c/I3CIdentity.h"

#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/i3c/I3CNames.h"

#include <cstdarg>

namespace i3ctext {
// Upper-casing comes last and covers the letters of the format too: " (%1h)\n" with 0x2e and 2
// digits gives " (2EH)".
QString hexUpper(const char* format, int value, int digits) {
    return QString::fromLatin1(format).arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

QString pf(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const QString s = QString::vasprintf(format, ap);
    va_end(ap);
    return s;
}

QString heading(const char* name) {
    return QStringLiteral("\n") + boldHtml(QString::fromLatin1(name)) + QStringLiteral("\n");
}
} // namespace i3ctext

using namespace i3ctext;

namespace {
// The detail names the device types of these DCR ranges only, from the one
// DCR table, with its own spelling of two of them.
struct DcrRange {
    // Both ends belong to the range.
    int first, last;
};
const DcrRange kDcrRanges[] = {{0x00, 0x08}, {0x21, 0x27}, {0x41, 0x46}, {0x61, 0x67},
                               {0x81, 0x8A}, {0xA1, 0xA3}, {0xC1, 0xCC}, {0xE1, 0xE4}};

// Returns null for a code outside the ranges, which i3cDescribeDcr uses to choose its fallback
// line. The two special spellings are tested before the shared table is asked.
const char* dcrName(int d) {
    for (const DcrRange& r : kDcrRanges)
        if (d >= r.first && d <= r.last)
            return d == 0x64 ? "Humidit" : d == 0xC4 ? "Secondary Master" : i3cDcrDeviceType(d);
    return nullptr;
}

// Indexed by the top two bits of the BCR, so all four entries must exist.
const char* const kRoles[4] = {"I3C Target", "I3C Controller-capable", "Reserved", "Reserved"};

struct BcrField {
    const char* format;
    const char* set;
    const char* clear;
};
// Ordered from bit 5 down to bit 0: entry k describes bit 5 - k, and the loop in i3cDescribeBcr
// relies on that. In each format %1 takes the bit and %2 the matching meaning.
const BcrField kBcrFields[] = {
    {"  [5]    Advanced Capabilities          %1      %2\n", "Supports v1.1 advanced CCCs",
     "Basic CCC set only"},
    {"  [4]    Virtual Target Support         %1      %2\n", "Virtual targets present", "Single target"},
    {"  [3]    Offline Capable                %1      %2\n", "May go offline (retains state)",
     "Always online"},
    {"  [2]    IBI Payload                    %1      %2\n", "IBI carries MDB + data",
     "MDB only / no IBI payload"},
    {"  [1]    IBI Request Capable            %1      %2\n", "Target can request IBI",
     "No IBI request capability"},
    {"  [0]    Max Data Speed Limitation      %1      %2\n", "SDR speed limited (see GETMXDS)",
     "Full SDR speed"},
};
} // namespace

// The numbers are the record types that i3cTypeName names, such as 10 for HDR-DDR and 16 and 17
// for HDR Restart and HDR Exit. Any other number, negative ones included, gets the default blue.
quint32 i3cRecordTypeColor(int type) {
    switch (type) {
    case 2:
        return 0x555555;
    case 10:
        return 0x1F6B4A;
    case 11:
        return 0x8A5B00;
    case 12:
        return 0xB25700;
    case 13:
        return 0x6B4423;
    case 14:
        return 0x1A6973;
    case 16:
    case 17:
        return 0x444444;
    default:
        return 0x2C5AA0;
    }
}

// The heading with the hex value is written in every case. A code in a gap, such as 0x09, then
// reads "Do Not Use(09)", while an unnamed code from 0xE5 up gets no second line.
void i3cDescribeDcr(const cPAFWData*, quint8 dcr, QString* out) {
    if (!out)
        return;
    *out += QStringLiteral("\n") + boldHtml(QStringLiteral("DCR")) + hexUpper("(%1)\n", dcr, 2);
    if (const char* name = dcrName(dcr))
        *out += pf(" [7:0]:%s(%02X)\n", name, dcr);
    else if (dcr < 0xE5)
        *out += pf(" [7:0]:Do Not Use(%02X)\n", dcr);
}

// Example: 0x46 is 0100 0110 in binary, so the role is 1 (Controller-capable), bits 2 and 1 show
// their set texts and bits 5, 4, 3 and 0 their clear texts.
void i3cDescribeBcr(const cPAFWData*, quint8 bcr, QString* out) {
    if (!out)
        return;
    *out += QStringLiteral("\n") + boldHtml(QStringLiteral("BCR")) + hexUpper(" (%1h)\n", bcr, 2);
    *out += QStringLiteral("  Bits   Field                          Value  Meaning\n"
                           "  -----  -----------------------------  -----  ----------------------------\n");
    const int role = bcr >> 6;
    *out += QStringLiteral("  [7:6]  Device Role                    %1      %2\n")
                .arg(QString::number(role), QLatin1String(kRoles[role]));
    for (int k = 0; k < 6; ++k) {
        const int bit = (bcr >> (5 - k)) & 1;
        const BcrField& f = kBcrFields[k];
        *out += QString::fromLatin1(f.format).arg(QString::number(bit), QLatin1String(bit ? f.set : f.clear));
    }
}

// The byte holds the seven address bits above one parity bit: 0x13 prints address 09 and parity 1.
void i3cDescribeDynamicAddress(const cPAFWData*, quint8 address, QString* out) {
    if (!out)
        return;
    *out += QStringLiteral("\n") + boldHtml(QStringLiteral("Dynamic Address:")) +
            hexUpper("%1 ", (address >> 1) & 0x7F, 2) + boldHtml(QStringLiteral(",Parity:")) +
            hexUpper("%1\n", address & 1, 1);
}

// The six bytes are the 48-bit ID, most significant byte first; the caller must supply all six.
void i3cDescribePid(const cPAFWData*, const quint8 pid[6], QString* out) {
    if (!out || !pid)
        return;
    const quint8* p = pid;
    *out += boldHtml(QStringLiteral("\nProvisioned ID")) +
            pf("(%02X%02X%02X%02X%02X%02X)", p[0], p[1], p[2], p[3], p[4], p[5]) + QStringLiteral("\n");
    // Fifteen bits: all of byte 0 and the upper seven of byte 1. With 04 6A this is 0x200 | 0x35 =
    // 0x0235 (565), and the bit left over, 0, is the type selector.
    const int manufacturer = (p[0] << 7) | (p[1] >> 1);
    const int idType = p[1] & 1;
    const int part = (p[2] << 8) | p[3];
    // Byte 4 is split between two fields: 12 34 in the last two bytes gives instance 1 and extra
    // info 0x234.
    const int instance = p[4] >> 4;
    const int extra = ((p[4] & 0x0F) << 8) | p[5];
    *out += pf(" [47:33]MIPI Manufacturer ID: 0x%04X (%d)\n", manufacturer, manufacturer);
    *out += pf(" [32]ID Type Selector: %d (%s)\n", idType, idType ? "Random Value" : "Vendor Fixed Value");
    *out += pf(" [31:16]Part ID: 0x%04X (%d)\n", part, part);
    *out += pf(" [15:12]Instance ID: 0x%X (%d)\n", instance, instance);
    *out += pf(" [11:0]Extra Info: 0x%03X (%d)\n", extra, extra);
}
