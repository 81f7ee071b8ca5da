/*
 * Turns a SWIM memory transaction into readable register rows. The path runs from address bytes to
 * a register number in selectRegister, from the number to a name and field list in registerEntry,
 * then per field to a value cut out by fieldValue and printed by writeFieldRow, which finds the
 * wording with fieldText. Constant tables drive all of this, so nothing is kept between calls and
 * pointers into the tables stay valid. The numbers 16 to 33 tie selectRegister to the order of
 * kRegisters, so the two must change together.
 */
#include "engine/protocols/swim/SwimRegisters.h"

namespace swim {

namespace {

using protocols::ValueName;

constexpr uint8_t kRead = 1, kBoth = 3;

// The text count is fixed at 2 and the pointer carries no array size, so a non-null texts must
// point to two entries, one for value 0 and one for value 1.
constexpr RegisterField bitField(const char* name, int bit, const ValueName* texts,
                                 uint8_t direction = kBoth) {
    return {direction, 0, 0, int8_t(bit), int8_t(bit), 0, 1, name, texts, 2};
}
// Without texts the row ends after the number: data 0x12 in DM_BKR1E reads "[7:0]BK1[23:16] = 18,
// ".
constexpr RegisterField byteField(const char* name) {
    return {kBoth, 0, 0, 7, 0, 0, 255, name, nullptr, 0};
}
// A field list carries no length, so this entry has to close each one. Its bit bounds are valid to
// fieldValue, which returns 0 for it, so a walk must test firstByte and not wait for -1 as a
// value.
constexpr RegisterField kEndOfFields = {0, -1, -1, 0, 0, 0, 0, nullptr, nullptr, 0};

// Two texts of a one-bit field: value 0, value 1.
#define SWIM_BIT_TEXTS(id, zero, one) const ValueName id[2] = {{0, 0, zero}, {1, 1, one}};

SWIM_BIT_TEXTS(kWdgoff, "Watchdog counters are not stopped while the CPU is stalled by DM",
               "Watchdog counters are stopped while the CPU is stalled by DM")
SWIM_BIT_TEXTS(kBir, "No break on data read", "Break on data read")
SWIM_BIT_TEXTS(kBiw, "No break on data write", "Break on data write")
SWIM_BIT_TEXTS(kFvRom, "Vector table is in the program memory area (8000h)",
               "Vector table is in the ROM memory area (depends on the product)")
SWIM_BIT_TEXTS(kFvRam, "Vector table is in Program Memory area (8000h)",
               "Vector table is in RAM memory area (address depends on the product)")
SWIM_BIT_TEXTS(kSte, "Step mode disabled", "Step mode enabled")
SWIM_BIT_TEXTS(kStf, "Step mode stall did not occur", "Step mode stall occurred")
SWIM_BIT_TEXTS(kRstCsr1, "No reset occurred", "A reset occurred")
SWIM_BIT_TEXTS(kBrw, "Breakpoint on write", "Breakpoint on read")
SWIM_BIT_TEXTS(kBk2f, "Breakpoint 2 did not occur", "Breakpoint 2 occurred")
SWIM_BIT_TEXTS(kBk1f, "Breakpoint 1 did not occur", "Breakpoint 1 occurred")
SWIM_BIT_TEXTS(kSwbke,
               "DM generates an event (CPU stalled in SWIM mode) when a software break instruction is "
               "fetched by the CPU",
               "DM does not generate any event when NOP(SW BRK) instruction is fetched by the CPU")
SWIM_BIT_TEXTS(kSwbkf, "No software break instruction detected",
               "Software break instruction detected. This bit is cleared when the STALL bit is cleared")
SWIM_BIT_TEXTS(kStall, "CPU runs normally", "CPU is stalled")
SWIM_BIT_TEXTS(kFlush, "Default status", "Flush decode")
SWIM_BIT_TEXTS(kEnfct, "Function is frozen when the CPU is stalled by a DM", "Function is active")
SWIM_BIT_TEXTS(kSwimclk, "SWIM clock is divided by 2 (recommended)",
               "SWIM clock is not divided by 2 (not recommended as communication is less reliable)")
SWIM_BIT_TEXTS(kSafeMask, "Internal reset sources are not masked", "Internal reset sources are masked")
SWIM_BIT_TEXTS(kNoAccess, "Bus is accessible", "Bus is not accessible")
SWIM_BIT_TEXTS(kSwimDm,
               "The SWIM can access only the SWIM_CSR register. The SWIM reset command has no effect.",
               "The whole memory range can be accessed with the ROTF and WOTF commands. The SRST command "
               "generates a reset.")
SWIM_BIT_TEXTS(kHs, "Low speed bit format", "High speed bit format")
SWIM_BIT_TEXTS(kOscoff, "HSI oscillator remains ON in Halt mode",
               "HSI oscillator is not requested ON in Halt mode")
SWIM_BIT_TEXTS(kRstSwim, "SWIM is not reset when a SRST command occurs",
               "SWIM is reset when a SRST command occurs. The SWIM will re-enter OFF mode.")
SWIM_BIT_TEXTS(kHsit, "High speed internal clock is not trimmed, the SWIM must remain in low speed mode.",
               "High speed internal clock is trimmed, the SWIM high speed mode is allowed.")
SWIM_BIT_TEXTS(
    kPri, "Non-intrusive access by the SWIM to system resources (low priority)",
    "Intrusive access by the SWIM to system resources (SWIM has the priority, the CPU is stalled).")

#undef SWIM_BIT_TEXTS

// DM_CR1 bits 5 to 1; 12-15 and 24-27 share one text each.
const ValueName kBreakConditions[] = {
    {0, 0, "Disabled (RESET state)"},
    {1, 1, "Data Write on @=BK1 and Data=BK2L"},
    {2, 2, "Data Read on @=BK1 and Data=BK2L"},
    {3, 3, "Data R/W on @=BK1 and Data=BK2L"},
    {4, 4, "Instruction fetch BK1<=@<=BK2"},
    {5, 5, "Data Write on BK1<=@<=BK2"},
    {6, 6, "Data Read on BK1<=@<=BK2"},
    {7, 7, "Data R/W on BK1<=@<=BK2"},
    {8, 8, "Instruction fetch on @<= BK1 or BK2<=@"},
    {9, 9, "Data Write on @<= BK1 or BK2<=@"},
    {10, 10, "Data Read on @<= BK1 or BK2<=@"},
    {11, 11, "Data R/W on @<= BK1 or BK2<=@"},
    {12, 15, "Disabled"},
    {16, 16, "Instruction fetch on @=BK1 then on @=BK2"},
    {17, 17, "Data Write on @=BK1 or @=BK2"},
    {18, 18, "Data Read on @=BK1 or @=BK2"},
    {19, 19, "Data R/W on @=BK1 or @=BK2"},
    {20, 20, "Instruction fetch on @=BK1 or @=BK2"},
    {21, 21, "Instruction fetch on @=BK1 / Data Write on @=BK2"},
    {22, 22, "Instruction fetch on @=BK1 / Data Read on @=BK2"},
    {23, 23, "Instruction fetch on @=BK1 / Data R/W on @=BK2"},
    {24, 27, "Disabled"},
    {28, 28, "0 Data Write in Stack on @<=BK1 / Instruction fetch on @=BK2"},
    {29, 29, "Data Write in Stack on @<=BK1 / Data Write on @=BK2"},
    {30, 30, "Data Write in Stack on @<=BK1 / Data Read on @=BK2"},
    {31, 31, "Data Write in Stack on @<=BK1 / Data R/W on @=BK2"},
};

// The bracket in the name is the slice of the 24-bit breakpoint address; the one writeFieldRow
// puts in front is the position in the data byte. The six registers are decoded one by one and
// their slices are not joined.
const RegisterField kBkr1e[] = {byteField("BK1[23:16]"), kEndOfFields};
const RegisterField kBkr1h[] = {byteField("BK1[15:8]"), kEndOfFields};
const RegisterField kBkr1l[] = {byteField("BK1[7:0]"), kEndOfFields};
const RegisterField kBkr2e[] = {byteField("BK2[23:16]"), kEndOfFields};
const RegisterField kBkr2h[] = {byteField("BK2[15:8]"), kEndOfFields};
const RegisterField kBkr2l[] = {byteField("BK2[7:0]"), kEndOfFields};
// Bits 5 to 1 appear twice, whole as the break condition and then split into BC, BIR and BIW. Data
// 0x0A gives condition 5, "Data Write on BK1<=@<=BK2", with BC 1, BIR 0 and BIW 1.
const RegisterField kCr1[] = {bitField("WDGOFF", 7, kWdgoff),
                              {kBoth, 0, 0, 5, 1, 0, 31, "BREAK CONDITIONS", kBreakConditions,
                               uint16_t(sizeof kBreakConditions / sizeof kBreakConditions[0])},
                              {kBoth, 0, 0, 5, 3, 0, 7, "BC", nullptr, 0},
                              bitField("BIR", 2, kBir),
                              bitField("BIW", 1, kBiw),
                              kEndOfFields};
// Bits without an entry, such as bit 1 here, get no row.
const RegisterField kCr2[] = {bitField("FV_ROM", 2, kFvRom), bitField("FV_RAM", 0, kFvRam), kEndOfFields};
// On a write only STE and STF apply; the four kRead flags belong to a read.
const RegisterField kCsr1[] = {bitField("STE", 6, kSte),
                               bitField("STF", 5, kStf),
                               bitField("RST", 4, kRstCsr1, kRead),
                               bitField("BRW", 3, kBrw, kRead),
                               bitField("BK2F", 2, kBk2f, kRead),
                               bitField("BK1F", 1, kBk1f, kRead),
                               kEndOfFields};
const RegisterField kCsr2[] = {bitField("SWBKE", 5, kSwbke), bitField("SWBKF", 4, kSwbkf, kRead),
                               bitField("STALL", 3, kStall, kRead), bitField("FLUSH", 0, kFlush),
                               kEndOfFields};
const RegisterField kEnfctr[] = {
    bitField("ENFCT7", 7, kEnfct), bitField("ENFCT6", 6, kEnfct), bitField("ENFCT5", 5, kEnfct),
    bitField("ENFCT4", 4, kEnfct), bitField("ENFCT3", 3, kEnfct), bitField("ENFCT2", 2, kEnfct),
    bitField("ENFCT1", 1, kEnfct), bitField("ENFCT0", 0, kEnfct), kEndOfFields};
// Reserved registers point to a list holding just the end marker, so a walk over their fields
// stops at once and needs no null check.
const RegisterField kNoFields[] = {kEndOfFields};
const RegisterField kSwimccr[] = {bitField("SWIMCLK", 0, kSwimclk), kEndOfFields};
// RST here is a different setting from RST in DM_CSR1, hence its own texts, kRstSwim and not
// kRstCsr1.
const RegisterField kSwimCsr[] = {bitField("SAFE_MASK", 7, kSafeMask),
                                  bitField("NO_ACCESS", 6, kNoAccess, kRead),
                                  bitField("SWIM_DM", 5, kSwimDm),
                                  bitField("HS", 4, kHs),
                                  bitField("OSCOFF", 3, kOscoff),
                                  bitField("RST", 2, kRstSwim),
                                  bitField("HSIT", 1, kHsit, kRead),
                                  bitField("PRI", 0, kPri),
                                  kEndOfFields};

// The position is the register number less 16. The five Reserved rows stand for 27 to 31 and keep
// CLK_SWIMCCR at 32 and SWIM_CSR at 33; dropping one would shift those two and leave a last entry
// of null pointers.
const Register kRegisters[kLastRegister - kFirstRegister + 1] = {
    {"DM breakpoint register 1 extended byte (DM_BKR1E)", kBkr1e},
    {"DM breakpoint register 1 high byte (DM_BKR1H)", kBkr1h},
    {"DM breakpoint register 1 low byte (DM_BKR1L)", kBkr1l},
    {"DM breakpoint register 2 extended byte (DM_BKR2E)", kBkr2e},
    {"DM breakpoint register 2 high byte (DM_BKR2H)", kBkr2h},
    {"DM breakpoint register 2 low byte (DM_BKR2L)", kBkr2l},
    {"DM control register 1 (DM_CR1)", kCr1},
    {"DM control register 2 (DM_CR2)", kCr2},
    {"DM control/status register 1 (DM_CSR1)", kCsr1},
    {"DM control/status register 2 (DM_CSR2)", kCsr2},
    {"DM enable function register (DM_ENFCTR)", kEnfctr},
    {"Reserved", kNoFields},
    {"Reserved", kNoFields},
    {"Reserved", kNoFields},
    {"Reserved", kNoFields},
    {"Reserved", kNoFields},
    {"SWIM clock control register (CLK_SWIMCCR)", kSwimccr},
    {"SWIM control status register (SWIM_CSR)", kSwimCsr},
};

} // namespace

// The command is unsigned, so one upper bound keeps the index inside the three names.
const char* commandName(uint32_t command) {
    static const char* const names[3] = {"SRST", "ROTF", "WOTF"};
    return command < 3 ? names[command] : "Reserved";
}

const Register* registerEntry(int number) {
    if (number < kFirstRegister || number > kLastRegister)
        return nullptr;
    return &kRegisters[number - kFirstRegister];
}

int selectRegister(uint32_t e, uint32_t h, uint32_t l) {
    if (e != 0)
        return -1;
    // The low four bits pick the register: address 0x7F96 gives 22, DM_CR1, and 0x7F9A gives 26,
    // DM_ENFCTR.
    if (h == 0x7F && (l & 0x90) == 0x90)
        return kFirstRegister + int(l & 0x0F);
    // The two remaining registers have no place in that run of sixteen, so they take the fixed
    // numbers after it.
    if (h == 0x50 && l == 0xCD)
        return 32;
    // 0x80 has bit 4 clear, so the 0x90 test above leaves this address alone.
    if (h == 0x7F && l == 0x80)
        return 33;
    return -1;
}

// Joins the bytes with the first as the most significant, then cuts out bits high to low. Bytes
// 0x12 0x34 with bits 11 to 4 join to 0x1234, shift to 0x123 and mask to 0x23. The signed 64-bit
// result keeps -1 apart from a full 32-bit 0xFFFFFFFF.
int64_t fieldValue(const RegisterField& f, const uint8_t* data, int count) {
    if (f.high < 0 || f.low < 0 || f.high < f.low)
        return -1;
    uint64_t joined = 0;
    // A byte past count still shifts in as zero, so the bytes that are present keep their bit
    // positions. The i >= 0 test stops the end marker's -1 from indexing data.
    for (int i = f.firstByte; i <= f.lastByte && i >= 0; ++i)
        joined = joined << 8 | (i < count ? data[i] : 0u);
    if (f.high >= 31 && f.low == 0)
        return int64_t(joined & 0xFFFFFFFFu);
    const int width = f.high - f.low + 1;
    // Shifting a 64-bit value by 64 or more is undefined in C++, hence the test on low. The width
    // test below does the same for the mask and limits a result to 32 bits.
    const uint64_t shifted = f.low < 64 ? joined >> f.low : 0;
    return int64_t(width >= 32 ? shifted & 0xFFFFFFFFu : shifted & ((uint64_t(1) << width) - 1));
}

// The first range that holds the value wins, both ends included: break condition 13 falls in 12 to
// 15 and reads "Disabled". A miss gives an empty string, not null, so writeFieldRow can append the
// result unchecked.
const char* fieldText(const RegisterField& f, int64_t value) {
    // The sign test must come before the casts below, which would turn -1 into a huge unsigned
    // number.
    if (!f.texts || value < 0)
        return "";
    for (uint16_t i = 0; i < f.textCount; ++i)
        if (uint64_t(value) >= f.texts[i].low && uint64_t(value) <= f.texts[i].high)
            return f.texts[i].name;
    return "";
}

void writeFieldRow(protocols::TextOut& out, const RegisterField& f, int64_t value) {
    out.add("[").signedDec(f.high);
    // The short form needs one byte as well as one bit, so a single bit of a field joined from
    // several bytes still prints both bounds.
    if (!(f.firstByte == f.lastByte && f.high == f.low))
        out.add(":").signedDec(f.low);
    out.add("]").add(f.name).add(" = ").signedDec(int32_t(value)).add(", ").add(fieldText(f, value));
}

} // namespace swim
