/*
 * Turns 32-bit USB PD structured VDM objects into multi-line display text, one function per object
 * layout. The public describe functions that take bytes build the big-endian word first and, if
 * fewer than four bytes arrive, return without touching the output list; otherwise they append
 * exactly one entry, which may be empty. Identity objects are routed by position, and from
 * position 3 on also by the product type and revision that the caller packs into flags, because
 * those words do not carry that information themselves. No state is kept between calls, so the
 * caller must supply the right flags, position and SVID each time.
 */
#include "engine/pa/protocols/usb_pd/USB_PDVdoTexts.h"

#include "engine/pa/protocols/usb_pd/USB_PDTextBits.h"
#include "engine/protocols/usb_pd/UsbPdObjectNames.h"

#include <QString>

namespace {

using Fmt = QString;
using usbpdtext::bit;
using usbpdtext::bits;
using usbpdtext::wordOf;

// Both tables are indexed by bit 5 of a cable VDO and differ only in the text for a clear bit. The
// second serves the revision 3 active cable layouts, the first the passive layouts and the
// revision 2 active one.
const char* const kVbusCurrent2[2] = {"Reserv", "3A"};
const char* const kVbusCurrent3[2] = {"USB Type-C Default Current", "3A"};
const char* const kEpr[2] = {"Not EPR Capable", "EPR Capable"};
// Indexed by a three-bit field, so all eight entries must exist, including the reserved one.
const char* const kVconnPowerAma[8] = {"1 W", "1.5 W", "2 W", "3 W", "4 W", "5 W", "6 W", "Reserved"};
const char* const kU3Transition[2] = {"U3 to U0 direct", "U3 to U0 throu U3S"};
const char* const kPhysical[2] = {"Copper", "Optical"};
const char* const kActiveElement[2] = {"Active Redriver", "Active Retimer"};
const char* const kLanes[2] = {"1 lane", "2 lanes"};
const char* const kUsbGen[2] = {"Gen 1", " Gen 2 or higher"};
const char* const kChargeThrough[2] = {"3A", "5A"};

// The pieces of the set bits from `first` on, in bit order.
QByteArray setBitTexts(quint32 w, int first, const char* const* pieces, int count) {
    // No separator is added between pieces, so whatever divides them on screen has to be part of
    // the piece strings. The caller must keep count within the length of the table and first +
    // count within 32. With no bit set the result is empty and the field prints as empty
    // parentheses.
    QByteArray t;
    for (int i = 0; i < count; ++i)
        if (bit(w, first + i))
            t += pieces[i];
    return t;
}

// Covers bits 24 to 27. For example 0x05000000 has bits 24 and 26 set and joins entries 0 and 2.
QByteArray appendDeviceCapabilityText(quint32 w) {
    return setBitTexts(w, 24, usb_pd::kPdDeviceCapabilities, 4);
}

// The cable flag takes precedence over the revision when the type table is chosen, so a cable plug
// is named from the same table under both revisions. The revision still decides which lines
// follow. For example 0x1C000000 gives product type 3 from bits 29..27 and modal operation 1 from
// bit 26.
QString idHeaderText(quint32 w, bool rev3, bool cable) {
    const int p = bits(w, 29, 27);
    const char* type = cable  ? usb_pd::kPdCablePlugTypes.name(p, usb_pd::NameReader::Module)
                       : rev3 ? usb_pd::kPdUfpTypes30.name(p, usb_pd::NameReader::Module)
                              : usb_pd::kPdUfpTypes20[p];
    // Both variants take a string and then an int, so either can be spliced into the formats below
    // without changing the argument list. Keep that order if a variant is edited.
    const char* typeLine = cable ? "Cable Plug/VPD Product Type(%s, %d)\n" : "UFP Product Type(%s, %d)\n";
    // The format is put together at run time because the type label varies. The temporary
    // QByteArray lives until asprintf returns; storing its constData() in a variable first would
    // leave a dangling pointer.
    if (!rev3)
        return Fmt::asprintf((QByteArray("ID Header VDO(%08X)\nUSB Host(%d)\nUSB Device(%d)\n") + typeLine +
                              "Modal Operation(%d)\nUSB Vendor ID(%X)\n")
                                 .constData(),
                             w, bit(w, 31), bit(w, 30), type, p, bit(w, 26), bits(w, 15, 0));
    // The DFP product type is not read from the header.
    return Fmt::asprintf((QByteArray("ID Header VDO(%08X)\nUSB Host(%d)\nUSB Device(%d)\n") + typeLine +
                          "Modal Operation(%d)\nDFP Product Type(%s, %d)\nConnector Type(%s, %d)\n"
                          "USB Vendor ID(%X)\n")
                             .constData(),
                         w, bit(w, 31), bit(w, 30), type, p, bit(w, 26), "Undefined", 0,
                         usb_pd::kPdConnectorTypes[bits(w, 22, 21)], bits(w, 22, 21), bits(w, 15, 0));
}

// The capability and alternate mode strings are temporaries that stay alive until asprintf has
// copied them into the result, so their constData() calls must remain inside this expression.
QString ufpVdo1Text(quint32 w) {
    const char* version = bits(w, 31, 29) == 0 ? "1.0" : "Reserved";
    return Fmt::asprintf(
        "UFP VDO1(%08X)\nUFP VDO Version(%s)\nDevice Capability(%s)\nConnector Type_Legacy(%d)\n"
        "VCONN Power(%s, %d)\nVCONN Required(%d)\nVBus Required(%d)\nAlternate Modes(%s)\n"
        "USB Support(%s)\n",
        w, version, appendDeviceCapabilityText(w).constData(), bits(w, 23, 22),
        usb_pd::kPdVconnPower.name(bits(w, 10, 8), usb_pd::NameReader::Module), bits(w, 10, 8), bit(w, 7),
        bit(w, 6), setBitTexts(w, 3, usb_pd::kPdAlternateModes, 3).constData(),
        usb_pd::kPdCableSpeeds30[bits(w, 2, 0)]);
}

QString dfpVdoText(quint32 w) {
    return Fmt::asprintf("DFP VDO(%08X)\nHost Capability(%s)\nConnector Type_Legacy(%d)\nPort Number(%d)\n",
                         w, setBitTexts(w, 24, usb_pd::kPdHostCapabilities, 3).constData(), bits(w, 23, 22),
                         bits(w, 4, 0));
}

// The revision selects the layout: bits 10 and 9 are separate direction flags in revision 2 but
// together form the maximum voltage index in revision 3. The revision 3 VDO version is constant
// text and is not read from the word.
QString passiveCableText(quint32 w, bool rev3) {
    if (!rev3)
        return Fmt::asprintf(
            "Passive Cable VDO(%08X)\nHW Version(%X)\nFirmwave Version(%X)\nUSB Captive(%s)\nCable "
            "Latency(%s)\n"
            "Cable Termination Type(%s)\nSSTX1 Dir(%s)\nSSTX2 Dir(%s)\nSSRX1 Dir(%s)\nSSRX2 Dir(%s)\n"
            "VBUS Current Handling Capability(%s)\nVBus thru cable(%s)\nUSB SuperSpeed Signaling "
            "Support(%s)\n",
            w, bits(w, 31, 28), bits(w, 27, 24), usb_pd::kPdPlugTypes20[bits(w, 19, 18)],
            usb_pd::cableLatencyName(bits(w, 16, 13), false), usb_pd::kPdPassiveTermination[bits(w, 12, 11)],
            usb_pd::kPdFixedOrConfigurable[bit(w, 10)], usb_pd::kPdFixedOrConfigurable[bit(w, 9)],
            usb_pd::kPdFixedOrConfigurable[bit(w, 8)], usb_pd::kPdFixedOrConfigurable[bit(w, 7)],
            kVbusCurrent2[bit(w, 5)], usb_pd::kPdNoYes[bit(w, 4)], usb_pd::kPdCableSpeeds20[bits(w, 2, 0)]);
    return Fmt::asprintf(
        "Passive Cable VDO(%08X)\nHW Version(%X)\nFirmwave Version(%X)\nVDO Version(%s)\nUSB Captive(%s)\n"
        "EPR Capable(%s, %d)\nCable Latency(%s)\nCable Termination Type(%s)\nMaximum VBUS Voltage(%s)\n"
        "VBUS Current Handling Capability(%s)\nUSB SuperSpeed Signaling Support(%s)\n",
        w, bits(w, 31, 28), bits(w, 27, 24), "1.0",
        usb_pd::kPdPlugTypes30.name(bits(w, 19, 18), usb_pd::NameReader::Module), kEpr[bit(w, 17)],
        bit(w, 17), usb_pd::cableLatencyName(bits(w, 16, 13), false),
        usb_pd::kPdPassiveTermination[bits(w, 12, 11)], usb_pd::kPdMaxVbus[bits(w, 10, 9)],
        kVbusCurrent2[bit(w, 5)], usb_pd::kPdCableSpeeds30[bits(w, 2, 0)]);
}

// The revision has to be tested before bit 8, since that bit is a lane direction in revision 2 and
// only selects between the two SBU layouts in revision 3.
QString activeCableVdo1Text(quint32 w, bool rev3) {
    if (!rev3)
        return Fmt::asprintf(
            "Active Cable VDO(%08X)\nHW Version(%X)\nFirmware Version(%X)\nUSB Captive(%s)\nCable "
            "Latency(%s)\n"
            "Cable Termination Type(%s)\nSSTX1 Dir(%s)\nSSTX2 Dir(%s)\nSSRX1 Dir(%s)\nSSRX2 Dir(%s)\n"
            "VBUS Current Handling Capability(%s)\nVBUS Through Cable(%s)\nSOP''Controller Present(%s)\n"
            "USB SuperSpeed Signaling Support(%s)\n",
            w, bits(w, 31, 28), bits(w, 27, 24), usb_pd::kPdPlugTypes20[bits(w, 19, 18)],
            usb_pd::cableLatencyName(bits(w, 16, 13), true), usb_pd::kPdActiveTermination[bits(w, 12, 11)],
            usb_pd::kPdFixedOrConfigurable[bit(w, 10)], usb_pd::kPdFixedOrConfigurable[bit(w, 9)],
            usb_pd::kPdFixedOrConfigurable[bit(w, 8)], usb_pd::kPdFixedOrConfigurable[bit(w, 7)],
            kVbusCurrent2[bit(w, 5)], usb_pd::kPdNoYes[bit(w, 4)], usb_pd::kPdNoYes[bit(w, 3)],
            usb_pd::kPdCableSpeeds20[bits(w, 2, 0)]);
    // Inverted sense: a clear bit 8 means SBU is supported. Only then does bit 7 say whether it is
    // active or passive, so the type line appears in this branch alone.
    if (!bit(w, 8))
        return Fmt::asprintf(
            "Active Cable VDO(%08X)\nHW Version(%X)\nFirmware Version(%X)\nVDO Version(%s)\nUSB Captive(%s)\n"
            "Cable Latency(%s)\nCable Termination Type(%s)\nMaximum VBUS Voltage(%s)\nSBU Supported(%s)\n"
            "SBU Type(%s)\nVBUS Current Handling Capability(%s)\nVBUS Through Cable(%s)\n"
            "SOP''Controller Present(%s)\nUSB SuperSpeed Signaling Support(%s)\n",
            w, bits(w, 31, 28), bits(w, 27, 24), "Reserved",
            usb_pd::kPdPlugTypes30.name(bits(w, 19, 18), usb_pd::NameReader::Module),
            usb_pd::cableLatencyName(bits(w, 16, 13), true), usb_pd::kPdActiveTermination[bits(w, 12, 11)],
            usb_pd::kPdMaxVbus[bits(w, 10, 9)], "Yes", bit(w, 7) ? "Active" : "Passive",
            kVbusCurrent3[bit(w, 5)], usb_pd::kPdNoYes[bit(w, 4)], usb_pd::kPdNoYes[bit(w, 3)],
            usb_pd::kPdAmaSpeeds20[bits(w, 2, 0)]);
    return Fmt::asprintf(
        "Active Cable VDO(%08X)\nHW Version(%X)\nFirmware Version(%X)\nVDO Version(%s)\nUSB Captive(%s)\n"
        "Cable Latency(%s)\nCable Termination Type(%s)\nMaximum VBUS Voltage(%s)\nSBU Supported(%s)\n"
        "VBUS Current Handling Capability(%s)\nVBUS Through Cable(%s)\nSOP''Controller Present(%s)\n"
        "USB SuperSpeed Signaling Support(%s)\n",
        w, bits(w, 31, 28), bits(w, 27, 24), "Reserved",
        usb_pd::kPdPlugTypes30.name(bits(w, 19, 18), usb_pd::NameReader::Module),
        usb_pd::cableLatencyName(bits(w, 16, 13), true), usb_pd::kPdActiveTermination[bits(w, 12, 11)],
        usb_pd::kPdMaxVbus[bits(w, 10, 9)], "No", kVbusCurrent3[bit(w, 5)], usb_pd::kPdNoYes[bit(w, 4)],
        usb_pd::kPdNoYes[bit(w, 3)], usb_pd::kPdCableSpeeds20[bits(w, 2, 0)]);
}

// Temperatures are printed as raw hexadecimal bytes, so a field of 0x50 shows as 50 and means 80
// in decimal. In this object a clear bit 8, 5 or 4 stands for supported, while bit 2 has the usual
// sense, which is why two different yes/no tables are used.
QString activeCableVdo2Text(quint32 w) {
    return Fmt::asprintf(
        "Active Cable VDO(%08X)\nMaximum Operating Temperature(%02X)\nShutdown Temperature(%02X)\n"
        "U3/CLd Power(%s)\nU3 to U0 transition mode(%s)\nPhysical connection(%s)\nActive element(%s)\n"
        "USB4 Supported(%s)\nUSB2.0 Hub Hops(%d)USB2.0 Supported(%s)\nUSB3.2 Supported(%s)\n"
        "USB Lanes Supported(%s)\nOptically Isolated Active Cable(%s)\nUSB Gen(%s)\n",
        w, bits(w, 31, 24), bits(w, 23, 16), usb_pd::kPdU3Power[bits(w, 14, 12)], kU3Transition[bit(w, 11)],
        kPhysical[bit(w, 10)], kActiveElement[bit(w, 9)], usb_pd::kPdYesNo[bit(w, 8)], bits(w, 7, 6),
        usb_pd::kPdYesNo[bit(w, 5)], usb_pd::kPdYesNo[bit(w, 4)], kLanes[bit(w, 3)],
        usb_pd::kPdNoYes[bit(w, 2)], kUsbGen[bit(w, 0)]);
}

QString amaText(quint32 w, bool rev3) {
    if (!rev3)
        return Fmt::asprintf(
            "AMA VDO(%08X)\nHW Version(%X)\nFirmwave Version(%X)\nSSTX1 Dir(%s)\nSSTX2 "
            "Dir(%s)\nSSRX1 Dir(%s)\n"
            "SSRX2 Dir(%s)\nVconn Power(%s)\nVconn Required(%s)\nVBus Required(%s)\n"
            "USB SuperSpeed Signaling Support(%s)\n",
            w, bits(w, 31, 28), bits(w, 27, 24), usb_pd::kPdFixedOrConfigurable[bit(w, 10)],
            usb_pd::kPdFixedOrConfigurable[bit(w, 9)], usb_pd::kPdFixedOrConfigurable[bit(w, 8)],
            usb_pd::kPdFixedOrConfigurable[bit(w, 7)], kVconnPowerAma[bits(w, 7, 5)],
            usb_pd::kPdNoYes[bit(w, 4)], usb_pd::kPdNoYes[bit(w, 3)], usb_pd::kPdAmaSpeeds20[bits(w, 2, 0)]);
    // The version is printed as a constant 0. A low byte of 0x58 gives power index 2 from bits
    // 7..5, shown as 2 W, with bits 4 and 3 both set.
    return Fmt::asprintf(
        "AMA VDO(%08X)\nHW Version(%X)\nFirmwave Version(%X)\nVDO Version(%X)\nVconn Power(%s)\n"
        "Vconn Required(%s)\nVBus Required(%s)\nUSB SuperSpeed Signaling Support(%s)\n",
        w, bits(w, 31, 28), bits(w, 27, 24), 0, kVconnPowerAma[bits(w, 7, 5)], usb_pd::kPdNoYes[bit(w, 4)],
        usb_pd::kPdNoYes[bit(w, 3)], usb_pd::kPdAmaSpeeds30[bits(w, 2, 0)]);
}

QString vpdText(quint32 w) {
    // Bit 0 tells whether charge through is supported. When it is clear, the current and impedance
    // lines are left out, so the text ends after the voltage.
    if (!bit(w, 0))
        return Fmt::asprintf("VPD VDO(%08X)\nHW Version(%X)\nFirmware Version(%X)\nVDO Version(%s)\n"
                             "Maximum VBus Voltage(%s)\n",
                             w, bits(w, 31, 28), bits(w, 27, 24), "1.0", usb_pd::kPdMaxVbus[bits(w, 16, 15)]);
    return Fmt::asprintf(
        "VPD VDO(%08X)\nHW Version(%X)\nFirmware Version(%X)\nVDO Version(%s)\n"
        "Maximum VBus Voltage(%s)\nCharge Through Current Support(%s)\nVBus Impedance(%dm ohm)\n"
        "Ground Impedance(%dm ohm)\nCharge Through Support(%d)\n",
        w, bits(w, 31, 28), bits(w, 27, 24), "1.0", usb_pd::kPdMaxVbus[bits(w, 16, 15)],
        kChargeThrough[bit(w, 14)], int((w >> 7) & 0x3E) * 2, bits(w, 6, 1), bit(w, 0));
}

// Bit 0 of flags is the revision and bits 7..4 the product type. For example flags 0x41 means
// revision 3 and type 4, so position 3 is read as the first active cable VDO and position 4 as the
// second. Combinations without a layout return an empty string.
QString productTypeVdoText(quint32 w, int flags, int position) {
    const bool rev3 = flags & 1;
    const int p = (flags >> 4) & 0xF;
    // Handled ahead of the switch because position 5 has a meaning for types 1 and 2 under
    // revision 3 only; otherwise types 3 to 6 would decode this word with their own layouts.
    if (position == 5)
        return (p == 1 || p == 2) && rev3 ? dfpVdoText(w) : QString();
    // Types 3, 5 and 6 do not look at the position, so positions 3 and 4 share one layout for
    // them. Values 0 and 7 to 15 fall through to the empty result.
    switch (p) {
    case 1:
    case 2:
        if (!rev3)
            return {};
        return position == 3 ? ufpVdo1Text(w) : Fmt::asprintf("UFP VDO2-Pad VDO(%08X)\n", w);
    case 3:
        return passiveCableText(w, rev3);
    case 4:
        return position == 3 ? activeCableVdo1Text(w, rev3) : activeCableVdo2Text(w);
    case 5:
        return amaText(w, rev3);
    case 6:
        return rev3 ? vpdText(w) : QString();
    default:
        return {};
    }
}

// The letter of the lowest set bit among `count` bits from `first`.
const char* pinLetter(quint32 w, int first, int count) {
    // Five letters, so count must not exceed 5.
    static const char* const kLetters[5] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < count; ++i)
        if (bit(w, first + i))
            return kLetters[i];
    // Reached when none of the examined bits is set, even if neighbouring bits of the same field
    // are.
    return "Resrv";
}

} // namespace

// Position 0 is the ID header. Bit 2 of flags marks a cable plug and matters for that position
// only; the product type in the upper half of the low byte matters from position 3 on.
void describeIdentityVdo(const quint8* v, int n, QStringList& out, int flags, int position) {
    quint32 w;
    if (!wordOf(v, n, w))
        return;
    switch (position) {
    case 0:
        out << idHeaderText(w, flags & 1, flags & 4);
        break;
    case 1:
        // The whole word is the XID, hence the same value twice.
        out << Fmt::asprintf("CERT STAT VDO(%08X)\nXID(%08X)\n", w, w);
        break;
    case 2:
        out << Fmt::asprintf("PRODUCT VDO(%08X)\nUSB Product ID(%04X)\nbcdDevice(%04X)\n", w, bits(w, 31, 16),
                             bits(w, 15, 0));
        break;
    case 3:
    case 4:
    case 5:
        out << productTypeVdoText(w, flags, position);
        break;
    default:
        // An unknown position still appends an empty entry, so every complete word adds one item
        // to the list.
        out << QString();
        break;
    }
}

void describeSvidsVdo(const quint8* v, int n, QStringList& out) {
    quint32 w;
    if (!wordOf(v, n, w))
        return;
    // One word carries two SVIDs. For example 0xFF011234 prints the upper half as
    // DisplayPort(FF01) and the lower as 1234.
    const int upper = bits(w, 31, 16), lower = bits(w, 15, 0);
    // The label is chosen for each half separately. Every variant consumes exactly one number,
    // which keeps the argument list the same for all four combinations.
    const char* up = upper == 0xFF01 ? "VDO (SVID: DisplayPort(%04X))\n" : "VDO (SVID: %04X)\n";
    const char* low = lower == 0xFF01 ? "VDO (SVID: DisplayPort(%04X))\n" : "VDO (SVID: %04X)\n";
    out << Fmt::asprintf((QByteArray("%08X\n") + up + low).constData(), w, upper, lower);
}

void describeModesVdo(const quint8* v, int n, QStringList& out, int position, int svid) {
    quint32 w;
    if (!wordOf(v, n, w))
        return;
    // Only the DisplayPort SVID has a field layout here; other modes show the raw word. Position
    // counts from 0, so position 0 prints as Mode 1. It is not used in the DisplayPort case.
    if (svid == 0xFF01)
        out << describeDisplayPortCapabilities(w);
    else
        out << Fmt::asprintf("%08X\nMode %d(%08X)\n", w, position + 1, w);
}

// Takes the word itself, not bytes. For example 0x000C0045 gives UFP_D pin C (lowest set bit of
// 0x0C), DFP_D Not Supported, a Type-C receptacle, DP v1.3 and port capability UFP_D.
QString describeDisplayPortCapabilities(quint32 v) {
    // The whole byte is tested for zero but only five bits have letters, so a byte of 0x20 yields
    // Resrv and not Not Supported.
    const char* ufp = bits(v, 23, 16) == 0 ? "Not Supported" : pinLetter(v, 16, 5);
    // F is tested before the lower letters and wins over them: a byte of 0x24 shows F, not C.
    const char* dfp = bits(v, 15, 8) == 0 ? "Not Supported" : bit(v, 13) ? "F" : pinLetter(v, 8, 5);
    // Bit 2 takes precedence when bits 2 and 3 are both set.
    const char* signalling = bit(v, 2) ? "DP v1.3" : bit(v, 3) ? "USB Gen 2" : "Reserved";
    static const char* const kPort[4] = {"Reserved", "UFP_D", "DFP_D", "Both UFP_D and DFP_D"};
    return Fmt::asprintf("%08X\nUFP_D Pin Assignments Supported(%s)\nDFP_D Pin Assignments Supported(%s)\n"
                         "USB r2.0 Signalling Not Used(%s)\nReceptacle Indication(%s)\n"
                         "Signalling for Transport of DisplayPort Protoco(%s)\nPort Capability(%s)\n",
                         v, ufp, dfp,
                         bit(v, 7) ? "Not Required on A6-A7 or B6-B7" : "Required on A6-A7 or B6-B7",
                         bit(v, 6) ? "Type-C Receptacle" : "Type-C Plug", signalling, kPort[bits(v, 1, 0)]);
}
