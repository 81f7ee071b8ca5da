// The report pass of the bus analysis: one row per transfer segment of the
// bus items, with the CCC, defining-byte, ENTDAA and HDR word decoding as
// further rows in the Information column.
#include "cVqI3CAnalysis.h"

#include "I3CCccTables.h"
#include "I3CInfoRow.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginUtil.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

using namespace i3c;

namespace {

// The position here is the cell number used throughout the pass: 3 is the hex data, 4 the errors,
// 5 the information text.
const char* const kColumns[6] = {"S / Sr", "Address (h)", "Command", "Data (h)", "Error", "Information"};

// Indexed by the bit number of an error payload, so the order must follow the bits.
const char* const kErrorTexts[6] = {"Invalid Address(TE0)", "Parity Error(TE1)",
                                    "Parity Error(TE2)",    "Parity Error(TE3)",
                                    "Address Error(TE4)",   "Invalid Formatted CCC(TE5)"};

// The hex text of every byte, with and without the blank the private-data
// text puts after each.
struct HexBytes {
    // Two digits, a blank and the terminator make four characters.
    char text[256][4];
    HexBytes() {
        for (int b = 0; b < 256; ++b)
            snprintf(text[b], sizeof text[b], "%02X ", b);
    }
};
const HexBytes kHex;

// Takes finished text rather than a format, so a percent sign in it would be harmless. Like
// infoRow, it also sends out cells that the caller has set and not yet written.
void row(const char* text) {
    vqplugin::reportSetCell(5, text);
    vqplugin::reportWriteRow();
}

// Cell 3 of a byte: its two hex digits.
void byteCell(uint32_t b) {
    const char text[3] = {kHex.text[b & 0xFF][0], kHex.text[b & 0xFF][1], 0};
    vqplugin::reportSetCell(3, text);
}

// Cell 3 of a 16-bit HDR word: its two bytes.
void wordCell(uint32_t w) {
    // The high byte comes first: 0x1F7E gives "1F 7E".
    char text[8] = {kHex.text[(w >> 8) & 0xFF][0], kHex.text[(w >> 8) & 0xFF][1], ' ',
                    kHex.text[w & 0xFF][0],        kHex.text[w & 0xFF][1],        0};
    vqplugin::reportSetCell(3, text);
}

// Bit 15 of a command word is the direction, set for a read.
const char* direction(uint32_t w) {
    return (w & 0x8000) ? "Read" : "Write";
}

// The Information rows of a 16-bit HDR command word: DDR command, broadcast
// command, direct-CCC target command or CCC word (kDdr* types).
void commandWordRows(cVqI3CAnalysis& a, uint32_t type, uint32_t w, bool debugNames) {
    // As a DDR command, 0x8A35 gives Read, command code 0A, target address 1A and parity
    // adjustment 1. The first row written also carries the hex and time cells that the caller set.
    switch (type) {
    case kDdrCommand:
        infoRow("[15]    %s", direction(w));
        infoRow("[14:8]  Command Code(%02X)", (w >> 8) & 0x7F);
        infoRow("[7:1]   Target Address(%02X)", (w >> 1) & 0x7F);
        infoRow("[0]     Parity Adjustment = %d", int(w & 1));
        break;
    case kDdrBroadcast:
    case kDdrDirectTarget:
        infoRow("[15]    %s", direction(w));
        infoRow("[14:8]  %s", "Reserved");
        // A broadcast word prints the fixed address 7E and not the bits of the word.
        if (type == kDdrBroadcast)
            row("[7:1]   Broadcast Address(7E)");
        else
            infoRow("[7:1]   Target Address(%02X)", (w >> 1) & 0x7F);
        infoRow("[0]     Parity Adjustment = %d", int(w & 1));
        break;
    case kDdrCcc:
        a.writeCccName((w >> 8) & 0xFF, debugNames);
        infoRow("[15:8]  CCC(%02X)", (w >> 8) & 0xFF);
        // 0x1F is the reserved code that ends an HDR CCC, so its low byte is not presented as a
        // defining byte.
        if (((w >> 8) & 0xFF) == 0x1F)
            infoRow("[7:0]   Reserved(%02X)", w & 0xFF);
        else
            infoRow("[7:0]   Defining Byte(%02X)", w & 0xFF);
        break;
    default:
        break;
    }
}

} // namespace

// Walks m_codes once as a small state machine. A type code selects what the following value, index
// and error codes mean; values fill cells, and a row goes out when its item is complete.
// m_positions is read with the same index and gives the time of a code. Without positions or
// parameters nothing is written, not even the header.
void cVqI3CAnalysis::writeReport() {
    using namespace vqplugin;
    const vqplugin::DecodeParams* p = m_params;
    const int64_t positions = m_positions.count();
    if (positions == 0 || !p)
        return;
    for (int c = 0; c < 6; ++c)
        reportSetColumnName(c, kColumns[c]);
    // Pairs 0 to 3 take the configured colours 1 to 4; the later pairs are fixed. The columns then
    // use the pair of their own number.
    for (int pair = 0; pair < 4; ++pair)
        reportSetColourPair(pair, textColour(pair + 1), backgroundColour(pair + 1));
    reportSetColourPair(4, 0x0000FF, 0xFFFFFF);
    reportSetColourPair(5, 0xFF0000, 0xFFFFFF);
    reportSetColourPair(6, 0x0000FF, 0xFFFFFF);
    reportSetColourPair(7, 0x000000, 0xFFFFFF);
    reportWriteHeader();
    for (int c = 0; c < 6; ++c)
        reportSetColumnColour(c, c);

    bool symbols = true, fields = true, debugNames = false;
    // The option bits are read only when the top four bits of the low 16 flag bits equal 1;
    // otherwise the defaults above stand.
    if ((p->settingsFlags & 0xF000) == 0x1000) {
        const uint32_t w = uint32_t(p->settingWords[0]);
        symbols = w & (1u << 30);
        fields = w & (1u << 29);
        debugNames = w & (1u << 28);
    }
    setProgressRange(800, 1000, positions);

    // Addresses and PID bytes in the display radix, made once a pass.
    char radixText[256][40];
    // Falls back to two hex digits when the value cannot be formatted, so each entry holds text.
    for (uint32_t b = 0; b < 256; ++b)
        if (formatValueForContext(b, p->displayRadix, 8, radixText[b], int(sizeof radixText[b])) < 0)
            snprintf(radixText[b], sizeof radixText[b], "%02X", b);

    // Also decides how data bytes are shown: negative means private data, gathered eight to a row,
    // and otherwise bytes are decoded under this command.
    int32_t ccc = -1; // none
    uint32_t definingByte = 0;
    // Set only while ccc is not negative, and cleared wherever ccc is cleared. The T-bit case
    // relies on this when it converts ccc to unsigned.
    int32_t pendingByte = -1; // a CCC data byte waiting for its T-bit
    uint32_t byteIndex = 0;
    uint32_t type = kIdle, previousType = UINT32_MAX;
    // Its parity tells the first from the second half of items sent as two values, the PID and the
    // CRC. Repeated items of one type keep counting, so a third value is a first half again.
    uint32_t values = 0; // value codes of the item so far
    uint64_t savedPid = 0;
    uint32_t savedUnit = 0;
    char priv[256];
    size_t privLength = 0;
    priv[0] = 0;
    char text[256];

    const int64_t count = m_codes.count();
    for (int64_t i = 0; i < count; ++i) {
        // Polls for an abort and reports progress once every 4096 codes to keep the loop cheap.
        // After an abort the row still open is written below.
        if ((i & 4095) == 0) {
            if (checkAbort() & 2)
                break;
            setProgress(i);
        }
        const uint32_t c = m_codes.at(i);
        const uint32_t payload = payloadOf(c);
        switch (roleOf(c)) {
        case kRoleType:
            type = payload;
            if (type != previousType)
                values = 0;
            switch (type) {
            case kStart:
                // A START ends whatever transfer was left open: its cells
                // and CCC state do not run into the next one.
                reportWriteRow();
                ccc = -1;
                definingByte = 0;
                pendingByte = -1;
                privLength = 0;
                priv[0] = 0;
                reportSetTime(m_positions.at(i));
                reportSetCell(0, "S");
                break;
            // Unlike a START, this keeps ccc and definingByte, because a direct CCC is followed by
            // a repeated START before its target address and data. Clearing them would show that
            // data as private bytes.
            case kRestart:
                reportWriteRow();
                privLength = 0;
                priv[0] = 0;
                reportSetTime(m_positions.at(i));
                reportSetCell(0, "Sr");
                values = 0;
                break;
            // Ends the CCC as well, so bytes after it count as private data until another CCC
            // value comes. The write sends out a partly filled private-data row.
            case kStop:
                ccc = -1;
                definingByte = 0;
                pendingByte = -1;
                privLength = 0;
                priv[0] = 0;
                reportWriteRow();
                values = 0;
                break;
            default:
                break;
            }
            previousType = type;
            break;
        // Joins the texts of the set bits: payload 0x05 gives "Invalid Address(TE0);Parity
        // Error(TE2)". All six together take about 120 characters, so the offset stays inside the
        // buffer. No row is written here; the cell goes out with the next one.
        case kRoleError: {
            size_t n = 0;
            text[0] = 0;
            for (int bit = 0; bit < 6; ++bit)
                if (payload & (1u << bit))
                    n += size_t(snprintf(text + n, sizeof text - n, "%s%s", n ? ";" : "", kErrorTexts[bit]));
            if (n)
                reportSetCell(4, text);
            break;
        }
        case kRoleIndex:
            // The index has to arrive before the data value it belongs to, since that value uses
            // it to find the row's end.
            if (type == kData)
                byteIndex = payload;
            break;
        case kRoleValue: {
            if (type == kIdle)
                break;
            const uint32_t v = payload;
            const bool first = (values++ & 1) == 0;
            switch (type) {
            case kAddrI2c:
            case kAddrI3c:
            case kBroadcast:
            case kHotJoin: {
                const char* suffix = type == kBroadcast ? " (Broadcast)"
                                     : type == kHotJoin ? " (Hot-Join)"
                                                        : "";
                // Bit 0 is the direction and bits 7 to 1 the address: 0xFC gives "Wr" and address
                // 7E. The cell waits for a later row write.
                vqplugin::reportSetCellf(1, "%s %s%s", (v & 1) ? "Rd" : "Wr", radixText[(v >> 1) & 0x7F],
                                         suffix);
                break;
            }
            case kCcc:
                // From here until a START or STOP, data bytes take the CCC branch of kData.
                ccc = int32_t(v & 0xFF);
                writeCccName(uint32_t(ccc), debugNames);
                reportSetTime(m_positions.at(i));
                writeActivityInterval(uint32_t(ccc));
                break;
            case kTBit:
                // The data byte's rows wait for its T-bit, so an error code arriving in between is
                // in cell 4 before they are written. Private bytes leave pendingByte at -1 and
                // write nothing here.
                if (pendingByte >= 0) {
                    if (fields)
                        writeCccDataFields(uint32_t(pendingByte), byteIndex, uint32_t(ccc), definingByte);
                    else
                        reportWriteRow();
                    pendingByte = -1;
                }
                break;
            case kDefining:
                definingByte = v & 0xFF;
                byteCell(definingByte);
                reportSetTime(m_positions.at(i));
                // The defining byte of 0x97 carries an address in its upper seven bits: 0x52 is
                // shown as 29.
                if (ccc == 0x97) {
                    infoRow("%-8s%s%02X%s", "[7:1]", "Receiver Address(", definingByte >> 1, ")");
                } else if (ccc >= 18 && ccc <= 157) {
                    if (const DefiningByteEntry* table = definingByteTable(uint32_t(ccc))) {
                        const char* name = table[definingByte].name;
                        infoRow("%s(%02X)", name ? name : "", definingByte);
                    }
                }
                break;
            case kData:
                if (ccc < 0) {
                    // A row holds eight bytes; a text that would outgrow its
                    // buffer (indexes that never reach a row's end) goes out
                    // as a row of its own first, so no byte is lost.
                    if (privLength + 3 >= sizeof priv) {
                        // The test first holds at length 255, which is 85 bytes of three
                        // characters each.
                        reportWriteRow();
                        privLength = 0;
                        reportSetTime(m_positions.at(i));
                    }
                    // Copies the terminator too but advances by three, so the text is always
                    // closed and the next byte overwrites the terminator.
                    memcpy(priv + privLength, kHex.text[v & 0xFF], 4);
                    privLength += 3;
                    reportSetCell(3, priv);
                    // Index 7, 15 and so on end a row, and a row starting at a multiple of eight
                    // takes the time of its first byte. A shorter last row waits for the next
                    // START, repeated START or STOP.
                    if (byteIndex % 8 == 7) {
                        reportWriteRow();
                        privLength = 0;
                        priv[0] = 0;
                    } else if (byteIndex % 8 == 0) {
                        reportSetTime(m_positions.at(i));
                    }
                } else {
                    pendingByte = int32_t(v & 0xFF);
                    byteCell(v);
                    reportSetTime(m_positions.at(i));
                }
                break;
            case kPid:
                if (first) {
                    // The 48-bit ID comes as two 24-bit halves, high half first: 0x123456 then
                    // 0x789ABC make 123456789ABC.
                    savedPid = uint64_t(v) << 24;
                } else {
                    const uint64_t pid = savedPid | v;
                    // Six entries of at most 39 characters and five blanks need 239, which fits
                    // the buffer.
                    snprintf(text, sizeof text, "%s %s %s %s %s %s", radixText[(pid >> 40) & 0xFF],
                             radixText[(pid >> 32) & 0xFF], radixText[(pid >> 24) & 0xFF],
                             radixText[(pid >> 16) & 0xFF], radixText[(pid >> 8) & 0xFF],
                             radixText[pid & 0xFF]);
                    reportSetCell(3, text);
                    vqplugin::reportSetCellf(5, "%s(%" PRIX64 ")", "Provisioned ID", pid);
                    reportSetTime(m_positions.at(i));
                    reportWriteRow();
                }
                break;
            case kBcr:
            case kDcr:
                byteCell(v);
                vqplugin::reportSetCellf(5, "%s(%02X)", type == kBcr ? "BCR" : "DCR", v & 0xFF);
                reportSetTime(m_positions.at(i));
                // The raw register byte goes out as its own row before the rows that decode it.
                reportWriteRow();
                if (type == kBcr)
                    writeBcrRows(v & 0xFF);
                else
                    writeDcrRow(v & 0xFF);
                break;
            case kDynamicAddr:
                byteCell(v);
                reportSetTime(m_positions.at(i));
                infoRow("%-8s%s%02X%s", "[7:1]", "Dynamic Addr.(", (v & 0xFF) >> 1, ")");
                break;
            case kDdrCommand:
            case kDdrBroadcast:
            case kDdrDirectTarget:
            case kDdrCcc:
                // Cell 3 and the time must be set before commandWordRows, which writes rows at
                // once.
                wordCell(v & 0xFFFF);
                reportSetTime(m_positions.at(i));
                commandWordRows(*this, type, v & 0xFFFF, debugNames);
                break;
            case kDdrData:
            case kDdrCccData:
                wordCell(v & 0xFFFF);
                reportSetTime(m_positions.at(i));
                reportWriteRow();
                break;
            case kDdrCrc:
            case kDdrCccCrc:
                // The first value is the received 10-bit unit, shown left-aligned in two bytes:
                // 0x32A gives "CA 80". The second is the expected checksum, so the comparison and
                // the information row have to wait for it.
                if (first) {
                    savedUnit = v;
                    vqplugin::reportSetCellf(3, "%02X %02X", (v >> 2) & 0xFF, (v & 3) << 6);
                    reportSetTime(m_positions.at(i));
                } else {
                    // Bits 5 to 1 of the unit are bits 11 to 7 of the left-aligned form; 0x32A
                    // holds checksum 15 in hex.
                    const uint32_t checksum = (savedUnit >> 1) & 0x1F;
                    if (v != checksum)
                        vqplugin::reportSetCellf(4, "CRC Error (expected: %02X)", v);
                    infoRow("[11:7]  CRC-5 Checksum(%02X)", checksum);
                }
                break;
            case kTernaryCommand:
            case kTernaryBroadcast:
            case kTernaryDirectTarget:
            case kTernaryCcc:
            case kTernaryData:
            case kTernaryCccData: {
                // 18 bits fit in 12 ternary digits, as 3^12 = 531441 exceeds 2^18 = 262144; the
                // last place is for the terminator.
                char digits[13];
                tritString(bitsToTrits(v & 0x3FFFF), digits);
                // Shows bits 17 to 2 as two bytes and leaves out the lowest two: 0x7DF8 gives "1F
                // 7E". The ternary digits follow in brackets when symbols is set.
                vqplugin::reportSetCellf(3, "%02X %02X%s%s%s", (v >> 10) & 0xFF, (v >> 2) & 0xFF,
                                         symbols ? " (" : "", symbols ? digits : "", symbols ? ")" : "");
                reportSetTime(m_positions.at(i));
                if (type == kTernaryData || type == kTernaryCccData) {
                    reportWriteRow();
                } else {
                    // Maps to the matching DDR type so both encodings share commandWordRows. The
                    // final branch can only be kTernaryCcc, because the data types were handled
                    // above; a new case label here would need its own mapping.
                    const uint32_t wordType = type == kTernaryCommand        ? kDdrCommand
                                              : type == kTernaryBroadcast    ? kDdrBroadcast
                                              : type == kTernaryDirectTarget ? kDdrDirectTarget
                                                                             : kDdrCcc;
                    commandWordRows(*this, wordType, (v >> 2) & 0xFFFF, debugNames);
                }
                break;
            }
            default:
                break;
            }
            break;
        }
        default:
            break;
        }
    }
    // Sends out cells still open when the codes end without a STOP or the loop was aborted.
    reportWriteRow();
}
