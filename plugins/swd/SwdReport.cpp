// The SWD report: one row per transaction, the register bit breakdowns and
// the MEM-AP trackers that name the addresses a transfer reaches.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/protocols/swd/SwdRegisters.h"
#include "plugins/swd/VkSWD.h"

#include <cstring>

namespace swd {
namespace {

const char* const kSwdReportColumns[] = {"Select", "RnW", "Address (h)", "ACK", "Data", "Information",
                                         "Error Message"};

void setPair(paReportWriter* w, int pair, int index) {
    w->setColourPair(pair, vqplugin::textColour(index), vqplugin::backgroundColour(index));
}

void restoreColumnColours(paReportWriter* w) {
    for (int i = 0; i < 7; ++i)
        w->setColumnColour(i, i);
}

// Writes the row in hand, then one row per bit field, all with the same time. Columns 0 to 3 use
// pair 7, white on white, until the colours are restored at the end.
void fieldRows(paReportWriter* w, const Register* reg, uint32_t word, int64_t time) {
    w->writeRow();
    for (int i = 0; i < 4; ++i)
        w->setColumnColour(i, 7);
    for (int f = 0; f < reg->fieldCount; ++f) {
        const BitField& b = reg->fields[f];
        const uint32_t value = (word >> b.shift) & b.mask;
        int digits = 0;
        // One hex digit for every four mask bits, rounded up: mask 0x1 gives 1 digit, 0x1F gives 2
        // and 0xFFF gives 3.
        for (uint32_t m = b.mask; m; m >>= 4)
            ++digits;
        char text[96];
        // The name and a space, in 32 characters, then the value.
        TextOut(text, sizeof text).add(b.name).add(" ").spaces(31 - int(strlen(b.name))).hex(value, digits);
        w->setTime(time);
        w->setCell(4, text);
        w->writeRow();
    }
    restoreColumnColours(w);
}

// The AP register of an ADDR item's second value.
const Register* apRegister(int apType, uint32_t second) {
    int count = 0;
    const Register* table = apRegisters(apType, &count);
    const uint8_t* index = apIndexTable(apType);
    if (!table || !index)
        return nullptr;
    // Bits 2 to 7 of the address pick the register, so 0x14 reads entry 5 of the index table. A
    // number past the last register gives null.
    const int entry = index[(second >> 2) & 0x3F];
    return entry < count ? &table[entry] : nullptr;
}

// Looks ahead from a Start item to decide whether the filter shows the transaction. Each item
// takes three codes, so i + 9 is the fourth item, the ADDR; a transaction that ends before it is
// not shown.
bool rowShown(const paCodeArray& codes, int64_t n, int64_t i, const Options& o) {
    if (i + 11 >= n || codes.at(i + 9) != kAddr)
        return false;
    const uint32_t first = codes.at(i + 10), second = codes.at(i + 11);
    int bit;
    // The first value tells the kind of address: below -2 a DP register, -2 an AP register with
    // its bank known, -1 an AP register with the bank unknown. kOtherAp must be answered before
    // the last branch, which indexes the table without a null test.
    if (first < uint32_t(-2)) {
        bit = 2 + dpIndex(first, second);
    } else if (o.apType == kOtherAp) {
        bit = 10;
    } else if (first != uint32_t(-2)) {
        bit = o.apType == kJtagAp ? 18 : 20;
    } else {
        bit = 10 + apIndexTable(o.apType)[(second >> 2) & 0x3F];
    }
    return (o.filterMask >> bit) & 1;
}

// Gives name and offset for a known register and the offset alone when the AP bank is unknown. An
// AP register without a name shows its numbers: 0x14 gives bank 1, register 1, offset 4.
void addressCell(const Options& o, uint32_t first, uint32_t second, char* text, int size) {
    const uint32_t offset = second & 0xF;
    if (first < uint32_t(-2)) {
        TextOut(text, size_t(size))
            .padded(kDpRegisters[dpIndex(first, second)].name, 25)
            .add(" (")
            .hex(offset)
            .add(")");
    } else if (first != uint32_t(-2)) {
        TextOut(text, size_t(size)).hex(offset);
    } else {
        const Register* reg = o.apType == kOtherAp ? nullptr : apRegister(o.apType, second);
        if (!reg || strcmp(reg->name, "Reserved") == 0)
            TextOut(text, size_t(size))
                .add("Bank ")
                .hex((second >> 4) & 0xF)
                .add("  Register ")
                .hex((second >> 2) & 3)
                .add("        (")
                .hex(offset)
                .add(")");
        else
            TextOut(text, size_t(size)).padded(reg->name, 25).add(" (").hex(offset).add(")");
    }
}

// The first ACK bit on the wire stands highest, so OK, sent as 1, 0, 0, has the value 4.
const char* ackText(uint32_t ack) {
    return ack == 4 ? "OK" : ack == 2 ? "Wait" : ack == 1 ? "Fault" : "ACK Error";
}

} // namespace
} // namespace swd

// Explains one register value and keeps the trackers in step. w is null for a transaction the
// filter hides; the trackers are still updated then, because later visible rows depend on them.
void VkSWD::breakdown(paReportWriter* w, DecodeDataSetting* context, const swd::Register* reg, uint32_t word,
                      Trackers& t, int64_t time) {
    using namespace swd;
    if (!reg)
        return;
    char text[96];
    switch (reg->breakdown) {
    case Breakdown::None:
        return;
    case Breakdown::Rows:
        if (w)
            fieldRows(w, reg, word, time);
        return;
    case Breakdown::Csw:
        t.tarMode = int((word >> 4) & 3);
        // Bit 1 means 32 bits; otherwise 0 gives 8 and 1 gives 16. A word of 0x12 sets 32 bits
        // here and tarMode 1 above.
        t.accessSize = (word & 2) ? 32 : int(word & 3) * 8 + 8;
        if (w)
            fieldRows(w, reg, word, time);
        return;
    case Breakdown::Cfg:
        t.littleEndian = word & 1;
        if (w)
            fieldRows(w, reg, word, time);
        return;
    case Breakdown::Base:
        // The low 12 bits are not part of the address: 0xE00FF003 gives base 0xE00FF000.
        t.base = word & ~0xFFFu;
        if (w)
            fieldRows(w, reg, word, time);
        return;
    case Breakdown::Tar:
        t.tar = word;
        t.tarKnown = true;
        if (w)
            for (const TarRegion& r : kTarRegions)
                if (word == t.base + r.offset) {
                    w->setCell(5, r.name);
                    break;
                }
        return;
    case Breakdown::Banked:
        if (w) {
            // The third character of the register's name is its bank digit. With TAR 0x20000014
            // the digit 2 gives 0x20000010 + 8 = 0x20000018; TAR itself does not move.
            const uint32_t k = uint32_t(reg->name[2] - '0');
            if (t.tarKnown)
                TextOut(text, sizeof text).add("Accessing Address ").hex((t.tar & ~0xFu) + 4 * k, 8);
            else
                TextOut(text, sizeof text).add("TAR Address Unknown!!");
            w->setCell(5, text);
        }
        return;
    case Breakdown::ComponentId1:
        if (w) {
            fieldRows(w, reg, word, time);
            w->setTime(time);
            TextOut(text, sizeof text).add("Class : ").add(kComponentClasses[(word >> 4) & 0xF]);
            w->setCell(4, text);
            w->writeRow();
        }
        return;
    case Breakdown::Drw:
        break;
    }
    // DRW: the access goes to the current TAR, which then moves on.
    const uint32_t address = t.tar;
    // This transfer used the address saved above, so TAR may advance now. It does so before the
    // null test, so that hidden transfers count too. With tarMode 1 and 16-bit access 0x20000000
    // becomes 0x20000002; tarMode 2 adds 4 whatever the size.
    if (t.tarMode == 1)
        t.tar += uint32_t(t.accessSize / 8);
    else if (t.tarMode == 2)
        t.tar += 4;
    if (!w)
        return;
    if (!t.tarKnown) {
        w->setCell(5, "UNKNOWN TAR Address");
        return;
    }
    // Testing address >= base first keeps the subtraction from wrapping for addresses below the 4
    // KB block.
    if (address >= t.base && address - t.base < 0x1000) {
        const uint32_t offset = address - t.base;
        if (offset == 0) {
            w->setCell(5, "Access ROM Table Entry 0");
        } else if (offset >= 0xFCC) {
            // The registers lie four bytes apart: offset 0xFCC gives entry 0, 0xFD0 entry 1 and
            // 0xFFC entry 12.
            const Register* rom = &kRomRegisters[((address & 0xFF) - 0xCC) / 4];
            TextOut(text, sizeof text).add("Access ").add(rom->name);
            w->setCell(5, text);
            breakdown(w, context, rom, word, t, time);
        } else {
            TextOut(text, sizeof text).add("TAR Address = ").hex(address, 8);
            w->setCell(5, text);
        }
    } else {
        TextOut(text, sizeof text).add("TAR Address = ").hex(address, 8);
        w->setCell(5, text);
        if (t.byteLanes) {
            w->writeRow();
            for (int i = 0; i < 4; ++i)
                w->setColumnColour(i, 7);
            const auto row = [&](const char* cell) {
                w->setTime(time);
                w->setCell(4, cell);
                w->writeRow();
            };
            if (t.accessSize == 8) {
                row(t.littleEndian ? "Little-Endian" : "Big-Endian");
                for (int b = 0; b < 4; ++b) {
                    const int shift = t.littleEndian ? 24 - 8 * b : 8 * b;
                    TextOut(text, sizeof text)
                        .hex((word >> shift) & 0xFF, 2)
                        .add("  Access to ")
                        .hex(address + uint32_t(b), 8);
                    row(text);
                }
            } else {
                row(t.littleEndian ? "Little-Endian" : "Big-Endian");
                const uint32_t firstHalf = t.littleEndian ? word >> 16 : word & 0xFFFF;
                const uint32_t secondHalf = t.littleEndian ? word & 0xFFFF : word >> 16;
                TextOut(text, sizeof text).hex(firstHalf, 4).add("  Access to ").hex(address, 8);
                row(text);
                TextOut(text, sizeof text).hex(secondHalf, 4).add("  Access to ").hex(address + 2, 8);
                row(text);
            }
        }
    }
    w->writeRow();
    restoreColumnColours(w);
}

void VkSWD::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    using namespace swd;
    const Options o = readOptions(context);
    // The trackers start from the settings, as a capture may begin after CSW was written; values
    // decoded later replace them.
    Trackers t;
    t.tarMode = o.tarMode;
    t.accessSize = o.accessSize;
    t.littleEndian = o.littleEndian;
    t.byteLanes = o.byteLanes;

    for (int i = 0; i < 7; ++i)
        w->setColumnName(i, kSwdReportColumns[i]);
    setPair(w, 0, kindColour(context, kSelect));
    setPair(w, 1, kindColour(context, kMode));
    setPair(w, 2, kindColour(context, kAddr));
    setPair(w, 3, kindColour(context, kAck));
    setPair(w, 4, kindColour(context, kData));
    setPair(w, 5, 5);
    w->setColourPair(6, 0x0000FFu, 0xFFFFFFu);
    w->setColourPair(7, 0xFFFFFFu, 0xFFFFFFu);
    w->writeHeader();
    restoreColumnColours(w);

    const int64_t n = codes.count();
    const int64_t step = vqplugin::reportProgressStep(int32_t(n > INT32_MAX ? INT32_MAX : n));
    bool shown = false, ap = false, bankKnown = false, rnw = false, parityError = false;
    uint32_t addrFirst = 0, addrSecond = 0, word = 0;
    int64_t rowTime = 0;
    const Register* pendingRead = nullptr;
    char text[160];
    // Codes come in threes, so stopping at n - 2 keeps i + 2 inside the array.
    for (int64_t i = 0; reportContinues(context, i, n - 2); i += 3) {
        const int64_t progress = i / step + 750;
        if (progress <= 1000)
            setProgressWord(context, int32_t(progress));
        const uint32_t kind = codes.at(i), first = codes.at(i + 1), second = codes.at(i + 2);
        switch (kind) {
        case kStart:
            w->writeRow();
            shown = rowShown(codes, n, i, o);
            rowTime = positions.at(i);
            if (shown)
                w->setTime(rowTime);
            break;
        case kSelect:
            if (shown)
                w->setCell(0, second ? "AP" : "DP");
            break;
        case kMode:
            rnw = second != 0;
            if (shown)
                w->setCell(1, rnw ? "Read" : "Write");
            break;
        case kAddr:
            addrFirst = first;
            addrSecond = second;
            ap = first >= uint32_t(-2);
            bankKnown = first == uint32_t(-2);
            if (shown) {
                addressCell(o, first, second, text, sizeof text);
                w->setCell(2, text);
            }
            break;
        case kAck:
            if (shown)
                w->setCell(3, ackText(second));
            break;
        case kData:
            word = (first & 0xFFFF) << 16 | (second & 0xFFFF);
            if (shown) {
                dataBytesText(context, word, text, sizeof text);
                w->setCell(4, text);
            }
            break;
        // The breakdown waits for the parity item, when address, direction and data word are all
        // known.
        case kDataParity: {
            parityError = second == 2;
            if (shown && parityError)
                w->setCell(6, "Data Parity Error Detected!!");
            paReportWriter* out = shown ? w : nullptr;
            if (ap) {
                if (o.apBits && bankKnown) {
                    const Register* reg = apRegister(o.apType, addrSecond);
                    // AP reads are posted in SWD: the data of this read belongs to the AP read
                    // before it, so it is broken down as pendingRead and the new register waits.
                    // Reading TAR, then DRW, then DP offset 0xC gives TAR's value in the second
                    // transaction and DRW's in the third. A write carries its own data.
                    if (rnw) {
                        if (pendingRead)
                            breakdown(out, context, pendingRead, word, t, rowTime);
                        pendingRead = reg;
                    } else {
                        breakdown(out, context, reg, word, t, rowTime);
                    }
                }
            } else {
                const uint32_t offset = addrSecond & 0xC;
                // A DP read at 8 or 0xC hands over the data of the last AP read, which uses up the
                // waiting register. With none waiting it is treated as an ordinary DP register.
                if (rnw && (offset == 8 || offset == 0xC) && pendingRead) {
                    breakdown(out, context, pendingRead, word, t, rowTime);
                    pendingRead = nullptr;
                } else if (o.dpBits) {
                    breakdown(out, context, &kDpRegisters[dpIndex(addrFirst, addrSecond)], word, t, rowTime);
                }
            }
            parityError = false;
            break;
        }
        default:
            break;
        }
    }
    // The last transaction has no Start after it to write its row.
    w->writeRow();
}
