/*
 * Turns payload bytes of I3C common command codes into text with HTML bold labels, one byte per
 * call. i3cPayloadDecoderFor maps a command code to a decoder; the decoder checks message type,
 * segment (for most commands 0 is the command's own record and targets start at 1) and byte index,
 * then appends its lines to the caller's string. A byte that fails those checks adds nothing. What
 * one call must know of an earlier one travels in the caller's state int: the defining byte goes
 * in with the command's record and selects the layout of the replies. So the command's record has
 * to be decoded before its target records, with the same state.
 */
#include "engine/pa/protocols/i3c/CccPayloadDecoder.h"

#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/i3c/I3CIdentity.h"

using namespace i3ctext;

namespace {
constexpr int kBroadcast = 5;
constexpr int kDirect = 6;

const QString kLf = QStringLiteral("\n");

QString bold(const char* text) {
    return boldHtml(QString::fromLatin1(text));
}
QString bold(const QString& text) {
    return boldHtml(text);
}

// The arguments every decoder checks first; false for a byte no decoder
// can take.
bool usable(int messageType, int segment, int index, QString* out) {
    // state is not tested here because it is optional; the helpers that touch it handle null
    // themselves.
    return out && (messageType == kBroadcast || messageType == kDirect) && segment >= 0 && index >= 0;
}

// Broadcast in the command's record, or direct in a target record.
bool commandOrTarget(int messageType, int segment) {
    return (messageType == kBroadcast && segment == 0) || (messageType == kDirect && segment >= 1);
}

// A null state reads as -1, below any defining byte (00h to FFh). The reply decoders can therefore
// treat "no defining byte" and "defining byte 00h" alike with a single s < 1.
int stateOf(const int* state) {
    return state ? *state : -1;
}

// A defining byte: remembered for the target records, shown as a heading.
void definingByte(const char* name, int value, int* state, QString* out) {
    // With a null state the heading is still written, but the replies are then decoded as if no
    // defining byte had been sent. Example: GETSTATUS with 91h stores 0x91 and writes the heading
    // "PRECR(91)".
    if (state)
        *state = value;
    *out += kLf + bold(name) + pf("(%02X)", value) + kLf;
}

// label: ": XX" and a line feed.
QString labelled(const QString& label, int value) {
    return bold(label) + pf(": %02X", value) + kLf;
}

// One field of a payload byte: its label (the bits it takes in brackets
// first), its lowest bit and its width.
struct BitField {
    const char* label;
    int shift;
    // The mask is built by shifting 1 left by this width, so a width of 2 gives mask 3. It also
    // decides the number of hex digits printed.
    int width;
};

// Each field on its own line, "label: X"; two digits for a field wider than
// four bits.
template <std::size_t N> void bitFields(const BitField (&fields)[N], int value, QString* out) {
    for (const BitField& f : fields) {
        // Example: shift 4, width 2 and value 34h give 34h >> 4 = 3, masked with 3, printed as the
        // single digit 3. A six-bit field can reach 3Fh and so needs the two-digit form.
        const int v = (value >> f.shift) & ((1 << f.width) - 1);
        *out += (f.width > 4 ? pf("%s: %02X", f.label, v) : pf("%s: %01X", f.label, v)) + kLf;
    }
}

// Text of one event command. Entry k of rows and of set belongs to entry k of kEventBits and
// kUnchanged, so the four arrays must be reordered or extended together. In a row, %1 takes the
// bit and %2 its meaning.
struct EventTable {
    const char* title;
    const char* header;
    const char* rule;
    const char* rows[3];
    const char* set[3];
};
// Meaning of a clear bit, shared by both tables: a 0 leaves the event as it was, whether the
// command enables or disables.
const char* const kUnchanged[3] = {"Hot-Join unchanged", "CR Request unchanged", "Interrupts unchanged"};
// Bit number of each row, in print order. The other bits of the byte get no row and show only in
// the hex value beside the title.
const int kEventBits[3] = {3, 1, 0};
const EventTable kEnec = {
    "Enable Target Events Command Byte",
    "  Bits  Field   Value  Meaning\n",
    "  ----  ------  -----  -----------------------------------\n",
    {"  [3]   ENHJ    %1      %2\n", "  [1]   ENCR    %1      %2\n", "  [0]   ENINT   %1      %2\n"},
    {"Enable Hot-Join event", "Enable Controller-Role Request", "Enable Interrupt (IBI)"}};
const EventTable kDisec = {
    "Disable Target Events Command Byte",
    "  Bits  Field    Value  Meaning\n",
    "  ----  -------  -----  -----------------------------------\n",
    {"  [3]   DISHJ    %1      %2\n", "  [1]   DISCR    %1      %2\n", "  [0]   DISINT   %1      %2\n"},
    {"Disable Hot-Join event", "Disable Controller-Role Request", "Disable Interrupt (IBI)"}};

void eventTable(const EventTable& t, int messageType, int segment, int index, int value, QString* out) {
    // The payload is a single byte, so an index above 0 is ignored.
    if (!usable(messageType, segment, index, out) || index != 0 || !commandOrTarget(messageType, segment))
        return;
    *out += kLf + bold(t.title) + hexUpper(" (%1h)\n", value, 2);
    *out += QLatin1String(t.header);
    *out += QLatin1String(t.rule);
    for (int k = 0; k < 3; ++k) {
        // Example: ENEC with 09h has bits 3 and 0 set, so Hot-Join and Interrupt show their enable
        // text while the middle row reads "CR Request unchanged".
        const int bit = (value >> kEventBits[k]) & 1;
        *out += QString::fromLatin1(t.rows[k]).arg(QString::number(bit),
                                                   QLatin1String(bit ? t.set[k] : kUnchanged[k]));
    }
}

void labelledBytes(const char* const* labels, int count, int messageType, int segment, int index, int value,
                   QString* out) {
    // The index test also bounds the read of labels below, so count must not exceed the length of
    // the array passed in.
    if (!usable(messageType, segment, index, out) || index >= count || !commandOrTarget(messageType, segment))
        return;
    *out += kLf + labelled(QLatin1String(labels[index]), value);
}

// Layout of a target record that starts with a count byte and goes on in groups of three: an
// address, then two bytes named by the caller. The count is only displayed; the grouping comes
// from the index alone, so bytes beyond the announced count are still labelled.
void countedTriples(const char* second, const char* third, int messageType, int segment, int index, int value,
                    QString* out) {
    if (!usable(messageType, segment, index, out) || messageType != kDirect || segment < 1)
        return;
    if (index == 0) {
        *out += kLf + labelled(QStringLiteral("Count"), value);
        return;
    }
    // Index 0 was the count, hence the minus one. Example: index 5 gives k = 4 / 3 = 1 and
    // remainder 4 % 3 = 1, the second byte of group 1, printed with the suffix "_1".
    const int k = (index - 1) / 3;
    switch ((index - 1) % 3) {
    // The address sits in bits 7..1, so it is shifted down and bit 0 is not shown: 24h prints as
    // 12.
    case 0:
        *out += kLf + bold("Dynamic Address") + pf("_%d: %02X", k, (value >> 1) & 0x7F) + kLf;
        break;
    case 1:
        *out += bold(second) + pf("_%d: %02X", k, value) + kLf;
        break;
    default:
        *out += bold(third) + pf("_%d: %02X", k, value) + kLf;
        break;
    }
}

// Used twice: for the heading of the defining byte in the command's record, and again for the
// heading of a reply, from the value kept in state.
const char* getStatusName(int d) {
    switch (d) {
    case 0x00:
        return "TGTSTAT";
    case 0x91:
        return "PRECR";
    case 0xD7:
        return "NASTAT";
    case 0xD8:
        return "SCMSTAT";
    default:
        return "Reserved";
    }
}

const char* getMxdsName(int d) {
    switch (d) {
    case 0x00:
        return "WRRDTURN";
    case 0x91:
        return "CRHDLY";
    default:
        return "Reserved";
    }
}

const char* getCapsName(int d) {
    switch (d) {
    case 0x00:
        return "TGTCAPS";
    case 0x5A:
        return "TESTPAT";
    case 0x91:
        return "CRCAPS";
    case 0x93:
        return "VTCAPS";
    case 0xD7:
        return "DBGCAPS";
    default:
        return "Reserved";
    }
}

const char* endXferName(int d) {
    switch (d) {
    case 0x55:
    case 0xAA:
        return "Confirm Set-up and Initiate Data Transfer";
    case 0x7F:
    case 0xF7:
        return "SET/GET Data Transfer Early Termination Parameters";
    case 0xFC:
        return "Monitoring Device Early Termination Capability";
    default:
        return "Reserved";
    }
}

const char* rstActName(int d) {
    switch (d) {
    case 0x00:
        return "No Reset on Target Reset Pattern";
    case 0x01:
        return "Reset the I3C Peripheral Only";
    case 0x02:
        return "Reset the Whole Target";
    case 0x03:
        return "Debug Network Adaptor Reset";
    case 0x04:
        return "Virtual Target Detect";
    case 0x81:
        return "Return Time to Reset Peripheral";
    case 0x82:
        return "Return Time to Reset Whole Target";
    case 0x83:
        return "Return Time for Debug Network Adaptor Reset";
    case 0x84:
        return "Return Virtual Target Indication";
    default:
        return "Reserved";
    }
}

const char* setXtimeName(int d) {
    switch (d) {
    case 0x7F:
        return "XTIME Async Mode 3";
    case 0x9F:
        return "XTIME Async Mode 2";
    case 0xBF:
        return "XTIME Async Mode 1";
    case 0xDF:
        return "Enter XTIME Async Mode 0";
    case 0xFF:
        return "Disable XTIME";
    default:
        // Reached only by values without a case above: 00h to 1Eh are sync ticks, the rest is
        // reserved. The test has no lower bound, so d must already be cut to a byte, as
        // i3cDecodeSETXTIME does.
        return d <= 0x1E ? "XTIME Sync Tick" : "XTIME Reserved Sub-Command";
    }
}

// GETSTATUS, GETMXDS, GETCAPS: direct only; the defining byte in the
// command's record, the reply in the target records.
bool definingOrReply(int messageType, int segment, int index, QString* out) {
    return usable(messageType, segment, index, out) && messageType == kDirect;
}

// The opening of a direct command with a defining byte: false when the byte
// is not one to decode further, or was the defining byte itself (written
// here); value comes back as its low byte.
bool pastDefiningByte(const char* (*name)(int), int messageType, int segment, int index, int& value,
                      int* state, QString* out) {
    if (!definingOrReply(messageType, segment, index, out))
        return false;
    // value is a reference, so the caller goes on with the masked byte. i3cDecodeGETSTATUS depends
    // on this: it uses value >> 6 as an index into four names.
    value &= 0xFF;
    // A target record holds reply bytes, which the caller decodes itself.
    if (segment != 0)
        return true;
    // Only the first byte of the command's record is a defining byte. Further bytes there write
    // nothing, and the false below ends the caller's work in both cases.
    if (index == 0)
        definingByte(name(value), value, state, out);
    return false;
}

// The defining-byte commands ENDXFER and RSTACT.
void definingByteCommand(const char* (*name)(int), const char* dataLabel, int messageType, int segment,
                         int index, int value, int* state, QString* out) {
    if (!usable(messageType, segment, index, out))
        return;
    // Any other position, be it a later byte of the command's record or a byte of a target record,
    // is listed as plain data. The two commands using this helper store the defining byte but do
    // not read it back.
    if (segment == 0 && index == 0)
        definingByte(name(value), value, state, out);
    else
        *out += kLf + labelled(QLatin1String(dataLabel), value);
}

// The unnamed int* is there to match the signature of the other decoders, since
// i3cPayloadDecoderFor returns this function through the same pointer type. The description itself
// comes from i3cDescribeBcr, which needs the context the other decoders ignore.
void bcrReply(const cPAFWData* context, int messageType, int segment, int index, int value, int*,
              QString* out) {
    if (usable(messageType, segment, index, out) && messageType == kDirect && segment >= 1 && index == 0)
        i3cDescribeBcr(context, quint8(value), out);
}

void dcrReply(const cPAFWData* context, int messageType, int segment, int index, int value, int*,
              QString* out) {
    if (usable(messageType, segment, index, out) && messageType == kDirect && segment >= 1 && index == 0)
        i3cDescribeDcr(context, quint8(value), out);
}
} // namespace

void i3cDecodeENEC(const cPAFWData*, int messageType, int segment, int index, int value, int*, QString* out) {
    // Masked here because eventTable prints the whole value in its title, not just the three bits
    // it looks up.
    eventTable(kEnec, messageType, segment, index, value & 0xFF, out);
}

void i3cDecodeDISEC(const cPAFWData*, int messageType, int segment, int index, int value, int*,
                    QString* out) {
    eventTable(kDisec, messageType, segment, index, value & 0xFF, out);
}

void i3cDecodeMWL(const cPAFWData*, int messageType, int segment, int index, int value, int*, QString* out) {
    static const char* const labels[] = {"MWL MSB", "MWL LSB"};
    labelledBytes(labels, 2, messageType, segment, index, value & 0xFF, out);
}

void i3cDecodeMRL(const cPAFWData*, int messageType, int segment, int index, int value, int*, QString* out) {
    // The third label serves a payload with the optional size byte; a two-byte payload simply
    // never gets to index 2.
    static const char* const labels[] = {"MRL MSB", "MRL LSB", "IBI Payload Size"};
    labelledBytes(labels, 3, messageType, segment, index, value & 0xFF, out);
}

// Broadcast list: a count at index 0, four bytes about the active controller at 1 to 4, then four
// bytes for each target or group from 5 on. As in countedTriples, the count is shown but not used
// to limit the entries.
void i3cDecodeDEFTGTS(const cPAFWData*, int messageType, int segment, int index, int value, int*,
                      QString* out) {
    if (!usable(messageType, segment, index, out) || messageType != kBroadcast || segment != 0)
        return;
    value &= 0xFF;
    if (index == 0) {
        *out += kLf + labelled(QStringLiteral("Count"), value) + kLf;
        return;
    }
    // Index 0 has returned above, so index - 1 stays within 0..3.
    if (index <= 4) {
        static const char* const controller[] = {"Dynamic Address of AC", "DCR Type of AC", "BCR Type of AC",
                                                 "Static Address"};
        *out += labelled(QLatin1String(controller[index - 1]), value);
        return;
    }
    static const char* const target[] = {"Target or Group Address", "DCR Type of Target or Group",
                                         "BCR Type of Target or Group", "Static Address"};
    // Example: index 10 gives k = 5 / 4 = 1 and f = 5 % 4 = 1, so the line is labelled "DCR Type
    // of Target or Group_1".
    const int k = (index - 5) / 4;
    const int f = (index - 5) % 4;
    // An empty line goes before the first byte of each entry to separate it from the one before.
    if (f == 0)
        *out += kLf;
    *out += labelled(QString::fromLatin1(target[f]) + QStringLiteral("_%1").arg(k), value);
}

void i3cDecodeENTTM(const cPAFWData*, int messageType, int segment, int index, int value, int*,
                    QString* out) {
    if (!usable(messageType, segment, index, out) || messageType != kBroadcast || segment != 0 || index != 0)
        return;
    value &= 0xFF;
    // The chosen string is itself the format given to pf, so every alternative must take exactly
    // one integer.
    const char* format = value == 0x00   ? "Exit Test Mode(%02X)"
                         : value == 0x01 ? "Vendor Test Mode(%02X)"
                                         : "MIPI Reserved(%02X)";
    *out += kLf + bold("Test Mode Byte") + pf(format, value) + kLf;
}

// state is only read here, never set: the caller has to put the address byte of the record there
// before this call. A null state gives the ordinary static address form.
void i3cDecodeSETDASA(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                      QString* out) {
    if (!usable(messageType, segment, index, out) || messageType != kDirect || segment < 1 || index != 0)
        return;
    value &= 0xFF;
    const bool odd = (value & 1) != 0;
    // Address byte 02h: the point-to-point form addressed to 7'h01.
    const bool pointToPoint = stateOf(state) == 2;
    const char* label = pointToPoint ? "7'h01(Static)" : "Target Addr(Static)";
    // Bit 0 is named as 1'b0 or 1'b1 in the point-to-point form and as write or read otherwise.
    // Example: 14h without that form prints "/W" and address 0A.
    const char* suffix = pointToPoint ? (odd ? "/1'b1" : "/1'b0") : (odd ? "/R" : "/W");
    *out += kLf + bold(label) + bold(suffix) + pf(": %02X", value >> 1) + kLf;
}

void i3cDecodeSETNEWDA(const cPAFWData*, int messageType, int segment, int index, int value, int*,
                       QString* out) {
    if (!usable(messageType, segment, index, out) || messageType != kDirect || segment < 1 || index != 0)
        return;
    // Bits 7..1 are the new address and bit 0 is shown separately in the label. Example: 25h
    // prints "/1'b1" and 12.
    value &= 0xFF;
    *out += kLf + bold("New 7-bit Dynamic Address") + bold((value & 1) ? "/1'b1" : "/1'b0") +
            pf(": %02X", value >> 1) + kLf;
}

void i3cDecodeGETACCCR(const cPAFWData*, int messageType, int segment, int index, int value, int*,
                       QString* out) {
    // value is not masked in this decoder because the & 0x7F and & 1 below already drop everything
    // above the byte.
    if (!usable(messageType, segment, index, out) || messageType != kDirect || segment < 1 || index != 0)
        return;
    *out += kLf + pf("7-Bit Dynamic Address: %02X/PAR(%d)", (value >> 1) & 0x7F, value & 1) + kLf;
}

void i3cDecodeSETGRPA(const cPAFWData*, int messageType, int segment, int index, int value, int*,
                      QString* out) {
    if (!usable(messageType, segment, index, out) || messageType != kDirect || index != 0)
        return;
    *out += kLf + bold("7-bit Group Address:") + hexUpper("%1 \n", (value >> 1) & 0x7F, 2);
}

void i3cDecodeGETPID(const cPAFWData*, int messageType, int segment, int index, int value, int*,
                     QString* out) {
    // The provisioned ID has six bytes, sent most significant first, so index 0 is headed "Byte 5"
    // and index 5 "Byte 0".
    if (!usable(messageType, segment, index, out) || messageType != kDirect || segment < 1 || index > 5)
        return;
    value &= 0xFF;
    *out += kLf + bold("Byte ") + bold(QString::number(5 - index)) + pf(": %02X", value) + kLf;
    switch (index) {
    case 0:
        *out += pf(" [47:40]MIPI Manufacturer ID[14:7]: 0x%02X\n", value);
        break;
    // This byte straddles two fields: bits 7..1 finish the manufacturer ID begun in the previous
    // byte, and bit 0 is bit 32 of the whole ID. Example: 05h gives 0x02 and selector 1, "Random
    // Value".
    case 1:
        *out += pf(" [39:33]MIPI Manufacturer ID[6:0]: 0x%02X\n", value >> 1);
        *out += pf(" [32]ID Type Selector: %d (%s)\n", value & 1,
                   (value & 1) ? "Random Value" : "Vendor Fixed Value");
        break;
    case 2:
        *out += pf(" [31:24]Part ID[15:8]: 0x%02X\n", value);
        break;
    case 3:
        *out += pf(" [23:16]Part ID[7:0]: 0x%02X\n", value);
        break;
    // Another split byte: the upper four bits are the instance ID, the lower four the top of the
    // extra information. Example: A3h gives 0xA (10) and 0x3.
    case 4:
        *out += pf(" [15:12]Instance ID: 0x%X (%d)\n", value >> 4, value >> 4);
        *out += pf(" [11:8]Extra Info[11:8]: 0x%X\n", value & 0x0F);
        break;
    default:
        *out += pf(" [7:0]Extra Info[7:0]: 0x%02X\n", value);
        break;
    }
}

void i3cDecodeGETSTATUS(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                        QString* out) {
    // Past this point the byte belongs to a target's reply and value is within 00h to FFh.
    if (!pastDefiningByte(getStatusName, messageType, segment, index, value, state, out))
        return;
    // A status reply is two bytes at most, whichever layout applies.
    if (index > 1)
        return;
    const int s = stateOf(state);
    // No defining byte, or 00h (TGTSTAT), means the standard status word: MSB at index 0, LSB at
    // index 1.
    if (s < 1) {
        if (index == 0) {
            *out += kLf + bold("MSB") + pf("\n[15:8]Vendor Reserved: %02X", value) + kLf;
            return;
        }
        static const char* const modes[] = {"Normal", "Activity State 1", "Activity State 2",
                                            "Activity State 3"};
        // Example: LSB 63h gives activity mode 1, "Activity State 1", protocol error 1 and pending
        // interrupt 3. Bit 4 is not listed.
        const int pending = value & 0x0F;
        *out += heading("LSB");
        *out += QStringLiteral("  Bits   Field              Value  Meaning\n"
                               "  -----  -----------------  -----  --------------------\n");
        *out += QStringLiteral("  [7:6]  Activity Mode      %1      %2\n")
                    .arg(QString::number(value >> 6), QLatin1String(modes[value >> 6]));
        *out += QStringLiteral("  [5]    Protocol Error     %1      %2\n")
                    .arg(QString::number((value >> 5) & 1),
                         QLatin1String((value & 0x20) ? "Yes (target detected an error)" : "No"));
        *out += QStringLiteral("  [3:0]  Pending Interrupt  %1h     %2\n")
                    .arg(QString::number(pending, 16),
                         QLatin1String(pending ? "Interrupt pending" : "No pending"));
        return;
    }
    // Written with the first reply byte only, so that the second one continues under the same
    // heading.
    if (index == 0)
        *out += heading(getStatusName(s));
    // PRECR uses both reply bytes. NASTAT and SCMSTAT have one, so for them a byte at index 1 adds
    // no text. Unlisted defining bytes get each reply byte dumped as reserved.
    switch (s) {
    case 0x91:
        if (index == 0) {
            *out += pf("[15:8]Vendor Reserved: %02X", value) + kLf;
        } else {
            static const BitField kPrecr[] = {
                {"[7:2]Reserved", 2, 6}, {"[1]Handoff Delay NACK", 1, 1}, {"[0]Deep Sleep Detected", 0, 1}};
            bitFields(kPrecr, value, out);
        }
        break;
    case 0xD7:
        if (index == 0)
            *out += pf("[7:0]Current Status: %02X", value) + kLf;
        break;
    case 0xD8:
        if (index == 0)
            *out += pf("[7:0]Status: %02X", value) + kLf;
        break;
    default:
        *out += pf("Reserved: %02X", value) + kLf;
        break;
    }
}

void i3cDecodeSETBRGTGT(const cPAFWData*, int messageType, int segment, int index, int value, int*,
                        QString* out) {
    countedTriples("ID MSB", "ID LSB", messageType, segment, index, value & 0xFF, out);
}

void i3cDecodeSETROUTE(const cPAFWData*, int messageType, int segment, int index, int value, int*,
                       QString* out) {
    countedTriples("ID", "Start Trans Count", messageType, segment, index, value & 0xFF, out);
}

void i3cDecodeGETMXDS(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                      QString* out) {
    if (!pastDefiningByte(getMxdsName, messageType, segment, index, value, state, out))
        return;
    // As in i3cDecodeGETSTATUS, the defining byte kept from the command's record picks the reply
    // layout, and values below 1 mean the plain one: maxWr, maxRd, then three optional bytes of
    // turnaround time, least significant first.
    const int s = stateOf(state);
    if (s < 1) {
        switch (index) {
        case 0:
        case 1: {
            static const BitField kMaxWr[] = {{"[7:4]Maximum Supported Read and Write Frequency", 4, 4},
                                              {"[3]Defining Byte Support", 3, 1},
                                              {"[2:0]Maximum Sustained Data Rate", 0, 3}};
            static const BitField kMaxRd[] = {{"[6]Write-to-Read Permits Stop Between", 6, 1},
                                              {"[5:3]Clock to Data Turnaround Time", 3, 3},
                                              {"[2:0]Maximum Sustained Data Rate", 0, 3}};
            *out += kLf + bold(index == 0 ? "maxWr" : "maxRd") + kLf;
            // Both tables must keep the same number of entries. With different lengths the
            // conditional would yield a pointer, and bitFields could no longer deduce the array
            // size, so the call would not compile.
            bitFields(index == 0 ? kMaxWr : kMaxRd, value, out);
            break;
        }
        case 2:
            *out += pf("Least Significant Byte: %02X", value) + kLf;
            break;
        case 3:
            *out += pf("Middle Byte: %02X", value) + kLf;
            break;
        case 4:
            *out += pf("Most Significant Byte: %02X", value) + kLf;
            break;
        default:
            break;
        }
        return;
    }
    // Index 0 alone writes the heading; 00h (WRRDTURN) was already handled by the plain layout
    // above.
    if (index == 0)
        *out += heading(s == 0x91 ? "CRHDLY" : "Reserved");
    if (s == 0x91) {
        static const BitField kCrhdly[] = {{"[2]Set Bus Activity State", 2, 1},
                                           {"[1:0]Controller Handoff Activity State", 0, 2}};
        // The handoff delay reply is one byte, and later bytes are left out.
        if (index == 0)
            bitFields(kCrhdly, value, out);
        return;
    }
    *out += pf("Reserved: %02X", value) + kLf;
}

void i3cDecodeGETCAPS(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                      QString* out) {
    if (!pastDefiningByte(getCapsName, messageType, segment, index, value, state, out))
        return;
    const int s = stateOf(state);
    // Defining bytes with a layout of their own, 5Ah and up, are handled here. No defining byte
    // and 00h (TGTCAPS) go on to the GETCAP1 to GETCAP4 layout below.
    if (s > 4) {
        if (index == 0)
            *out += heading(getCapsName(s));
        // The label number counts from 1 while index counts from 0: the first reply byte after 5Ah
        // prints as "TESTPAT1". A null format marks a defining byte without a known layout and
        // must not reach pf, hence the test below.
        const char* format = s == 0x5A   ? "TESTPAT%d: %02X"
                             : s == 0x91 ? "CRCAP%d: %02X"
                             : s == 0x93 ? "VTCAP%d: %02X"
                             : s == 0xD7 ? "DBGCAP%d: %02X"
                                         : nullptr;
        *out += (format ? pf(format, index + 1, value) : pf("Reserved: %02X", value)) + kLf;
        return;
    }
    switch (index) {
    case 0:
        *out += heading("GETCAP1");
        // One line per HDR mode, highest bit first to match the order of the other bit listings.
        for (int bit = 7; bit >= 0; --bit)
            *out += pf("[%d]HDR Mode %d: %01X", bit, bit, (value >> bit) & 1) + kLf;
        break;
    case 1: {
        static const BitField kCap2[] = {{"[7]HDR-DDR Abort CRC", 7, 1},
                                         {"[6]HDR-DDR Write Abort", 6, 1},
                                         {"[5:4]Group Address Capabilities", 4, 2},
                                         {"[3:0]I3C 1.x Specification Version", 0, 4}};
        *out += heading("GETCAP2");
        bitFields(kCap2, value, out);
        break;
    }
    case 2: {
        // Bit 7 has no entry here and is therefore not shown.
        static const BitField kCap3[] = {{"[6]IBI MDB Support for Pending Read Notification", 6, 1},
                                         {"[5]HDR-BT CRC-32 Support", 5, 1},
                                         {"[4]Defining Byte Support in GETSTATUS", 4, 1},
                                         {"[3]Defining Byte Support in GETCAPS", 3, 1},
                                         {"[2]Device to Device Transfer(D2DXFER) IBI Capable", 2, 1},
                                         {"[1]Device to Device Transfer(D2DXFER) Support", 1, 1},
                                         {"[0]Multi-Lane (ML) Data Transfer Support0", 0, 1}};
        *out += heading("GETCAP3");
        bitFields(kCap3, value, out);
        break;
    }
    case 3:
        *out += heading("GETCAP4");
        *out += pf("[7:0]Reserved: %02X", value) + kLf;
        break;
    default:
        break;
    }
}

void i3cDecodeENDXFER(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                      QString* out) {
    definingByteCommand(endXferName, "Data", messageType, segment, index, value & 0xFF, state, out);
}

void i3cDecodeRSTACT(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                     QString* out) {
    definingByteCommand(rstActName, "Returned Data", messageType, segment, index, value & 0xFF, state, out);
}

void i3cDecodeSETXTIME(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                       QString* out) {
    if (!usable(messageType, segment, index, out) || messageType != kBroadcast)
        return;
    value &= 0xFF;
    // The first byte names the sub-command. The data bytes after it are numbered from 0, so index
    // 1 prints as "Data byte 0".
    if (index == 0)
        definingByte(setXtimeName(value), value, state, out);
    else
        *out += labelled(QStringLiteral("Data byte %1").arg(index - 1), value);
}

void i3cDecodeXTIMEReply(const cPAFWData*, int messageType, int segment, int index, int value, int*,
                         QString* out) {
    if (!usable(messageType, segment, index, out) || messageType != kDirect)
        return;
    static const char* const labels[] = {"State", "Frequency", "Inaccuracy", "Reserved"};
    value &= 0xFF;
    // The bound protects the labels array; bytes past the four named ones are numbered anew, index
    // 4 being "Extra byte 0".
    if (index < 4)
        *out += labelled(QLatin1String(labels[index]), value);
    else
        *out += labelled(QStringLiteral("Extra byte %1").arg(index - 4), value);
}

void i3cDecodeDEFGRPA(const cPAFWData*, int messageType, int segment, int index, int value, int*,
                      QString* out) {
    if (!usable(messageType, segment, index, out) || messageType != kBroadcast)
        return;
    static const char* const labels[] = {"Group Addr", "Group Descriptor", "Count"};
    // Three fixed bytes come first, then the member addresses numbered from 0: index 3 prints as
    // "Dynamic Addr_0". The count at index 2 is displayed, not checked against them.
    const QString label = index < 3 ? pf("%s: ", labels[index]) : pf("%s_%d: ", "Dynamic Addr", index - 3);
    *out += bold(label) + pf("%02X", value & 0xFF) + kLf;
}

void i3cDecodeSETBUSCON(const cPAFWData*, int messageType, int segment, int index, int value, int*,
                        QString* out) {
    if (!usable(messageType, segment, index, out) || messageType != kBroadcast)
        return;
    value &= 0xFF;
    *out += kLf + bold("Context");
    // Only the first byte is a context code. The tests below run upwards through its ranges: 00h,
    // 01h to 3Fh, 40h to 7Fh, 80h to BFh and C0h to FFh, so each needs just its upper limit and
    // their order matters. Example: 12h shows editorial revision 0, family 1 and minor version 2.
    if (index >= 1) {
        *out += pf("Optional(%02X)", value) + kLf;
    } else if (value == 0x00) {
        *out += pf("Reserved(%02X)", value) + kLf;
    } else if (value <= 0x3F) {
        *out += pf("[5]I3C Specification Editorial Revision(%01X)", (value >> 5) & 1) + kLf;
        *out += pf("[4]I3C Specification Family(%01X)", (value >> 4) & 1) + kLf;
        *out += pf("[3:0]I3C Specification Minor Version(%01X)", value & 0x0F) + kLf;
    } else if (value <= 0x7F) {
        *out += pf("Other MIPI Working Groups(%02X)", value) + kLf;
    } else if (value <= 0xBF) {
        *out += pf("Other Standards Organizations(%02X)", value) + kLf;
    } else {
        *out += pf("Vendor Custom(%02X)", value) + kLf;
    }
}

void i3cDecodeD2DXFER(const cPAFWData*, int messageType, int segment, int index, int value, int*,
                      QString* out) {
    // Three records carry labels; later ones are listed by the detail as bytes.
    if (!usable(messageType, segment, index, out) || messageType != kDirect || segment > 2)
        return;
    // Here the segment selects the kind of field and the index numbers the byte within it: segment
    // 1, index 0 gives "Data Identifier_0". The check above keeps the segment within these three
    // entries.
    static const char* const labels[] = {"Receiver(s) Address", "Data Identifier", "Data"};
    *out += kLf + bold(QStringLiteral("%1_%2: ").arg(QLatin1String(labels[segment])).arg(index)) +
            pf("%02X", value & 0xFF) + kLf;
}

// Returns the decoder for a command code, or null when there is none, so the result must be tested
// before it is called. Only the low byte of code counts.
CccPayloadDecoder i3cPayloadDecoderFor(int code) {
    // Codes below 80h are broadcast and those from 80h on direct. Where both forms carry the same
    // payload they share a decoder, which tells them apart by messageType. The set and get forms
    // of MWL and MRL are shared too.
    switch (code & 0xFF) {
    case 0x00:
    case 0x80:
        return i3cDecodeENEC;
    case 0x01:
    case 0x81:
        return i3cDecodeDISEC;
    case 0x09:
    case 0x89:
    case 0x8B:
        return i3cDecodeMWL;
    case 0x0A:
    case 0x8A:
    case 0x8C:
        return i3cDecodeMRL;
    case 0x08:
        return i3cDecodeDEFTGTS;
    case 0x0B:
        return i3cDecodeENTTM;
    case 0x0C:
        return i3cDecodeSETBUSCON;
    case 0x12:
    case 0x92:
        return i3cDecodeENDXFER;
    case 0x28:
        return i3cDecodeSETXTIME;
    case 0x2A:
    case 0x9A:
        return i3cDecodeRSTACT;
    case 0x2B:
        return i3cDecodeDEFGRPA;
    case 0x87:
        return i3cDecodeSETDASA;
    case 0x88:
        return i3cDecodeSETNEWDA;
    case 0x8D:
        return i3cDecodeGETPID;
    case 0x8E:
        // bcrReply and dcrReply are local to this source file, so this table is the only way for
        // other code to get at them.
        return bcrReply;
    case 0x8F:
        return dcrReply;
    case 0x90:
        return i3cDecodeGETSTATUS;
    case 0x91:
        return i3cDecodeGETACCCR;
    case 0x93:
        return i3cDecodeSETBRGTGT;
    case 0x94:
        return i3cDecodeGETMXDS;
    case 0x95:
        return i3cDecodeGETCAPS;
    case 0x96:
        return i3cDecodeSETROUTE;
    case 0x97:
        return i3cDecodeD2DXFER;
    case 0x98:
        return i3cDecodeXTIMEReply;
    case 0x9B:
        return i3cDecodeSETGRPA;
    default:
        return nullptr;
    }
}
