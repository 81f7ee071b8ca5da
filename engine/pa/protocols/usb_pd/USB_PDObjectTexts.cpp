/*
 * Writes the Detail pane's text for one four-byte power negotiation object. describePowerObject
 * picks the decoder from the kind byte; the decoder reads the bytes as one word through wordOf,
 * cuts out its bit fields, scales them to volts, amperes or watts and appends a single formatted
 * string. The functions hold no state of their own. The one link between objects is the caller's
 * avsSelected: describing a source APDO writes it, and describing a later programmable request
 * reads it, so the order in which objects are described affects the text.
 */
#include "engine/pa/protocols/usb_pd/USB_PDObjectTexts.h"

#include "engine/pa/protocols/usb_pd/USB_PDTextBits.h"
#include "engine/protocols/usb_pd/UsbPdObjectNames.h"

#include <QString>

namespace {

// QString::asprintf formats numbers in the C locale whatever the user's.
using Fmt = QString;

using usbpdtext::bit;
using usbpdtext::bits;
using usbpdtext::wordOf;

// The value is the top nibble of the BIST object, 0 to 15; the four modes named here are those of
// the revision 3 form, and the rest read as Reserved.
const char* bistRev3Mode(int m) {
    switch (m) {
    case 5:
        return "BIST Carrier Mode";
    case 8:
        return "BIST Test Data";
    case 9:
        return "BIST Shared Test Mode Entry";
    case 10:
        return "BIST Shared Test Mode Exit";
    default:
        return "Reserved";
    }
}

// Indexed by the top nibble of the object. There are nine names for sixteen possible values, so
// describeBistObject must test for m > 8 before it indexes.
const char* const kBistRev2Mode[9] = {"BIST Receiver Mode",  "BIST Transmit Mode",  "Returned BIST Counters",
                                      "BIST Carrier Mode 0", "BIST Carrier Mode 1", "BIST Carrier Mode 2",
                                      "BIST Carrier Mode 3", "BIST Eye Pattern",    "BIST Test Data"};

// Null means that the data byte has no name, and describeEprMode then prints the hex value alone.
// Action 1 has one label whatever the data; action 4 names the data values 0 to 5 as failure
// causes.
const char* eprModeDataText(int a, int d) {
    if (a == 1)
        return "EPR Sink PDP";
    if (a != 4)
        return nullptr;
    return d >= 0 && d < 6 ? usb_pd::kPdEprEnterFailures[d] : nullptr;
}

} // namespace

// The message code chooses between source and sink wording, and bit 0 of flags between the
// revision 3 fields and the older ones. Voltage and current sit in the same bits in all four
// forms.
void describeFixedPdo(const quint8* v, int n, QStringList& out, int messageCode, int flags) {
    quint32 w;
    if (!wordOf(v, n, w))
        return;
    // Current counts in 10 mA in bits 9..0, voltage in 50 mV in bits 19..10. For 0001912C the
    // fields are 300 and 100, which gives 3.00 A and 5.00 V.
    const double current = (w & 0x3FF) * 0.01;
    const double voltage = ((w >> 10) & 0x3FF) * 0.05;
    const bool rev3 = flags & 1;
    if (messageCode == 49) {
        // Bits 24 and 23 are shown for revision 3 alone; the other form leaves both lines out. The
        // argument list has to follow the format string line by line, since a mismatch would make
        // asprintf read the wrong argument.
        if (rev3)
            out << Fmt::asprintf(
                "Fixed Supply PDO-Source(%08X)\nDual-Role Power(%d)\nUSB Suspend Supported(%d)\n"
                "Unconstrained Power(%d)\nUSB Communications Capable(%d)\nDual-Role Data(%d)\n"
                "Unchunked Extended Messages Supported(%d)\nEPR Mode Capable(%d)\n"
                "Peak Current(%d)\nVoltage(%.2f V)\nMaximum Current(%.2f A)\n",
                w, bit(w, 29), bit(w, 28), bit(w, 27), bit(w, 26), bit(w, 25), bit(w, 24), bit(w, 23),
                bits(w, 21, 20), voltage, current);
        else
            out << Fmt::asprintf(
                "Fixed Supply PDO-Source(%08X)\nDual-Role Power(%d)\nUSB Suspend Supported(%d)\n"
                "Unconstrained Power(%d)\nUSB Communications Capable(%d)\nDual-Role Data(%d)\n"
                "Peak Current(%d)\nVoltage(%.2f V)\nMaximum Current(%.2f A)\n",
                w, bit(w, 29), bit(w, 28), bit(w, 27), bit(w, 26), bit(w, 25), bits(w, 21, 20), voltage,
                current);
    } else if (rev3) {
        // A sink uses bits 24..23 as one two-bit field, the Fast Role Swap current, where a source
        // has two separate flags. Bit 28 also changes its label, from USB suspend to Higher
        // Capability.
        out << Fmt::asprintf("Fixed Supply PDO-Sink(%08X)\nDual-Role Power(%d)\nHigher Capability(%d)\n"
                             "Unconstrained Power(%d)\nUSB Communications Capable(%d)\nDual-Role Data(%d)\n"
                             "Fast Role Swap(%s)\nVoltage(%.2f V)\nOperational Current(%.2f A)\n",
                             w, bit(w, 29), bit(w, 28), bit(w, 27), bit(w, 26), bit(w, 25),
                             usb_pd::kPdFastRoleSwap.name(bits(w, 24, 23), usb_pd::NameReader::Module),
                             voltage, current);
    } else {
        out << Fmt::asprintf("Fixed Supply PDO-Sink(%08X)\nDual-Role Power(%d)\nHigher Capability(%d)\n"
                             "Unconstrained Power(%d)\nUSB Communications Capable(%d)\nDual-Role Data(%d)\n"
                             "Voltage(%.2f V)\nOperational Current(%.2f A)\n",
                             w, bit(w, 29), bit(w, 28), bit(w, 27), bit(w, 26), bit(w, 25), voltage, current);
    }
}

void describeBatteryPdo(const quint8* v, int n, QStringList& out, int messageCode) {
    quint32 w;
    if (!wordOf(v, n, w))
        return;
    // Both voltages count in 50 mV and the power in 250 mW. A maximum voltage field of 400 gives
    // 20.00 V, and a power field of 400 gives 100.00 W.
    const double maxV = ((w >> 20) & 0x3FF) * 0.05, minV = ((w >> 10) & 0x3FF) * 0.05,
                 power = (w & 0x3FF) * 0.25;
    out << Fmt::asprintf(messageCode == 49 ? "Battery Supply PDO-Source(%8X)\nMaximum Voltage(%.2f V)\n"
                                             "Minimum Voltage(%.2f V)\nMaximum Allowable Power(%.2f W)\n"
                                           : "Battery Supply PDO-Sink(%8X)\nMaximum Voltage(%.2f V)\n"
                                             "Minimum Voltage(%.2f V)\nOperational Power(%.2f W)\n",
                         w, maxV, minV, power);
}

void describeVariablePdo(const quint8* v, int n, QStringList& out, int messageCode) {
    quint32 w;
    if (!wordOf(v, n, w))
        return;
    const double maxV = ((w >> 20) & 0x3FF) * 0.05, minV = ((w >> 10) & 0x3FF) * 0.05,
                 current = (w & 0x3FF) * 0.01;
    out << Fmt::asprintf(messageCode == 49
                             ? "Variable Supply(non-Battery) PDO-Source(%08X)\nMaximum Voltage(%.2f V)\n"
                               "Minimum Voltage(%.2f V)\nMaximum Current(%.2f W)\n"
                             : "Variable Supply(non-Battery) PDO-Sink(%08X)\nMaximum Voltage(%.2f V)\n"
                               "Minimum Voltage(%.2f V)\nOperational Current(%.2f W)\n",
                         w, maxV, minV, current);
}

// Bits 29..28 hold the APDO subtype, which decides how the rest of the word is divided. Beyond the
// text, the call leaves its mark in avsSelected, which describeProgrammableRdo depends on later.
void describeAugmentedPdo(const quint8* v, int n, QStringList& out, int messageCode, bool& avsSelected) {
    quint32 w;
    if (!wordOf(v, n, w))
        return;
    const int t = bits(w, 29, 28);
    // This is an assignment and not a one-way set: a source PPS object (subtype 0) or a reserved
    // one (3) clears what an earlier AVS object had selected. Other message codes leave the value
    // alone.
    if (messageCode == 49)
        avsSelected = t == 1 || t == 2;
    // Meaningful for subtypes 1 and 2 only. In subtype 0 bit 27 is the power limited flag instead,
    // so that case does not use this value.
    const int peak = bits(w, 27, 26);
    switch (t) {
    case 0:
        // Voltages count in 100 mV and the current in 50 mA. For C0DC213C the fields are 110, 33
        // and 60, which gives 11.00 V, 3.30 V and 3.00 A.
        out << Fmt::asprintf(
            "Augmented Power Data Object(APDO)-Source(%08X)\nType(%s)\nPPS Power Limited(%d)\n"
            "Maximum Voltage(%.2f V)\nMinimum Voltage(%.2f V)\nMaximum Current(%.2f A)\n",
            w, usb_pd::kPdApdoTypes[t], bit(w, 27), ((w >> 17) & 0xFF) * 0.1, ((w >> 8) & 0xFF) * 0.1,
            (w & 0x7F) * 0.05);
        break;
    case 1:
        // The maximum voltage has nine bits here against eight in the PPS form: 48 V is the value
        // 480, which would not fit in eight. The PDP is already in whole watts and needs no
        // scaling.
        out << Fmt::asprintf(
            "Augmented Power Data Object(APDO)-Source(%08X)\nType(%s)\nPeak Current(%d)\n%s\n"
            "Maximum Voltage(%.2f V)\nMinimum Voltage(%.2f V)\nPDP(%d W)\n",
            w, usb_pd::kPdApdoTypes[t], peak, usb_pd::kPdPeakCurrents[peak], ((w >> 17) & 0x1FF) * 0.1,
            ((w >> 8) & 0xFF) * 0.1, bits(w, 7, 0));
        break;
    case 2:
        // Bits 9..0 (the 15 V to 20 V range's current) are not shown.
        out << Fmt::asprintf(
            "Augmented Power Data Object(APDO)-Source(%08X)\nType(%s)\nPeak Current(%d)\n%s\n"
            "For 9V~15V Range Maximum Current(%.2f A)\n\n",
            w, usb_pd::kPdApdoTypes[t], peak, usb_pd::kPdPeakCurrents[peak], ((w >> 10) & 0x3FF) * 0.01);
        break;
    default:
        // Only subtype 3 arrives here, as the field has two bits. Its layout is unknown to this
        // code, so the lower 28 bits are printed raw, which fills seven hex digits.
        out << Fmt::asprintf("%08X ; %s Type(APDO);Reserved(%07X)", w, usb_pd::kPdApdoTypes[t],
                             w & 0x0FFFFFFF);
        break;
    }
}

void describeFixedRdo(const quint8* v, int n, QStringList& out, int flags) {
    quint32 w;
    if (!wordOf(v, n, w))
        return;
    // Both currents count in 10 mA. For 1304B12C the two fields are 300 each, so both lines read
    // 3.00 A, and the object position in bits 30..28 is 1.
    const double op = ((w >> 10) & 0x3FF) * 0.01, max = (w & 0x3FF) * 0.01;
    // Bits 23 and 22 (unchunked messages and EPR mode) are shown for revision 3 only; the other
    // form omits the two lines and does not print them as 0.
    if (flags & 1)
        out << Fmt::asprintf("Type = Fixed and Variable(%X)\nObject position(%d)\nGiveBack Flag(%d)\n"
                             "Capability Mismatch(%d)\nUSB Communications Capable(%d)\nNo USB Suspend(%d)\n"
                             "Unchunked Extended Messages Supported(%d)\nEPR Mode Capable(%d)\n"
                             "Operating current(%.2f A)\nMaximum Operating Current(%.2f A)\n",
                             w, bits(w, 30, 28), bit(w, 27), bit(w, 26), bit(w, 25), bit(w, 24), bit(w, 23),
                             bit(w, 22), op, max);
    else
        out << Fmt::asprintf("Type = Fixed and Variable(%X)\nObject position(%d)\nGiveBack Flag(%d)\n"
                             "Capability Mismatch(%d)\nUSB Communications Capable(%d)\nNo USB Suspend(%d)\n"
                             "Operating current(%.2f A)\nMaximum Operating Current(%.2f A)\n",
                             w, bits(w, 30, 28), bit(w, 27), bit(w, 26), bit(w, 25), bit(w, 24), op, max);
}

void describeBatteryRdo(const quint8* v, int n, QStringList& out, int flags) {
    quint32 w;
    if (!wordOf(v, n, w))
        return;
    // The same bit positions as in the fixed request, but the unit is 250 mW: a field of 180 gives
    // 45.00 W.
    const double op = ((w >> 10) & 0x3FF) * 0.25, max = (w & 0x3FF) * 0.25;
    if (flags & 1)
        out << Fmt::asprintf(
            "Type = Battery(%X)\nObject position(%d)\nGiveBack Flag(%d)\nCapability Mismatch(%d)\n"
            "USB Communications Capable(%d)\nNo USB Suspend(%d)\n"
            "Unchunked Extended Messages Supported(%d)\nEPR Mode Capable(%d)\n"
            "Operating Power(%.2f W)\nMaximum Operating Power(%.2f W)\n",
            w, bits(w, 30, 28), bit(w, 27), bit(w, 26), bit(w, 25), bit(w, 24), bit(w, 23), bit(w, 22), op,
            max);
    else
        out << Fmt::asprintf(
            "Type = Battery(%X)\nObject position(%d)\nGiveBack Flag(%d)\nCapability Mismatch(%d)\n"
            "USB Communications Capable(%d)\nNo USB Suspend(%d)\n"
            "Operating Power(%.2f W)\nMaximum Operating Power(%.2f W)\n",
            w, bits(w, 30, 28), bit(w, 27), bit(w, 26), bit(w, 25), bit(w, 24), op, max);
}

void describeProgrammableRdo(const quint8* v, int n, QStringList& out, int flags, bool avsSelected) {
    quint32 w;
    if (!wordOf(v, n, w))
        return;
    // Seven bits in 50 mA steps, so the largest value that can be shown is 6.35 A.
    const double current = (w & 0x7F) * 0.05;
    // The form without the revision 3 flag returns early. It takes 20 mV steps whatever
    // avsSelected says, and leaves out bits 23 and 22.
    if (!(flags & 1)) {
        out << Fmt::asprintf("Type = Programmable(%X)\nObject position(%d)\nCapability Mismatch(%d)\n"
                             "USB Communications Capable(%d)\nNo USB Suspend(%d)\nOutput Voltage(%.2f V)\n"
                             "Operating Current(%.2f A)\n",
                             w, bits(w, 30, 28), bit(w, 26), bit(w, 25), bit(w, 24),
                             ((w >> 9) & 0x7FF) * 0.02, current);
        return;
    }
    // AVS steps by 25 mV, PPS by 20 mV.
    const double voltage = ((w >> 9) & 0x7FF) * (avsSelected ? 0.025 : 0.02);
    // The two format strings differ in their first line only and take the same arguments in the
    // same order, so a field added to one must be added to the other. A voltage field of 600 reads
    // as 15.00 V for AVS and as 12.00 V for PPS.
    out << Fmt::asprintf(
        avsSelected ? "Type = AVS(%X)\nObject position(%d)\nCapability Mismatch(%d)\n"
                      "USB Communications Capable(%d)\nNo USB Suspend(%d)\n"
                      "Unchunked Extended Messages Supported(%d)\nEPR Mode Capable(%d)\n"
                      "Output Voltage(%.2f V)\nOperating Current(%.2f A)\n"
                    : "Type = Programmable(%X)\nObject position(%d)\nCapability Mismatch(%d)\n"
                      "USB Communications Capable(%d)\nNo USB Suspend(%d)\n"
                      "Unchunked Extended Messages Supported(%d)\nEPR Mode Capable(%d)\n"
                      "Output Voltage(%.2f V)\nOperating Current(%.2f A)\n",
        w, bits(w, 30, 28), bit(w, 26), bit(w, 25), bit(w, 24), bit(w, 23), bit(w, 22), voltage, current);
}

void describeBistObject(const quint8* v, int n, QStringList& out, int flags) {
    quint32 w;
    if (!wordOf(v, n, w))
        return;
    const int m = bits(w, 31, 28);
    // The revision decides which set of mode names applies. Value 8 is BIST Test Data in both
    // sets, but 5 is BIST Carrier Mode in revision 3 and BIST Carrier Mode 2 before it. Only the
    // older form has a counter, in bits 15..0, and shows it for mode 2 alone.
    if (flags & 1)
        out << Fmt::asprintf("Type = BIST(%08X)\nBIST Data Object\n%s(%d)\n", w, bistRev3Mode(m), m);
    else if (m == 2)
        out << Fmt::asprintf("Type = BIST(%08X)\nBIST Data Object\n%s\nBISTErrorCounter(%d)\n", w,
                             kBistRev2Mode[m], bits(w, 15, 0));
    else
        out << Fmt::asprintf("Type = BIST(%08X)\nBIST Data Object\n%s\n", w,
                             m > 8 ? "Reserved" : kBistRev2Mode[m]);
}

void describeBatteryStatus(const quint8* v, int n, QStringList& out) {
    quint32 w;
    if (!wordOf(v, n, w))
        return;
    // FFFF is the marker for an unknown charge and must be tested before scaling, or it would read
    // as 6553.5 WH. Other values count in tenths: 455 gives 45.5. Five significant digits are
    // enough for the largest one, 6553.4.
    const int capacity = bits(w, 31, 16);
    const QString soc =
        capacity == 0xFFFF ? QStringLiteral("unknown") : Fmt::asprintf("%.5g", capacity * 0.1);
    // Neither an invalid reference nor a battery present: no info text.
    const char* info = bit(w, 8)   ? "Invalid Battery reference"
                       : bit(w, 9) ? usb_pd::kPdChargingStates[bits(w, 11, 10)]
                                   : "";
    // The Latin-1 copy of soc is a temporary that lives until the whole statement ends, so its
    // pointer stays valid during the formatting.
    out << Fmt::asprintf("Battery Status Data Object(BSDO %08X)\nBattery Present Capacity(Soc=%s WH)\n"
                         "Battery Info(%s)\n",
                         w, soc.toLatin1().constData(), info);
}

void describeAlert(const quint8* v, int n, QStringList& out) {
    quint32 w;
    if (!wordOf(v, n, w))
        return;
    QByteArray list;
    // Bits 25 to 30 map to names 0 to 5, so bit 27 adds name 2. Several bits may be set, and their
    // names are then joined in rising bit order; with none set the brackets stay empty.
    for (int b = 25; b <= 30; ++b)
        if (bit(w, b))
            list += usb_pd::kPdAlertBits.name(b - 25, usb_pd::NameReader::Module);
    // The event field reaches 15 but names are looked up for 0 to 4 only. A higher value borrows
    // the text of entry 0, while the raw number is still printed beside it.
    const int event = bits(w, 3, 0);
    const QString inner = Fmt::asprintf(
        "Fixed Batteries(%X)\nHot Swappable Batteries(%X)\nExtended Alert Event Type(%s, %X)\n",
        bits(w, 23, 20), bits(w, 19, 16), usb_pd::kPdAlertEvents[event <= 4 ? event : 0], event);
    out << Fmt::asprintf("Type = ADO(%08X)\nType of Alert(%s)\n%s\n", w, list.constData(),
                         inner.toLatin1().constData());
}

void describeCountryCode(const quint8* v, int n, QStringList& out) {
    quint32 w;
    if (wordOf(v, n, w))
        out << Fmt::asprintf("Country Code(%08X)\n", w);
}

void describeEnterUsb(const quint8* v, int n, QStringList& out) {
    quint32 w;
    if (!wordOf(v, n, w))
        return;
    // The bit fields index the name tables with no range check. The tables for mode and speed
    // therefore have to cover eight values, and those for cable type and current four.
    out << Fmt::asprintf(
        "EUDO(%08X)\nUSB Mode(%s)\nUSB4 DRD(%d)\nUSB3 DRD(%d)\nCable Speed(%s)\nCable Type(%s)\n"
        "Cable Current(%s)\nPCIe Support(%d)\nDP Support(%d)\nTBT Support(%d)\nHost Support(%d)\n",
        w, usb_pd::kPdEnterUsbModes[bits(w, 30, 28)], bit(w, 26), bit(w, 25),
        usb_pd::kPdEnterUsbSpeeds[bits(w, 23, 21)], usb_pd::kPdEnterUsbCableTypes[bits(w, 20, 19)],
        usb_pd::kPdEnterUsbCableCurrents[bits(w, 18, 17)], bit(w, 16), bit(w, 15), bit(w, 14), bit(w, 13));
}

void describeEprMode(const quint8* v, int n, QStringList& out) {
    quint32 w;
    if (!wordOf(v, n, w))
        return;
    // The action is the top byte and its data the next one. For 04020000 the action is 4 and the
    // data 2, so the data line gets the third failure name.
    const int a = bits(w, 31, 24), d = bits(w, 23, 16);
    const char* action = usb_pd::kPdEprModeActions.name(uint32_t(a), usb_pd::NameReader::Module);
    if (const char* data = eprModeDataText(a, d))
        out << Fmt::asprintf("EPRMDO(%08X)\nAction(%s, %02X)\nData(%s, %02X)\n", w, action, a, data, d);
    else
        out << Fmt::asprintf("EPRMDO(%08X)\nAction(%s, %02X)\nData(%02X)\n", w, action, a, d);
}

void describeSourceInfo(const quint8* v, int n, QStringList& out) {
    quint32 w;
    if (!wordOf(v, n, w))
        return;
    out << Fmt::asprintf("Source_Info(%08X)\nPort Type(%s, %d)\nPort Max. PDP(%02X)\nPort Present PDP(%02X)\n"
                         "Port Report PDP(%02X)\n",
                         w, bit(w, 31) ? "Assured Capacity" : "Shared Capacity", bit(w, 31), bits(w, 23, 16),
                         bits(w, 15, 8), bits(w, 7, 0));
}

void describeRevision(const quint8* v, int n, QStringList& out) {
    quint32 w;
    // Four nibbles from the top of the word: 31180000 reads as Revision 3.1, Version 1.8. The
    // lower 16 bits show up only in the raw hex.
    if (wordOf(v, n, w))
        out << Fmt::asprintf("Revision(%08X)\nRevision %d.%d, Version %d.%d\n", w, bits(w, 31, 28),
                             bits(w, 27, 24), bits(w, 23, 20), bits(w, 19, 16));
}

// The result tells whether the kind is known, not whether text was added: an object that is too
// short still gives true with nothing appended.
bool describePowerObject(int kind, int flags, int messageCode, const quint8* v, int n, QStringList& out,
                         bool& avsSelected) {
    switch (kind) {
    case kPdFixedPdo:
        describeFixedPdo(v, n, out, messageCode, flags);
        return true;
    case kPdBatteryPdo:
        describeBatteryPdo(v, n, out, messageCode);
        return true;
    case kPdVariablePdo:
        describeVariablePdo(v, n, out, messageCode);
        return true;
    // The one decoder that gets avsSelected by reference and may change it. The programmable
    // request below receives a copy, so it reflects the source APDO described before it.
    case kPdAugmentedPdo:
        describeAugmentedPdo(v, n, out, messageCode, avsSelected);
        return true;
    case kPdFixedRdo:
        describeFixedRdo(v, n, out, flags);
        return true;
    case kPdBatteryRdo:
        describeBatteryRdo(v, n, out, flags);
        return true;
    case kPdProgrammableRdo:
        describeProgrammableRdo(v, n, out, flags, avsSelected);
        return true;
    case kPdBist:
        describeBistObject(v, n, out, flags);
        return true;
    case kPdBatteryStatus:
        describeBatteryStatus(v, n, out);
        return true;
    case kPdAlert:
        describeAlert(v, n, out);
        return true;
    case kPdCountryCode:
        describeCountryCode(v, n, out);
        return true;
    case kPdEnterUsb:
        describeEnterUsb(v, n, out);
        return true;
    case kPdEprMode:
        describeEprMode(v, n, out);
        return true;
    case kPdSourceInfo:
        describeSourceInfo(v, n, out);
        return true;
    case kPdRevision:
        describeRevision(v, n, out);
        return true;
    // Reached by the VDO kinds 11 to 15, which the caller handles before it calls here, and by
    // values with no enumerator, such as 17.
    default:
        return false;
    }
}
