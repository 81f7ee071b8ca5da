/*
 * Turns the payloads of USB PD extended messages into report texts. A message with a fixed layout
 * is checked by holds, read at fixed byte offsets and appended to out as one text; a null payload
 * or one of unsuitable length adds nothing. EPR capabilities take another path:
 * describeEprCapabilities works out which part of the payload belongs to the chunk, cuts it into
 * 4-byte objects and passes each to describeEprPdo, which picks the object describer by type.
 */
#include "engine/pa/protocols/usb_pd/USB_PDExtendedTexts.h"

#include "engine/pa/protocols/usb_pd/USB_PDObjectTexts.h"
#include "engine/protocols/usb_pd/UsbPdObjectNames.h"

#include <QString>

namespace {

using Fmt = QString;

// The largest payload of an extended message.
constexpr int kMaxPayload = 260;

// Must pass before a describer indexes b. Both bounds are inclusive, and each caller's minimum
// covers the highest fixed offset it reads. Without an explicit maximum, longer payloads pass and
// the bytes past the known fields are ignored.
bool holds(const quint8* b, int n, int minimum, int maximum = 1 << 30) {
    return b && n >= minimum && n <= maximum;
}

// Low byte first: 34 12 reads as 0x1234. There is no bounds check, so b[i + 1] must lie within the
// payload.
int u16(const quint8* b, int i) {
    return b[i] | b[i + 1] << 8;
}

// Each byte is widened to quint32 before the shift; as a plain int, a top byte of 0x80 or more
// shifted by 24 would reach the sign bit.
quint32 u32(const quint8* b, int i) {
    return quint32(b[i]) | quint32(b[i + 1]) << 8 | quint32(b[i + 2]) << 16 | quint32(b[i + 3]) << 24;
}

const char* batteryRefText(int r) {
    return r <= 3 ? "Fixed Batteries" : r <= 7 ? "Hot Swappable Batteries" : "Reserved";
}

const char* const kTouchTemp[4] = {"Default", "TS1", "TS2", "Reserved"};

// Unpacks one 16-bit peak current field: bits 0-4 overload in 10% steps, held at 250% above 25,
// bits 5-10 period in 20 ms steps, bits 11-14 duty in 5% steps, bit 15 a 5% droop. For example
// 0x90AA gives 100%, 100 ms, 10% and 5%.
QString peakCurrentText(int w) {
    const int overload = (w & 0x1F) > 25 ? 250 : (w & 0x1F) * 10;
    return Fmt::asprintf("OverLoad %d%%/Period %d ms/Duty %d%%/VBus Droop %d%%", overload,
                         ((w >> 5) & 0x3F) * 20, ((w >> 11) & 0xF) * 5, ((w >> 15) & 1) * 5);
}

// The value counts tenths of a watt-hour, so 505 prints as 50.500000 WH. 0 and 0xFFFF are codes,
// not amounts, and must be caught before the scaling; the caller words the second one.
QByteArray capacityText(int c, const char* unknown) {
    if (c == 0)
        return "Battery not present";
    if (c == 0xFFFF)
        return unknown;
    return Fmt::asprintf("%f WH", c * 0.1).toLatin1();
}

// Byte entries after a fixed head, one after the other.
QString byteEntries(const quint8* b, int from, int n, const char* format, int base) {
    // format receives the index less base, then the byte. Starting from 4, base 0 numbers the
    // entries by payload offset and base 4 numbers them from 0. Nothing is put between entries.
    QString t;
    for (int i = from; i < n; ++i)
        t += Fmt::asprintf(format, i - base, b[i]);
    return t;
}

} // namespace

// The last field read is b[24], hence the minimum of 25. Table indexes are masked or clamped to
// the table size, so odd byte values still select an entry.
void describeSourceCapabilitiesExtended(int n, const quint8* b, QStringList& out) {
    if (!holds(b, n, 25))
        return;
    static const char* const kLoadStep[4] = {"150mA/us Load Step", "500mA/us Load Step", "Resreved",
                                             "Reserved"};
    // The index is a set of three flags: 1 LPS, 2 PS1, 4 PS2. A value of 5 therefore reads
    // LPS/PS2.
    static const char* const kCompliance[8] = {"None", "LPS",     "PS1",     "LPS/PS1",
                                               "PS2",  "LPS/PS2", "PS1/PS2", "LPS/PS1/PS2"};
    static const char* const kTouchCurrent[8] = {"None",
                                                 "EPS",
                                                 "Ground",
                                                 "EPS/Ground",
                                                 "Ground intended",
                                                 "EPS/Ground intended",
                                                 "Ground/Ground intended",
                                                 "EPS/Ground/Ground intended"};
    // Also indexed by three flags, but the second one (unconstrained) only has a meaning together
    // with the first (external supply). Alone it reads Reserved, and with the battery flag alone
    // it is left out.
    static const char* const kSourceInputs[8] = {
        "None",
        "External supply present",
        "Reserved",
        "External supply present/External supply is unconstrained",
        "Internal Battery present",
        "External supply present/Internal Battery present",
        "Internal Battery present",
        "External supply present/External supply is unconstrained/Internal Battery present"};
    // The qPrintable pointers refer to temporary strings that live until the end of this whole
    // statement, so the calls must stay inside the argument list.
    out << Fmt::asprintf(
        "Offset 0:VID(%04X)\nOffset 2:PID(%04X)\nOffSet 4:XID(%08X)\nOffset 8:FW Version(%02X)\n"
        "Offset 9:HW Version(%02X)\nOffset 10:Voltage Regulation(%s;%s)\nOffset 11:Holdup Time(%02X)\n"
        "Offset 12:Compliance(%s)\nOffset 13:Touch Current(%s)\nOffset 14:Peak Current1(%s)\n"
        "Offset 16:Peak Current2(%s)\nOffset 18:Peak Current3(%s)\nOffset 20:Touch Temp(%s)\n"
        "Offset 21:Source Inputs(%s)\nOffset 22:Batteries(%d Hot Swappable Batteries;%d Fixed Batteries)\n"
        "Offset 23:SPR PDP(%02X)\nOffset 24:EPR PDP(%02X)\n",
        u16(b, 0), u16(b, 2), u32(b, 4), b[8], b[9], kLoadStep[b[10] & 3],
        (b[10] & 4) ? "90% IoC" : "25% IoC", b[11], kCompliance[b[12] & 7], kTouchCurrent[b[13] & 7],
        qPrintable(peakCurrentText(u16(b, 14))), qPrintable(peakCurrentText(u16(b, 16))),
        qPrintable(peakCurrentText(u16(b, 18))), kTouchTemp[b[20] > 2 ? 3 : b[20]], kSourceInputs[b[21] & 7],
        (b[22] >> 4) & 0xF, b[22] & 0xF, b[23] & 0x7F, b[24]);
}

void describeStatus(int n, const quint8* b, QStringList& out) {
    if (!holds(b, n, 3))
        return;
    // 0 and 1 are codes; from 2 upwards the byte is the temperature itself.
    const QByteArray temp = b[0] == 0   ? QByteArray("feature not supported")
                            : b[0] == 1 ? QByteArray("temperature is less than 2 degree C")
                                        : Fmt::asprintf("%d degree C", b[0]).toLatin1();
    // Payloads of 3 to 6 bytes get the short form, which uses only bytes 0 and 1. The code below
    // reads up to b[6] and must not run for them.
    if (n < 7) {
        out << Fmt::asprintf("Offset 0:Internal Temp(%s)\nOffset 1:Flags(%s)\n", temp.constData(),
                             (b[1] & 1) ? "Thermal Shutdown On" : "Thermal Shutdown OFF");
        return;
    }
    QByteArray input;
    // The AC/DC bit is looked at only when external power is flagged as present.
    if (b[1] & 2)
        input += (b[1] & 4) ? "External Power/AC " : "External Power/DC ";
    if (b[1] & 8)
        input += "Internal Power from Battery ";
    if (b[1] & 16)
        input += "Internal Power from non-Battery";
    // Byte 2 holds battery numbers only when byte 1 flags battery power: the high nibble is for
    // hot swappable, the low one for fixed batteries.
    const QByteArray battery = (b[1] & 8) ? Fmt::asprintf("Hot Swappable Battery(%d)/Fixed Battery(%d)",
                                                          (b[2] >> 4) & 0xF, b[2] & 0xF)
                                                .toLatin1()
                                          : QByteArray("Reserved");
    QByteArray events;
    if (b[3] & 2)
        events += "OCP";
    if (b[3] & 4)
        events += "OTP ";
    if (b[3] & 8)
        events += "Sink(OVP)/Source(Reserved) ";
    events += (b[3] & 16) ? "CF mode" : "CV mode";
    static const char* const kPower[5] = {"Cable supported current", "Insufficient power",
                                          "Insufficient external power", "Event flags", " Temperature"};
    const char* power[5];
    // The flags start at bit 1, bit 0 being skipped: 0x04 sets only "Insufficient power". A clear
    // flag prints as N, so the text always has five places.
    for (int i = 0; i < 5; ++i)
        power[i] = (b[5] >> (i + 1)) & 1 ? kPower[i] : "N";
    const int state = b[6] & 7, indicator = (b[6] >> 3) & 7;
    out << Fmt::asprintf(
        "Offset 0:Internal Temp(%s)\nOffset 1:Present Input(%s)\nOffset 2:Present Battery Input(%s)\n"
        "Offset 3:Event Flags(%s)\nOffset 4:Temperature Status(%s)\nOffset 5:Power Status(%s;%s;%s;%s;%s)\n"
        "Offset 6:Power Status Change(New Power State(%s, %d);New Power State Indicator(%s, %d))\n",
        temp.constData(), input.constData(), battery.constData(), events.constData(),
        usb_pd::kPdTemperatureStates[(b[4] >> 1) & 3], power[0], power[1], power[2], power[3], power[4],
        usb_pd::kPdPowerStates[state], state, usb_pd::kPdPowerIndicators[indicator], indicator);
}

void describeGetBatteryCap(int n, const quint8* b, QStringList& out) {
    if (holds(b, n, 1))
        out << Fmt::asprintf("Offset 0:Battery Cap Ref(%s)\n", batteryRefText(b[0]));
}

void describeBatteryCapabilities(int n, const quint8* b, QStringList& out) {
    if (!holds(b, n, 9))
        return;
    // %4X pads with spaces rather than zeros, unlike the %04X used for the extended capabilities.
    out << Fmt::asprintf("Offset 0:VID(%4X)\nOffset 2:PID(%4X)\nOffSet 4:Battery Design Capacity(%s)\n"
                         "Offset 6:Battery Last Full Charge Capacity(%s)\nOffset 8:Battery Type(%s)\n",
                         u16(b, 0), u16(b, 2), capacityText(u16(b, 4), "design capacity unknown").constData(),
                         capacityText(u16(b, 6), "last full charge capacity unknown").constData(),
                         (b[8] & 1) ? "Invalid Battery reference" : "Reserved");
}

void describeGetManufacturerInfo(int n, const quint8* b, QStringList& out) {
    if (!holds(b, n, 2))
        return;
    // Byte 1 is read as a battery reference only when byte 0 is exactly 1.
    out << Fmt::asprintf("Offset 0:Manufacturer Info Target(%s)\nOffset 1:Manufacturer Info Ref(%s)\n",
                         (b[0] & 1) ? "Battery" : "Port/Cable Plug",
                         b[0] == 1 ? batteryRefText(b[1]) : "Reserved");
}

void describeManufacturerInfo(int n, const quint8* b, QStringList& out) {
    // Four bytes of IDs may be followed by up to 22 bytes of text.
    if (!holds(b, n, 4, 26))
        return;
    if (n == 4) {
        out << Fmt::asprintf("Offset 0:VID(%4X)\nOffset 2:PID(%4X)\n", u16(b, 0), u16(b, 2));
        return;
    }
    // The string ends at the first zero byte or at the end of the payload, so a text without a
    // terminator is not read past n. The QByteArray copy supplies the terminator that %s needs.
    int end = 4;
    while (end < n && b[end])
        ++end;
    const QByteArray text(reinterpret_cast<const char*>(b + 4), end - 4);
    out << Fmt::asprintf("Offset 0:VID(%4X)\nOffset 2:PID(%4X)\nOffset 4:Manufacturer String(%s)\n",
                         u16(b, 0), u16(b, 2), text.constData());
}

void describePpsStatus(int n, const quint8* b, QStringList& out) {
    if (!holds(b, n, 4))
        return;
    // Voltage counts in 20 mV and current in 50 mA steps: 250 gives 5000 mV and 60 gives 3000 mA.
    // All bits set means not supported and is tested before scaling.
    const int w = u16(b, 0);
    const QByteArray voltage =
        w == 0xFFFF ? QByteArray("Not Supported") : Fmt::asprintf("%d mV", w * 20).toLatin1();
    const QByteArray current =
        b[2] == 0xFF ? QByteArray("Not Supported") : Fmt::asprintf("%d mA", b[2] * 50).toLatin1();
    static const char* const kPtf[4] = {"PTF-Not Supported", "PTF-Normal", "PTF-Warning",
                                        "PTF-Over temperature"};
    out << Fmt::asprintf(
        "Offset 0:Output Voltage(%s)\nOffset 2:Output Current(%s)\nOffset 3:Real Time Flags(%s;%s)\n",
        voltage.constData(), current.constData(), kPtf[(b[3] >> 1) & 3],
        (b[3] & 8) ? "Current Foldback mode" : "Constant Voltage mode");
}

void describeCountryInfo(int n, const quint8* b, QStringList& out) {
    if (!holds(b, n, 4, kMaxPayload))
        return;
    out << Fmt::asprintf("Offset 0:Country Code(%4X)\nOffset 2:Reserved(%4X)\n", u16(b, 0), u16(b, 2)) +
               byteEntries(b, 4, n, "Offset %d:Data(%02X)", 0);
}

void describeCountryCodes(int n, const quint8* b, QStringList& out) {
    if (!holds(b, n, 4, kMaxPayload))
        return;
    QString t = Fmt::asprintf("Offset 0:Length(%d)\n", u16(b, 0));
    // i stands on the second byte of each pair, so i < n guarantees that both bytes exist. With n
    // = 7 the pairs at offsets 2 and 4 are printed and the odd byte 6 is dropped. The length field
    // is printed but does not limit the loop.
    for (int i = 3; i < n; i += 2)
        t += Fmt::asprintf("Offset %d:Country Code(%4X)", i - 1, u16(b, i - 1));
    out << t;
}

void describeSinkCapabilitiesExtended(int n, const quint8* b, QStringList& out) {
    if (!holds(b, n, 21))
        return;
    static const char* const kModes[5] = {"PPS", "VBus", "Mains", "Battery", "Battery unlimited"};
    const char* modes[5];
    // A clear mode bit leaves an empty text, so the semicolons keep each mode in its place.
    for (int i = 0; i < 5; ++i)
        modes[i] = (b[17] >> i) & 1 ? kModes[i] : "";
    out << Fmt::asprintf(
        "Offset 0:VID(%04X)\nOffset 2:PID(%04X)\nOffSet 4:XID(%08X)\nOffset 8:FW Version(%02X)\n"
        "Offset 9:HW Version(%02X)\nOffset 10:SKEDB Version(%s)\nOffset 11:Load Step(%s)\n"
        "Offset 12:Sink Load Characteristics(%04X)\nOffset 14:Compliance(%s %s %s)\nOffset 15:Touch "
        "Temp(%s)\n"
        "Offset 16:Battery Info=Swappable(%X);Fixed(%X)\nOffset 17:Sink Modes(%s;%s;%s;%s;%s)\n"
        "Offset 18:Sink Min.PDP(%d)\nOffset 19:Sink Operational PDP(%d)\nOffset 20:Sink Max.PDP(%d)\n",
        u16(b, 0), u16(b, 2), u32(b, 4), b[8], b[9], b[10] == 1 ? "1.0" : "Reserved",
        usb_pd::kPdLoadSteps[b[11] & 3], u16(b, 12), (b[14] & 1) ? "LPS" : "", (b[14] & 2) ? "PS1" : "",
        (b[14] & 4) ? "PS2" : "", kTouchTemp[b[15] > 3 ? 3 : b[15]], (b[16] >> 4) & 0xF, b[16] & 0xF,
        modes[0], modes[1], modes[2], modes[3], modes[4], b[18] & 0x7F, b[19] & 0x7F, b[20] & 0x7F);
}

void describeExtendedControl(int n, const quint8* b, QStringList& out) {
    if (!holds(b, n, 2))
        return;
    // Types 3 and 4 share one name; the number printed beside it tells them apart.
    const char* type = b[0] == 1                ? "EPR_Get_Source_Cap"
                       : b[0] == 2              ? "EPR_Get_Sink_Cap"
                       : b[0] == 3 || b[0] == 4 ? "EPR_KeepAlive"
                                                : "Resrv";
    out << Fmt::asprintf("Offset 0:Type(%s, %d)\nOffset 1:Data(%02X)\n", type, b[0], b[1]);
}

void describeVendorDefinedExtended(int n, const quint8* b, QStringList& out) {
    if (!holds(b, n, 4, kMaxPayload))
        return;
    const quint32 h = u32(b, 0);
    // The upper half of the header is the VID and bit 15 is printed as it stands: 0xFF008001 gives
    // FF00 and 1. The data bytes after the header are numbered from 0.
    out << Fmt::asprintf("VDM Header/VID(%04X)/Unstructured VDM(%d)\n", h >> 16, int((h >> 15) & 1)) +
               byteEntries(b, 4, n, "Data %d(%02X)", 4);
}

void describeEprCapabilities(int n, const quint8* b, QStringList& out, int chunkState, bool chunked,
                             bool requestChunk, int objectCount, bool source, bool& avsSelected) {
    if (chunkState > 2 || chunkState < 0)
        return;
    // State 1 prints only the header values, so it is handled before the null and length checks
    // that the object reading needs.
    if (chunkState == 1) {
        out << Fmt::asprintf("Chunked(%d)/Request(%d)/Size(%X)\r\n", int(chunked), int(requestChunk), n);
        return;
    }
    if (requestChunk || !b || n <= 0)
        return;
    // State 0 starts at the first object and, when chunked, stops after objectCount objects; state
    // 2 starts later in the payload. With n = 40, state 0 and 7 objects cover bytes 0 to 27, and
    // state 2 with 4 objects starts at 16 + 40 - 28 = 28, which leaves three objects. Small counts
    // can make the start negative, which is refused below.
    const int start = chunkState == 0 ? 0 : 4 * objectCount + n - 28;
    const int end = chunkState == 0 && chunked ? qMin(4 * objectCount, n) : n;
    if (start < 0)
        return;
    // Only whole objects are read; one to three bytes left at the end are skipped.
    for (int at = start; at + 4 <= end; at += 4) {
        const quint32 pdo = u32(b, at);
        describeEprPdo(source, pdo, int(pdo >> 30), out, avsSelected);
    }
}

void describeEprPdo(bool source, quint32 pdo, int type, QStringList& out, bool& avsSelected) {
    // The object describers get the bytes highest first, the reverse of the payload order that u32
    // read.
    const quint8 v[4] = {quint8(pdo >> 24), quint8(pdo >> 16), quint8(pdo >> 8), quint8(pdo)};
    const int code = source ? 49 : 0;
    switch (type) {
    case 0:
        describeFixedPdo(v, 4, out, code, 1);
        break;
    case 1:
        describeBatteryPdo(v, 4, out, code);
        break;
    case 2:
        describeVariablePdo(v, 4, out, code);
        break;
    case 3:
        // The APDO texts are the same for both; a sink's APDO picks AVS too.
        describeAugmentedPdo(v, 4, out, 49, avsSelected);
        return;
    default:
        return;
    }
    // The newline goes onto the entry at the end of out, so the describer called above must have
    // left one there. Augmented objects return earlier and get no newline here.
    out.last() += QLatin1Char('\n');
}
