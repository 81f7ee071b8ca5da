/*
 * Turns one SoundWire register access (device, read or write, address, data byte) into a register
 * name and a list of text lines for its fields. describe() picks the register by address range:
 * data port 0, the control port, data ports 1 to 15, then the extended space, with device 14
 * decoded on its own first. An Out object formats into the caller's buffers and counts the lines.
 * Some values span several registers, so bytes seen earlier are kept per device in m_devices, and
 * accesses must be passed in bus order for the combined values to come out right. clear() forgets
 * those bytes.
 */
#include "plugins/soundwire/SoundWireRegisterTexts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Names of field values.
const char* const kBaseClockNames[8] = {"Unknown",
                                        "19.200MHz(Relates to 48 kHz)",
                                        "24.000 MHz(Relates to 48 kHz)",
                                        "24.576 MHz(Relates to 48 kHz)",
                                        "22.5792 MHz(Relates to 44.1 kHz)",
                                        "32.000 MHz(Relates to Bluetooth Freq)",
                                        "Reserved",
                                        "Implementation-Defined Frequency(Disco Data)"};
// Sixteen entries, one for each value of the 4-bit field that indexes it, so the lookup needs no
// range check.
const char* const kClockScaleNames[16] = {"Implementation-Defined",
                                          "1",
                                          "2",
                                          "4",
                                          "8",
                                          "16",
                                          "32",
                                          "64",
                                          "Reserved",
                                          "Reserved",
                                          "Reserved",
                                          "Reserved",
                                          "Reserved",
                                          "Reserved",
                                          "Reserved",
                                          "Reserved"};
// Only four entries although the version field has four bits, so the caller must map values of 4
// and above to entry 0 before indexing.
const char* const kVersionNames[4] = {"Unknown", "1.0", "1.1", "1.2"};
// Indexed by the 5-bit row field of the frame control register; all 32 values have an entry.
const int kRowCounts[32] = {48,  50,  60,  64,  75, 80,  125, 147, 96, 100, 120, 128, 150, 160, 250, 48,
                            192, 200, 240, 256, 72, 144, 90,  180, 48, 48,  48,  48,  48,  48,  48,  48};
const char* const kDataModeNames[4] = {"Normal", "PRBS_Test", "Static_0", "Static_1"};
const char* const kFlowModeNames[4] = {"Normal", "Tx-Controlled", "Rx-Controlled", "Full-Asynchronous"};
const char* const kPackingNames[2] = {"Block-per-Port", "Block-per-Channel"};
const char* const kTestPhyNames[8] = {"Normal",      "M_DataOff", "M_LowLow",  "M_ClockDataOff",
                                      "M_KeeperOff", "Reserved",  "M_LowHigh", "M_AllOff"};
// These are printf formats, not plain texts: each takes the group number as its one int argument.
const char* const kGroupNames[4] = {"Group_Id: None(%d)", "Group_Id: Group12(%d)", "Group_Id: Group13(%d)",
                                    "Group_Id: Reserved(%d)"};

// Many offsets mean different registers when read and when written. Any other access value matches
// neither branch, which leaves some names empty and some field lines out.
enum Access { kReadAccess = 0, kWriteAccess = 1 };

// The texts of one register as they are written.
class Out {
public:
    // Keeps the caller's pointers without copying, so both buffers must outlive the object.
    // `lines` points to an array of rows of kTextSize characters each.
    Out(char* name, char (*lines)[SoundWireRegisterTexts::kTextSize], uint32_t data)
        : m_name(name), m_lines(lines), data(data) {}
    // The attribute counts the implicit this as argument 1, hence 2 for the format and 3 for the
    // first value. Text that does not fit in kTextSize is cut off and still terminated.
    void name(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list a;
        va_start(a, format);
        vsnprintf(m_name, SoundWireRegisterTexts::kTextSize, format, a);
        va_end(a);
    }
    // Appends one row and advances the count. Once kMaxLines rows are filled, further lines are
    // dropped silently, so the caller's array must hold at least kMaxLines rows.
    void line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (m_count >= SoundWireRegisterTexts::kMaxLines)
            return;
        va_list a;
        va_start(a, format);
        vsnprintf(m_lines[m_count++], SoundWireRegisterTexts::kTextSize, format, a);
        va_end(a);
    }
    int bit(int n) const { return int((data >> n) & 1); }
    // Extracts the field from bit hi down to bit lo, both included, shifted to the bottom. With
    // data 0xE8, bits(5, 3) shifts to 0x1D and masks with 7, giving 5. The width must stay below
    // 32, as a shift by 32 is undefined.
    int bits(int hi, int lo) const { return int((data >> lo) & ((1u << (hi - lo + 1)) - 1)); }
    int count() const { return m_count; }

private:
    char* m_name;
    char (*m_lines)[SoundWireRegisterTexts::kTextSize];
    int m_count = 0;

public:
    // describe() passes in just the low byte, so converting this to int gives 0 to 255.
    const uint32_t data;
};

// Lines "<prefix><k><suffix>: %d" for bits hi down to lo, k running from
// `first` down by one.
void bitLines(Out& o, const char* prefix, int first, const char* suffix, int hi, int lo) {
    // The label number and the bit position fall together but need not be equal. With first 10, hi
    // 6 and lo 0, bit 6 is labelled 10 and bit 0 is labelled 4.
    for (int b = hi, k = first; b >= lo; --b, --k)
        o.line("%s%d%s: %d", prefix, k, suffix, o.bit(b));
}

// Splits the byte into a row index (upper five bits) and a column index (lower three). Data 0x0A
// gives row index 1, so 50 rows, and column index 2, so 2 * (2 + 1) = 6 columns.
void frameLines(Out& o) {
    const int r = o.bits(7, 3), c = o.bits(2, 0);
    o.line("Row Ctrl: %d(Row size: %d)", r, kRowCounts[r]);
    o.line("Column Ctrl: %d(Column size: %d)", c, 2 * (c + 1));
}

// Lines of the data-port registers that DP0, DPn and AllDP share: interval,
// offsets, HCtrl and LaneCtrl. False for an offset that is none of them.
bool sharedPortLines(Out& o, int offset, uint8_t* low, uint8_t remembered) {
    // The offset must already be reduced to its bank 0 form, 0x22 to 0x28. `low` is written for
    // 0x22 alone, and `remembered` is used for 0x23 alone.
    switch (offset) {
    case 0x22:
        o.line("Sample Interval Low: %d", int(o.data));
        *low = uint8_t(o.data);
        return true;
    case 0x23:
        o.line("Sample Interval High: %d", int(o.data));
        // The registers hold the interval minus one, split over two bytes. A remembered low byte
        // of 0xFF and a high byte of 0x01 give 255 + 256 + 1 = 512. This relies on the low byte
        // having been seen before the high one.
        o.line("Sample Interval: %d", int(remembered) + 256 * int(o.data) + 1);
        return true;
    case 0x24:
        o.line("Offset 1: %d", int(o.data));
        return true;
    case 0x25:
        o.line("Offset 2: %d", int(o.data));
        return true;
    case 0x26:
        o.line("HStart : %d", o.bits(7, 4));
        o.line("HStop : %d", o.bits(3, 0));
        return true;
    case 0x28:
        o.line("LaneCtrl: %d", o.bits(2, 0));
        return true;
    default:
        return false;
    }
}

// Indexed by the bank 0 offset minus 0x20. The entry for 0x27 is null and must not reach a %s: the
// data port 0 cases leave that offset out, and the other ports name it in a case of their own.
const char* const kBankedNames[9] = {"ChannelEn",   "BlockCtrl2", "SampleCtrl1", "SampleCtrl2", "OffsetCtrl1",
                                     "OffsetCtrl2", "HCtrl",      nullptr,       "LaneCtrl"};

} // namespace

// Zeroes the remembered state of all devices. Afterwards a high interval byte or an ID low byte is
// combined with 0, and addresses from 0x8000 up are shown unpaged until both page registers have
// been seen again.
void SoundWireRegisterTexts::clear() {
    memset(m_devices, 0, sizeof m_devices);
}

// Returns the number of rows written to `lines`. A return of 0 does not mean the register is
// unknown: the name may still be set, as for reserved offsets, or be empty when the access kind
// has no meaning there. Calls change the remembered state of the device, so describing the same
// access again later can give a different text.
int SoundWireRegisterTexts::describe(int device, int access, uint32_t address, uint32_t high, uint32_t low,
                                     uint32_t data, char* name, char (*lines)[kTextSize]) {
    // Nothing is decoded or remembered when a buffer is missing, so such a call also loses the
    // page, ID or interval byte it carried.
    if (!name || !lines)
        return 0;
    // Makes the name an empty string on the paths that return without setting one, such as a read
    // of 0x47.
    name[0] = 0;
    Out o(name, lines, data & 0xFF);
    // The mask keeps the index within 0 to 15. Each device number has its own memory, so
    // interleaved accesses to different devices do not mix their bytes.
    DeviceMemory& m = m_devices[device & 15];
    // The address rules; its two bytes are taken from it.
    (void)high;
    (void)low;
    // Bits above 15 are dropped, which bounds the page byte to 0 to 0xFF; the range tests below
    // depend on that.
    address &= 0xFFFF;
    high = address >> 8;
    low = address & 0xFF;
    const int off = int(low);

    // Device 14 has its own register map, so it must be handled before the common ranges: address
    // 0x4F, for one, means something else for the other devices. This branch returns in every case
    // and leaves the remembered bytes alone.
    if ((device & 15) == 14) {
        if (address == 0x4E) {
            o.name("MCP_TestPHY(%04Xh)", address);
            o.line("PHY Test Control: %s(%d)", kTestPhyNames[o.bits(2, 0)], o.bits(2, 0));
        } else if (address == 0x4F) {
            o.name("MCP_TestMode(%04Xh)", address);
            o.line("Test Enable: %d", o.bit(0));
        } else if ((address >= 0xC0 && address <= 0xFF) || address >= 0x2000) {
            o.name("MCP_Implementation-defined(%04Xh)", address);
            o.line("Data: %d", int(o.data));
        } else {
            o.name("MCP_Reserved(%04Xh)", address);
            o.line("Reserved: %d", int(o.data));
        }
        return o.count();
    }

    // The ranges are tested in rising order and each block returns on all paths, so each later
    // test needs just an upper bound.
    if (address <= 0x3F) {
        // Data port 0.
        const int bank = off >= 0x30 ? 1 : 0, o0 = off >= 0x30 ? off - 0x10 : off;
        switch (off) {
        case 0x00:
            if (access == kReadAccess) {
                o.name("DP0_IntStat(00%02Xh)", off);
                o.line("IntStat ImpDef: %d(Optional)", o.bits(7, 5));
                o.line("SDCA Cascade: %d", o.bit(3));
                o.line("IntStat BRA Failure: %d(Optional)", o.bit(2));
                o.line("IntStat Port Ready: %d", o.bit(1));
                o.line("IntStat Test Fail: %d", o.bit(0));
            } else if (access == kWriteAccess) {
                o.name("DP0_IntClear(00%02Xh)", off);
                o.line("IntClear ImpDef: %d(Optional)", o.bits(7, 5));
                o.line("IntClear BRA Failure: %d(Optional)", o.bit(2));
                o.line("IntClear Port Ready: %d", o.bit(1));
                o.line("IntClear Test Fail: %d", o.bit(0));
            }
            // With an access value that is neither read nor write, this returns 0 and the name
            // stays empty.
            return o.count();
        case 0x01:
            o.name("DP0_IntMask(00%02Xh)", off);
            o.line("IntMask ImpDef: %d(Optional)", o.bits(7, 5));
            o.line("IntMask BRA Failure: %d(Optional)", o.bit(2));
            o.line("IntMask Port Ready: %d(Optional)", o.bit(1));
            o.line("IntMask Test Fail: %d", o.bit(0));
            return o.count();
        case 0x02:
            o.name("DP0_PortCtrl(00%02Xh)", off);
            o.line("BPT_PayloadType: %d", o.bits(7, 6));
            o.line("Next InvertBank: %d", o.bit(4));
            o.line("PortDataMode: %d", o.bits(3, 2));
            return o.count();
        case 0x03:
            o.name("DP0_BlockCtrl1(00%02Xh)", off);
            // The field holds the length minus one: 0x17 is shown as 24, and 0 as 1.
            o.line("WordLength: %d", o.bits(5, 0) + 1);
            return o.count();
        case 0x04:
            o.name("DP0_PrepareStatus(00%02Xh)", off);
            // The status has meaning on a read only; a write gets the name but no lines.
            if (access == kReadAccess)
                o.line("N-Finished Channel 1: %d", o.bit(0));
            return o.count();
        case 0x05:
            o.name("DP0_PrepareCtrl(00%02Xh)", off);
            o.line("Prepare Channel 1: %d", o.bit(0));
            return o.count();
        case 0x20:
        case 0x30:
            o.name("DP0_ChannelEn_Bank_%d(00%02Xh)", bank, off);
            o.line("Enable Channel 1: %d", o.bit(0));
            return o.count();
        case 0x22:
        case 0x23:
        case 0x24:
        case 0x25:
        case 0x26:
        case 0x28:
        case 0x32:
        case 0x33:
        case 0x34:
        case 0x35:
        case 0x36:
        case 0x38:
            // Bank 1 registers lie 0x10 above their bank 0 twins, and o0 has that step removed.
            // Offset 0x33 becomes 0x33 - 0x10 = 0x23, so index 3 names it SampleCtrl2, with bank
            // 1.
            o.name("DP0_%s_Bank_%d(00%02Xh)", kBankedNames[o0 - 0x20], bank, off);
            // The low byte is kept per bank, so that preparing one bank's interval does not
            // disturb the value shown for the other.
            sharedPortLines(o, o0, &m.sampleLow[0][bank], m.sampleLow[0][bank]);
            return o.count();
        default:
            o.name("DP0_Reserved(00%02Xh)", off);
            // The name is set, but the data byte is not shown for reserved offsets.
            return 0;
        }
    }

    if (address <= 0xFF) {
        // The control port.
        switch (off) {
        case 0x40:
            if (access == kReadAccess) {
                o.name("SCP_IntStat_1(00%02Xh)", off);
                o.line("SCP2 Cascade: %d", o.bit(7));
                // Bits 6 to 3 stand for ports 3 to 0. The two further status registers carry on
                // from there: ports 10 to 4 in bits 6 to 0, then ports 14 to 11 in bits 3 to 0.
                bitLines(o, "Port ", 3, " Cascade", 6, 3);
                o.line("IntStat ImpDef1(Optional): %d", o.bit(2));
                o.line("IntStat Bus Clash: %d", o.bit(1));
                o.line("IntStat Parity: %d", o.bit(0));
            } else if (access == kWriteAccess) {
                o.name("SCP_IntClear_1(00%02Xh)", off);
                o.line("IntClear ImpDef1(Optional): %d", o.bit(2));
                o.line("IntClear Bus Clash: %d", o.bit(1));
                o.line("IntClear Parity: %d", o.bit(0));
            }
            return o.count();
        case 0x41:
            o.name("SCP_IntMask_1(00%02Xh)", off);
            o.line("IntMask ImpDef1(Optional): %d", o.bit(2));
            o.line("IntMask Bus Clash: %d", o.bit(1));
            o.line("IntMask Parity: %d", o.bit(0));
            return o.count();
        case 0x42:
            o.name("SCP_IntStat_2(00%02Xh)", off);
            o.line("SCP3 Cascade: %d", o.bit(7));
            bitLines(o, "Port ", 10, " Cascade", 6, 0);
            return o.count();
        case 0x43:
            o.name("SCP_IntStat_3(00%02Xh)", off);
            bitLines(o, "Port ", 14, " Cascade", 3, 0);
            return o.count();
        case 0x44:
            if (access == kReadAccess) {
                o.name("SCP_Stat(00%02Xh)", off);
                o.line("CurrentBank: %d", o.bit(6));
                o.line("High-PHY_NotOK(Optional): %d", o.bit(5));
                o.line("ClockStop_NotFinished: %d", o.bit(0));
            } else if (access == kWriteAccess) {
                o.name("SCP_Ctrl(00%02Xh)", off);
                o.line("ForceReset: %d", o.bit(7));
                o.line("Clock Stop Now: %d", o.bit(1));
            }
            return o.count();
        case 0x45:
            o.name("SCP_SystemCtrl(00%02Xh)", off);
            o.line("High-PHY_Select(Optional): %d", o.bit(4));
            o.line("WakeUpEnable(Optional): %d", o.bit(3));
            o.line("ClockStopMode(Optional): %d", o.bit(2));
            o.line("ClockStop Prepare: %d", o.bit(0));
            return o.count();
        case 0x46: {
            o.name("SCP_DevNumber(00%02Xh)", off);
            const int g = o.bits(5, 4);
            char t[kTextSize];
            // The table entry is itself the format, so the text is built here and then passed
            // through "%s". Data 0x23 gives g = 2 and the text "Group_Id: Group13(2)", followed by
            // device number 3.
            snprintf(t, sizeof t, kGroupNames[g], g);
            o.line("%s", t);
            o.line("Device Number: %d", o.bits(3, 0));
            return o.count();
        }
        case 0x47:
            if (access == kWriteAccess) {
                o.name("SCP_High-PHY_Check(00%02Xh)", off);
                o.line("High-PHY_NotOK: %d", o.bit(5));
            }
            return o.count();
        case 0x48:
            o.name("SCP_AddrPage1(00%02Xh)", off);
            o.line("Addr[30:23]: %02Xh", int(o.data));
            // Remembered for paged addresses from 0x8000 up. The separate flag is needed because 0
            // is a valid page value and could not be told from "not seen yet".
            m.page1 = uint8_t(o.data);
            m.page1Set = true;
            return o.count();
        case 0x49:
            o.name("SCP_AddrPage2(00%02Xh)", off);
            o.line("Addr[22:15]: %02Xh", int(o.data));
            m.page2 = uint8_t(o.data);
            m.page2Set = true;
            return o.count();
        case 0x4A:
            o.name("SCP_KeeperEn(00%02Xh)", off);
            // Bits 7 to 2 keep their own numbers as labels. Bit 1 is written separately because it
            // does not carry the optional mark.
            bitLines(o, "Keeper En", 7, "(Optional)", 7, 2);
            o.line("Keeper En1: %d", o.bit(1));
            return o.count();
        case 0x4B:
            o.name("SCP_BankDelay(00%02Xh)", off);
            o.line("Bank Switch Delay: %02Xh", int(o.data));
            return o.count();
        case 0x4C:
            o.name("SCP_Commit(00%02Xh)", off);
            if (access == kWriteAccess) {
                bitLines(o, "Commit_", 7, "(Optional)", 7, 2);
                o.line("Commit_1: %d", o.bit(1));
            }
            return o.count();
        case 0x4D:
            o.name("SCP_BusClock_Base(00%02Xh)", off);
            o.line("Base Clock Freq: %s(%dh)", kBaseClockNames[o.bits(2, 0)], o.bits(2, 0));
            return o.count();
        case 0x4F:
            o.name("SCP_TestMode(00%02Xh)", off);
            if (access == kWriteAccess)
                o.line("TestEnable: %d", o.bit(0));
            return o.count();
        case 0x50:
            o.name("SCP_DevId_0(00%02Xh)", off);
            if (access == kReadAccess) {
                // Versions past the name table read as unknown.
                const int v = o.bits(7, 4);
                o.line("Soundwire v%s(%Xh)", kVersionNames[v < 4 ? v : 0], v);
                o.line("UniqueId: %d", o.bits(3, 0));
            }
            return o.count();
        case 0x51:
        case 0x53:
            o.name("SCP_DevId_%d(00%02Xh)", off - 0x50, off);
            if (access == kReadAccess) {
                // The high byte of a two-byte ID comes at the lower offset. It is stored here so
                // that the read of the next offset can show the full number; the two IDs have
                // separate fields.
                o.line(off == 0x51 ? "MIPI Manufacturer ID (MSB): %02Xh" : "Manufacturer PartID (MSB): %02Xh",
                       int(o.data));
                (off == 0x51 ? m.devId1 : m.devId3) = uint8_t(o.data);
            }
            return o.count();
        case 0x52:
        case 0x54:
            o.name("SCP_DevId_%d(00%02Xh)", off - 0x50, off);
            if (access == kReadAccess) {
                // Joins the remembered high byte with this low byte: 0x12 and then 0x34 give
                // 0x1234. If the high byte was not read first, the result uses whatever was stored
                // before, or 0 after clear().
                const int id = (off == 0x52 ? m.devId1 : m.devId3) * 256 + int(o.data);
                if (off == 0x52) {
                    o.line("MIPI Manufacturer ID (LSB): %02Xh", int(o.data));
                    o.line("MIPI Manufacturer ID: %04Xh", id);
                } else {
                    o.line("Manufacturer PartID (LSB): %02Xh", int(o.data));
                    o.line("Manufacturer PartID: %04Xh", id);
                }
            }
            return o.count();
        case 0x55:
            o.name("SCP_DevId_5(00%02Xh)", off);
            if (access == kReadAccess)
                o.line("Class: %02Xh", int(o.data));
            return o.count();
        case 0x58:
        case 0x59:
        case 0x5A:
        case 0x5B:
        case 0x5C:
        case 0x5D:
        case 0x5E:
        case 0x5F: {
            const bool mask = off >= 0x5C;
            // Offsets 0x58 to 0x5B and 0x5C to 0x5F both number 1 to 4. For example 0x5D gives 5 %
            // 4 + 1 = 2, the second mask register.
            const int k = (off - 0x58) % 4 + 1;
            const char* prefix = mask                    ? "IntMask SDCA_"
                                 : access == kReadAccess ? "IntStat SDCA_"
                                                         : "IntClear SDCA_";
            // The order matters: mask registers are the same for both access kinds, so they are
            // tested before the access. An unknown access returns 0 here, before the IntClear
            // prefix chosen above as the fallback could be used.
            if (mask)
                o.name("SCP_SDCA_IntMask%d(00%02Xh)", k, off);
            else if (access == kReadAccess)
                o.name("SCP_SDCA_IntStat%d(00%02Xh)", k, off);
            else if (access == kWriteAccess)
                o.name("SCP_SDCA_IntClear%d(00%02Xh)", k, off);
            else
                return 0;
            const char* suffix = mask || access == kReadAccess ? "(Optional)" : "";
            // Each register covers eight interrupts, numbered on from the one before: k = 2 labels
            // its bits 15 down to 8. The fourth has no line for bit 7 and runs from 30 down to 24.
            if (k < 4)
                bitLines(o, prefix, 8 * k - 1, suffix, 7, 0);
            else
                bitLines(o, prefix, 30, suffix, 6, 0);
            return o.count();
        }
        case 0x60:
        case 0x61:
        case 0x70:
        case 0x71:
            // Bit 0 of the offset picks the register and bit 4 the bank: 0x71 is the next-frame
            // register of bank 1. Both formats must take the same two arguments in the same order.
            o.name(off & 1 ? "SCP_Next_Frame_Bank_%d(00%02Xh)" : "SCP_Frame_Ctrl_Bank_%d(00%02Xh)",
                   off >> 4 & 1, off);
            if (access == kWriteAccess)
                frameLines(o);
            return o.count();
        case 0x62:
        case 0x72:
            o.name("SCP_Clock_Scale_Bank_%d(00%02Xh)", off >> 4 & 1, off);
            o.line("Clock Scale: %s(%dh)", kClockScaleNames[o.bits(3, 0)], o.bits(3, 0));
            return o.count();
        default:
            break;
        }
        // Eight registers in a row, so k runs from 0 to 7. Reads give the status fields and writes
        // the control fields, with the same bit layout.
        if (off >= 0x73 && off <= 0x7A) {
            const int k = off - 0x73;
            if (access == kReadAccess) {
                o.name("SCP_PhyOutStat_%d(00%02Xh)", k, off);
                o.line("SlewTime_Stat_%d: %d", k, o.bits(7, 6));
                o.line("DriveStrength_Stat_%d: %d", k, o.bits(5, 3));
                o.line("CapLoad_Stat_%d: %d", k, o.bits(2, 0));
            } else if (access == kWriteAccess) {
                o.name("SCP_PhyOutCtrl_%d(00%02Xh)", k, off);
                o.line("SlewTime_Ctrl_%d(Optional): %d", k, o.bits(7, 6));
                o.line("DriveStrength_Ctrl_%d(Optional): %d", k, o.bits(5, 3));
                o.line("CapLoad_Ctrl_%d(Optional): %d", k, o.bits(2, 0));
            }
            return o.count();
        }
        // The upper end needs no test, as this block handles addresses up to 0xFF. Offsets left
        // over below 0xC0 fall through to the reserved name.
        if (off >= 0xC0) {
            o.name(off < 0xE0   ? "Implementation_Defined_Common(00%02Xh)"
                   : off < 0xF0 ? "Implementation_Defined_Bank0(00%02Xh)"
                                : "Implementation_Defined_Bank1(00%02Xh)",
                   off);
            o.line("%d", int(o.data));
            return o.count();
        }
        o.name("Reserved(00%02Xh)", off);
        return 0;
    }

    // The high byte is 1 to 15 here, since page 0 was handled above, and it doubles as the port
    // number.
    if (address <= 0x0FFF) {
        // Data ports 1 to 14, or all of them at once (AllDP, page 15).
        const bool all = high == 15;
        const int n = int(high & 15);
        char prefix[32], at[16];
        if (all) {
            // The prefix and the four-digit address are built once, so the same formats serve a
            // single port and AllDP. Port 3 at offset 0x22 gives "DP3" and "0322".
            snprintf(prefix, sizeof prefix, "AllDP");
            snprintf(at, sizeof at, "0F%02X", off);
        } else {
            snprintf(prefix, sizeof prefix, "DP%d", n);
            snprintf(at, sizeof at, "%02X%02X", n, off);
        }
        // Unlike in data port 0, the offset can run up to 0xFF, so the bank 1 window needs an
        // upper bound. Without it, offsets such as 0xC0 would count as bank 1.
        const int bank = off >= 0x30 && off <= 0x38 ? 1 : 0, o0 = bank ? off - 0x10 : off;
        switch (off) {
        case 0x00:
            if (access == kReadAccess)
                o.name("%s_IntStat(%sh)", prefix, at);
            else if (access == kWriteAccess)
                o.name("%s_IntClear(%sh)", prefix, at);
            else
                return 0;
            {
                const char* kind = access == kReadAccess ? "IntStat" : "IntClear";
                o.line("%s ImpDef3: %d(Optional)", kind, o.bit(7));
                o.line("%s ImpDef2: %d(Optional)", kind, o.bit(6));
                o.line("%s ImpDef1: %d(Optional)", kind, o.bit(5));
                o.line("%s Port Ready: %d", kind, o.bit(1));
                o.line("%s Test Fail: %d", kind, o.bit(0));
            }
            return o.count();
        case 0x01:
            o.name("%s_IntMask(%sh)", prefix, at);
            o.line("IntMask ImpDef3: %d(Optional)", o.bit(7));
            o.line("IntMask ImpDef2: %d(Optional)", o.bit(6));
            o.line("IntMask ImpDef1: %d(Optional)", o.bit(5));
            o.line("IntMask Port Ready: %d(Optional)", o.bit(1));
            o.line("IntMask Test Fail: %d", o.bit(0));
            return o.count();
        case 0x02:
            o.name("%s_PortCtrl(%sh)", prefix, at);
            o.line("Port Direction: %d", o.bit(5));
            o.line("Next InvertBank: %d", o.bit(4));
            // For AllDP the modes are shown as plain numbers, while a single port also gets the
            // mode names.
            if (all) {
                o.line("PortDataMode: %d", o.bits(3, 2));
                o.line("PortFlowMode(Optional): %d", o.bits(1, 0));
            } else {
                o.line("PortDataMode: %s(%d)", kDataModeNames[o.bits(3, 2)], o.bits(3, 2));
                o.line("PortFlowMode(Optional): %s(%d)", kFlowModeNames[o.bits(1, 0)], o.bits(1, 0));
            }
            return o.count();
        case 0x03:
            o.name("%s_BlockCtrl1(%sh)", prefix, at);
            o.line("WordLength: %d", o.bits(5, 0) + 1);
            return o.count();
        case 0x04:
            o.name("%s_PrepareStatus(%sh)", prefix, at);
            if (access == kReadAccess) {
                char p[16];
                if (all)
                    snprintf(p, sizeof p, "AllDP");
                else
                    snprintf(p, sizeof p, "%d", n);
                // Bit b belongs to channel b + 1. Channel 1 follows outside the loop because its
                // text has no optional mark; the prepare register below does the same.
                for (int b = 7; b >= 1; --b)
                    o.line("%s-Finished Channel %d(Optional): %d", p, b + 1, o.bit(b));
                o.line("%s-Finished Channel 1: %d", p, o.bit(0));
            }
            return o.count();
        case 0x05:
            o.name("%s_PrepareCtrl(%sh)", prefix, at);
            bitLines(o, "Prepare Channel ", 8, "(Optional)", 7, 1);
            o.line("Prepare Channel 1: %d", o.bit(0));
            return o.count();
        case 0x20:
        case 0x30:
            o.name("%s_ChannelEn_Bank_%d(%sh)", prefix, bank, at);
            bitLines(o, "Enable Channel ", 8, "", 7, 0);
            return o.count();
        case 0x21:
        case 0x31:
            o.name("%s_BlockCtrl2_Bank_%d(%sh)", prefix, bank, at);
            o.line("Block Group Control: %d", o.bit(7));
            return o.count();
        case 0x27:
        case 0x37:
            // Has its own case because the name depends on both the port kind and the bank, and
            // because the shared name table holds null for this offset.
            if (all) {
                o.name("AllDP_Block_Ctrl_Bank_%d(%sh)", bank, at);
            } else if (bank == 0) {
                o.name("%s_Block_Ctrl_3(%sh)", prefix, at);
            } else {
                o.name("%s_Reserved(%sh)", prefix, at);
                return 0;
            }
            o.line("Block Packing Mode : %s(%d)", kPackingNames[o.bit(0)], o.bit(0));
            return o.count();
        case 0x22:
        case 0x23:
        case 0x24:
        case 0x25:
        case 0x26:
        case 0x28:
        case 0x32:
        case 0x33:
        case 0x34:
        case 0x35:
        case 0x36:
        case 0x38: {
            o.name("%s_%s_Bank_%d(%sh)", prefix, kBankedNames[o0 - 0x20], bank, at);
            // AllDP sets the low byte of ports 1 to 15 and reads port 15's.
            const int port = all ? 15 : n;
            // A local copy lets one store below serve both a single port and AllDP. It starts with
            // the remembered value and is changed for the low interval register only.
            uint8_t low8 = m.sampleLow[port][bank];
            sharedPortLines(o, o0, &low8, m.sampleLow[port][bank]);
            // Runs once for a single port and over ports 1 to 15 for AllDP; port 0 has its own
            // range and is not touched. After an AllDP low byte of 0x1F, a high byte of 0 on port
            // 3 in the same bank shows 31 + 0 + 1 = 32.
            if (o0 == 0x22)
                for (int p = all ? 1 : n; p <= port; ++p)
                    m.sampleLow[p & 15][bank] = low8;
            return o.count();
        }
        default:
            break;
        }
        if (off >= 0xC0) {
            o.name(off < 0xE0   ? "%s_Implementation_Defined_Common(%sh)"
                   : off < 0xF0 ? "%s_Implementation_Defined_Bank0(%sh)"
                                : "%s_Implementation_Defined_Bank1(%sh)",
                   prefix, at);
            o.line("%d", int(o.data));
            return o.count();
        }
        o.name("%s_Reserved(%sh)", prefix, at);
        return 0;
    }

    // The extended address space.
    if (address < 0x8000) {
        // Addresses from 0x1000 to 0x7FFF do not depend on the page registers and are split by
        // address alone.
        if (address < 0x1800) {
            o.name("Extended Device Class Information(%08Xh)", address);
            o.line("Class Info: %02Xh", int(o.data));
        } else if (address < 0x2000) {
            o.name("Reserved(%08Xh)", address);
            o.line("Reserved: %02Xh", int(o.data));
        } else {
            o.name("Implementation-defined usage 56KB(%08Xh)", address);
            o.line("Implementation-defined: %02Xh", int(o.data));
        }
        return o.count();
    }
    // Both halves of the page are needed for a full address. Until then the plain 16-bit address
    // is shown by the lines at the end.
    if (m.page1Set && m.page2Set) {
        // Page 1 supplies bits 30 to 23, page 2 bits 22 to 15, and the address its low 15 bits
        // once 0x8000 is taken off. Pages 0x80 and 0x01 with address 0x8010 give 0x40000000 +
        // 0x8000 + 0x10 = 0x40008010, which falls in the audio controls range.
        const uint32_t f = uint32_t(m.page1) << 23 | uint32_t(m.page2) << 15 | (address - 0x8000);
        if (f < 0x00010000) {
            // Setting bit 15 again shows the address as it was on the bus: with both pages 0,
            // address 0x8010 gives f = 0x10 and is printed as 00008010h.
            o.name("Implementation-defined usage 56KB(%08Xh)", f | 0x8000);
            o.line("Data: %02Xh", int(o.data));
        } else if (f <= 0x3FFFFFFF) {
            o.name("Implementation-defined usage 1023.96MB(%08Xh)", f);
            o.line("Implementation-defined: %02Xh", int(o.data));
        } else if (f <= 0x43FFFFFF) {
            o.name("SoundWire Device Class for Audio Controls(%08Xh)", f);
            o.line("Defined in: %02Xh", int(o.data));
        } else if (f <= 0x47FFFFFF) {
            o.name("SoundWire Device Class for Audio Memory(%08Xh)", f);
            o.line("Implementation-defined: %02Xh", int(o.data));
        } else {
            // Takes the rest, from 0x48000000 up to 0x7FFFFFFF, the largest value the 31 address
            // bits can form.
            o.name("Reserved 896MB(%08Xh)", f);
            o.line("Reserved: %02Xh", int(o.data));
        }
        return o.count();
    }
    o.name("Implementation-defined usage 56KB(%08Xh)", address);
    o.line("Data: %02Xh", int(o.data));
    return o.count();
}
