/*
 * Turns LTPI display codes, frame bytes and information cells into the text the report shows.
 * Constant value/mask tables are searched by ltpiLookupName, and the frame and subtype functions
 * build on it. ltpiCodeText takes an int cell apart by its low byte and hands the higher bits to
 * the comma, subtype or event function. ltpiDescribeRawData does the same for byte cells by their
 * first byte and leaves the wording to ltpiFrameSummaryText or ltpiTunnelText. The tables are
 * constant and no call leaves state behind, so the functions may be called in any order.
 */
#include "engine/pa/protocols/ltpi/LTPINames.h"

#include "engine/pa/protocols/ltpi/LTPITunnels.h"

#include <QByteArray>

namespace {
// Mask 0xFF asks for an exact match. The closing row stops ltpiLookupName, which would otherwise
// run past the array.
const LtpiValueName kCommaNames[] = {
    {0xBC, 0xFF, "K28.5"},
    {0xDC, 0xFF, "K28.6"},
    {0xFC, 0xFF, "K28.7"},
    {0, 0, nullptr},
};
const LtpiValueName kSubtypesBC[] = {
    {0x00, 0xFF, "Link Detect"},
    {0x01, 0xFF, "Link Speed"},
    {0, 0, nullptr},
};
const LtpiValueName kSubtypesDC[] = {
    {0x00, 0xFF, "Advertise"},
    {0x01, 0xFF, "Configure"},
    {0x02, 0xFF, "Accept"},
    {0, 0, nullptr},
};
// Row order matters: exact values, then the range 0x00..0x0F, then a catch-all. Subtype 0x05 gives
// 0x05 & 0xF0 = 0, "Reserved"; 0x35 falls through to "OEM Defined". That row has mask 0 too, and
// only its text keeps it from ending the table.
const LtpiValueName kSubtypesFC[] = {
    {0x00, 0xFF, "Default I/O"},
    {0x01, 0xFF, "Default Data"},
    {0x00, 0xF0, "Reserved"},
    {0x00, 0x00, "OEM Defined"},
    {0, 0, nullptr},
};
// Indexed by channel code minus kLtpiCodeChannelFirst, so the order is tied to the display codes
// 16..24.
const char* const kChannelNames[] = {"I2C0", "I2C1", "I2C2",  "I2C3", "I2C4",
                                     "I2C5", "GPIO", "UART0", "UART1"};
// Indexed by event code minus kLtpiCodeEventFirst: 17 names for codes 32..48. ltpiEventText builds
// the text of index 3 itself, because it carries a number.
const char* const kEventNames[] = {
    "Read",        "Write",      "Address",   "Data[%1]",     "STOP",          "Repeated START",
    "Capture End", "LL Initial", "LL Change", "NL Initial",   "NL Change",     "GPIO Change",
    "GPIO State",  "Data Burst", "Data Byte", "Flow Control", "Decode Status",
};
// Indexed by LtpiFrameKindIndex; a new kind needs its name at the same position.
const char* const kKindNames[kLtpiKindCount] = {"Link Detect", "Link Speed",  "Advertise",    "Configure",
                                                "Accept",      "Default I/O", "Default Data", "Unknown/OEM"};

QString hex2(quint8 b) {
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}
} // namespace

// Information cells hold the index into this table plus one, so reordering the rows changes the
// speed shown for existing records.
const LtpiLinkClock kLtpiLinkClocks[kLtpiLinkClockCount] = {
    {10, "10MHz"},   {25, "25MHz"},  {50, "50MHz"},    {100, "100MHz"},  {200, "200MHz"},
    {500, "500MHz"}, {1000, "1GHz"}, {1200, "1.2GHz"}, {1500, "1.5GHz"},
};

// Const objects at namespace scope are local to their file by default; the extern declarations in
// LTPINames.h give these pointers external linkage.
const LtpiValueName* const ltpiCommaNames = kCommaNames;
const LtpiValueName* const ltpiSubtypeNamesBC = kSubtypesBC;
const LtpiValueName* const ltpiSubtypeNamesDC = kSubtypesDC;
const LtpiValueName* const ltpiSubtypeNamesFC = kSubtypesFC;

const LtpiValueName ltpiCommandNames[] = {
    {0x00, 0xFF, "Memory Read"},
    {0x01, 0xFF, "Memory Write"},
    {0x02, 0xFF, "Memory Read Completion"},
    {0x03, 0xFF, "Memory Write Completion"},
    {0x04, 0xFF, "CRC Error"},
    {0, 0, nullptr},
};

// A null table is allowed and finds nothing. The loop ends only at a row with both mask 0 and null
// text.
const char* ltpiLookupName(const LtpiValueName* table, quint8 b) {
    for (const LtpiValueName* e = table; e && (e->mask != 0 || e->text); ++e)
        if ((b & e->mask) == e->match)
            return e->text;
    return nullptr;
}

QString ltpiFrameTypeText(quint8 comma) {
    if (const char* name = ltpiLookupName(kCommaNames, comma))
        return QString::fromLatin1(name);
    // toUpper covers the whole text, prefix included: 0x3C becomes "UNKNOWN (0X3C)".
    return QStringLiteral("Unknown (0x%1)").arg(hex2(comma)).toUpper();
}

// An unknown comma has no table, so its subtypes read "Unknown (..)". Under 0xFC the catch-all row
// names every value.
QString ltpiSubtypeText(quint8 comma, quint8 subtype) {
    const LtpiValueName* table = comma == 0xBC   ? kSubtypesBC
                                 : comma == 0xDC ? kSubtypesDC
                                 : comma == 0xFC ? kSubtypesFC
                                                 : nullptr;
    const char* name = table ? ltpiLookupName(table, subtype) : nullptr;
    if (!name)
        return QStringLiteral("Unknown (%1)").arg(hex2(subtype));
    QString text = QString::fromLatin1(name);
    // Cells spell this name without the slash, while ltpiFrameKindName keeps it; code comparing
    // the two texts must allow for that.
    if (text == QLatin1String("Default I/O"))
        text = QStringLiteral("Default IO");
    return QStringLiteral("%1 (%2)").arg(text, hex2(subtype));
}

QString ltpiEventText(int k, quint16 n) {
    if (k < 0 || k >= int(sizeof kEventNames / sizeof kEventNames[0]))
        return QString();
    if (k == 3)
        return QStringLiteral("Data[%1]").arg(n);
    return QString::fromLatin1(kEventNames[k]);
}

// Example: 0x0101BC07 has low byte 7 (subtype), comma 0xBC, subtype 0x01 and bit 24 set, which
// gives "Link Speed (01) / Timeout". A low byte outside the known codes gives an empty text.
QString ltpiCodeText(int code) {
    const int low = code & 0xFF;
    const auto comma = quint8(code >> 8);
    switch (low) {
    case kLtpiCodeTx:
        return QStringLiteral("Tx");
    case kLtpiCodeRx:
        return QStringLiteral("Rx");
    case kLtpiCodeOk:
        return QStringLiteral("OK");
    case kLtpiCodeError:
        return QStringLiteral("Error");
    case kLtpiCodeNotApplicable:
        return QStringLiteral("N/A");
    case kLtpiCodeComma:
        return ltpiFrameTypeText(comma);
    case kLtpiCodeIncomplete:
        return QStringLiteral("Incomplete");
    case kLtpiCodeSubtype: {
        QString text = ltpiSubtypeText(comma, quint8(code >> 16));
        if (code & kLtpiSubtypeTimeoutBit)
            text += QLatin1String(" / Timeout");
        return text;
    }
    case kLtpiCodeNoSubtype:
        return QStringLiteral("Subtype unavailable");
    case kLtpiCodeTimeout:
        return QStringLiteral("Timeout");
    case kLtpiCodeControllerToTarget:
        return QStringLiteral("C->T");
    case kLtpiCodeTargetToController:
        return QStringLiteral("T->C");
    case kLtpiCodeBus:
        return QStringLiteral("Bus");
    default:
        break;
    }
    if (low >= kLtpiCodeChannelFirst && low <= kLtpiCodeChannelLast)
        return ltpiChannelName(low - kLtpiCodeChannelFirst);
    // Code 0x0523 has low byte 35, so event 3 with n = 5: "Data[5]".
    if (low >= kLtpiCodeEventFirst && low <= kLtpiCodeEventLast)
        return ltpiEventText(low - kLtpiCodeEventFirst, quint16(code >> 8));
    return QString();
}

// Stricter than the name tables: reserved and OEM subtypes have a name but are all kLtpiKindOther.
int ltpiFrameKindOf(quint8 comma, quint8 subtype) {
    switch (comma) {
    case 0xBC:
        return subtype == 0 ? kLtpiKindLinkDetect : subtype == 1 ? kLtpiKindLinkSpeed : kLtpiKindOther;
    case 0xDC:
        // Relies on Advertise, Configure and Accept being consecutive enum values: subtype 1 gives
        // 2 + 1 = 3, Configure.
        return subtype <= 2 ? kLtpiKindAdvertise + subtype : kLtpiKindOther;
    case 0xFC:
        return subtype == 0 ? kLtpiKindDefaultIO : subtype == 1 ? kLtpiKindDefaultData : kLtpiKindOther;
    default:
        return kLtpiKindOther;
    }
}

QString ltpiFrameKind(const quint8* frame, int* kind, QString* subtypeText) {
    // The outputs are set for a null frame too, so the caller never reads stale values.
    if (!frame) {
        if (kind)
            *kind = kLtpiKindOther;
        if (subtypeText)
            subtypeText->clear();
        return QString();
    }
    if (kind)
        *kind = ltpiFrameKindOf(frame[0], frame[1]);
    if (subtypeText)
        *subtypeText = ltpiSubtypeText(frame[0], frame[1]);
    return ltpiFrameTypeText(frame[0]);
}

QString ltpiFrameKindName(int kind) {
    return kind >= 0 && kind < kLtpiKindCount ? QString::fromLatin1(kKindNames[kind]) : QString();
}

QString ltpiChannelName(int channel) {
    return channel >= 0 && channel < int(sizeof kChannelNames / sizeof kChannelNames[0])
               ? QString::fromLatin1(kChannelNames[channel])
               : QString();
}

// Reads up to f[9], so f must point to a whole frame. The kind is taken from the caller and not
// derived again from f[0] and f[1].
QString ltpiFrameSummaryText(const quint8* f, int kind) {
    if (!f)
        return QString();
    QString text;
    switch (kind) {
    case kLtpiKindLinkDetect:
    case kLtpiKindLinkSpeed:
        // Byte 2 holds major and minor version as nibbles: 0x12 reads "V1.2" after the final
        // toUpper. The speed word is stored low byte first, hence f[4] before f[3].
        text =
            QStringLiteral("v%1.%2  Speed=0x%3%4").arg(f[2] >> 4).arg(f[2] & 15).arg(hex2(f[4]), hex2(f[3]));
        break;
    case kLtpiKindAdvertise:
        text = QStringLiteral("Platform=0x%1%2  Cap=0x%3").arg(hex2(f[2]), hex2(f[3]), hex2(f[4]));
        break;
    case kLtpiKindConfigure:
    case kLtpiKindAccept:
        text = QStringLiteral("Cap=0x%1").arg(hex2(f[2]));
        break;
    case kLtpiKindDefaultIO:
        text = QStringLiteral("FrmCnt=%1  LLGPIO=0x%2%3").arg(f[2]).arg(hex2(f[4]), hex2(f[3]));
        break;
    case kLtpiKindDefaultData: {
        // A command without a name is shown as its hex value.
        const char* name = ltpiLookupName(ltpiCommandNames, f[5]);
        const QString command = name ? QString::fromLatin1(name) : QStringLiteral("0x%1").arg(hex2(f[5]));
        text = QStringLiteral("Cmd=%1  Tag=0x%2  Addr=0x%3%4%5%6")
                   .arg(command, hex2(f[4]), hex2(f[6]), hex2(f[7]), hex2(f[8]), hex2(f[9]));
        break;
    }
    default:
        return QString();
    }
    return text.toUpper();
}

QString ltpiDescribeRawData(const QByteArray* raw) {
    if (!raw || raw->isEmpty())
        return QString();
    const auto* b = reinterpret_cast<const quint8*>(raw->constData());
    const int n = raw->size();
    // The cell is 4 header bytes plus the 16-byte frame, hence the minimum of 20; the frame starts
    // at b + 4.
    if (b[0] == kLtpiFrameInfoTag && n >= 20) {
        QString text = ltpiFrameSummaryText(b + 4, b[1]);
        if (b[3] & kLtpiInfoFlagCodeError)
            text = text.isEmpty() ? QStringLiteral("[code err]") : text + QLatin1String("  [code err]");
        // The clock byte is the index plus one. 0 means no known clock and adds no speed text: 3
        // selects row 2, "50MHz".
        if (b[2] >= 1 && b[2] <= kLtpiLinkClockCount)
            text += QStringLiteral("  %1 %2").arg(QLatin1String(kLtpiLinkClocks[b[2] - 1].label),
                                                  (b[3] & kLtpiInfoFlagDdr) ? QLatin1String("DDR")
                                                                            : QLatin1String("SDR"));
        return text;
    }
    if (b[0] == kLtpiValueTextTag || b[0] == kLtpiStatusTextTag)
        return ltpiTunnelText(b, n);
    if (b[0] == kLtpiIncompleteInfoTag && n >= 3)
        return QStringLiteral("%1/16 bytes | %2")
            .arg(b[1])
            .arg(b[2] == 1 ? QLatin1String("Opposite lane advanced 3 frames")
                           : QLatin1String("Inter-byte timeout"));
    return QString();
}
